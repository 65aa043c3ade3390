// Pre-level gifts and the energy activity's rewards on the board.
#include "tests/board/level_scene_fixture.h"

#include <array>
#include <set>

#include "activities/Activity_Config.h"
#include "board/ItemTemplates.h"
#include "engine/Render.h"
#include "engine/Resources.h"

namespace {

using Colours = std::array<std::array<M_ItemColor, 9>, 9>;

// The tests share the gp and lm pointers of LevelSceneTest. The helpers here set up what the board
// is owed and watch it frame by frame, so a test can compare cells before and after the gifts.
class PreItems : public LevelSceneTest {
protected:
    // Activity_Config is a singleton that outlives the test, so groups set by OweEnergyRewards
    // would still be there for the next test's board.
    void TearDown() override {
        Activity_Config::Inst().SetGroups({});
        LevelSceneTest::TearDown();
    }
    // The energy activity OneWin owing its reward step 0: these rewards.
    static void OweEnergyRewards(std::vector<ActivityReward> rewards) {
        ActivityGroup energy;
        energy.groupType = ActivityGroupType::Energy;
        // Two entries are needed because the current activity index stored below is 1; entry 0
        // keeps its default values.
        energy.activityInfos.resize(2);
        energy.activityInfos[1].activityInfo.name = ActivityName::OneWin;
        energy.activityInfos[1].activityInfo.rewardGroups.push_back({1, 1, std::move(rewards)});
        Activity_Config::Inst().SetGroups({energy});
        engine::Prefs::SetInt("IsInActivityEnergy", 1);
        // This index must point at the entry filled above, or the board would look for the rewards
        // in another activity.
        engine::Prefs::SetInt("CurrentActivityEnergyIndex", 1);
        engine::Prefs::SetInt("ActivityEnergyOneWinGetReward", 0);
    }
    // Plays until the board first waits for the player, keeping the colour each cell's plain
    // candy had last.
    Colours PlayToFirstRest() {
        // Zero-initialised, so a cell that never held a plain candy reads as colour 0.
        Colours last{};
        // The limit of 600 frames ends the loop even when play never starts, so callers check the
        // state themselves. Cells are read before Frame(), and a cell is skipped once its item is
        // no longer plain. The colour from just before a gift took the cell therefore survives in
        // the result.
        for (int i = 0; i < 600 && gp->m_gameState() != M_GameState::playing; ++i) {
            for (int x = 0; x < 9; ++x)
                for (int y = 0; y < 9; ++y)
                    if (const ItemManager* im = gp->ItemAt(x, y);
                        im && im->ItemType == M_ItemType::Normal)
                        last[x][y] = im->m_Color;
            Frame();
        }
        return last;
    }
    // Expects a real cell: the coordinates are cut to integers and used as grid indices, so
    // callers rule out Pos_Unavailable first.
    ItemManager* At(engine::Vector2 cell) {
        return gp->ItemAt(static_cast<int>(cell.x), static_cast<int>(cell.y));
    }
};

TEST_F(PreItems, ThreeGiftsReplaceThreeDifferentPlainCandies) {
    for (unsigned seed : {1u, 2u, 3u}) {
        SCOPED_TRACE(seed);
        Open(1, seed);
        // Set after Open and before the first frame runs. Entry i asks for gift i, and
        // m_kPreItemInPos[i] later tells where it landed; entry 0 is left off and not checked.
        M_GameData::m_PreItemUse = {false, true, true, true};
        const Colours before = PlayToFirstRest();
        ASSERT_EQ(gp->m_gameState(), M_GameState::playing);
        // A set drops duplicates, so two gifts sharing a cell would leave fewer than three
        // entries.
        std::set<std::pair<float, float>> cells;
        for (int i = 1; i <= 3; ++i) {
            const engine::Vector2 c = gp->m_kPreItemInPos[static_cast<std::size_t>(i)];
            // Must be fatal: these positions index the grid and the colour table further down.
            ASSERT_NE(c, M_Functions::Pos_Unavailable);
            cells.insert({c.x, c.y});
        }
        EXPECT_EQ(cells.size(), 3u);
        ItemManager* column = At(gp->m_kPreItemInPos[1]);
        ItemManager* cross = At(gp->m_kPreItemInPos[2]);
        ItemManager* five = At(gp->m_kPreItemInPos[3]);
        ASSERT_TRUE(column && cross && five);
        EXPECT_EQ(column->ItemType, M_ItemType::FourMarch_Column);
        EXPECT_EQ(cross->ItemType, M_ItemType::CrossMarch);
        EXPECT_EQ(five->ItemType, M_ItemType::FiveMarch);
        // Looks up the colour a gift's cell had while it still held a plain candy. It is used for
        // the column and cross gifts, which must keep that colour; the five's colour is not
        // compared.
        const auto colourWas = [&](engine::Vector2 c) {
            return before[static_cast<int>(c.x)][static_cast<int>(c.y)];
        };
        EXPECT_EQ(column->m_Color, colourWas(gp->m_kPreItemInPos[1]));
        EXPECT_EQ(cross->m_Color, colourWas(gp->m_kPreItemInPos[2]));
        EXPECT_FALSE(gp->_havePreItem);
        // The request is static data, so it is cleared before the next seed opens a new board.
        M_GameData::m_PreItemUse = {};
    }
}

TEST_F(PreItems, AGiftDrawnOnABossCellIsSkipped) {
    Open(1);
    ASSERT_TRUE(RunToPlaying());
    // Only the candies around the boss stay plain: every draw lands on a boss cell.
    lm->isModBoss = true;
    // With the centre at (4,4) the boss covers columns 3 to 5 and rows 3 to 5.
    gp->m_BossCenter = {4, 4};
    std::vector<std::pair<ItemManager*, M_ItemType>> kinds;
    // Cell (2,4) is two columns from the centre and turns to stone; (3,5) is one away in both
    // directions and stays plain. That leaves nine candidates, all under the boss.
    for (int x = 0; x < 9; ++x)
        for (int y = 0; y < 9; ++y)
            if (ItemManager* im = gp->ItemAt(x, y);
                im && (std::abs(x - 4) > 1 || std::abs(y - 4) > 1))
                im->ItemType = M_ItemType::Stone;
    M_GameData::m_PreItemUse = {false, true, true, true};
    // The capture has to exist before the coroutine starts, or the message checked below could be
    // missed.
    engine::Debug::Capture log;
    gp->StartCoroutine(gp->_PreItemsIn());
    Frames(120);
    EXPECT_TRUE(RunToPlaying(1)); // the routine still hands the board to play
    for (int i = 1; i <= 3; ++i)
        EXPECT_EQ(gp->m_kPreItemInPos[static_cast<std::size_t>(i)], M_Functions::Pos_Unavailable);
    EXPECT_TRUE(log.Contains("没有合适位置预置元件！", engine::Debug::Level::Log));
    // The boss's cells must still hold plain candies, which shows that the gifts were really
    // dropped and not placed without their position being recorded.
    for (int x = 3; x <= 5; ++x)
        for (int y = 3; y <= 5; ++y)
            if (const ItemManager* im = gp->ItemAt(x, y)) {
                EXPECT_EQ(im->ItemType, M_ItemType::Normal) << x << "," << y;
            }
}

TEST_F(PreItems, AnOwedEnergyRewardOpensTheGiftBoardOnlyOnTheNewestLevel) {
    Open(1);
    OweEnergyRewards({{ActivityRewardType::PreItemFive, 1}});
    // The last level equals the opened level 1, which makes it the newest one; the second half
    // stores 5 to make the same level an older one.
    engine::Prefs::SetInt("Dazev3_LastLevel", 1);
    ASSERT_TRUE(RunUntil([&] { return gp->m_gameState() == M_GameState::waitToOfferGift; }, 5));
    ASSERT_TRUE(RunToPlaying(3)) << "the gift's end hands the board back";
    // Counts the five specials on the whole board, so the check asks for at least one and not for
    // an exact number.
    int fives = 0;
    for (int x = 0; x < 9; ++x)
        for (int y = 0; y < 9; ++y)
            if (const ItemManager* im = gp->ItemAt(x, y))
                fives += im->ItemType == M_ItemType::FiveMarch ? 1 : 0;
    EXPECT_GE(fives, 1);

    Open(1); // an older level: play starts after the second without the gift board
    // Sets the reward flag back to 0 and owes the same reward again, so that the stored last level
    // is what separates this half from the first.
    OweEnergyRewards({{ActivityRewardType::PreItemFive, 1}});
    engine::Prefs::SetInt("Dazev3_LastLevel", 5);
    // The state is looked at before each frame, because running straight to play would pass over a
    // short offer unnoticed.
    bool offered = false;
    for (int i = 0; i < 600 && gp->m_gameState() != M_GameState::playing; ++i) {
        offered = offered || gp->m_gameState() == M_GameState::waitToOfferGift;
        Frame();
    }
    EXPECT_FALSE(offered);
    // Without this check a board that got stuck before play would also count as one that offered
    // nothing.
    EXPECT_EQ(gp->m_gameState(), M_GameState::playing);
}

// The board flies its own gifts in its order (five, cross, line special, three moves), one per
// reward owed, whatever the rewards' kinds: two move rewards fly a five and a cross special.
TEST_F(PreItems, TwoRewardsFlyTheBoardsFirstTwoGiftsAndHandTheBoardBack) {
    Open(1);
    OweEnergyRewards({{ActivityRewardType::Step, 1}, {ActivityRewardType::Step, 1}});
    engine::Prefs::SetInt("Dazev3_LastLevel", 1);
    ASSERT_TRUE(RunUntil([&] { return gp->m_gameState() == M_GameState::waitToOfferGift; }, 5));
    // Read while the offer is open and before the gifts have finished, so moves added by a gift
    // would show up as a difference.
    const int moves = lm->StepLeft;
    ASSERT_TRUE(RunToPlaying(3)) << "the board stays in waitToOfferGift";
    EXPECT_EQ(lm->StepLeft, moves); // no move gift among the first two
    EXPECT_EQ(gp->guideDelay, 0);
}

TEST_F(PreItems, AColumnRewardWithIsRowBecomesARowSpecialWithTheRowLook) {
    Open(1);
    ASSERT_TRUE(RunToPlaying());
    ItemManager* candy = gp->ItemAt(2, 2);
    ASSERT_NE(candy, nullptr);
    // Candy colours count from 1 while lm->m_Items is indexed from 0: colour 3 uses slot 2. The
    // template below adds the 1 back.
    const int colour = static_cast<int>(candy->m_Color) - 1;
    // A candy of that colour with its two line looks (row first, then column).
    engine::Resources::RegisterTemplate("tests/CandyWithLines", [colour](engine::GameObject& root) {
        ItemTemplates::BuildClipItem(root, M_ItemType::Normal,
                                     static_cast<M_ItemColor>(colour + 1));
        auto* im = root.GetComponent<ItemManager>();
        // Static, so all candies built from this template share the same two sprites. The order
        // matters: index 0 is the row look.
        static const std::array<engine::SpriteRef, 2> lines = {engine::Sprite::Create("row"),
                                                               engine::Sprite::Create("column")};
        im->m_newSprChange = lines;
    });
    // Replaces the slot that the colour argument of SetActivityPreItem refers to, so the gift has
    // line looks to choose from.
    lm->m_Items[static_cast<std::size_t>(colour)] =
        engine::Resources::FindTemplate("tests/CandyWithLines");
    // The type asks for a column; the final 1 is the row flag that turns it into a row special.
    gp->SetActivityPreItem(ActivityRewardType::PreItemCol, {2, 2}, colour, 1);
    ItemManager* gift = gp->ItemAt(2, 2);
    // A different pointer shows that the candy was replaced by a new item and not just given
    // another type.
    ASSERT_NE(gift, candy);
    EXPECT_EQ(gift->ItemType, M_ItemType::FourMarch_Row);
    EXPECT_EQ(static_cast<int>(gift->m_Color), colour + 1);
    ASSERT_TRUE(gift->m_spriteRenderer);
    ASSERT_TRUE(gift->m_spriteRenderer->sprite);
    // The sprite is checked apart from the type, since a row special could still carry the column
    // look.
    EXPECT_EQ(gift->m_spriteRenderer->sprite->name, "row");
}

} // namespace
