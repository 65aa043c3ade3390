#pragma once

// What the board tells the interface. The board calls no menu, pop-up or loading curtain: it
// raises one of these signals at the moment the interface has to act, and the interface
// listens (ui/BoardListeners.cpp, from a static initialiser, so every program that links the
// game listens before its first frame). A board without listeners (the board alone, as some
// tests build it) goes on as a level scene without its interface would.

#include "engine/Signal.h"

namespace engine {
class GameObject;
}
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
};
