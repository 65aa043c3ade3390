// The bound on the turn machine's waits. Every wait of the board ends by something else writing
// the next state or lowering a count: a clear's unit given back, the five-match sequence, a
// routine of an element or the shuffle. When that never comes (a routine stopped with its
// object, a unit lowered twice or never), the board would wait for ever. A wait that stays
// unchanged for kWaitBound seconds of play, far past any animation, is logged with what it
// waited for and the turn state, and the board goes on the way its own fallbacks go:
//   - the clear count is taken back to what the running clears still hold;
//   - the five-match count is cleared, as a negative clear count is;
//   - a routine's state hands the board to the refill and check (waitToCreateNew), where the
//     shuffle's give-up and every clear end.
// Every firing is a fault of the board, never a way through a level: the play tests fail on
// it. Waits on the player (a booster armed, the out-of-moves offer, the level's end, and a
// board whose shuffle gave up: it shows the booster hint and waits for a booster, with no
// second shuffle in that turn) are not bounded.
#include <string>

#include "board/M_GamePlay.h"
#include "engine/Debug.h"
#include "foundation/enums/EnumInfo.h"
#include "rules/LevelRules.h"
#include "match/ExplosionHold.h"

namespace {

enum WaitKind : int { kNone = 0, kClears, kFiveMarch, kRoutine };

bool RoutineState(M_GameState s) {
    switch (s) {
    case M_GameState::waitToReset:
    case M_GameState::waitToolLaunch:
    case M_GameState::waitToColorBomb:
    case M_GameState::waitToOpenExtend:
    case M_GameState::waitToCreateStones:
    case M_GameState::waitToOfferGift:
    case M_GameState::waitToPassLine:
    case M_GameState::waitToTataGum:
    case M_GameState::waitToPush:
        return true;
    default:
        return false;
    }
}

} // namespace

void M_GamePlay::WatchWaits(float dt) {
    const M_GameState state = m_gameState();
    const LevelRules* lm = LevelRules::Instance.get();
    // justWait also holds the board while the out-of-moves offer or the level's end waits
    // for the player.
    const bool playerDecides = !lm || lm->isGameOver || lm->isLevelEnd || isHarvestEnded;

    int kind = kNone, detail = 0;
    if (state == M_GameState::waitToCreateNew && explosionCount() > 0) {
        kind = kClears;
        detail = explosionCount();
    } else if (state == M_GameState::waitToFiveMarchExplosion && fiveMarchCount > 0) {
        kind = kFiveMarch;
        detail = fiveMarchCount;
    } else if (RoutineState(state) || (state == M_GameState::justWait && !playerDecides) ||
               (state == M_GameState::harvest && !isReadyToHarvest)) {
        kind = kRoutine;
    }

    if (kind == kNone || kind != m_waitKind || state != m_waitState || detail != m_waitDetail) {
        m_waitKind = kind;
        m_waitState = state;
        m_waitDetail = detail;
        m_waitSeconds = 0;
        return;
    }
    m_waitSeconds += dt;
    if (m_waitSeconds < kWaitBound) return;
    m_waitSeconds = 0;
    ++m_waitRecoveries;

    const std::string where = "the board waited " + std::to_string(static_cast<int>(kWaitBound)) +
                              " s in " + EnumName(state) + " for ";
    switch (kind) {
    case kClears: {
        const int held = ExplosionHold::Held(*this);
        engine::Debug::LogError(where + "explosionCount " + std::to_string(explosionCount()) +
                                " to come down; running clears hold " + std::to_string(held) +
                                ", the count is taken back to that");
        ExplosionHold::TakeBackToHeld(*this);
        break;
    }
    case kFiveMarch:
        engine::Debug::LogError(where + "fiveMarchCount " + std::to_string(fiveMarchCount) +
                                " to reach 0; it is set to 0");
        fiveMarchCount = 0;
        break;
    case kRoutine:
        if (state == M_GameState::harvest) {
            engine::Debug::LogError(where + "the bonus phase's step; it goes on");
            isReadyToHarvest = true;
        } else {
            engine::Debug::LogError(where + "a routine to move it on; the refill and check take "
                                            "over (waitToCreateNew)");
            m_gameState(M_GameState::waitToCreateNew);
        }
        break;
    default:
        break;
    }
}
