// Move search: the move test table, the start-grid check, the hint search and automatic
// play, with the colour-bomb and special-pair fallbacks.

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include "engine/Debug.h"
#include "engine/Random.h"
#include "support/BoardFixture.h"

namespace {

using fixture::Cells;
using fixture::V;

using fixture::Text;

std::string ItemsText(const std::vector<engine::Ref<engine::GameObject>>& items) {
    std::vector<engine::Vector2> cells;
    for (const auto& r : items) {
        const ItemManager* im = r ? r->GetComponent<ItemManager>() : nullptr;
        cells.push_back(im ? V(static_cast<float>(im->X), static_cast<float>(im->Y)) : V(-1, -1));
    }
    return Text(cells);
}

// "a b c" with the cells in ascending order.
std::string Sorted(const std::string& text) {
    std::istringstream in(text);
    std::vector<std::string> parts;
    std::string p;
    while (in >> p)
        parts.push_back(p);
    std::sort(parts.begin(), parts.end());
    std::string out;
    for (size_t i = 0; i < parts.size(); ++i)
        out += (i ? " " : "") + parts[i];
    return out;
}

// The move test at c = (4, 4) for red (4); c holds a green candy, the rest of the board is
// empty, so the search finds this move whatever cell it starts from.
struct MoveCase {
    const char* name;
    const char* reds;
    const char* fixed; // squares that do not let their item move
    const char* hint;  // findNextMove's items, as cells
    const char* ai;    // findAINextMove's cells (left before right)
};

class MoveTable : public ::testing::TestWithParam<MoveCase> {};

TEST_P(MoveTable, GatheredCellsAfterTheDrops) {
    const MoveCase& m = GetParam();
    fixture::Board b;
    b.Put(4, 4, fixture::ParseCell("1"));
    for (auto c : Cells(m.reds))
        b.Put(static_cast<int>(c.x), static_cast<int>(c.y), fixture::ParseCell("4"));
    for (auto c : Cells(m.fixed))
        b.Put(static_cast<int>(c.x), static_cast<int>(c.y), fixture::ParseCell("4!"));
    for (int seed = 0; seed < 5; ++seed) {
        engine::Random::InitState(seed);
        EXPECT_EQ(ItemsText(b.march().findNextMove()), m.hint) << "seed " << seed;
        engine::Vector2 target{-1, -1};
        const auto cells = b.march().findAINextMove(target);
        EXPECT_EQ(Text(cells), m.ai) << "seed " << seed;
        if (!cells.empty())
            EXPECT_EQ(Text({target}), "4,4");
        else
            EXPECT_EQ(Text({target}), "0,0");
    }
}

const MoveCase kMoveCases[] = {
    {"RowCompletedFromAbove", "5,4 3,4 2,4 4,5", "", "5,4 3,4 2,4 4,5", "3,4 2,4 5,4 4,5"},
    {"FixedNeighbourScoresTheOthers", "5,4 6,4 4,5", "3,4", "5,4 6,4 3,4 4,5", "3,4 5,4 6,4 4,5"},
    {"BothCountsEvenDropTheLast", "5,4 6,4 4,5 4,6", "", "5,4 6,4 4,5", "5,4 6,4 4,5"},
    {"TwoInARowIsNoMove", "5,4 6,4", "", "", ""},
};

INSTANTIATE_TEST_SUITE_P(Moves, MoveTable, ::testing::ValuesIn(kMoveCases),
                         [](const auto& test) { return std::string(test.param.name); });

TEST(Moves, ColourBombFallsBackToAnUpperSwappableNeighbour) {
    fixture::Board b;
    b.Set({". . . . . . . . .", ". . . . . . . . .", ". . . . . . . . .", ". . . . 2",
           ". . . 7S 0F 7S", ". . . . 7S"});
    // Rows given: y = 5 .. 0; the bomb stands at (4, 1).
    auto items = b.march().findNextMove();
    EXPECT_EQ(ItemsText(items), "4,1 4,2");
    engine::Vector2 target;
    EXPECT_EQ(Text(b.march().findAINextMove(target)), "4,1 4,2");
    EXPECT_EQ(Text({target}), "4,1");
}

TEST(Moves, AdjacentSpecialsAreTheLastResort) {
    fixture::Board b;
    b.Set({"1 2 3R 4C 5 6"});
    // Which of the two comes first depends on the random start of the walk.
    EXPECT_EQ(Sorted(ItemsText(b.march().findNextMove())), "2,0 3,0");
    engine::Vector2 target;
    const auto cells = b.march().findAINextMove(target);
    EXPECT_EQ(Sorted(Text(cells)), "2,0 3,0");
    ASSERT_FALSE(cells.empty());
    EXPECT_EQ(Text({target}), Text({cells[0]}));
}

TEST(Moves, ASwapThatTheBoardRefusesIsNoHintButAutomaticPlayTakesIt) {
    // A cream box refuses to be swapped, like a cross wall between the two cells.
    fixture::Board b;
    b.Set({"1 2 3R 4C 5 6"});
    b.item(3, 0)->m_IsCreamBoxState = true;
    EXPECT_TRUE(b.march().findNextMove().empty());
    engine::Vector2 target;
    EXPECT_EQ(Sorted(Text(b.march().findAINextMove(target))), "2,0 3,0");
    // The automatic step's fallback search refuses it like the hint.
    EXPECT_TRUE(b.march().findSwappableAIMove(target).empty());
}

TEST(Moves, NoMoveOnACheckerboard) {
    fixture::Board b;
    std::vector<std::string> rows;
    for (int y = 8; y >= 0; --y) {
        std::string r;
        for (int x = 0; x < 9; ++x)
            r += std::string(x ? " " : "") + std::to_string(1 + (x + 2 * y) % 3 + 3 * (y % 2));
        rows.push_back(r);
    }
    std::vector<std::string_view> views(rows.begin(), rows.end());
    b.Set(views);
    ASSERT_FALSE(b.march().checkMatch(false)) << "the board itself has no run";
    EXPECT_TRUE(b.march().findNextMove().empty());
    engine::Vector2 target{5, 5};
    EXPECT_TRUE(b.march().findAINextMove(target).empty());
    EXPECT_EQ(Text({target}), "0,0");
}

TEST(Moves, IfHasMarchOnTheStartGrid) {
    fixture::Board b;
    std::array<std::array<int, 9>, 9> grid{};
    std::vector<engine::Vector2> specials, fives;
    // Nothing at all.
    EXPECT_FALSE(b.march().IfHasMarch(grid, specials, fives));
    // Two reds and a third one row up: a move.
    grid[0][0] = 4;
    grid[1][0] = 4;
    grid[2][0] = 1; // a cell is tried only when it has a colour
    grid[2][1] = 4;
    EXPECT_TRUE(b.march().IfHasMarch(grid, specials, fives));
    // A square that cannot move keeps the red from being swapped in.
    b.Put(2, 1, fixture::ParseCell(".!"));
    EXPECT_FALSE(b.march().IfHasMarch(grid, specials, fives));
}

TEST(Moves, IfHasMarchWithOnlyAPresetSpecialPairStaysTrue) {
    fixture::Board b;
    std::array<std::array<int, 9>, 9> grid{};
    grid[3][3] = 1;
    grid[4][3] = 2;
    grid[8][8] = 3;
    std::vector<engine::Vector2> specials = Cells("8,8 3,3 4,3");
    const std::vector<engine::Vector2> fives;
    EXPECT_TRUE(b.march().IfHasMarch(grid, specials, fives));
    EXPECT_EQ(Text(specials), "3,3 4,3") << "the partner-less cell is dropped";
    EXPECT_TRUE(b.march().IfHasMarch(grid, specials, fives));
    EXPECT_EQ(Text(specials), "3,3 4,3");
}

TEST(Moves, IfHasMarchFiveMatchNeedsAPlainColourNeighbour) {
    fixture::Board b;
    std::array<std::array<int, 9>, 9> grid{};
    grid[4][4] = 60; // the preset five-match special
    grid[5][4] = 41; // a dragon is no plain colour
    std::vector<engine::Vector2> specials;
    EXPECT_FALSE(b.march().IfHasMarch(grid, specials, Cells("4,4")));
    grid[4][5] = 7;
    EXPECT_TRUE(b.march().IfHasMarch(grid, specials, Cells("4,4")));
}

TEST(Moves, IfHasMarchLogsTheDroppedCells) {
    engine::Debug::Capture log;
    fixture::Board b;
    std::array<std::array<int, 9>, 9> grid{};
    // c = (4,4) holds green; reds right, left, and two above of which the nearer is fixed.
    // The right red moving in completes the column; the left one is dropped from the move.
    for (auto c : Cells("5,4 3,4 4,5 4,6"))
        grid[static_cast<int>(c.x)][static_cast<int>(c.y)] = 4;
    grid[4][4] = 1;
    b.Put(4, 5, fixture::ParseCell(".!"));
    std::vector<engine::Vector2> specials;
    EXPECT_TRUE(b.march().IfHasMarch(grid, specials, {}));
    EXPECT_TRUE(log.Contains("remove:(3.0, 4.0)", engine::Debug::Level::Log));
}

} // namespace
