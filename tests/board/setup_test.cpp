// Board set-up: squares, elements and start colours from the level's layers; the start fill
// has no run, offers a move, and play starts after the last entrance; bounded fills.
#include <algorithm>
#include <filesystem>

#include "board/ItemManager.h"
#include "level_scene_fixture.h"
#include "mechanics/ColorBombManager.h"
#include "mechanics/MacaroonManager.h"

namespace {

// True when three equal colours lie in a line. Each cell is compared with the two to its right and
// the two above it, which is enough, since a run is found from its leftmost or lowest cell and a
// longer run contains one of three.
bool HasRunOfThree(const Grid9<int>& g) {
    for (int x = 0; x < 9; ++x)
        for (int y = 0; y < 9; ++y) {
            const int v = g[x][y];
            // Zero means a cell without a colour; without this, three empty cells would count as a
            // run.
            if (v <= 0) continue;
            if (x + 2 < 9 && g[x + 1][y] == v && g[x + 2][y] == v) return true;
            if (y + 2 < 9 && g[x][y + 1] == v && g[x][y + 2] == v) return true;
        }
    return false;
}

// Reads the level numbers from the file names, so "12.txt" gives 12. A name that does not begin
// with a number makes std::stoi throw, and so does the directory iterator when the folder is not
// there.
std::vector<int> ShippedLevels() {
    std::vector<int> out;
    // The environment variable replaces the default resource folder when it is set.
    const char* res = std::getenv("FIZZLEPOP_RES");
    const std::filesystem::path dir =
        std::filesystem::path(res ? res : FIZZLEPOP_TEST_FIXTURES "/../../LevelRes") / "Maps";
    for (const auto& e : std::filesystem::directory_iterator(dir))
        if (e.path().extension() == ".txt") out.push_back(std::stoi(e.path().stem().string()));
    // A directory is listed in no fixed order; sorting makes the levels run in the same order on
    // each machine.
    std::sort(out.begin(), out.end());
    return out;
}

} // namespace

using BoardSetUp = LevelSceneTest;

TEST_F(BoardSetUp, EveryShippedLevelStartsWithoutRunsWithAMoveAfterTheLastEntrance) {
    const std::vector<int> levels = ShippedLevels();
    // With an empty list the loops below would check nothing and the test would still pass.
    ASSERT_FALSE(levels.empty());
    for (int level : levels) {
        for (unsigned seed = 1; seed <= 24; ++seed) {
            SCOPED_TRACE("level " + std::to_string(level) + " seed " + std::to_string(seed));
            Open(level, seed);
            ASSERT_TRUE(RunUntil([&] { return gp->isReadyToStart; }, 2));
            EXPECT_FALSE(HasRunOfThree(gp->ItemIndex));
            // The search gets a copy, so the board's own list of specials stays as the start fill
            // left it.
            std::vector<engine::Vector2> specials = gp->m_CurrentMultyItems;
            EXPECT_TRUE(mm->IfHasMarch(gp->ItemIndex, specials, gp->m_FiveMarchPoses));
            Frame(); // the start state creates the items
            ASSERT_EQ(gp->m_gameState(), M_GameState::waitToPlay);
            // The clock is read in the frame that created the items, because the wait for the
            // entrances counts from there.
            const double itemsAt = engine::Time::timeAsDouble();
            // The wait follows from the longest entrance delay: 0.45 s would give 0.95 s. A fixed
            // wait could start play too early or hold it up.
            const float expected = gp->m_startMaxDelay + 0.5f;
            EXPECT_FLOAT_EQ(gp->waitTime, expected);
            ASSERT_TRUE(RunToPlaying(5));
            const double waited = engine::Time::timeAsDouble() - itemsAt;
            // The wait, then one frame for the first pass and one for the chain.
            EXPECT_GE(waited, expected);
            EXPECT_LE(waited, expected + 4 * kStep);
            // Items wait inactive for their entrance, so one that is still inactive now would have
            // been overtaken by the start of play.
            for (int x = 0; x < 9; ++x)
                for (int y = 0; y < 9; ++y)
                    if (engine::GameObject* go = gp->ItemPool[x][y].get()) {
                        EXPECT_TRUE(go->activeSelf()) << x << "," << y;
                    }
        }
    }
}

TEST_F(BoardSetUp, ShippedBoardMatchesItsLayers) {
    Open(1);
    ASSERT_TRUE(RunUntil([&] { return gp->isReadyToStart; }, 2));
    Frame();
    for (int x = 0; x < 9; ++x)
        for (int y = 0; y < 9; ++y) {
            SquareManager* sq = gp->SquareAt(x, y);
            ASSERT_NE(sq, nullptr);
            EXPECT_EQ(sq->PosX, x);
            EXPECT_EQ(sq->PosY, y);
            // The layer is a flat list, row after row: cell (3,5) is entry 5 × 9 + 3 = 48.
            EXPECT_EQ(static_cast<int>(sq->SquareState), lm->map_Upper[y * 9 + x]);
            const ItemManager* im = gp->ItemAt(x, y);
            ASSERT_NE(im, nullptr);
            // The created item has to show the colour that the start fill chose for its cell, or
            // the search for runs and moves would have judged a different board.
            EXPECT_EQ(static_cast<int>(im->m_Color), gp->ItemIndex[x][y]);
            EXPECT_EQ(sq->transform().localPosition.x, (x - 4) * 160.0f);
        }
    // The level and the board must hold the same floor object, not two that look alike.
    EXPECT_EQ(lm->floorPool[3][5].get(), gp->FloorPool[3][5].get());
}

TEST_F(BoardSetUp, GumCellHasNoItemNoColourAndKeepsItsPreloadBack) {
    OpenText(FullBoard(), [](LevelManager& l) {
        l.isMod_TataGum = true;
        // Cell (4,4) is a gum alone, while (2,2) also has a preloaded item of colour 3 in the next
        // line.
        l.TataPoses = {{4, 4}, {2, 2}};
        l.m_PreLoadItems.push_back({0, 3, 2, 2});
    });
    ASSERT_TRUE(RunUntil([&] { return gp->isReadyToStart; }, 2));
    Frame();
    EXPECT_EQ(gp->SquareAt(4, 4)->SquareState, M_SquareState::TataGum);
    EXPECT_EQ(gp->ItemIndex[4][4], 0);
    EXPECT_FALSE(gp->ItemPool[4][4]);
    // The preloaded item must not be created here: the gum holds the cell, and the item's data is
    // put aside under that cell.
    EXPECT_FALSE(gp->ItemPool[2][2]);
    const LevelCell gum{2, 2};
    // Must come before the lookup, since operator[] would insert an empty entry for an unknown
    // cell.
    ASSERT_EQ(lm->TataPreItems.count(gum), 1u);
    EXPECT_EQ(lm->TataPreItems[gum][1], 3);
}

TEST_F(BoardSetUp, TwoByTwoElementsAndTheDogKeepTheirOtherCellsFree) {
    struct Case {
        M_ItemType kind;
        std::vector<engine::Vector2Int> freeCells;
        M_SquareState otherState;
    };
    // The element is placed at (3,3). The two square kinds also take the cells to the right, above
    // and diagonally; the dog takes the one to its right.
    const Case cases[] = {
        {M_ItemType::ColorBomb, {{4, 3}, {3, 4}, {4, 4}}, M_SquareState::ColorBomb},
        {M_ItemType::Macaroon, {{4, 3}, {3, 4}, {4, 4}}, M_SquareState::Macaroon},
        {M_ItemType::CookieDog, {{4, 3}}, M_SquareState::CookieDog},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.kind));
        OpenText(FullBoard(), [&](LevelManager& l) {
            l.m_PreLoadItems.push_back({static_cast<int>(c.kind), 0, 3, 3});
        });
        ASSERT_TRUE(RunUntil([&] { return gp->isReadyToStart; }, 2));
        // Checked before the items are created: the start fill must already leave these cells
        // without a colour, or it could count on candies that never appear.
        for (auto cell : c.freeCells)
            EXPECT_EQ(gp->ItemIndex[cell.x][cell.y], 0);
        Frame();
        for (auto cell : c.freeCells) {
            EXPECT_FALSE(gp->ItemPool[cell.x][cell.y]) << cell.x << "," << cell.y;
            // The other cells carry the element's square state although its item is stored at
            // (3,3) alone.
            EXPECT_EQ(gp->SquareAt(cell.x, cell.y)->SquareState, c.otherState);
        }
        if (c.kind == M_ItemType::ColorBomb) {
            ASSERT_EQ(gp->m_ColorBombs.size(), 1u);
            // Eight cells share a side with a two by two block, two on each of its four sides. The
            // first, (2,3), lies to the left of the element's own cell.
            EXPECT_EQ(gp->m_ColorBombs[0]->Destroy_PosList.size(), 8u);
            EXPECT_EQ(gp->m_ColorBombs[0]->Destroy_PosList[0], engine::Vector2(2, 3));
        }
        if (c.kind == M_ItemType::Macaroon) {
            ASSERT_EQ(gp->m_Macaroons.size(), 1u);
            // Twelve is the number of cells around a two by two block with the corners counted: 4
            // × 4 − 2 × 2.
            EXPECT_EQ(gp->m_Macaroons[0]->Destroy_PosList.size(), 12u);
        }
        if (c.kind == M_ItemType::CookieDog) {
            EXPECT_EQ(gp->CookieDogPoses.size(), 1u);
        }
    }
}

TEST_F(BoardSetUp, PrePlacedFiveWithAPlainNeighbourIsTheMove) {
    // Two playable cells: no plain swap can ever match.
    const std::string rows = "0 0 0 0 0 0 0 0 0\n0 0 0 0 0 0 0 0 0\n0 0 0 0 0 0 0 0 0\n"
                             "0 0 0 0 0 0 0 0 0\n0 0 0 0 0 0 0 0 0\n0 0 0 0 0 0 0 0 0\n"
                             "0 0 0 0 0 0 0 0 0\n0 0 0 0 0 0 0 0 0\n1 1 0 0 0 0 0 0 0\n";
    // The last text row is y = 0, so the playable cells are (0,0) and (1,0). The five goes on the
    // first and leaves a plain candy beside it.
    OpenText(Board(rows), [](LevelManager& l) { l.m_PreLoadItems.push_back({1, 0, 0, 0}); });
    engine::Debug::Capture log;
    ASSERT_TRUE(RunUntil([&] { return gp->isReadyToStart; }, 2));
    // One attempt means that swapping the five with its neighbour counted as a move, so the fill
    // was not thrown away.
    EXPECT_EQ(gp->m_startFillAttempts, 1);
    EXPECT_FALSE(log.Contains("no start fill with a move", engine::Debug::Level::Warning));
}

TEST_F(BoardSetUp, ImpossibleLevelIsAcceptedAfterBoundedFillsAndStillStarts) {
    const std::string rows = "0 0 0 0 0 0 0 0 0\n0 0 0 0 0 0 0 0 0\n0 0 0 0 0 0 0 0 0\n"
                             "0 0 0 0 0 0 0 0 0\n0 0 0 0 0 0 0 0 0\n0 0 0 0 0 0 0 0 0\n"
                             "0 0 0 0 0 0 0 0 0\n0 0 0 0 0 0 0 0 0\n1 1 0 0 0 0 0 0 0\n";
    // The same two cells as in the test before, but without the five, so no fill can offer a move.
    OpenText(Board(rows));
    engine::Debug::Capture log;
    ASSERT_TRUE(RunUntil([&] { return gp->isReadyToStart; }, 2));
    // The count must reach the limit exactly: each attempt fails, and the last fill is accepted
    // all the same.
    EXPECT_EQ(gp->m_startFillAttempts, M_GamePlay::kMaxStartFills);
    EXPECT_TRUE(log.Contains("no start fill with a move", engine::Debug::Level::Warning));
    // Play must still begin, since a level without a move would otherwise hang during set-up.
    EXPECT_TRUE(RunToPlaying(3));
}

TEST_F(BoardSetUp, OneColourLevelFillIsBoundedToo) {
    // All the weight is on the first colour, so each full board consists of runs and drawing again
    // cannot help.
    OpenText(FullBoard(), [](LevelManager& l) { l.ItemRates = {100, 0, 0, 0, 0, 0, 0, 0, 0}; });
    engine::Debug::Capture log;
    ASSERT_TRUE(RunUntil([&] { return gp->isReadyToStart; }, 2));
    // Two messages are expected: the warning of the fill that gave up on avoiding runs, and the
    // note that the board is drawn again.
    EXPECT_TRUE(log.Contains("no fill without runs", engine::Debug::Level::Warning));
    EXPECT_TRUE(log.Contains("重新随机！", engine::Debug::Level::Log));
}

TEST_F(BoardSetUp, ItemMachineAboveAColumnTopFeedsThatColumn) {
    // The first two text rows are y = 8 and 7, so column 3 is closed there and its highest open
    // cell is y = 6.
    std::string rows = "1 1 1 0 1 1 1 1 1\n1 1 1 0 1 1 1 1 1\n";
    for (int r = 0; r < 7; ++r)
        rows += "1 1 1 1 1 1 1 1 1\n";
    OpenText(Board(rows), [](LevelManager& l) {
        l.isMod_ItemMachine = true;
        ItemMachineInfo top;
        // This machine stands at (3,7), directly above that open cell; the second one, at (5,4),
        // is in the middle of an open column.
        top.PosX = 3;
        top.PosY = 7;
        ItemMachineInfo inside;
        inside.PosX = 5;
        inside.PosY = 4;
        l.Level_ItemMachineIfos = {top, inside};
    });
    engine::Debug::Capture log;
    ASSERT_TRUE(RunUntil([&] { return gp->isReadyToStart; }, 2));
    EXPECT_EQ(lm->ColumnTopLine[3], 6);
    // The inner machine must not be listed, because column 5 is fed from its own top at y = 8.
    EXPECT_EQ(gp->ItemMachineAtTop_X, std::vector<int>{3});
    EXPECT_TRUE(log.Contains("顶部物品机：3", engine::Debug::Level::Log));
    ASSERT_EQ(gp->Level_ItemMachines.size(), 2u);
    EXPECT_TRUE(gp->Level_ItemMachines[0]->Go);
    // The positions keep the order of the level's list, so index 1 is the inner machine.
    EXPECT_EQ(gp->Level_ItemMachinePoses[1], engine::Vector2(5, 4));
}

TEST_F(BoardSetUp, EntranceDelaysAreIndependentAndWithinHalfASecond) {
    Open(1, 5);
    ASSERT_TRUE(RunUntil([&] { return gp->isReadyToStart; }, 2));
    Frame();
    // Items appear one by one over the first half second.
    int shownAtStart = 0;
    // Counts the items already visible in the frame that created them. A full 81 would mean that
    // the entrance delays had no effect.
    for (int x = 0; x < 9; ++x)
        for (int y = 0; y < 9; ++y)
            if (gp->ItemPool[x][y] && gp->ItemPool[x][y]->activeSelf()) ++shownAtStart;
    EXPECT_LT(shownAtStart, 81);
    // The longest of 81 independent delays should come close to the half second limit; one shared
    // or very short delay would rarely do so.
    EXPECT_GT(gp->m_startMaxDelay, 0.4f);
    EXPECT_LE(gp->m_startMaxDelay, 0.5f);
}

TEST_F(BoardSetUp, CollectFlagsUnderTheLowestCellOfEachColumn) {
    std::string rows = "1 1 1 1 1 1 1 1 1\n";
    for (int r = 0; r < 7; ++r)
        rows += "1 1 1 1 1 1 1 1 1\n";
    // The last row, y = 0, is closed in columns 0 and 8, so the lowest open cell there is y = 1.
    rows += "0 1 1 1 1 1 1 1 0\n";
    OpenText(Board(rows), [](LevelManager& l) { l.isMod_MagicBottle = true; });
    // The list is complete with one entry per column, and waiting for all nine makes the lookups
    // below valid.
    ASSERT_TRUE(RunUntil([&] { return gp->m_DropPoses.size() == 9; }, 3));
    // Entries follow the column number: column 0 ends at y = 1 above its closed cell, column 1 at
    // y = 0.
    EXPECT_EQ(gp->m_DropPoses[0], engine::Vector2(0, 1));
    EXPECT_EQ(gp->m_DropPoses[1], engine::Vector2(1, 0));
}
