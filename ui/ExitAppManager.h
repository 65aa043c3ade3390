#pragma once
// The title's quit pop-up: Resume (or the back key) closes it, Quit ends the game.

#include "engine/Object.h"

class TilteManager;
namespace engine {
class Text;
}

class ExitAppManager : public engine::Component {
public:
    static constexpr const char* TemplatePath = "LevelRes/UI/ExitApp";
    static void RegisterTemplate();

    engine::Ref<engine::Text> Text_Resume, Text_Describe, Text_Quit;
    engine::Ref<TilteManager> m_title;
    bool isEnd = false;

    void Awake() override;
    void Start() override;
    void Update() override;
    void ui_btnClose();
    void ui_btnExit();
    void ui_destroy();
};
