#include "ui/PopupManager.h"

#include "engine/Debug.h"
#include "engine/Resources.h"
#include "engine/Scene.h"
#include "engine/Transform.h"
#include "engine/Ui.h"
#include "foundation/saved/M_GameData.h"
#include "foundation/sound/LevelSounds.h"
#include "foundation/tuning/M_Functions.h"
#include "map/MapsManager.h"
#include "ui/EventTriggerListener.h"
#include "ui/LoadingManager.h"
#include "ui/StandInUi.h"
#include "ui/UIMovement.h"

namespace {
using engine::Color;
using engine::GameObject;
} // namespace

void PopupManager::RegisterTemplate() {
    engine::Resources::RegisterTemplate(TemplatePath, [](GameObject& root) {
        StandInUi::MakeCanvasOn(root, 100);
        GameObject& outer = GameObject::Create("Scaler", &root.transform());
        outer.AddComponent<engine::RectTransform>().sizeDelta = {1080, 1920};
        StandInUi::MakePanel(outer.transform(), "Curtain", {0, 0}, {1080, 1920},
                             Color{0, 0, 0, 0.6f});
        GameObject& panel = StandInUi::MakePanel(outer.transform(), "Scaler", {0, 0}, {900, 1000},
                                                 Color{0.96f, 0.90f, 0.80f, 1});
        auto& m = root.AddComponent<PopupManager>();
        m.m_Scaler = &panel;
        m.Text_Level = &StandInUi::MakeText(panel.transform(), "Text_Level", "", {0, 380},
                                            {800, 120}, 80, Color{0.45f, 0.22f, 0.1f, 1});
        m.Button_Play = &StandInUi::MakeButton(panel.transform(), "Button_Play", "Play",
                                               {0, -330}, {480, 170},
                                               Color{0.25f, 0.70f, 0.30f, 1}, {})
                             .gameObject();
        m.Button_Close = &StandInUi::MakeButton(panel.transform(), "Button_Close", "X",
                                                {380, 430}, {110, 110},
                                                Color{0.8f, 0.3f, 0.25f, 1}, {})
                              .gameObject();
    });
}

void PopupManager::InitLevel(int level, int type) {
    m_level = level;
    m_type = type;
    initLevel = level;
    initType = type;
    ++initCalls;
    isFromMap = MapsManager::_inst.get() != nullptr;
    if (engine::Text* t = Text_Level.get()) t->text = "Level " + std::to_string(level);
}

void PopupManager::Start() {
    engine::Ref<PopupManager> self(this);
    for (GameObject* b : {Button_Play.get(), Button_Close.get()})
        if (b)
            EventTriggerListener::Get(*b).onClick = [self](GameObject& go) {
                if (PopupManager* p = self.get()) p->OnButtonClick(go);
            };
    if (GameObject* panel = m_Scaler.get()) UIMovement::GetInstance().UI_MoveIn(panel);
}

void PopupManager::OnButtonClick(GameObject& button) {
    if (isEnd) return;
    if (LevelSounds* s = LevelSounds::Instance()) s->PlayAudio("UI_PushButton");
    if (&button == Button_Play.get()) {
        EnterGame();
    } else if (&button == Button_Close.get()) {
        isEnd = true;
        UIMovement::GetInstance().UI_MoveOut(m_Scaler.get(), true, 0.9f);
    }
}

void PopupManager::EnterGame() {
    if (isEnter) return;
    isEnter = true;
    isEnd = true;
    M_GameData::setMapLevel(m_level);
    loadLevel();
}

void PopupManager::loadLevel() {
    const engine::Template* t = engine::Resources::FindTemplate(LoadingManager::TemplatePath);
    if (!t) {
        LoadLevelScene();
        return;
    }
    GameObject& curtain = engine::Instantiate(*t, engine::Vector3{}, engine::Vector3{});
    if (auto* lm = curtain.GetComponentInChildren<LoadingManager>(true)) {
        lm->startLoading(M_LoadingSence::LoadingFromMap, M_Functions::RandomLoading);
        lm->m_popupManager = this;
    }
}

void PopupManager::LoadLevelScene() {
    async = engine::SceneManager::LoadSceneAsync("LevelScene");
    if (isFromMap) {
        async.SetAllowSceneActivation(false);
        LoadingManager::async = async;
    }
}
