#pragma once

// What the activities ask of the board they play on and tell it. activities/ sits below the
// board: it raises one of these signals at the moment it needs the board, and the board
// answers (board/ActivityListeners.cpp, from a static initialiser, so every program that links
// the game answers before its first frame). Without a board nothing answers: no bonus phase
// runs and no candy is found for a gift.

#include "engine/Math.h"
#include "engine/Signal.h"
#include "foundation/enums/ActivityReward.h"

// A plain candy a win-streak gift lands on.
struct GiftCandy {
    bool found = false;
    engine::Vector2 cell{};     // its cell on the board
    int colour = 0;             // its colour, 1 to 6
    engine::Vector3 position{}; // where it stands in the world
};

struct ActivitySignals {
    // The task counters ask whether the board plays its bonus phase, where only the counters
    // marked for it count: the board sets `harvest`.
    static engine::Signal<bool&>& bonusPhaseAsked() {
        static engine::Signal<bool&> s;
        return s;
    }

    // ---- the win-streak gifts (activities/ActiveGifts) -----------------------------------------
    // The gift board opens: the board lists its plain candies afresh for the gifts to take.
    static engine::Signal<>& giftsOpening() {
        static engine::Signal<> s;
        return s;
    }
    // A gift asks for a plain candy of its own, taken off that list; `candy.found` stays false
    // when none is left.
    static engine::Signal<GiftCandy&>& giftCandyAsked() {
        static engine::Signal<GiftCandy&> s;
        return s;
    }
    // A gift of `type` landed on `cell` (the moves counter for the moves gift): the board
    // applies it, a special candy of `colour` (a row line special when `isRow` is 1) or moves.
    static engine::Signal<ActivityRewardType, engine::Vector2, int, int>& giftLanded() {
        static engine::Signal<ActivityRewardType, engine::Vector2, int, int> s;
        return s;
    }
    // The offering ended with no gift left to land: the board goes on.
    static engine::Signal<>& giftOfferEnded() {
        static engine::Signal<> s;
        return s;
    }
};
