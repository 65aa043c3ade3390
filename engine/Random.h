#pragma once
// Deterministic pseudo-random numbers (xorshift128).
//
// Random is the one generator the game shares; RandomGenerator is the same thing as a value
// for code that keeps its own sequence. Integer ranges exclude the upper bound, float ranges
// include both ends. After InitState(seed) the sequence depends on the seed alone, on every
// machine. The shared generator starts from seed 0 and Engine::Reset re-seeds it with 0.

#include <cstdint>

namespace engine {

class RandomGenerator {
public:
    explicit RandomGenerator(std::int32_t seed = 0) { InitState(seed); }
    void InitState(std::int32_t seed);

    /// [min, max). min when they are equal; (max, min] when min > max.
    int Range(int min, int max);
    /// [min, max], both ends included.
    float Range(float min, float max);
    /// [0, 1], both ends included.
    float value();
    std::uint32_t NextUInt();

private:
    std::uint32_t s_[4] = {};
};

class Random {
public:
    static void InitState(std::int32_t seed);
    static int Range(int min, int max);
    static float Range(float min, float max);
    static float value();
    static RandomGenerator& shared();
};

} // namespace engine
