#pragma once
// The level-start pop-up: the level's number and stars, Play and Close. Play saves the level
// and enters it behind the loading curtain, which shows the level's goals and, from the map,
// holds the new scene until it has loaded and the goals have stood 2 s.

#include <string>

#include "engine/AsyncOperation.h"
#include "engine/Object.h"

namespace engine {
class Text;
}

class PopupManager : public engine::Component {
public:
    static constexpr const char* TemplatePath = "LevelRes/UI/PopupStart";
    static void RegisterTemplate();

    engine::Ref<engine::GameObject> m_Scaler; // the panel
    engine::Ref<engine::GameObject> Button_Play, Button_Close;
    engine::Ref<engine::Text> Text_Level;
    int m_level = 0;
    int m_type = 0; // the strip's host; -1 when opened from the fail pop-up's retry
    bool isEnd = false;
    bool isEnter = false;
    bool isFromMap = true;
    engine::AsyncOperation async;

    // What it was opened with (kept for callers and tests).
    int initLevel = 0;
    int initType = 0;
    int initCalls = 0;

    void Start() override;
    // Fills and shows the pop-up; type -1 when opened from the fail pop-up's retry.
    void InitLevel(int level, int type);
    void OnButtonClick(engine::GameObject& button);
    void EnterGame();
    void loadLevel();
    // Called by the curtain once it has closed.
    void LoadLevelScene();
};
