#pragma once
// Stand-in for the quit-level pop-up: opened by the back key in a level; Quit leaves the level
// for the title (the game has no map scene), Resume or the back key again closes it. A board
// waiting for a move holds still while it is open.
#include <functional>

#include "engine/Object.h"

class ExitLevelManager : public engine::Component {
public:
    // The open pop-up, none otherwise.
    static inline engine::Ref<ExitLevelManager> inst;

    // Opens the pop-up on the scene (once).
    static ExitLevelManager& Open();

    bool isEnd = false;
    bool heldBoard = false; // the board was waiting for a move and holds until the close
    // Run by Quit in place of leaving for the title (the out-of-moves offer's exit).
    std::function<void()> onQuit;

    void Awake() override { inst = this; }
    void OnDestroy() override {
        if (inst.get() == this) inst.reset();
    }
    void ui_btnQuit();
    // Called by the curtain once it has closed: back to the map.
    void LoadLevelScene();
    void ui_btnClose();
};
