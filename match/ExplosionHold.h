#pragma once
// One unit of M_GamePlay::explosionCount held by one clearing step, and the one place where
// the game changes that count.
//
// The step that starts a clear takes a hold (the count rises by one); the hold gives the unit
// back exactly once: on Release(), or when the hold is destroyed (a routine that ends, or that
// is stopped with its owner, gives its unit back with its frame). Holds can be moved into the
// routine or the step that finishes the work, never copied: a blast, a convergence or the
// five-match sequence receives the hold it runs under and gives it back when its work ends.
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

    // Lowers the count by one, once; later calls do nothing.
    void Release();
    bool held() const { return static_cast<bool>(gp_); }

    // One more running clear that no step gives back: the next turn's start takes it back
    // (the magic bottle's board clear runs until then).
    static void RaiseUntilTurnStart(M_GamePlay& gp);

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

    // Test seam: writes the count as a step that lost track of its units would (through the
    // board's property, which re-arms the hint check). Holds keep what they hold.
    static void SetCountForTests(M_GamePlay& gp, int value);

private:
    // The live holds of the board's current epoch; a new epoch starts them from 0.
    static int& HeldOf(M_GamePlay& gp);
    static void Fault(M_GamePlay& gp, const std::string& what);
    engine::Ref<M_GamePlay> gp_;
    int epoch_ = 0;
};
