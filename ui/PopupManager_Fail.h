#pragma once
// Stand-in for the level-fail pop-up: made by the board from its fail template when the
// moves have run out; it shows the lost level with Try again (the same level anew) and Close
// (back to the title; the game has no map scene).
#include <string>

#include "engine/Object.h"

namespace engine {
class Text;
}

class PopupManager_Fail : public engine::Component {
public:
    static constexpr const char* kTemplate = "LevelRes/UI/PopupFail";
    static void RegisterTemplate();

    int m_level = 0;
    bool isEnd = false; // a leaving action started; later taps are ignored
    engine::Ref<engine::Text> Text_Level;

    void Start() override;
    // "TryAgain" or "Button_Close".
    void OnButtonClick(const std::string& name);
    // Called by the curtain once it has closed: the level again, else the map.
    void LoadLevelScene(bool isReplay);
};
