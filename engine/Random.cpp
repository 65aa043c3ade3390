/*
 * Integer and float draws alike advance four words of state through NextUInt; the static calls
 * forward to one shared generator.
 */
#include "engine/Random.h"

namespace engine {

void RandomGenerator::InitState(std::int32_t seed) {
    s_[0] = static_cast<std::uint32_t>(seed);
    // The added 1 keeps seed 0 from giving an all-zero state, which would yield zeros forever.
    for (int i = 1; i < 4; ++i)
        s_[i] = s_[i - 1] * 1812433253u + 1u;
}

std::uint32_t RandomGenerator::NextUInt() {
    std::uint32_t t = s_[0] ^ (s_[0] << 11);
    s_[0] = s_[1];
    s_[1] = s_[2];
    s_[2] = s_[3];
    s_[3] = s_[3] ^ (s_[3] >> 19) ^ t ^ (t >> 8);
    return s_[3];
}

int RandomGenerator::Range(int min, int max) {
    // Draws nothing, so the sequence does not advance.
    if (min == max) return min;
    if (min < max) {
        // Widened because max - min can overflow int: -2000000000 to 2000000000 spans 4000000000.
        auto span = static_cast<std::uint64_t>(static_cast<std::int64_t>(max) - min);
        return static_cast<int>(min + static_cast<std::int64_t>(NextUInt() % span));
    }
    auto span = static_cast<std::uint64_t>(static_cast<std::int64_t>(min) - max);
    // Counts down from min: Range(5, 2) gives 5, 4 or 3.
    return static_cast<int>(min - static_cast<std::int64_t>(NextUInt() % span));
}

float RandomGenerator::value() {
    // The largest 23-bit value, 8388607, divides to exactly 1.
    return static_cast<float>(NextUInt() & 0x7FFFFFu) / 8388607.0f;
}

float RandomGenerator::Range(float min, float max) {
    float t = value();
    return t * max + (1.0f - t) * min; // exactly min at 0 and max at 1
}

RandomGenerator& Random::shared() {
    static RandomGenerator g(0);
    return g;
}

void Random::InitState(std::int32_t seed) {
    shared().InitState(seed);
}
int Random::Range(int min, int max) {
    return shared().Range(min, max);
}
float Random::Range(float min, float max) {
    return shared().Range(min, max);
}
float Random::value() {
    return shared().value();
}

} // namespace engine
