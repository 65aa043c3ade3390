#include "ui/PopupManager_Fail.h"

#include "engine/Debug.h"
#include "engine/Resources.h"
#include "engine/Scene.h"
#include "foundation/tuning/M_Functions.h"
#include "ui/LoadingManager.h"
#include "engine/StandIn.h"
#include "engine/Ui.h"
#include "foundation/saved/M_GameData.h"
#include "ui/StandInUi.h"

void PopupManager_Fail::RegisterTemplate() {
    engine::Resources::RegisterTemplate(kTemplate, [](engine::GameObject& root) {
        StandInUi::MakeCanvasOn(root, 100);
        engine::GameObject& panel = StandInUi::MakePopupPanel(root, {880, 800});
        auto& popup = root.AddComponent<PopupManager_Fail>();
        popup.Text_Level =
            &StandInUi::MakeText(panel.transform(), "Text_Level", "", {0, 250}, {800, 140}, 84,
                                 engine::Color{0.25f, 0.12f, 0.10f, 1});
        engine::Ref<PopupManager_Fail> ref(&popup);
        StandInUi::MakeButton(panel.transform(), "TryAgain", "Try again", {0, -20}, {560, 150},
                              engine::Color{0.25f, 0.70f, 0.30f, 1}, [ref] {
                                  if (PopupManager_Fail* p = ref.get())
                                      p->OnButtonClick("TryAgain");
                              });
        StandInUi::MakeButton(panel.transform(), "Button_Close", "Close", {0, -220}, {560, 130},
                              engine::Color{0.60f, 0.35f, 0.35f, 1}, [ref] {
                                  if (PopupManager_Fail* p = ref.get())
                                      p->OnButtonClick("Button_Close");
                              });
    });
}

void PopupManager_Fail::Start() {
    STAND_IN("PopupManager_Fail");
    m_level = M_GameData::getMapLevel(false);
    if (engine::Text* t = Text_Level.get())
        t->text = "Level " + std::to_string(m_level) + " failed";
}

void PopupManager_Fail::OnButtonClick(const std::string& name) {
    if (isEnd) return;
    if (name != "TryAgain" && name != "Button_Close") return;
    isEnd = true;
    const bool again = name == "TryAgain";
    if (LoadingManager* lm = LoadingManager::Create()) {
        lm->startLoading(M_LoadingSence::LoadingFromFail, again, M_Functions::RandomLoading);
        lm->m_popupManager_Fail = this;
    } else {
        LoadLevelScene(again);
    }
}

void PopupManager_Fail::LoadLevelScene(bool isReplay) {
    engine::SceneManager::LoadSceneAsync(isReplay ? "LevelScene" : "MapSence");
}
