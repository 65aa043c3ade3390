#include "match/ExplosionHold.h"

#include <cassert>
#include <string>

#include "board/M_GamePlay.h"
#include "engine/Debug.h"

ExplosionHold::ExplosionHold(M_GamePlay& gp) : gp_(&gp), epoch_(gp.m_explosionEpoch) {
    gp.explosionCount(gp.explosionCount() + 1);
}

ExplosionHold ExplosionHold::Adopt(M_GamePlay& gp) {
    ExplosionHold h;
    h.gp_ = engine::Ref<M_GamePlay>(&gp);
    h.epoch_ = gp.m_explosionEpoch;
    return h;
}

ExplosionHold& ExplosionHold::operator=(ExplosionHold&& o) noexcept {
    if (this != &o) {
        Release();
        gp_ = o.gp_;
        epoch_ = o.epoch_;
        o.gp_ = {};
    }
    return *this;
}

void ExplosionHold::Release() {
    M_GamePlay* gp = gp_.get();
    gp_ = {};
    if (!gp || epoch_ != gp->m_explosionEpoch) return;
    const int n = gp->explosionCount();
    assert(n > 0 && "explosionCount released below 0");
    if (n <= 0) {
        engine::Debug::LogError("explosionCount released below 0 (" + std::to_string(n) + ")");
        gp->explosionCount(0);
        return;
    }
    gp->explosionCount(n - 1);
}
