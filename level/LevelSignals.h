#pragma once

// What the level scene tells the interface above it, and the little it asks of it. The level
// calls no menu or pop-up: it raises one of these signals at the moment the interface has to
// act or answer, and the interface listens (ui/LevelListeners.cpp, from a static initialiser,
// so every program that links the game listens before its first frame). A level without
// listeners goes on as a level scene without its interface would.

#include <string>

#include "engine/Signal.h"

class M_GamePlay;

struct LevelSignals {
    // Five turns in a row collected no goal: the menu may guide the player to a booster.
    static engine::Signal<>& toolUseGuideDue() {
        static engine::Signal<> s;
        return s;
    }
    // The level is won: the menu closes its double-sweet offer.
    static engine::Signal<>& levelCompleted() {
        static engine::Signal<> s;
        return s;
    }
    // The tutorial points at booster button `button` (1 to 3): the board's menu brings the
    // button in and writes where it stands into the level's m_toolGuidePos.
    static engine::Signal<M_GamePlay&, int>& toolGuideShown() {
        static engine::Signal<M_GamePlay&, int> s;
        return s;
    }
    // The bottom bar moves in: the board's menu names the booster button its tutorial guides
    // (`name`, left empty when none), which stays where it is.
    static engine::Signal<M_GamePlay&, std::string&>& guidedToolAsked() {
        static engine::Signal<M_GamePlay&, std::string&> s;
        return s;
    }
    // The top bar asks whether the victory pop-up is up (`up`): it then counts no more score.
    static engine::Signal<bool&>& victoryPopupAsked() {
        static engine::Signal<bool&> s;
        return s;
    }
};
