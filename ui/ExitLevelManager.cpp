#include "ui/ExitLevelManager.h"

#include "board/M_GamePlay.h"
#include "engine/Debug.h"
#include "engine/Scene.h"
#include "engine/Tween.h"
#include "foundation/tuning/M_Functions.h"
#include "ui/LoadingManager.h"
#include "engine/StandIn.h"
#include "engine/Ui.h"
#include "ui/StandInUi.h"

ExitLevelManager& ExitLevelManager::Open() {
    if (ExitLevelManager* open = inst.get()) return *open;
    STAND_IN("ExitLevelManager");
    engine::GameObject& canvas = StandInUi::MakeCanvas("ExitLevelCanvas", 200);
    engine::GameObject& panel = StandInUi::MakePopupPanel(canvas, {860, 640});
    auto& popup = canvas.AddComponent<ExitLevelManager>();
    // No swap under the open pop-up.
    M_GamePlay* gp = M_GamePlay::Instance.get();
    if (gp && gp->m_gameState() == M_GameState::playing) {
        gp->m_gameState(M_GameState::justWait);
        popup.heldBoard = true;
    }
    StandInUi::MakeText(panel.transform(), "Text_Describe", "Leave this level?", {0, 180},
                        {800, 140}, 72, engine::Color{0.25f, 0.12f, 0.10f, 1});
    engine::Ref<ExitLevelManager> ref(&popup);
    StandInUi::MakeButton(panel.transform(), "Button_Quit", "Quit", {0, -20}, {520, 140},
                          engine::Color{0.60f, 0.35f, 0.35f, 1}, [ref] {
                              if (ExitLevelManager* p = ref.get()) p->ui_btnQuit();
                          });
    StandInUi::MakeButton(panel.transform(), "Button_Resume", "Resume", {0, -190}, {520, 140},
                          engine::Color{0.25f, 0.70f, 0.30f, 1}, [ref] {
                              if (ExitLevelManager* p = ref.get()) p->ui_btnClose();
                          });
    return popup;
}

void ExitLevelManager::ui_btnQuit() {
    if (isEnd) return;
    isEnd = true;
    if (onQuit) {
        const std::function<void()> quit = std::move(onQuit);
        engine::Destroy(gameObject());
        quit();
        return;
    }
    if (LoadingManager* lm = LoadingManager::Create()) {
        lm->startLoading(M_LoadingSence::LoadingExitLevel, M_Functions::RandomLoading);
        lm->m_exitLevelManager = this;
    } else {
        LoadLevelScene();
    }
}

void ExitLevelManager::LoadLevelScene() {
    engine::Tweens::KillAll();
    engine::SceneManager::LoadSceneAsync("MapSence");
}

void ExitLevelManager::ui_btnClose() {
    if (isEnd) return;
    isEnd = true;
    M_GamePlay* gp = M_GamePlay::Instance.get();
    if (heldBoard && gp && gp->m_gameState() == M_GameState::justWait)
        gp->m_gameState(M_GameState::playing);
    engine::Destroy(gameObject());
}
