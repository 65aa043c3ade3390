// The win-streak gift board of the level's menu: one gift per reward of the held step, taken
// from the board's own gifts in order, each flying to its own candy (or the moves counter)
// when the board's opening ends; the step is given once and the board always hands play back.
#include "tests/board/level_scene_fixture.h"

#include <set>
#include <utility>

#include "activities/ActiveGifts.h"
#include "activities/Activity_Config.h"
#include "engine/Skeleton.h"
#include "engine/Transform.h"

namespace {

class GiftBoard : public LevelSceneTest {
protected:
    void TearDown() override {
        Activity_Config::Inst().SetGroups({});
        LevelSceneTest::TearDown();
    }
    // Level 1 (the newest unless lastLevel says otherwise), with the one-win streak holding
    // its reward step 0 of these rewards.
    void Owe(std::vector<ActivityReward> rewards, int lastLevel = 1, unsigned seed = 1) {
        Open(1, seed);
        ActivityGroup energy;
        energy.groupType = ActivityGroupType::Energy;
        energy.activityInfos.resize(2);
        energy.activityInfos[1].activityInfo.name = ActivityName::OneWin;
        energy.activityInfos[1].activityInfo.rewardGroups.push_back({1, 1, std::move(rewards)});
        Activity_Config::Inst().SetGroups({energy});
        engine::Prefs::SetInt("IsInActivityEnergy", 1);
        engine::Prefs::SetInt("CurrentActivityEnergyIndex", 1);
        engine::Prefs::SetInt("ActivityEnergyOneWinGetReward", 0);
        engine::Prefs::SetInt("Dazev3_LastLevel", lastLevel);
    }
    void OpenOwing(std::vector<ActivityReward> rewards, unsigned seed = 1) {
        Owe(std::move(rewards), 1, seed);
        ASSERT_TRUE(RunUntil([&] { return gp->m_gameState() == M_GameState::waitToOfferGift; }, 5));
        board = engine::GameObject::FindObjectOfType<ActiveGifts>();
        ASSERT_NE(board, nullptr);
    }
    ActiveGifts* board = nullptr;
};

// The kinds of the rewards do not matter: four rewards show the board's four gifts (five,
// cross and line specials and three moves) at their four-gift places.
TEST_F(GiftBoard, FourRewardsFlyTheBoardsFourGifts) {
    const ActivityReward gold{ActivityRewardType::Gold, 100};
    OpenOwing({gold, gold, gold, gold});
    ASSERT_EQ(board->_currentGifts.size(), 4u);
    std::set<std::pair<int, int>> cells;
    std::vector<std::pair<int, int>> candyCells;
    for (const auto& r : board->_currentGifts) {
        Gift_A* g = r.get();
        ASSERT_NE(g, nullptr);
        if (g->_type == ActivityRewardType::Step) continue;
        const std::pair<int, int> c{static_cast<int>(g->itemPos.x), static_cast<int>(g->itemPos.y)};
        cells.insert(c);
        candyCells.push_back(c);
    }
    EXPECT_EQ(cells.size(), 3u) << "no two gifts share a cell";
    Frames(33); // the gifts have taken their places
    for (const auto& r : board->_currentGifts) {
        Gift_A* g = r.get();
        ASSERT_NE(g, nullptr);
        EXPECT_NEAR(g->transform().localPosition.x, g->poses[3].x, 1.0f);
        EXPECT_NEAR(g->transform().localPosition.y, g->poses[3].y, 1.0f);
    }
    EXPECT_EQ(M_GameData::GetActivityEnergyOneWinGetReward(), 0) << "not given before they fly";
    const int moves = lm->StepLeft;
    ASSERT_TRUE(RunToPlaying(3));
    EXPECT_EQ(lm->StepLeft, moves + 3);
    EXPECT_EQ(M_GameData::GetActivityEnergyOneWinGetReward(), -1) << "given once";
    std::multiset<M_ItemType> specials;
    for (auto [x, y] : candyCells)
        if (const ItemManager* im = gp->ItemAt(x, y)) specials.insert(im->ItemType);
    EXPECT_EQ(specials.count(M_ItemType::FiveMarch), 1u);
    EXPECT_EQ(specials.count(M_ItemType::Normal), 0u);
    Frames(30);
    EXPECT_FALSE(board->_Anim_giftBord->gameObject().activeSelf()) << "the board closes";
}

TEST_F(GiftBoard, AStepWithoutRewardsStillHandsPlayBack) {
    OpenOwing({});
    EXPECT_TRUE(board->_currentGifts.empty());
    ASSERT_TRUE(RunToPlaying(3));
    EXPECT_EQ(M_GameData::GetActivityEnergyOneWinGetReward(), -1);
}

// Two rewards of any kinds show the board's first two gifts (the five and the cross special)
// at their two-gift places, each on a plain candy of its own, whatever the seed.
TEST_F(GiftBoard, TwoRewardsShowTheFirstTwoGiftsOnCellsOfTheirOwn) {
    for (unsigned seed : {1u, 2u, 3u, 4u, 5u}) {
        SCOPED_TRACE(seed);
        const ActivityReward heart{ActivityRewardType::FreeHeart, 30};
        const ActivityReward moves{ActivityRewardType::Step, 3};
        OpenOwing({heart, moves}, seed);
        ASSERT_EQ(board->_currentGifts.size(), 2u);
        EXPECT_EQ(board->_currentGifts[0].get(), board->_gifts[0].get());
        EXPECT_EQ(board->_currentGifts[1].get(), board->_gifts[1].get());
        EXPECT_EQ(board->_currentGifts[0]->_type, ActivityRewardType::PreItemFive);
        EXPECT_EQ(board->_currentGifts[1]->_type, ActivityRewardType::PreItemCross);
        EXPECT_FALSE(board->_gifts[2]->gameObject().activeSelf());
        EXPECT_NE(board->_currentGifts[0]->itemPos, board->_currentGifts[1]->itemPos);
        Frames(33);
        for (const auto& r : board->_currentGifts) {
            EXPECT_NEAR(r->transform().localPosition.x, r->poses[1].x, 1.0f);
            EXPECT_NEAR(r->transform().localPosition.y, r->poses[1].y, 1.0f);
        }
        EXPECT_NE(board->_currentGifts[0]->poses[1].x, board->_currentGifts[1]->poses[1].x);
        ASSERT_TRUE(RunToPlaying(3));
        EXPECT_EQ(M_GameData::GetActivityEnergyOneWinGetReward(), -1);
    }
}

// Replaying an older level while a step waits: no board, play starts, the step is kept for
// the newest level.
TEST_F(GiftBoard, AnOlderLevelOffersNothingAndKeepsTheStep) {
    Owe({{ActivityRewardType::Gold, 100}}, 5);
    bool waited = false;
    for (int i = 0; i < 5 * 60; ++i) {
        Frame();
        waited = waited || gp->m_gameState() == M_GameState::waitToOfferGift;
    }
    EXPECT_FALSE(waited);
    EXPECT_EQ(gp->m_gameState(), M_GameState::playing);
    auto* b = engine::GameObject::FindObjectOfType<ActiveGifts>(true);
    ASSERT_NE(b, nullptr);
    EXPECT_TRUE(b->_currentGifts.empty());
    EXPECT_FALSE(b->_Anim_giftBord->gameObject().activeSelf());
    EXPECT_EQ(M_GameData::GetActivityEnergyOneWinGetReward(), 0);
}

} // namespace
