#pragma once
// Stand-in of the level interface mover: what the level controller calls (records calls).
#include <functional>

#include "engine/Object.h"
#include "engine/StandIn.h"
#include "ui/Anim_Victory.h"
class UIHandler_Level : public engine::Component {
public:
    void UIMoveIn() { STAND_IN("UIHandler_Level.UIMoveIn"); }
    void _UIMoveIn_Bottom() {
        STAND_IN("UIHandler_Level._UIMoveIn_Bottom");
        ++moveInBottomCalls;
    }
    void UIMoveOut(bool isWin) {
        STAND_IN("UIHandler_Level.UIMoveOut");
        ++moveOutCalls;
        lastMoveOutWin = isWin;
    }
    void HideSkipCanvas() {
        STAND_IN("UIHandler_Level.HideSkipCanvas");
        ++hideSkipCalls;
    }
    // The hero scene of the level screen (none: the action runs at once).
    engine::Ref<Anim_Victory> m_animVictory;
    Anim_Victory* AnimVictory() {
        if (!m_animVictory) m_animVictory = engine::GameObject::FindObjectOfType<Anim_Victory>();
        return m_animVictory.get();
    }
    // Plays the victory animation, then runs the action (it opens the victory pop-up).
    void VictoryShow(const std::function<void()>& action) {
        ++victoryShowCalls;
        if (Anim_Victory* a = AnimVictory())
            a->VictoryShow(action);
        else if (action)
            action();
    }
    // Plays the victory animation's exit; answers its length in seconds.
    float VictoryOut() {
        Anim_Victory* a = AnimVictory();
        return a ? a->VictoryOut() : 0.0f;
    }
    int victoryShowCalls = 0;
    int moveInBottomCalls = 0;
    int moveOutCalls = 0;
    bool lastMoveOutWin = false;
    int hideSkipCalls = 0;
};
