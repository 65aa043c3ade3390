#pragma once
// Stand-in for the victory pop-up, which the board opens from its victory template: on its
// first frame it saves the stars earned and opens the next level, then it shows the result
// with Next (the next level; there is no map scene yet) and Replay (the same level). The
// scene-flow module replaces it.
#include "engine/Object.h"

namespace engine {
class Text;
}

class PopupManager_Victory : public engine::Component {
public:
    // The open victory pop-up, none otherwise.
    static inline engine::Ref<PopupManager_Victory> inst;
    static inline int savedScore = 0; // the score the last pop-up showed

    // The template under which the level scene registers the pop-up.
    static constexpr const char* kTemplate = "LevelRes/UI/PopupVictory";
    static void RegisterTemplate();

    static void ResetRecord() { savedScore = 0; }

    int m_level = 0;
    int star = 0;
    bool _isNewLevel = false;
    bool _isLocked = false; // a button was accepted; later presses are ignored
    engine::Ref<engine::Text> Text_Level, Text_Score, Text_Stars;

    void Awake() override { inst = this; }
    void Start() override;
    void OnDestroy() override {
        if (inst.get() == this) inst.reset();
    }

    // Next: the next level when its file is shipped, else the title.
    void ui_btnNext();
    void ui_btnReplay();
};
