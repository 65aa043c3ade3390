// Random draws of M_Functions, all on the engine's one shared generator.

#include <cmath>
#include <cstdint>
#include <vector>

#include "engine/Clock.h"
#include "engine/Random.h"
#include "foundation/tuning/M_Functions.h"

int M_Functions::RandomInt(int n) {
    if (n > 100) return engine::Random::Range(0, n);
    if (n == 0) return 0;
    // The remainder keeps the draw's sign, so a negative n gives 0 .. |n|-1.
    return engine::Random::Range(0, 10000) % n;
}

void M_Functions::SeedRandomFromClock() {
    // The engine's clock, not the system's: a test or a replay that sets it gets its draws.
    const auto wholeSeconds = static_cast<std::int64_t>(std::floor(engine::Clock::Now()));
    engine::Random::InitState(static_cast<int>(((wholeSeconds % 60) + 60) % 60));
}

int M_Functions::GetIndexByWeight(std::span<const int> weightArray) {
    // Every later draw follows from the reseed.
    SeedRandomFromClock();
    long long sum = 0;
    for (int w : weightArray)
        sum += w;
    const int r = sum + 1 > 1 ? engine::Random::Range(1, static_cast<int>(sum + 1)) : 1;
    long long running = 0;
    for (std::size_t i = 0; i < weightArray.size(); ++i) {
        running += weightArray[i];
        if (running >= r) return static_cast<int>(i);
    }
    return 0;
}

void M_Functions::RefreshGrassRate() {
    float sum = 0.0f;
    for (float w : GrassAddRate)
        sum += w;
    // An all-zero table stays as it is instead of turning into NaN weights.
    if (!(sum > 0.0f)) return;
    for (float& w : GrassAddRate)
        w = w / sum * 100.0f;
}

int M_Functions::GetRandomPowerOfGrass() {
    const int v = engine::Random::Range(0, 10000) % 100;
    float running = 0.0f;
    for (std::size_t i = 0; i < GrassAddRate.size(); ++i) {
        running += GrassAddRate[i];
        if (running > static_cast<float>(v)) return static_cast<int>(i);
    }
    return 0;
}
