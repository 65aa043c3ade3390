// Where a square special flies: the goal rules in their order, then a random candy; never
// the same cell twice in a turn.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Random.h"
#include "foundation/tuning/M_Functions.h"
#include "support/BoardFixture.h"

namespace {

using S = M_SquareState;

bool Same(engine::Vector2 a, engine::Vector2 b) {
    return a.x == b.x && a.y == b.y;
}

TEST(SquareTarget, GoalRulesInTheirOrder) {
    // Each case marks a few cells; the search must take the first rule's cell.
    struct Mark {
        int x, y;
        S top, main;
    };
    const struct {
        const char* name;
        std::vector<Mark> marks;
        engine::Vector2 expected;
    } cases[] = {
        {"rope before any block",
         {{5, 5, S::Normal, S::Block1}, {2, 1, S::Lock1, S::Normal}},
         {2, 1}},
        {"Block1 before Block2",
         {{5, 5, S::Normal, S::Block2}, {1, 3, S::Normal, S::Block1}},
         {1, 3}},
        {"Block2 before Block3",
         {{5, 5, S::Normal, S::Block3}, {4, 0, S::Normal, S::Block2}},
         {4, 0}},
        {"Block3 before a santa gift",
         {{5, 5, S::Normal, S::SantaGift}, {6, 2, S::Normal, S::Block3}},
         {6, 2}},
        {"santa gift before a book",
         {{5, 5, S::Normal, S::Book2}, {0, 4, S::Normal, S::SantaGift}},
         {0, 4}},
        {"a book at last", {{3, 3, S::Normal, S::Book1}}, {3, 3}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fixture::Board b;
        b.Set(std::vector<std::string_view>(7, "1 2 3 1 2 3 1"));
        for (const Mark& m : c.marks) {
            b.square(m.x, m.y)->SquareState_Top = m.top;
            b.square(m.x, m.y)->SquareState = m.main;
        }
        const engine::Vector2 t = b.march().FindSquareMarchTarget(0);
        EXPECT_TRUE(Same(t, c.expected)) << t.x << "," << t.y;
        ASSERT_EQ(b.march().UseredTarget.size(), 1u);
        EXPECT_TRUE(Same(b.march().UseredTarget[0], c.expected));
    }
}

// A book square set up as the board sets it (through its main layer's setter) keeps its book
// level there, so the rule for books finds it.
TEST(SquareTarget, ABookSetUpByTheBoardIsABookTarget) {
    for (S book : {S::Book1, S::Book2, S::Book3}) {
        fixture::Board b;
        b.Set(std::vector<std::string_view>(7, "1 2 3 1 2 3 1"));
        b.square(4, 2)->setState_Upper(book);
        ASSERT_EQ(b.square(4, 2)->SquareState, book);
        EXPECT_TRUE(b.square(4, 2)->CanMove); // it plays as Normal
        EXPECT_TRUE(Same(b.march().FindSquareMarchTarget(0), {4, 2})) << static_cast<int>(book);
    }
}

TEST(SquareTarget, BombBoxesFirstAndNeverTheSameCellTwice) {
    fixture::Board b;
    b.Set({"1 K 2", "2 1 K"});
    b.level().isMod_BombBox = true;
    b.square(0, 1)->SquareState_Top = S::Lock1; // a rope does not beat a bomb box
    const engine::Vector2 first = b.march().FindSquareMarchTarget(0);
    const engine::Vector2 second = b.march().FindSquareMarchTarget(0);
    EXPECT_EQ(b.item(static_cast<int>(first.x), static_cast<int>(first.y))->ItemType,
              M_ItemType::BombBox);
    EXPECT_EQ(b.item(static_cast<int>(second.x), static_cast<int>(second.y))->ItemType,
              M_ItemType::BombBox);
    EXPECT_FALSE(Same(first, second));
}

TEST(SquareTarget, RandomSearchSkipsMagicBottlesAndGivesUpOnAnEmptyBoard) {
    for (unsigned seed = 1; seed <= 20; ++seed) {
        fixture::Board b;
        engine::Random::InitState(static_cast<int>(seed));
        b.Set({"O 1 O", "O O O"}); // one candy among magic bottles
        const engine::Vector2 t = b.march().FindSquareMarchTarget(0);
        if (Same(t, M_Functions::Pos_NoCell)) {
            EXPECT_TRUE(b.level().NoMoreTarget);
            continue;
        }
        EXPECT_TRUE(Same(t, {1, 1})) << "seed " << seed;
        // The random pick is claimed for the turn: no blast or match takes it.
        EXPECT_TRUE(Same(b.gp().m_wholeMarch.back(), {1, 1}));
    }
    fixture::Board empty;
    empty.Set({". . .", ". . ."});
    EXPECT_TRUE(Same(empty.march().FindSquareMarchTarget(0), M_Functions::Pos_NoCell));
    EXPECT_TRUE(empty.level().NoMoreTarget);
}

} // namespace
