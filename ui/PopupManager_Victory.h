#pragma once

// Stand-in for the victory pop-up: records that the victory sequence was opened and the
// score saved with it. The scene-flow module replaces it.

#include "engine/Object.h"

class PopupManager_Victory : public engine::Component {
public:
    // The open victory pop-up, none otherwise.
    static inline engine::Ref<PopupManager_Victory> inst;
    static inline int openCalls = 0;
    static inline int savedScore = 0;

    // Opens the victory sequence with the play's score.
    static void StartPopupVictory(int score) {
        ++openCalls;
        savedScore = score;
    }
    static void ResetRecord() {
        openCalls = 0;
        savedScore = 0;
    }
    void Awake() override { inst = this; }
    void OnDestroy() override {
        if (inst.get() == this) inst.reset();
    }
};
