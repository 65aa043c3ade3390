/*
 * Keeps two numbers in step: the board's count of running clears and the number of live holds in
 * the current epoch. Taking a hold raises both and releasing it lowers both; StartTurn zeroes the
 * count and moves the epoch on, which cuts off older holds without visiting them.
 */
#include "match/ExplosionHold.h"

#include <algorithm>
#include <string>
#include <utility>

#include "board/M_GamePlay.h"
#include "engine/Debug.h"

int& ExplosionHold::HeldOf(M_GamePlay& gp) {
    // The reset is lazy: StartTurn only moves the epoch, and the first access after it finds the
    // two epochs different and starts again from 0.
    if (gp.m_explosionHeldEpoch != gp.m_explosionEpoch) {
        gp.m_explosionHeldEpoch = gp.m_explosionEpoch;
        gp.m_explosionHeld = 0;
    }
    return gp.m_explosionHeld;
}

ExplosionHold::ExplosionHold(M_GamePlay& gp) : gp_(&gp), epoch_(gp.m_explosionEpoch) {
    ++HeldOf(gp);
    gp.explosionCount(gp.explosionCount() + 1);
}

void ExplosionHold::RaiseUntilTurnStart(M_GamePlay& gp) {
    gp.explosionCount(gp.explosionCount() + 1);
}

void ExplosionHold::SetCountForTests(M_GamePlay& gp, int value) {
    gp.explosionCount(value);
}

int ExplosionHold::Held(const M_GamePlay& gp) {
    // This read changes nothing, so a number left from an older epoch is reported as 0 instead of
    // being reset.
    return gp.m_explosionHeldEpoch == gp.m_explosionEpoch ? std::max(0, gp.m_explosionHeld) : 0;
}

void ExplosionHold::TakeBackToHeld(M_GamePlay& gp) {
    gp.explosionCount(Held(gp));
}

ExplosionHold& ExplosionHold::operator=(ExplosionHold&& o) noexcept {
    if (this != &o) {
        // The unit this hold already has goes back first; overwriting gp_ alone would leave the
        // count one too high.
        Release();
        gp_ = o.gp_;
        epoch_ = o.epoch_;
        o.gp_ = {};
    }
    return *this;
}

void ExplosionHold::Release() {
    M_GamePlay* gp = gp_.get();
    // Emptied before the checks, so a second call, or the destructor after a call, returns at the
    // next line.
    gp_ = {};
    if (!gp || epoch_ != gp->m_explosionEpoch) return;
    --HeldOf(*gp);
    const int n = gp->explosionCount();
    if (n <= 0) {
        Fault(*gp, "clear count " + std::to_string(n) +
                       " when a clearing step gave its unit back: a unit was given back twice");
        gp->explosionCount(0);
        return;
    }
    gp->explosionCount(n - 1);
}

void ExplosionHold::StartTurn(M_GamePlay& gp) {
    gp._explosionCount = 0;
    ++gp.m_explosionEpoch;
}

void ExplosionHold::RepairNegative(M_GamePlay& gp) {
    const int n = gp.explosionCount();
    if (n >= 0) return;
    Fault(gp, "clear count " + std::to_string(n) + " at the refill; it counts as 0");
    gp.explosionCount(0);
}

namespace {

ExplosionHold::FaultHandler& Handler() {
    static ExplosionHold::FaultHandler handler;
    return handler;
}

} // namespace

ExplosionHold::FaultHandler ExplosionHold::SetFaultHandler(FaultHandler handler) {
    return std::exchange(Handler(), std::move(handler));
}

void ExplosionHold::Fault(M_GamePlay& gp, const std::string& what) {
    ++gp.m_clearCountFaults;
    engine::Debug::LogError(what);
    if (const FaultHandler& h = Handler()) h(what);
}
