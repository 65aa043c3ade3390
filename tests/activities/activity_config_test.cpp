// The activity configuration: the shipped asset, reading a configuration, the reward pick and
// its heart rule.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "activities/Activity_Config.h"
#include "engine/Clock.h"
#include "engine/Debug.h"
#include "engine/Engine.h"
#include "engine/Prefs.h"
#include "engine/Random.h"
#include "foundation/enums/EnumInfo.h"
#include "foundation/saved/M_GameData.h"
#include "shop/PopupPackInMap.h"

namespace {

using RT = ActivityRewardType;
using engine::Debug;

// Writes the rewards in their order, so {Gold 100, Rocket 1} gives "Gold 100;Rocket 1;" and the
// reverse order gives a different string. An empty list gives an empty string.
std::string Show(const std::vector<ActivityReward>& rewards) {
    std::string s;
    for (const ActivityReward& r : rewards)
        s += EnumName(r.type) + " " + std::to_string(r.number) + ";";
    return s;
}

// Gives each test a fresh engine, in-memory saved values, a fixed clock and a new Activity_Config
// instance, so neither hearts nor groups carry over from one test to the next.
class ActivityConfig : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Engine::Reset();
        engine::Prefs::OpenInMemory();
        M_GameData::ResetRuntimeValues();
        engine::Clock::Set(engine::Clock::FromDate(2026, 3, 10, 12, 0, 0));
        // Dropped last, so that the first Inst() call in a test builds the configuration on the
        // engine and saved values prepared above.
        Activity_Config::ResetInstance();
    }
    void TearDown() override {
        Activity_Config::ResetInstance();
        // Leaves an instance with no groups behind, so later tests in the same program do not
        // start with this test's activities.
        Activity_Config::Inst().SetGroups({});
        engine::Engine::Reset();
    }
    // One activity (CandyBoom, in the Random group) with one reward step.
    static Activity_Config& With(int count, std::vector<ActivityReward> pairs,
                                 bool isReplaceHeart = false) {
        ActivityInfo info;
        info.name = ActivityName::CandyBoom;
        info.isReplaceHeart = isReplaceHeart;
        info.totalLevel = 3;
        // The first step is the one under test. The second makes the activity two steps long, so
        // index 1 is the last valid one and index 2 is past the end.
        info.rewardGroups = {ActivityRewardGroup{count, 3, std::move(pairs)},
                             ActivityRewardGroup{1, 9, {{RT::Gold, 1}}}};
        Activity_Config& config = Activity_Config::Inst();
        config.SetGroups({ActivityGroup{ActivityGroupType::Random, {{info}}}});
        return config;
    }
    // The distinct picks over many seeds.
    static std::set<std::string> Picks(int seeds = 200) {
        // Collects the outcomes of step 0 for seeds 1 to 200. Comparing the whole set checks both
        // ways: an outcome that should not occur fails the test, and so does an expected one that
        // never turned up.
        std::set<std::string> seen;
        for (int seed = 1; seed <= seeds; ++seed) {
            engine::Random::InitState(seed);
            seen.insert(Show(Activity_Config::Inst().GetRewards(ActivityName::CandyBoom, 0)));
        }
        return seen;
    }
};

TEST_F(ActivityConfig, TheShippedAssetConfiguresEveryActivityAtItsPlace) {
    // The capture has to exist before Inst() is called, or errors logged while the asset is read
    // would be missed.
    Debug::Capture log;
    Activity_Config& c = Activity_Config::Inst();
    EXPECT_FALSE(log.Contains("Activity_Config", Debug::Level::Error)) << "the asset reads cleanly";
    EXPECT_FALSE(log.Contains("no Activity_Config pfb", Debug::Level::Error));
    using G = ActivityGroupType;
    using N = ActivityName;
    const auto names = [&](G g) {
        std::vector<N> out;
        for (const ActivityInfoContainer& e : c.GetActivityGroup(g))
            out.push_back(e.activityInfo.name);
        return out;
    };
    // These lists are compared whole because the place of an activity matters as well as its
    // presence.
    EXPECT_EQ(names(G::Solo), (std::vector<N>{N::Ice, N::Pearl, N::RichMan}));
    EXPECT_EQ(names(G::Stable).at(0), N::LuckyEggs);
    EXPECT_EQ(names(G::Linear).at(0), N::DeliciousCandy);
    EXPECT_EQ(names(G::Random).at(0), N::CandyBoom);
    // The Empty entry holds place 0, which puts OneWin at 1 and TotalWin at 2. The saved energy
    // index uses these numbers, so removing the entry would shift both tracks.
    EXPECT_EQ(names(G::Energy), (std::vector<N>{N::Empty, N::OneWin, N::TotalWin}));
    EXPECT_EQ(names(G::Other), (std::vector<N>{N::Joker, N::LilySale, N::ChallengeUnFullLevel}));
    for (N n : {N::ValentineDay, N::Watering, N::Fertilizer, N::DoubleSweet})
        EXPECT_NE(c.GetActivityInfo(n), nullptr) << EnumName(n);

    // Every step says how many rewards it pays; the steps the activities expect.
    for (const ActivityGroup& g : c.Groups())
        for (const ActivityInfoContainer& e : g.activityInfos)
            for (const ActivityRewardGroup& s : e.activityInfo.rewardGroups) {
                // A step must pay at least one reward and no more than it lists. A larger count is
                // logged as an error when the step is paid.
                EXPECT_GT(s.RewardCount, 0) << EnumName(e.activityInfo.name);
                EXPECT_LE(s.RewardCount, static_cast<int>(s.rewardPairGroup.size()))
                    << EnumName(e.activityInfo.name);
            }
    // The helper dereferences the record without a test, so it may be used only for activities
    // that the asset contains.
    const auto steps = [&](N n) { return c.GetActivityInfo(n)->rewardGroups.size(); };
    EXPECT_EQ(steps(N::Ice), 1u);
    // The single step of Ice falls on its last level, so the reward comes with completion.
    EXPECT_EQ(c.GetActivityInfo(N::Ice)->rewardGroups[0].RewardLevel,
              c.GetActivityInfo(N::Ice)->totalLevel);
    EXPECT_TRUE(c.IsRewardLevel(N::Pearl, 4));
    EXPECT_TRUE(c.IsRewardLevel(N::Pearl, 7));
    EXPECT_FALSE(c.IsRewardLevel(N::Pearl, 5)) << "between two reward levels";
    EXPECT_EQ(steps(N::RichMan), 4u);
    EXPECT_EQ(steps(N::OneWin), 4u);
    for (int i : {0, 1, 2}) {
        const ActivityRewardGroup& tier = c.GetActivityInfo(N::TotalWin)->rewardGroups.at(i);
        // The three tiers are due at 2, 8 and 20. The cast is there because std::array is indexed
        // with an unsigned size.
        EXPECT_EQ(tier.RewardLevel, (std::array{2, 8, 20})[static_cast<std::size_t>(i)]);
        EXPECT_EQ(tier.rewardPairGroup.at(0).type, RT::FreeHeart);
    }
    EXPECT_EQ(steps(N::Watering), 1u);
    EXPECT_EQ(steps(N::ChallengeUnFullLevel), 1u);
    EXPECT_EQ(steps(N::CandyBoom), 3u);
    EXPECT_EQ(steps(N::DeliciousCandy), 6u);
    EXPECT_EQ(steps(N::LuckyEggs), 11u);
    EXPECT_EQ(c.GetActivityInfo(N::LuckyEggs)->totalLevel, 16);
    EXPECT_EQ(steps(N::Fertilizer), 8u);
    EXPECT_EQ(steps(N::DoubleSweet), 3u);
    for (const ActivityInfoContainer& e : c.GetActivityGroup(G::Solo)) {
        EXPECT_GE(e.activityInfo.mapGroupNum, 1);
        EXPECT_LE(e.activityInfo.mapGroupNum, 9);
        EXPECT_FALSE(e.activityInfo.mapFloderName.empty());
    }
    EXPECT_EQ(c.activityRefreshCount, (std::vector<int>{1, 2}));
    EXPECT_EQ(c.activityRefreshCountPower, (std::vector<int>{8, 2}));
}

TEST_F(ActivityConfig, ReadingKeepsDefaultsAndPlacesAndMendsALevelGroupCount) {
    Activity_Config& c = Activity_Config::Inst();
    Debug::Capture log;
    // The text mixes the accepted forms: entries written flat or inside "activityInfo", and a
    // group type given by name or by number. It also holds an unknown name, a duration that is not
    // a number and a refresh list without its weights.
    ASSERT_TRUE(c.LoadJson(R"({"activityRefreshCount": [1, 2, 3], "activityGroups": [
        {"groupType": "Solo", "activityInfos": [
            {"name": "Ice", "mapGroupNum": 0},
            {"name": "NoSuchActivity"},
            {"activityInfo": {"name": "RichMan", "mapGroupNum": 12, "duration": "long"}}]},
        {"groupType": 5, "activityInfos": [{"name": "OneWin", "mapGroupNum": 0}]}]})"));
    // A number outside the range becomes 9 and is not wrapped by remainder: 12 is read as 9, not
    // as 3.
    EXPECT_TRUE(log.Contains("Activity_Config: mapGroupNum 0 of Ice is outside 1 to 9; read as 9",
                             Debug::Level::Error));
    EXPECT_TRUE(
        log.Contains("Activity_Config: mapGroupNum 12 of RichMan is outside 1 to 9; read as 9",
                     Debug::Level::Error));
    const auto& solo = c.GetActivityGroup(ActivityGroupType::Solo);
    ASSERT_EQ(solo.size(), 3u) << "a bad entry keeps its place";
    EXPECT_EQ(solo[0].activityInfo.mapGroupNum, 9);
    // The unknown name becomes MAX instead of dropping the entry, so RichMan stays at index 2.
    EXPECT_EQ(solo[1].activityInfo.name, ActivityName::MAX);
    EXPECT_EQ(solo[2].activityInfo.mapGroupNum, 9);
    EXPECT_FLOAT_EQ(solo[2].activityInfo.duration, 0.0f);
    EXPECT_TRUE(solo[0].activityInfo.bShowInMonth) << "listed in the calendar unless told";
    EXPECT_EQ(c.GetActivityInfo(ActivityName::OneWin)->mapGroupNum, 0) << "only solo entries wrap";
    // Three sizes were given and their number does not match the weights, so the list ends with
    // two entries and an error is logged.
    EXPECT_EQ(c.activityRefreshCount, (std::vector<int>{1, 2})) << "sizes without weights";
    EXPECT_TRUE(log.Contains("differ in length", Debug::Level::Error));
    // A group that is not configured reads as an empty list and an activity that is not configured
    // as a null pointer.
    EXPECT_TRUE(c.GetActivityGroup(ActivityGroupType::Totalize).empty());
    EXPECT_EQ(c.GetActivityInfo(ActivityName::Joker), nullptr);

    // Text that cannot be parsed makes LoadJson return false and also clears the groups read
    // before, so the earlier configuration does not survive a failed read.
    EXPECT_FALSE(c.LoadJson("[1, 2"));
    EXPECT_TRUE(c.Groups().empty());
}

TEST_F(ActivityConfig, APickOfFewerThanTheCandidatesHasDistinctTypes) {
    // Two of three candidates are picked, and two of them share a type. Either Gold amount can
    // join the Rocket in either order, which makes 2 x 2 = 4 outcomes; a pick with both Golds
    // would add a fifth and fail.
    With(2, {{RT::Gold, 100}, {RT::Gold, 200}, {RT::Rocket, 1}});
    EXPECT_EQ(Picks(), (std::set<std::string>{"Gold 100;Rocket 1;", "Gold 200;Rocket 1;",
                                              "Rocket 1;Gold 100;", "Rocket 1;Gold 200;"}));
}

TEST_F(ActivityConfig, FullHeartsOrUnlimitedLivesLeaveTheHeartOut) {
    With(1, {{RT::Heart, 1}, {RT::Gold, 100}});
    M_GameData::setHeart(5);
    EXPECT_EQ(Picks(), (std::set<std::string>{"Gold 100;"}));
    // With one heart missing the Heart can be picked again, which shows that the full-hearts rule
    // filters the pick and leaves the configuration unchanged.
    M_GameData::setHeart(4);
    EXPECT_EQ(Picks(), (std::set<std::string>{"Heart 1;", "Gold 100;"}));
    // The hearts are still at 4 here, so it is the unlimited time alone that leaves the Heart out.
    M_GameData::SetUnlimitedLivesTimeStamp(3600, ResourceItemType::Activity);
    EXPECT_EQ(Picks(), (std::set<std::string>{"Gold 100;"}));
}

TEST_F(ActivityConfig, AReplacedHeartStaysALollipopInTheConfiguration) {
    With(1, {{RT::Heart, 1}, {RT::Gold, 100}}, true);
    M_GameData::setHeart(5);
    EXPECT_EQ(Picks(), (std::set<std::string>{"Gold 100;", "Lollipop 1;"}));
    // With isReplaceHeart the first picks rewrote the stored pair. Going down to 1 heart therefore
    // does not bring the Heart back, and the amount of 1 is kept.
    M_GameData::setHeart(1);
    EXPECT_EQ(Picks(), (std::set<std::string>{"Gold 100;", "Lollipop 1;"}));
    EXPECT_EQ(Activity_Config::Inst()
                  .GetActivityInfo(ActivityName::CandyBoom)
                  ->rewardGroups[0]
                  .rewardPairGroup[0]
                  .type,
              RT::Lollipop);
}

TEST_F(ActivityConfig, WholeStepsEmptyStepsAndStepsPastTheEnd) {
    struct Case {
        int count;
        int index;
        std::string pays;
        bool logs = false;
    };
    // A count of 3 pays the whole list in its order and 0 pays nothing. A count of 4 pays the
    // three rewards there are and logs an error. Indexes 2 and -1 lie outside the two steps that
    // With makes and pay nothing without an error.
    for (const Case& k :
         {Case{3, 0, "Gold 5;Heart 1;Rocket 2;"}, Case{0, 0, ""},
          Case{4, 0, "Gold 5;Heart 1;Rocket 2;", true}, Case{3, 2, ""}, Case{3, -1, ""}}) {
        SCOPED_TRACE(std::to_string(k.count) + " at " + std::to_string(k.index));
        Activity_Config& c = With(k.count, {{RT::Gold, 5}, {RT::Heart, 1}, {RT::Rocket, 2}});
        M_GameData::setHeart(5); // no heart rule without isReplaceHeart on a whole step
        // Made anew for each case, so the error of the count of 4 is not seen by the cases after
        // it.
        Debug::Capture log;
        EXPECT_EQ(Show(c.GetRewards(ActivityName::CandyBoom, k.index)), k.pays);
        EXPECT_EQ(log.Contains("配置奖励数量少于派发个数@CandyBoom:0", Debug::Level::Error),
                  k.logs);
    }
    // With configures CandyBoom alone, so Joker has no record: its rewards are empty and no level
    // of it counts as a reward level.
    EXPECT_TRUE(Activity_Config::Inst().GetRewards(ActivityName::Joker, 0).empty()) << "no record";
    EXPECT_TRUE(Activity_Config::Inst().GetActivityGroup(ActivityGroupType::Stable).empty());
    EXPECT_FALSE(Activity_Config::Inst().IsRewardLevel(ActivityName::Joker, 3));
}

TEST_F(ActivityConfig, APackPaysThePickWithItsHeartRewrite) {
    // The count equals the number of pairs, so the whole step is paid in order. The pack must show
    // the rewritten reward: Heart 2 becomes Lollipop 2 with its amount kept, and Gold 40 is
    // untouched.
    With(2, {{RT::Heart, 2}, {RT::Gold, 40}}, true);
    M_GameData::CandyBoomLevel(1);
    M_GameData::setHeart(5);
    bool chest = false;
    PackPayment payment;
    EXPECT_EQ(Show(PopupPackInMap::Goods(PackType::CandyBoom, chest, payment)),
              "Lollipop 2;Gold 40;");
}

} // namespace
