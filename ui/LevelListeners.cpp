// The interface's answers to what the level scene tells and asks it (level/LevelSignals.h): the
// menu's booster guides and double-sweet offer, and whether the victory pop-up is up.
#include <string>

#include "board/M_GamePlay.h"
#include "engine/Object.h"
#include "level/LevelSignals.h"
#include "ui/MeunManager.h"
#include "ui/PopupManager_Victory.h"

namespace {

bool Listen() {
    LevelSignals::toolUseGuideDue().AddListener([] {
        if (MeunManager* menu = engine::GameObject::FindObjectOfType<MeunManager>())
            menu->toolUseGuide(false);
    });
    LevelSignals::levelCompleted().AddListener([] {
        if (MeunManager* menu = engine::GameObject::FindObjectOfType<MeunManager>())
            menu->CloseDoubleSweetUI();
    });
    LevelSignals::toolGuideShown().AddListener([](M_GamePlay& gp, int button) {
        if (MeunManager* menu = gp._meunManager.get()) menu->SetGuideToolsInfo(button);
    });
    LevelSignals::guidedToolAsked().AddListener([](M_GamePlay& gp, std::string& name) {
        if (MeunManager* menu = gp._meunManager.get()) name = menu->GuideToolName;
    });
    LevelSignals::victoryPopupAsked().AddListener(
        [](bool& up) { up = static_cast<bool>(PopupManager_Victory::_inst); });
    return true;
}

[[maybe_unused]] const bool kListening = Listen();

} // namespace
