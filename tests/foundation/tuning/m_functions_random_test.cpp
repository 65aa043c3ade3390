/*
 * Checks the random helpers by running a second generator from the same seed and repeating the
 * draws they should make, so a changed formula fails and so does one draw too many or too few.
 * GetIndexByWeight reseeds the shared generator from the clock, which its test pins and TearDown
 * gives back.
 */
#include <gtest/gtest.h>

#include <array>
#include <set>

#include "engine/Clock.h"
#include "engine/Engine.h"
#include "engine/Random.h"
#include "foundation/tuning/M_Functions.h"
#include "foundation/tuning/ValMinMax.h"

namespace {

class SeededRandom : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Engine::Reset();
        engine::Random::InitState(7);
    }
    void TearDown() override { engine::Clock::UseSystemClock(); }
};

} // namespace

TEST_F(SeededRandom, RandomIntReductions) {
    engine::RandomGenerator expected(7);
    EXPECT_EQ(M_Functions::RandomInt(100), expected.Range(0, 10000) % 100);
    // 101 is drawn straight from its range, while 100 above takes the remainder of a draw below
    // 10000.
    EXPECT_EQ(M_Functions::RandomInt(101), expected.Range(0, 101));
    // A draw here would shift the shared sequence and upset the comparisons below.
    EXPECT_EQ(M_Functions::RandomInt(0), 0); // draws nothing
    // In C++ the remainder takes the sign of the left side, so a draw % -7 lies between 0 and 6.
    EXPECT_EQ(M_Functions::RandomInt(-7), expected.Range(0, 10000) % -7);
    EXPECT_EQ(M_Functions::RandomInt(6), expected.Range(0, 10000) % 6);
    for (int i = 0; i < 200; ++i) {
        const int v = M_Functions::RandomInt(-7);
        EXPECT_GE(v, 0);
        EXPECT_LE(v, 6);
    }
}

TEST_F(SeededRandom, GetIndexByWeightReseedsWithTheClockSecond) {
    engine::Clock::Set(engine::Clock::FromDate(2026, 5, 1, 10, 20, 37.6));
    const std::vector<int> weights{1, 0, 3};
    const int index = M_Functions::GetIndexByWeight(weights);

    // The second 37.6 loses its fraction and becomes the seed 37.
    engine::RandomGenerator expected(37);
    // The weights add up to 4, so r runs from 1 to 4: 1 picks index 0, 2 to 4 pick index 2, and
    // index 1 with weight 0 is never picked.
    const int r = expected.Range(1, 5);
    EXPECT_EQ(index, r <= 1 ? 0 : 2);
    // Every later draw follows the reseeded sequence.
    EXPECT_EQ(engine::Random::Range(0, 1000), expected.Range(0, 1000));
}

TEST_F(SeededRandom, GetIndexByWeightWithoutWeightsIsZero) {
    EXPECT_EQ(M_Functions::GetIndexByWeight({}), 0);
    EXPECT_EQ(M_Functions::GetIndexByWeight(std::array{0, 0, 0}), 0);
    // The only positive weight wins whatever is drawn.
    EXPECT_EQ(M_Functions::GetIndexByWeight(std::array{0, 0, 5}), 2);
}

TEST_F(SeededRandom, GrassPowerFollowsTheRescaledTable) {
    const auto saved = M_Functions::GrassAddRate;
    // The sum is 10, and rescaling to 100 turns 4 into 40 and 1 into 10.
    M_Functions::GrassAddRate = {4, 3, 1, 1, 1};
    M_Functions::RefreshGrassRate();
    EXPECT_FLOAT_EQ(M_Functions::GrassAddRate[0], 40.0f);
    EXPECT_FLOAT_EQ(M_Functions::GrassAddRate[4], 10.0f);

    engine::RandomGenerator expected(7);
    for (int i = 0; i < 50; ++i) {
        const int v = expected.Range(0, 10000) % 100;
        // The limits are the running sums of the rescaled table: 40, 70, 80, 90.
        const int power = v < 40 ? 0 : v < 70 ? 1 : v < 80 ? 2 : v < 90 ? 3 : 4;
        EXPECT_EQ(M_Functions::GetRandomPowerOfGrass(), power);
    }

    M_Functions::GrassAddRate = {0, 0, 0, 0, 0};
    M_Functions::RefreshGrassRate(); // stays all zero, no NaN
    EXPECT_EQ(M_Functions::GrassAddRate[0], 0.0f);
    EXPECT_EQ(M_Functions::GetRandomPowerOfGrass(), 0);
    // The table is static and must be put back for other tests.
    M_Functions::GrassAddRate = saved;
}

TEST_F(SeededRandom, ValMinMaxDrawsBothEnds) {
    // Both ranges give the same whole numbers, because 2.9 and 5.9 are cut to 2 and 5.
    for (const ValMinMax range : {ValMinMax(2.0f, 5.0f), ValMinMax(2.9f, 5.9f)}) {
        std::set<int> seen;
        // With four values, 400 draws make a missing one practically impossible, and the fixed
        // seed keeps the result repeatable.
        for (int i = 0; i < 400; ++i)
            seen.insert(range.RandValI());
        EXPECT_EQ(seen, (std::set<int>{2, 3, 4, 5}));
    }
    for (int i = 0; i < 100; ++i) {
        const float v = ValMinMax(0.5f, 1.5f).RandVal();
        EXPECT_GE(v, 0.5f);
        EXPECT_LE(v, 1.5f);
    }
    EXPECT_EQ(ValMinMax(0, 2800).Dis(), 2800.0f);
    // The difference keeps its sign: 0 - 2 is -2 when the ends are reversed.
    EXPECT_EQ(ValMinMax(2, 0).Dis(), -2.0f);
    EXPECT_EQ(ValMinMax()._max, 1.0f);
}
