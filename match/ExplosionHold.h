#pragma once
// One unit of M_GamePlay::explosionCount held by one clearing step.
//
// The step that starts a clear takes a hold (the count rises by one); the hold gives the unit
// back exactly once: on Release(), or when the hold is destroyed (a routine that ends, or that
// is stopped with its owner, gives its unit back with its frame). Holds can be moved into the
// routine or the step that finishes the work, never copied. The count never goes below 0: a
// release that finds it at 0 (another step lowered that unit already) is logged and keeps 0.
//
// Writing 0 into the counter directly (the start of a turn's clears) starts a new epoch; holds
// of an older epoch are then forgotten and release nothing.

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
    // blast runner, the convergence, the five-match sequence): this hold then lets it go.
    void HandOver();
    bool held() const { return static_cast<bool>(gp_); }

    // The units that live holds of the current epoch keep: what the running clears hold.
    static int Held(const M_GamePlay& gp);
    // Sets a count that nothing lowers any more back to Held() (the board's wait bound).
    static void TakeBackToHeld(M_GamePlay& gp);

private:
    engine::Ref<M_GamePlay> gp_;
    int epoch_ = 0;
};
