// The month events' symbol on new candies: drawn only inside the watering (prize not taken) or
// fertilizer window, at the level's rate, from the shared random source.
#include <gtest/gtest.h>

#include "activities/Activity_Config.h"
#include "engine/Clock.h"
#include "engine/Debug.h"
#include "engine/Engine.h"
#include "engine/Object.h"
#include "engine/Prefs.h"
#include "engine/Random.h"
#include "foundation/saved/M_GameData.h"
#include "foundation/tuning/M_Functions.h"
#include "level/LevelManager.h"

namespace {

class ItemSymbol : public ::testing::Test {
protected:
    // Fixes the date at 10 March 2026 and the last level at 20, above the unlock level of 10.
    // Whether a symbol may appear then depends only on what each case sets.
    void SetUp() override {
        engine::Engine::Reset();
        engine::Debug::SetEnabled(false);
        engine::Prefs::OpenInMemory();
        engine::Clock::Set(engine::Clock::FromDate(2026, 3, 10, 12, 0, 0));
        engine::Prefs::SetInt(M_Functions::LastLevel, 20);
        ActivityGroup month;
        month.groupType = ActivityGroupType::Totalize;
        // Both events share one Totalize group and the same unlock level, so a case with last
        // level 9 locks them together.
        for (ActivityName n : {ActivityName::Watering, ActivityName::Fertilizer})
            month.activityInfos.push_back(
                ActivityInfoContainer{ActivityInfo{.name = n, .unlockLevel = 10}});
        Activity_Config::Inst().SetGroups({month});
    }
    void TearDown() override {
        // The activity configuration is a single shared object, so its groups are emptied here to
        // keep them out of other tests.
        Activity_Config::Inst().SetGroups({});
        engine::Engine::Reset();
    }
    // How many of 2,000 new candies carry the symbol, and whether the shared source moved.
    static int Draws(LevelManager& lm, bool& moved) {
        // Reads the first value of seed 11, then rewinds to the same seed. If the 2,000 calls draw
        // nothing, the next value is that first one again; any draw moves the source past it.
        engine::Random::InitState(11);
        const float first = engine::Random::value();
        engine::Random::InitState(11);
        int n = 0;
        for (int i = 0; i < 2000; ++i)
            n += lm.IsRandomItemSymbol() ? 1 : 0;
        moved = engine::Random::value() != first;
        return n;
    }
};

TEST_F(ItemSymbol, OnlyTheRunningWindowsDrawTheSymbol) {
    LevelManager& lm = engine::GameObject::Create("Level").AddComponent<LevelManager>();
    struct Case {
        const char* name;
        int watering, fertilizer; // start months (the window runs a month)
        bool prizeTaken;
        int lastLevel;
        bool draws;
    } cases[] = {
        {"no window", 202001, 202001, false, 20, false},
        {"watering", 202603, 202001, false, 20, true},
        {"watering's prize taken", 202603, 202001, true, 20, false},
        {"watering's prize taken, fertilizer running", 202603, 202603, true, 20, true},
        {"fertilizer", 202001, 202603, false, 20, true},
        {"below the unlock level", 202603, 202603, false, 9, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each window runs from its start month to the next one. Start 202603 ends at 202604 and
        // contains the fixed date, while 202001 ends at 202002 and is long over.
        M_GameData::WateringMonthStartTime(c.watering);
        M_GameData::WateringMonthEndTime(c.watering + 1);
        M_GameData::FertilizerMonthStartTime(c.fertilizer);
        M_GameData::FertilizerMonthEndTime(c.fertilizer + 1);
        M_GameData::SetWateringPrize(c.prizeTaken);
        engine::Prefs::SetInt(M_Functions::LastLevel, c.lastLevel);
        bool moved = false;
        const int n = Draws(lm, moved);
        EXPECT_EQ(moved, c.draws) << "outside the windows the shared source is left alone";
        if (c.draws) {
            // The seed is fixed, so the count is the same on every run. The bounds lie about four
            // standard deviations (near 10 each) from 100, wide enough for a different but fair
            // sequence.
            EXPECT_GT(n, 60); // 5 % of 2,000 is 100
            EXPECT_LT(n, 140);
        } else {
            EXPECT_EQ(n, 0);
        }
    }
    lm._ItemSymbolRate = 0;
    bool moved = false;
    EXPECT_EQ(Draws(lm, moved), 0) << "a level's rate of 0 gives none";
}

} // namespace
