#pragma once
// One unit of M_GamePlay::explosionCount held by one clearing step, and the one place where
// the game changes that count.
//
// The step that starts a clear takes a hold (the count rises by one); the hold gives the unit
// back exactly once: on Release(), or when the hold is destroyed (a routine that ends, or that
// is stopped with its owner, gives its unit back with its frame). Holds can be moved into the
// routine or the step that finishes the work, never copied.
//
// The start of a turn's clears writes 0 (StartTurn) and begins a new epoch; holds of an
// older epoch are then forgotten and release nothing.
//
// A broken balance (a release that finds the count at 0 or below, or a negative count at the
// refill) is a fault: it is logged as an error, counted on the board (m_clearCountFaults, which
// the level session's checks report) and handed to the fault handler when one is set (every
// test program sets one that fails the running test). The game itself then goes on with 0.

#include <functional>
#include <string>

#include "engine/Object.h"

class M_GamePlay;

class ExplosionHold {
public:
    ExplosionHold() = default;
    // Raises the count by one.
    explicit ExplosionHold(M_GamePlay& gp);
    ExplosionHold(ExplosionHold&& o) noexcept : gp_(o.gp_), epoch_(o.epoch_) { o.gp_ = {}; }
    ExplosionHold& operator=(ExplosionHold&& o) noexcept;
    ExplosionHold(const ExplosionHold&) = delete;
    ExplosionHold& operator=(const ExplosionHold&) = delete;
    ~ExplosionHold() { Release(); }

    // Takes over one unit that was raised before and handed to this step.
    static ExplosionHold Adopt(M_GamePlay& gp);

    // Lowers the count by one, once; later calls do nothing.
    void Release();
    // Hands the unit to an operation that lowers the count itself when its work ends (the
    // blast runner, the convergence, the five-match sequence), or that the next turn's
    // start takes back (the magic bottle's board clear): this hold then lets it go.
    void HandOver();
    bool held() const { return static_cast<bool>(gp_); }

    // The start of a turn's clears: the count is written to 0 (without the property's re-arming
    // of the hint check) and a new epoch begins.
    static void StartTurn(M_GamePlay& gp);
    // The refill's check: a negative count is a fault and counts as 0.
    static void RepairNegative(M_GamePlay& gp);

    // The units that live holds of the current epoch keep: what the running clears hold.
    static int Held(const M_GamePlay& gp);
    // Sets a count that nothing lowers any more back to Held() (the board's wait bound).
    static void TakeBackToHeld(M_GamePlay& gp);

    // Called with the fault's text on every broken balance; returns the handler it replaces.
    using FaultHandler = std::function<void(const std::string&)>;
    static FaultHandler SetFaultHandler(FaultHandler handler);

private:
    static void Fault(M_GamePlay& gp, const std::string& what);
    engine::Ref<M_GamePlay> gp_;
    int epoch_ = 0;
};
