#include "platform/ZQ_SDKAgent.h"

#include "engine/App.h"
#include "foundation/tuning/M_Functions.h"

void ZQ_SDKAgent::Notification_heart_full(int delayInSeconds) {
    Cancel_Notification_heart_full();
    const int delay = M_Functions::IsTestMod() ? 25 : delayInSeconds;
    Record("Notification", {"2", std::to_string(delay)});
}

void ZQ_SDKAgent::AndroidQuitGame() {
    Record("AndroidQuitGame", {});
    engine::Application::Quit();
}
