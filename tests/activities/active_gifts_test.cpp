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
    // Level 1, the newest, with the one-win streak holding its reward step 0 of these rewards.
    void OpenOwing(std::vector<ActivityReward> rewards) {
        Open(1);
        ActivityGroup energy;
        energy.groupType = ActivityGroupType::Energy;
        energy.activityInfos.resize(2);
        energy.activityInfos[1].activityInfo.name = ActivityName::OneWin;
        energy.activityInfos[1].activityInfo.rewardGroups.push_back({1, 1, std::move(rewards)});
        Activity_Config::Inst().SetGroups({energy});
        engine::Prefs::SetInt("IsInActivityEnergy", 1);
        engine::Prefs::SetInt("CurrentActivityEnergyIndex", 1);
        engine::Prefs::SetInt("ActivityEnergyOneWinGetReward", 0);
        engine::Prefs::SetInt("Dazev3_LastLevel", 1);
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

} // namespace
