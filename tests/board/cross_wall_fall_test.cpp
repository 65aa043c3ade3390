// Cross walls: the wall tests and what they do to swaps, falls, slides and new items.
#include <gtest/gtest.h>

#include "../support/BoardFixture.h"
#include "mechanics/CrossWallBlockManager.h"

namespace {

struct WallBoard : fixture::Board {
    WallBoard() {
        level().ColumnTopLine.fill(8);
        engine::Engine::Tick(1.f / 60.f);
        walls().Clear();
    }
    ~WallBoard() { walls().Clear(); }
    static CrossWallBlockManager& walls() { return CrossWallBlockManager::Instance(); }
    // Puts codes at corners and builds the pieces with the built-in templates.
    void Walls(std::initializer_list<std::array<int, 3>> corners) {
        for (const auto& c : corners)
            walls().crossWallMap[static_cast<std::size_t>(c[1] * 10 + c[0])] = c[2];
        walls().GenerateCrossWallBlckMap({}, 160, nullptr);
    }
    static std::string PathText(const M_GamePlay::FallPath& p) {
        std::string s;
        for (const auto& seg : p) {
            s += "[";
            for (const auto& w : seg)
                s += "(" + std::to_string(static_cast<int>(w.x)) + "," +
                     std::to_string(static_cast<int>(w.y)) + ")";
            s += "]";
        }
        return s;
    }
};

} // namespace

TEST(CrossWall, TestsAnswerOpenWithoutPieces) {
    WallBoard b;
    auto& w = WallBoard::walls();
    w.crossWallMap[55] = 3; // a code without pieces built: no wall yet
    EXPECT_TRUE(w.CheckCanGoDown(5, 5));
    EXPECT_TRUE(w.CheckTwoItemsCanSwap(5, 4, 5, 5));
    EXPECT_TRUE(w.CanTwoDiagonalItemReach(4, 4, 5, 5));
}

TEST(CrossWall, ClosedEdgeStopsSwapsAndFallsReadFromOneEnd) {
    WallBoard b;
    // Corner (4, 6) code 3: the edge between cells (4, 5) and (4, 6) is closed.
    // Corner (6, 6) code 4 closes the same kind of edge from its right end, which is not read.
    b.Walls({{4, 6, 3}, {6, 6, 4}});
    auto& w = WallBoard::walls();
    EXPECT_FALSE(w.CheckTwoItemsCanSwap(4, 5, 4, 6));
    EXPECT_FALSE(w.CheckTwoItemsCanSwap(4, 6, 4, 5));
    EXPECT_FALSE(w.CheckCanGoDown(4, 6));
    EXPECT_TRUE(w.CheckCanGoDown(5, 6)); // read from corner (5, 6): no piece
    EXPECT_TRUE(w.CheckTwoItemsCanSwap(5, 5, 5, 6));
    struct Case {
        int a, b, c, d;
        bool can;
    };
    const Case swaps[] = {
        {4, 5, 5, 5, true},  // across an open edge
        {4, 5, 5, 6, true},  // diagonal: never refused by walls
        {0, 0, -1, 0, true}, // a cell outside the grid
        {4, 5, 4, 7, false}, // two apart
    };
    for (const Case& c : swaps)
        EXPECT_EQ(w.CheckTwoItemsCanSwap(c.a, c.b, c.c, c.d), c.can)
            << c.a << "," << c.b << " - " << c.c << "," << c.d;
}

TEST(CrossWall, DiagonalSlideNeedsOneOpenDetour) {
    WallBoard b;
    auto& w = WallBoard::walls();
    // From (4, 6) down-left to (3, 5): detours through (3, 6) and through (4, 5).
    EXPECT_TRUE(w.CanTwoDiagonalItemReach(3, 5, 4, 6));
    b.Walls({{4, 7, 1}}); // closes (3, 6) | (4, 6): the left detour
    EXPECT_TRUE(w.CanTwoDiagonalItemReach(3, 5, 4, 6));
    b.Walls({{4, 6, 3}}); // closes (4, 5) / (4, 6): the detour below too
    EXPECT_FALSE(w.CanTwoDiagonalItemReach(3, 5, 4, 6));
    EXPECT_FALSE(w.CanTwoDiagonalItemReach(-1, 5, 0, 6));
    // The corner test of a diagonal step.
    b.Walls({{4, 4, 14}}); // every edge of corner (4, 4) closed
    EXPECT_FALSE(w.CheckTwoItemsAngle(4, 4, 3, 3));
    EXPECT_TRUE(w.CheckTwoItemsAngle(6, 5, 7, 6));
    EXPECT_FALSE(w.CheckTwoItemsAngle(4, 4, 9, 3));
}

TEST(CrossWall, BorderAndMissingCellPiecesUseTheReplacementTemplates) {
    WallBoard b;
    b.Put(2, 3, fixture::ParseCell("#"));
    b.level().map_Upper[3 * 9 + 2] = 0; // cell (2, 3) has no square
    b.Walls({{0, 5, 1}, {3, 4, 1}, {5, 5, 1}, {2, 9, 3}});
    auto& w = WallBoard::walls();
    ASSERT_NE(w.PieceAt(0, 5), nullptr);
    EXPECT_EQ(w.PieceAt(0, 5)->gameObject().name, "15(Clone)");
    EXPECT_EQ(w.PieceAt(3, 4)->gameObject().name, "15(Clone)"); // beside (2, 3)
    EXPECT_EQ(w.PieceAt(5, 5)->gameObject().name, "0(Clone)");
    EXPECT_EQ(w.PieceAt(2, 9)->gameObject().name, "17(Clone)");
    EXPECT_EQ(w.PieceAt(6, 6), nullptr);
    EXPECT_FALSE(w.CheckCanGoDown(2, 9)); // the edge above the top row
}

TEST(CrossWall, ItemAboveAWallRestsAndSlidesOnlyAroundAnOpenCorner) {
    WallBoard b;
    // Blocked cells beside it: nothing falls straight into the cells it may slide to.
    b.Set({". . . . . . . . .", ". . . .= 1 .= . . .", ". . . . . . . . .", ". . . . . . . . .",
           ". . . . . . . . .", ". . . . . . . . .", ". . . . . . . . .", ". . . . . . . . .",
           ". . . . . . . . ."});
    EXPECT_EQ(WallBoard::PathText(b.gp().GetMovePathList(4, 7, false)), "[(4,0)]");
    b.Walls({{4, 7, 3}}); // under (4, 7)
    // Straight down is closed: the item slides left around the corner, then falls.
    EXPECT_EQ(WallBoard::PathText(b.gp().GetMovePathList(4, 7, false)), "[(3,6)(3,0)]");
    b.Walls({{4, 8, 1}, {5, 8, 1}}); // closes both side detours
    EXPECT_EQ(WallBoard::PathText(b.gp().GetMovePathList(4, 7, false)), "");
}

TEST(CrossWall, NoNewItemEntersUnderAWallAboveTheColumnTop) {
    for (bool wall : {false, true}) {
        WallBoard b;
        // Column 3 empty between two columns without squares: only its top can feed it.
        for (int x = 0; x < 9; ++x)
            for (int y = 0; y < 9; ++y)
                b.Put(x, y,
                      fixture::ParseCell(x == 2 || x == 4 ? "#"
                                         : x == 3         ? "."
                                                          : std::to_string(1 + (x + y) % 3)));
        if (wall) b.Walls({{3, 9, 3}});
        b.gp().m_gameState(M_GameState::justWait);
        b.gp().StartCoroutine(b.gp().CreateNewItems());
        for (int i = 0; i < 900 && b.gp().m_gameState() != M_GameState::waitToCheck; ++i)
            engine::Engine::Tick(1.f / 60.f);
        EXPECT_EQ(b.gp().m_gameState(), M_GameState::waitToCheck);
        for (int y = 0; y < 9; ++y)
            EXPECT_EQ(static_cast<bool>(b.gp().ItemPool[3][y]), !wall) << "row " << y;
    }
}
