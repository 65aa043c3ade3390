// Ice bears: the squares and tiles of each shape, the ice border over broken cells, freeing,
// the goal count by size, and the flight the level's end waits for.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "activities/ZQ_TaskManager.h"
#include "board/level_scene_fixture.h"
#include "level/UIHeadManager.h"
#include "mechanics/IceBearManager.h"

namespace {

// A missing renderer and a renderer without a sprite both give "", so the tables below can write
// "no border shown" as an empty name.
std::string Name(const engine::Ref<engine::SpriteRenderer>& r) {
    return r && r->sprite ? r->sprite->name : "";
}

} // namespace

class IceBears : public LevelSceneTest {
protected:
    // A plain board with one bear of `code` whose lower-left cell is (x, y).
    void OpenBear(int code, int x, int y, const std::string& goal = "1/12/0") {
        std::string rows;
        for (int row = 0; row < 9; ++row) {
            std::string line;
            for (int c = 0; c < 9; ++c) {
                // Text rows run from y = 8 down, so a bear at y = 2 is written in row 6. Its code
                // stands once, at the lower-left cell; the other cells it covers are written as
                // plain squares.
                line += (row == 8 - y && c == x) ? std::to_string(code) : "1";
                line += c < 8 ? " " : "\n";
            }
            rows += line;
        }
        OpenText("GM 1\nLMT 0/25\nSSC 1000/2500/4000\nCIN1 " + goal +
                 "\nITR 17/17/17/17/16/16/0/0/0\nMATRIX_UP\n" + rows);
        ASSERT_TRUE(RunToPlaying(5));
        ASSERT_EQ(gp->m_IceBear.size(), 1u);
        // A borrowed pointer, set anew by each OpenBear. It must not be used once the bear has
        // been freed.
        bear = gp->m_IceBear.front()->m_Manager.get();
        ASSERT_NE(bear, nullptr);
    }
    // Breaks the tiles of the given tile indexes, in order.
    void Break(const std::vector<int>& tiles) {
        // A copy, not a reference: breaking the last tile takes the bear out of m_IceBear, and the
        // cells must still be readable then.
        const auto shape = gp->m_IceBear.front()->OccupyPos;
        for (int i : tiles)
            gp->CheckIceBearClean(static_cast<int>(shape[static_cast<std::size_t>(i)].x),
                                  static_cast<int>(shape[static_cast<std::size_t>(i)].y));
    }
    std::string Side(int i) const { return Name(bear->currentSide[static_cast<std::size_t>(i)]); }
    std::string Corner(int i) const {
        return Name(bear->currentAngle[static_cast<std::size_t>(i)]);
    }
    IceBearManager* bear = nullptr;
};

// Code 73 is two cells wide and three high, 74 two wide and 75 two high, each growing right and up
// from its lower-left cell.
TEST_F(IceBears, EachShapeBlocksItsSquaresAndHoldsATilePerCell) {
    struct Case {
        int code;
        std::vector<std::pair<int, int>> cells;
    };
    for (const Case& c : {Case{73, {{3, 2}, {4, 2}, {3, 3}, {4, 3}, {3, 4}, {4, 4}}},
                          Case{74, {{3, 2}, {4, 2}}}, Case{75, {{3, 2}, {3, 3}}}}) {
        SCOPED_TRACE(c.code);
        OpenBear(c.code, 3, 2);
        EXPECT_EQ(bear->surplusIceNum, static_cast<int>(c.cells.size()));
        EXPECT_EQ(bear->GetIceBearBlocks().size(), c.cells.size());
        for (auto [x, y] : c.cells) {
            // Each covered square carries the bear's code, not just the one that was written in
            // the level.
            EXPECT_EQ(static_cast<int>(gp->SquareAt(x, y)->SquareState), c.code) << x << "," << y;
            EXPECT_FALSE(gp->SquareAt(x, y)->CanMove);
            EXPECT_TRUE(gp->ItemPool[x][y]) << x << "," << y; // the tile
            // The pool holds the ice tile here, but it is no candy, so ItemAt finds nothing.
            EXPECT_EQ(gp->ItemAt(x, y), nullptr);
        }
        // (5, 2) lies just outside all three shapes.
        EXPECT_TRUE(gp->ItemAt(5, 2)); // the board around it is filled
    }
}

TEST_F(IceBears, TheBorderOverBrokenCells) {
    struct Case {
        const char* name;
        int code;
        // Tile indexes go left to right and from the bottom row up. For the big bear at (3, 2),
        // index 3 is the middle right cell (4, 3) and 4 and 5 are the top row; for the column bear
        // 0 is the lower cell and 1 the upper.
        std::vector<int> broken;
        // The tile whose border is read, one of the broken ones.
        int tile;
        std::string side, corner;
        bool mirrored;
    };
    // A broken cell's border follows from which of its neighbours are still ice. Middle right
    // gives IceBear_10 when broken alone but IceBear_16 once the top two rows are open, and the
    // top cells then show none at all. Breaking one tile must therefore also redraw the cells
    // broken before it.
    for (const Case& c : {
             Case{"row bear, left cell", 74, {0}, 0, "IceBear_29", "", true},
             Case{"column bear, upper cell", 75, {1}, 1, "IceBear_32", "", false},
             Case{"column bear, lower cell", 75, {0}, 0, "IceBear_33", "", false},
             Case{"big bear, middle right only", 73, {3}, 3, "IceBear_10", "", false},
             Case{"big bear, middle left only", 73, {2}, 2, "IceBear_9", "", false},
             Case{"big bear, top row and middle left: top left",
                  73,
                  {4, 5, 2},
                  4,
                  "",
                  "IceBear_24",
                  false},
             Case{"big bear, top row and middle left: top right",
                  73,
                  {4, 5, 2},
                  5,
                  "IceBear_16",
                  "",
                  false},
             Case{"big bear, top two rows: middle left",
                  73,
                  {2, 3, 4, 5},
                  2,
                  "IceBear_15",
                  "",
                  false},
             Case{"big bear, top two rows: middle right",
                  73,
                  {2, 3, 4, 5},
                  3,
                  "IceBear_16",
                  "",
                  false},
             Case{"big bear, top two rows: top left", 73, {2, 3, 4, 5}, 4, "", "", false},
             Case{"big bear, top two rows: top right", 73, {2, 3, 4, 5}, 5, "", "", false},
         }) {
        SCOPED_TRACE(c.name);
        OpenBear(c.code, 3, 2);
        Break(c.broken);
        EXPECT_EQ(Side(c.tile), c.side);
        // The corner is compared for the big bear only; the rows for the two-cell bears leave it
        // blank.
        if (c.code == 73) {
            EXPECT_EQ(Corner(c.tile), c.corner);
        }
        // Read through the renderer, so the side renderer must exist even in the rows that expect
        // no sprite on it.
        EXPECT_EQ(bear->currentSide[static_cast<std::size_t>(c.tile)]->flipX, c.mirrored);
    }
}

TEST_F(IceBears, TheLastTileFreesTheBearAndAHitOnABrokenCellDoesNothing) {
    OpenBear(73, 3, 2);
    auto& tasks = ZQ_TaskManager::GetInstance();
    // The counter belongs to a shared instance and may not start at zero, so the test compares it
    // with its value beforehand.
    const long long freed = tasks.TaskData_Buffer[ZQ_TaskDataType::Collect_IceBear];
    // Follows the object itself, since `bear` can no longer be used to ask whether it still
    // exists.
    engine::Ref<engine::GameObject> go(&bear->gameObject());
    Break({0, 1, 2, 3, 4});
    EXPECT_EQ(bear->surplusIceNum, 1);
    Break({0}); // broken already
    // If the repeated hit were counted, the number would reach 0 and the bear would go free with
    // tile 5 still whole.
    EXPECT_EQ(bear->surplusIceNum, 1);
    // A broken cell stays blocked by the bear until the last tile goes; then all six squares turn
    // Normal together.
    EXPECT_EQ(static_cast<int>(gp->SquareAt(3, 2)->SquareState), 73);
    Break({5});
    EXPECT_TRUE(gp->m_IceBear.empty());
    for (int x = 3; x <= 4; ++x)
        for (int y = 2; y <= 4; ++y)
            EXPECT_EQ(gp->SquareAt(x, y)->SquareState, M_SquareState::Normal);
    EXPECT_EQ(tasks.TaskData_Buffer[ZQ_TaskDataType::Collect_IceBear], freed + 1);
    Frames(2);
    EXPECT_FALSE(go); // no bear goal: it goes at once, nothing flies
    EXPECT_TRUE(gp->flyItems.empty());
}

// A goal coded 73 takes a bear of any of the three sizes and adds one for each. Goals coded 74 or
// 75 get nothing, even from the bear with the same code.
TEST_F(IceBears, OnlyAGoalCodedSeventyThreeCountsAndTheLevelWaitsForTheFlight) {
    struct Case {
        int code;
        const char* goal;
        int counted;
    };
    for (const Case& c : {Case{74, "73/1/0", 1}, Case{75, "73/1/0", 1}, Case{73, "73/1/0", 1},
                          Case{74, "74/1/0", 0}, Case{75, "75/1/0", 0}}) {
        SCOPED_TRACE(std::to_string(c.code) + " for goal " + c.goal);
        OpenBear(c.code, 3, 2, c.goal);
        UIHeadManager* head = lm->m_UIHeadManager.get();
        ASSERT_NE(head, nullptr);
        auto& tasks = ZQ_TaskManager::GetInstance();
        const long long freed = tasks.TaskData_Buffer[ZQ_TaskDataType::Collect_IceBear];
        // Six tiles for the big bear and two for the others, so each bear is freed completely.
        Break(c.code == 73 ? std::vector<int>{0, 1, 2, 3, 4, 5} : std::vector<int>{0, 1});
        // The task counter rises for each freed bear, whatever the level's goal is.
        EXPECT_EQ(tasks.TaskData_Buffer[ZQ_TaskDataType::Collect_IceBear], freed + 1);
        if (c.counted == 0) {
            EXPECT_TRUE(gp->flyItems.empty());
            // Longer than a whole jump and flight, so a count that came late would still be
            // caught.
            Frames(200);
            EXPECT_EQ(head->ownCount(1), 0);
            continue;
        }
        // Listed while it jumps ("RC", at most 0.8 s / 0.85) and flies (1 s).
        EXPECT_EQ(gp->flyItems.size(), 1u);
        // Jump and flight take at most 0.8 / 0.85 + 1, about 1.94 s. After 60 frames, one second,
        // the bear is still on its way, so it is listed and not yet counted.
        Frames(60);
        EXPECT_EQ(gp->flyItems.size(), 1u);
        EXPECT_EQ(head->ownCount(1), 0);
        // Now 150 frames, or 2.5 s, have passed. The bear has landed: the list that holds up the
        // level's end is empty, and the goal has its one.
        Frames(90);
        EXPECT_TRUE(gp->flyItems.empty());
        EXPECT_EQ(head->ownCount(1), 1);
    }
}
