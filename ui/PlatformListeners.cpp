// The interface's answers to what the store and the login tell it (platform/PlatformSignals.h):
// the busy store's toast and the end of the social login.
#include <string>

#include "engine/Object.h"
#include "engine/Resources.h"
#include "platform/PlatformSignals.h"
#include "ui/GameToast.h"
#include "ui/TilteManager.h"

namespace {

bool Listen() {
    PlatformSignals::busyToastDue().AddListener([](const std::string& text, float seconds) {
        GameToast::RegisterTemplate();
        if (const engine::Template* t =
                engine::Resources::FindTemplate("LevelRes/Effects/GameToast"))
            if (auto* toast = engine::Instantiate(*t, engine::Vector3{}, engine::Vector3{})
                                  .GetComponent<GameToast>())
                toast->SetText(text, seconds, false);
    });
    PlatformSignals::titleKept().AddListener(
        [](TilteManager* title, engine::Ref<TilteManager>& kept) { kept = title; });
    PlatformSignals::socialLoginEnded().AddListener([](engine::Ref<TilteManager> title, bool ok) {
        if (TilteManager* t = title.get()) t->FBLoginFinishListener(ok);
    });
    return true;
}

[[maybe_unused]] const bool kListening = Listen();

} // namespace
