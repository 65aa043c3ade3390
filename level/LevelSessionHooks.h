#pragma once
// What a level session needs of the level scene's interface, which sits above the level: the
// scene's layout, and the pop-ups of the level's end, read and answered as a player would. The
// interface registers one instance (ui/LevelSessionHooks.cpp) from a static initialiser, so
// every program that links the game has it; a session started without it ends at once with an
// error rather than play a level whose end nobody hands over.

#include "level/LevelSession.h"

class LevelSessionHooks {
public:
    // The fail pop-up of a lost level: none yet, open while it sets up, or set up (the failure
    // is counted).
    enum class FailPopup { None, Open, SetUp };

    virtual ~LevelSessionHooks() = default;
    // Builds the level scene into the active scene.
    virtual void BuildScene() = 0;
    // The victory pop-up's first frame ran: the won level's result is saved.
    virtual bool VictorySaved() = 0;
    virtual FailPopup Fail() = 0;
    // The out-of-moves offer is up.
    virtual bool OfferOpen() = 0;
    // Answers an open out-of-moves offer as `how` says (through its exit, or its video once the
    // store plays one). `videoFrames` counts the frames since the offer's video was answered,
    // -1 while none was; nothing is done when no offer is up.
    virtual void AnswerOutOfMoves(LevelSession::Options::OutOfMoves how, long& videoFrames) = 0;

    // The registered instance; none when the interface is not linked.
    static LevelSessionHooks* Registered() { return slot(); }
    // True, for use in a static initialiser; the instance must live for the program.
    static bool Register(LevelSessionHooks* hooks) {
        slot() = hooks;
        return true;
    }

private:
    static LevelSessionHooks*& slot() {
        static LevelSessionHooks* registered = nullptr;
        return registered;
    }
};
