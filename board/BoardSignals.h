#pragma once

// What the board tells the interface. The board calls no menu, pop-up, loading curtain, bar or
// score view: it raises one of these signals at the moment the interface has to act, and the
// interface listens (ui/BoardListeners.cpp and level/BoardListeners.cpp, from static
// initialisers, so every program that links the game listens before its first frame). A board
// without listeners goes on as a level scene without its interface would.

#include <functional>

#include "engine/Signal.h"
#include "foundation/enums/M_Tool_Type.h"

namespace engine {
class GameObject;
}
class LevelRules;
class M_GamePlay;

struct BoardSignals {
    // The board's start made the level's loading curtain: it lifts.
    static engine::Signal<engine::GameObject&>& curtainMade() {
        static engine::Signal<engine::GameObject&> s;
        return s;
    }
    // The player's swap started a turn: the menu closes its open tool buttons.
    static engine::Signal<M_GamePlay&>& turnStarted() {
        static engine::Signal<M_GamePlay&> s;
        return s;
    }
    // The pre-level items are placed and the activity's energy gift is due: the menu offers
    // it and sets `offered`; when nothing offers it the board goes on at once.
    static engine::Signal<bool&>& activeGiftsDue() {
        static engine::Signal<bool&> s;
        return s;
    }
    // The board made the level-start pop-up (a replay from the end of a level): it shows
    // the player's current level.
    static engine::Signal<engine::GameObject&>& startPopupMade() {
        static engine::Signal<engine::GameObject&> s;
        return s;
    }

    // ---- the level scene's bars (answered in level/BoardListeners.cpp) -------------------------
    // The board is set up: the level's bars move in.
    static engine::Signal<M_GamePlay&>& levelStarted() {
        static engine::Signal<M_GamePlay&> s;
        return s;
    }
    // The level's entrance (or its guide) is over: the bottom bar moves in.
    static engine::Signal<M_GamePlay&>& entranceOver() {
        static engine::Signal<M_GamePlay&> s;
        return s;
    }
    // The bonus phase is being prepared: the bars move out.
    static engine::Signal<M_GamePlay&>& bonusPhaseStarted() {
        static engine::Signal<M_GamePlay&> s;
        return s;
    }
    // The bonus phase is over, played out or skipped: its skip button goes.
    static engine::Signal<M_GamePlay&>& bonusPhaseEnded() {
        static engine::Signal<M_GamePlay&> s;
        return s;
    }
    // The level is won: the bars play the victory, then call `openPopup` (the victory
    // pop-up), and set `shown`; when nothing plays it the board opens the pop-up at once.
    static engine::Signal<M_GamePlay&, const std::function<void()>&, bool&>& levelWon() {
        static engine::Signal<M_GamePlay&, const std::function<void()>&, bool&> s;
        return s;
    }

    // ---- the score's combos -------------------------------------------------------------------
    // The player's swap starts a new combo count.
    static engine::Signal<>& combosStarted() {
        static engine::Signal<> s;
        return s;
    }
    // One more combo of the running turn.
    static engine::Signal<>& comboMade() {
        static engine::Signal<> s;
        return s;
    }
    // The swap's clears are over and the board waits for the player again: the score
    // rates the turn's combos.
    static engine::Signal<>& turnEnded() {
        static engine::Signal<> s;
        return s;
    }

    // ---- boosters and the goal panel -----------------------------------------------------------
    // A booster's animation starts on the board: the top bar hides its booster intro.
    static engine::Signal<>& boosterShown() {
        static engine::Signal<> s;
        return s;
    }
    // A booster went off: every booster button counts its use.
    static engine::Signal<M_Tool_Type>& boosterUsed() {
        static engine::Signal<M_Tool_Type> s;
        return s;
    }
    // The board made more of the goal in `slot` (1..3) to collect: the level's top bar
    // needs `count` more.
    static engine::Signal<LevelRules&, int, int>& goalNeedAdded() {
        static engine::Signal<LevelRules&, int, int> s;
        return s;
    }
    // The hero's college skill goes off: the level's top bar plays its launch.
    static engine::Signal<LevelRules&>& skillLaunched() {
        static engine::Signal<LevelRules&> s;
        return s;
    }
    // A frame animation's "ShowEffect" event: the top bar plays its effect.
    static engine::Signal<>& topBarEffectDue() {
        static engine::Signal<> s;
        return s;
    }
};
