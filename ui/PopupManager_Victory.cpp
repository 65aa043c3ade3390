#include "ui/PopupManager_Victory.h"

#include <algorithm>
#include <string>

#include "board/M_GamePlay.h"
#include "engine/Debug.h"
#include "engine/Prefs.h"
#include "engine/Resources.h"
#include "engine/Scene.h"
#include "engine/StandIn.h"
#include "engine/Ui.h"
#include "foundation/saved/M_GameData.h"
#include "foundation/tuning/M_Functions.h"
#include "level/LevelManager.h"
#include "level/UIHeadManager.h"
#include "ui/StandInUi.h"

void PopupManager_Victory::RegisterTemplate() {
    engine::Resources::RegisterTemplate(kTemplate, [](engine::GameObject& root) {
        StandInUi::MakeCanvasOn(root, 100);
        engine::GameObject& panel = StandInUi::MakePopupPanel(root, {880, 900});
        auto& popup = root.AddComponent<PopupManager_Victory>();
        const engine::Color dark{0.25f, 0.12f, 0.10f, 1};
        popup.Text_Level = &StandInUi::MakeText(panel.transform(), "Text_Level", "", {0, 320},
                                                {800, 140}, 90, dark);
        popup.Text_Stars = &StandInUi::MakeText(panel.transform(), "Text_Stars", "", {0, 150},
                                                {800, 120}, 70, engine::Color{0.85f, 0.55f, 0, 1});
        popup.Text_Score = &StandInUi::MakeText(panel.transform(), "Text_Score", "", {0, 10},
                                                {800, 110}, 64, dark);
        engine::Ref<PopupManager_Victory> ref(&popup);
        StandInUi::MakeButton(panel.transform(), "Button_Next", "Next", {0, -190}, {520, 150},
                              engine::Color{0.25f, 0.70f, 0.30f, 1}, [ref] {
                                  if (PopupManager_Victory* p = ref.get()) p->ui_btnNext();
                              });
        StandInUi::MakeButton(panel.transform(), "Button_Replay", "Replay", {0, -360}, {520, 130},
                              engine::Color{0.30f, 0.45f, 0.80f, 1}, [ref] {
                                  if (PopupManager_Victory* p = ref.get()) p->ui_btnReplay();
                              });
    });
}

void PopupManager_Victory::Start() {
    STAND_IN("PopupManager_Victory");
    m_level = M_GameData::getMapLevel(false);
    LevelManager* lm = LevelManager::Instance.get();
    const UIHeadManager* head = lm ? lm->m_UIHeadManager.get() : nullptr;
    star = head ? std::clamp(head->lightStar, 0, 3) : 0;
    savedScore = lm ? lm->m_scoreInLevel : 0;
    if (M_GameData::getLevelStar(m_level) < star) M_GameData::setLevelStar(m_level, star);
    if (m_level >= M_GameData::getLastLevel()) {
        M_GameData::setLastLevel(m_level + 1);
        _isNewLevel = true;
    }
    if (engine::Text* t = Text_Level.get()) t->text = "Level " + std::to_string(m_level) + " won!";
    if (engine::Text* t = Text_Stars.get())
        t->text = star == 0 ? "no star" : std::to_string(star) + (star == 1 ? " star" : " stars");
    if (engine::Text* t = Text_Score.get()) t->text = "Score " + std::to_string(savedScore);
}

void PopupManager_Victory::ui_btnNext() {
    if (_isLocked) return;
    _isLocked = true;
    const int next = m_level + 1;
    if (!StandInUi::LevelExists(next)) {
        engine::SceneManager::LoadSceneAsync(0); // every shipped level is behind
        return;
    }
    M_GameData::setMapLevel(next);
    engine::SceneManager::LoadSceneAsync("LevelScene");
}

void PopupManager_Victory::ui_btnReplay() {
    if (_isLocked) return;
    _isLocked = true;
    engine::SceneManager::LoadSceneAsync("LevelScene");
}
