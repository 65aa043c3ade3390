// The task counters: the per-level buffer, its commit or discard, the maximum counters and
// the double choice on the pending fly-in records.
#include <gtest/gtest.h>

#include <memory>

#include "activities/Activity_Config.h"
#include "activities/ZQ_TaskManager.h"
#include "engine/Clock.h"
#include "engine/Engine.h"
#include "engine/Prefs.h"
#include "foundation/saved/M_GameData.h"

namespace {

using T = ZQ_TaskDataType;

// Tests the path of a count: AddData and SetData collect in TaskData_Buffer, and PushData either
// writes the buffer to the saved keys (a win) or drops it (a loss). Each counter has two saved
// keys, an all-time one and a daily one. The manager lives as long as the process, so SetUp has to
// empty its fields as well as reset the engine and the prefs.
class TaskCounters : public ::testing::Test {
protected:
    ZQ_TaskManager& tm = ZQ_TaskManager::GetInstance();
    void SetUp() override {
        engine::Engine::Reset();
        engine::Prefs::OpenInMemory();
        M_GameData::ResetRuntimeValues();
        engine::Clock::Set(engine::Clock::FromDate(2026, 3, 10, 12, 0, 0));
        tm.ResetDataBuffer();
        tm.TaskData_DataChange = {}; // what an earlier test's wins added, kept for the run
        tm.ClearAddFlyProcessData();
    }
    void TearDown() override {
        Activity_Config::Inst().SetGroups({});
        tm.ClearAddFlyProcessData();
        engine::Engine::Reset();
    }
    // A missing key reads as 0, just like a saved zero. Tests that must tell the two apart ask
    // HasKey as well.
    static int Saved(T t, bool daily = false) {
        return engine::Prefs::GetInt(ZQ_TaskManager::TaskKey(t, daily), 0);
    }
};

TEST_F(TaskCounters, AWinCommitsEveryCounterALossNone) {
    tm.AddData(T::Collect_Item_G, 5);
    tm.AddData(T::PlayTimes, 1, true);
    tm.PushData(false);
    EXPECT_TRUE(tm.TaskData_Buffer.empty()) << "the next level starts empty";
    EXPECT_EQ(Saved(T::Collect_Item_G), 0);
    EXPECT_EQ(Saved(T::PlayTimes), 0);
    // Saved gives 0 here either way. Only HasKey shows that a loss writes no key at all, where a
    // win writes even the zeros.
    EXPECT_FALSE(engine::Prefs::HasKey("TaskData_PlayTimes"));

    // Two wins add up on the saved key: 5 + 2 = 7. Had the 5 of the lost level stayed in the
    // buffer, this would come to 12.
    tm.AddData(T::Collect_Item_G, 5);
    tm.PushData(true);
    tm.AddData(T::Collect_Item_G, 2);
    tm.PushData(true);
    EXPECT_EQ(Saved(T::Collect_Item_G), 7);
    EXPECT_EQ(Saved(T::Collect_Item_G, true), 7);
    EXPECT_TRUE(engine::Prefs::HasKey("TaskData_Collect_Item_Specail")) << "zeros are written too";
    EXPECT_EQ(tm.TaskData_DataChange[T::Collect_Item_G], 7);
}

TEST_F(TaskCounters, MaximumCountersKeepTheirBestSeparatelyPerFamily) {
    tm.SetData(T::CollectStar, 40, true);
    tm.PushData(true);
    // With its daily key gone, the daily family starts again from nothing while the all-time key
    // still holds 40. The push of 12 then loses against 40 but becomes the day's best.
    engine::Prefs::DeleteKey(ZQ_TaskManager::TaskKey(T::CollectStar, true)); // a daily draw
    tm.SetData(T::CollectStar, 12, true);
    tm.SetData(T::CollectStar, 9, true); // SetData never lowers
    EXPECT_EQ(tm.TaskData_Buffer[T::CollectStar], 12);
    tm.PushData(true);
    EXPECT_EQ(Saved(T::CollectStar), 40);
    EXPECT_EQ(Saved(T::CollectStar, true), 12);
}

TEST_F(TaskCounters, ForcedCountsGoStraightToTheSavedKeys) {
    tm.AddDataForce(T::UseCoins, 250);
    EXPECT_EQ(Saved(T::UseCoins), 250);
    EXPECT_EQ(Saved(T::UseCoins, true), 250);
    // Nothing waits in the buffer, so a later PushData can neither drop these coins nor count them
    // twice.
    EXPECT_EQ(tm.TaskData_Buffer[T::UseCoins], 0);
}

TEST_F(TaskCounters, TheDoubleChoiceAddsToTheRecordAndTheTotal) {
    auto boom = std::make_shared<AddFlyProcessData>();
    boom->_type = T::Collect_Item_Multy;
    boom->_addCount = 12;
    boom->_zq_FlyItemType = ZQ_FlyItemType::RandomActivity;
    boom->_isAdd = true;
    tm.AddAddFlyProcessData(boom);
    tm.AddAddFlyProcessData(boom); // the same record once
    ASSERT_EQ(tm.addFlyProcessDatas.size(), 1u);
    auto pig = std::make_shared<AddFlyProcessData>();
    // Pins that the type alone does not pick the record: both have the same _type and differ in
    // _zq_FlyItemType.
    pig->_type = T::Collect_Item_Multy; // same type, but the piggy bank's own
    pig->_addCount = 30;
    pig->_zq_FlyItemType = ZQ_FlyItemType::GoldPig;
    tm.AddAddFlyProcessData(pig);
    M_GameData::CandyBoomTargetCollectCount(12);
    // Adds 12 to the pending record (12 + 12 = 24) and to the target's total (also 12 to 24).
    tm.addAddFlyProcessCount({._type = T::Collect_Item_Multy,
                              ._addCount = 12,
                              ._zq_FlyItemType = ZQ_FlyItemType::RandomActivity,
                              ._isAdd = true});
    // The saved counter needs this call of its own. It ends at 12, not 24, so
    // addAddFlyProcessCount does not write it.
    ZQ_TaskManager::addDataToPlayerPrefs_open(ZQ_TaskManager::TaskKey(T::Collect_Item_Multy, false),
                                              12);
    // Read through the test's own pointer: the manager shares the record it was given, so whoever
    // holds it sees the new count.
    EXPECT_EQ(boom->_addCount, 24);
    EXPECT_EQ(pig->_addCount, 30) << "piggy-bank records apart";
    EXPECT_EQ(M_GameData::CandyBoomTargetCollectCount(), 24);
    EXPECT_EQ(Saved(T::Collect_Item_Multy), 12);
}

} // namespace
