#include "foundation/tuning/ValMinMax.h"

#include "engine/Random.h"

float ValMinMax::RandVal() const {
    return engine::Random::Range(_min, _max);
}

int ValMinMax::RandValI() const {
    const int lo = static_cast<int>(_min);
    const int hi = static_cast<int>(_max);
    // The integer draw excludes its upper bound, so it is asked for one more.
    if (hi < lo) return engine::Random::Range(hi, lo + 1);
    return engine::Random::Range(lo, hi + 1);
}
