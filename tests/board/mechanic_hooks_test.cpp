// The hooks of the board's mechanics on a real level scene: a matched group, a special candy's
// blast, a booster's launch and a goal's progress each reach every registered mechanic, with
// the board they happen on.
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <utility>
#include <vector>

#include "board/BoardMechanic.h"
#include "level_scene_fixture.h"
#include "mechanics/jam/JamSpread.h"

namespace {

using Cells = std::set<std::pair<int, int>>;

Cells CellsOf(const std::vector<engine::Vector2>& v, std::size_t from = 0) {
    Cells out;
    for (std::size_t i = from; i < v.size(); ++i)
        out.insert({static_cast<int>(v[i].x), static_cast<int>(v[i].y)});
    return out;
}

// Writes down what the board tells it.
struct Listener final : BoardMechanic {
    M_GamePlay* board = nullptr;
    std::vector<Cells> cleared;
    std::vector<std::vector<engine::Vector2>> blasts;
    std::vector<std::size_t> boosterCells; // the booster's list as it stood at each launch
    std::vector<std::pair<int, int>> goals;

    void CellsCleared(BoardContext& ctx, std::span<const engine::Vector2> cells) override {
        board = &ctx.board;
        cleared.push_back(CellsOf({cells.begin(), cells.end()}));
    }
    void Blast(BoardContext& ctx, std::span<const engine::Vector2> entry) override {
        board = &ctx.board;
        blasts.emplace_back(entry.begin(), entry.end());
    }
    void BoosterLaunched(BoardContext& ctx) override {
        board = &ctx.board;
        boosterCells.push_back(ctx.board.m_toolDestryItem.size());
    }
    void GoalCounted(BoardContext& ctx, int slot, int n) override {
        board = &ctx.board;
        EXPECT_NE(ctx.rules, nullptr);
        goals.emplace_back(slot, n);
    }
};

class MechanicHooks : public LevelSceneTest {
protected:
    void SetUp() override {
        Open(1);
        ASSERT_TRUE(RunToPlaying());
        PaintOneMoveAtTheTopLeft();
        auto l = std::make_unique<Listener>();
        heard = l.get();
        gp->m_mechanics.push_back(std::move(l));
    }
    Listener* heard = nullptr;
};

TEST_F(MechanicHooks, AMatchedGroupIsHeardBeforeItClearsAndItsPiecesCountTheGoal) {
    // (0, 6) with (1, 6): a run of three green candies, level 1's goal, at the top of column 0.
    Paint(0, 6, 6);
    for (auto [x, y] : {std::pair{0, 7}, std::pair{0, 8}, std::pair{1, 6}})
        Paint(x, y, 1);
    ASSERT_TRUE(gp->SwapItemByIndex({-4, 2}, {-3, 2}));
    ASSERT_TRUE(RunToPlaying(10));
    ASSERT_FALSE(heard->cleared.empty());
    EXPECT_EQ(heard->cleared.front(), (Cells{{0, 6}, {0, 7}, {0, 8}}));
    EXPECT_EQ(heard->board, gp);
    EXPECT_TRUE(heard->blasts.empty());
    EXPECT_TRUE(heard->boosterCells.empty());
    // The three pieces land in the first goal slot, each counted as it lands.
    auto slot1 = [this] {
        int n = 0;
        for (auto [slot, k] : heard->goals)
            n += slot == 1 ? k : 0;
        return n;
    };
    EXPECT_TRUE(RunUntil([&] { return slot1() >= 3; }, 5)) << slot1();
    for (auto [slot, k] : heard->goals)
        EXPECT_EQ(slot, 1);
}

TEST_F(MechanicHooks, ABoosterIsHeardWithItsListFilledAndASpecialsBlastWithItsCells) {
    gp->ItemAt(4, 4)->ItemType = M_ItemType::FourMarch_Row;
    gp->m_tool_Type = M_Tool_Type::Hammer;
    gp->m_gameState(M_GameState::useTools);
    ASSERT_TRUE(gp->ClickUp(&gp->ItemAt(4, 4)->gameObject()));
    ASSERT_TRUE(RunToPlaying(15)); // the hammer's animation launches it
    ASSERT_EQ(heard->boosterCells.size(), 1u);
    EXPECT_GT(heard->boosterCells.front(), 0u);
    // The row special hit by the hammer blasts from its cell over its row.
    ASSERT_FALSE(heard->blasts.empty());
    const std::vector<engine::Vector2>& blast = heard->blasts.front();
    ASSERT_GE(blast.size(), 3u);
    EXPECT_EQ(CellsOf({blast[0]}), (Cells{{4, 4}}));
    for (auto [x, y] : CellsOf(blast, 2))
        EXPECT_EQ(y, 4) << x;
}

// The board keeps each type's answer: one asked for before it was registered is found once it
// is, and the answers of the others stay their own.
TEST_F(MechanicHooks, AMechanicRegisteredAfterItWasAskedForIsFound) {
    struct Late final : BoardMechanic {};
    EXPECT_EQ(gp->FindMechanic<Listener>(), heard);
    JamSpread* jam = gp->FindMechanic<JamSpread>();
    ASSERT_NE(jam, nullptr);
    EXPECT_EQ(gp->FindMechanic<Late>(), nullptr);
    auto late = std::make_unique<Late>();
    Late* added = late.get();
    gp->m_mechanics.push_back(std::move(late));
    EXPECT_EQ(gp->FindMechanic<Late>(), added);
    EXPECT_EQ(gp->FindMechanic<Listener>(), heard);
    EXPECT_EQ(gp->FindMechanic<JamSpread>(), jam);
}

} // namespace
