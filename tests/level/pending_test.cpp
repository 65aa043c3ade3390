// Pending cells and extend areas opening: layer states back, what they hold made, the column
// top lines and the edge after the opening.
#include <gtest/gtest.h>

#include <string>

#include "board/level_scene_fixture.h"
#include "mechanics/StoneManager.h"

namespace {

// Nine rows, file row 0 first; `top` rows from the top hold `code` instead of 1.
std::string Rows(int top, const std::string& code) {
    // `top` may be 0, which gives an all-1 board that a test can then patch cell by cell.
    std::string rows;
    for (int r = 0; r < 9; ++r) {
        std::string line;
        for (int x = 0; x < 9; ++x)
            line += (x ? " " : "") + (r < top ? code : std::string("1"));
        rows += line + "\n";
    }
    return rows;
}

} // namespace

// Opens a level from text built around the given rows and brings it to the playing state. An empty
// `down` leaves the MATRIX_DOWN section out of the text altogether.
class Pending : public LevelSceneTest {
protected:
    void OpenPending(const std::string& up, const std::string& down = "",
                     const std::function<void(LevelManager&)>& edit = {}) {
        OpenText("GM 1\nLMT 0/25\nSSC 1000/2500/4000\nCIN1 1/12/0\n"
                 "ITR 17/17/17/17/16/16/0/0/0\nMATRIX_UP\n" +
                     up + (down.empty() ? "" : "MATRIX_DOWN\n" + down),
                 edit);
        ASSERT_TRUE(RunToPlaying(5));
    }
};

TEST_F(Pending, TheOpeningRestoresTheCellsRaisesTheTopLinesAndHappensOnce) {
    // File row 0 is y = 8, so three pending rows cover y = 8, 7 and 6, and each column's top line
    // starts at 5.
    OpenPending(Rows(3, "101"), "", [](LevelManager& l) {
        // A chocolate stone hidden in a pending cell, stored with 1000 added.
        l.m_PreloadPendingItems.push_back({static_cast<int>(M_ItemType::Stone), 1000 + 3, 4, 8});
    });
    for (int x = 0; x < 9; ++x)
        EXPECT_EQ(lm->ColumnTopLine[static_cast<std::size_t>(x)], 5) << x;      // pending: outside
    // The counts follow the outline of the open cells: 9 + 9 + 6 + 6 = 30 sides for nine columns
    // by six rows, and 4 * 9 = 36 once all nine rows are open.
    EXPECT_EQ(engine::GameObject::FindGameObjectsWithTag("Edges").size(), 30u); // six rows
    lm->PendingSpace();
    Frames(60);
    EXPECT_TRUE(lm->isPendOver);
    for (int x = 0; x < 9; ++x) {
        EXPECT_EQ(lm->ColumnTopLine[static_cast<std::size_t>(x)], 8) << x;
        for (int y = 6; y <= 8; ++y) {
            // The preloaded stone fills this cell, so its state cannot be Normal; it is checked on
            // its own below.
            if (x == 4 && y == 8) continue;
            EXPECT_EQ(gp->SquareAt(x, y)->SquareState, M_SquareState::Normal) << x << "," << y;
            EXPECT_NE(gp->ItemAt(x, y), nullptr) << x << "," << y;
        }
    }
    // The stone keeps its state (3: two hits left), not 1003.
    EXPECT_EQ(gp->SquareAt(4, 8)->SquareState, M_SquareState::Block2);
    EXPECT_EQ(engine::GameObject::FindGameObjectsWithTag("Edges").size(), 36u); // rebuilt: nine

    // A second opening event does nothing.
    if (engine::GameObject* go = gp->ItemPool[0][8].get()) engine::DestroyImmediate(*go);
    // The emptied cell is the probe: an opening that ran again would make an item here, as the
    // first one did for this row.
    gp->ItemPool[0][8] = {};
    lm->PendingSpace();
    EXPECT_FALSE(gp->ItemPool[0][8]);
}

TEST_F(Pending, AMacaroonPlateRestoresTheFloorsOfItsFourCells) {
    // The plate's cell (2, 6) and its three neighbours are pending, floors too.
    std::string up = Rows(0, "1"), down = Rows(0, "1");
    auto put = [](std::string& rows, int x, int y, const std::string& code) {
        std::vector<std::string> lines;
        std::size_t start = 0;
        for (int r = 0; r < 9; ++r) {
            const std::size_t end = rows.find('\n', start);
            lines.push_back(rows.substr(start, end - start));
            start = end + 1;
        }
        std::vector<std::string> cells;
        std::string& line = lines[static_cast<std::size_t>(8 - y)];
        std::size_t s = 0;
        for (int c = 0; c < 9; ++c) {
            const std::size_t e = line.find(' ', s);
            // The last cell has no space after it, so `e` is npos and the rest of the line is
            // taken. `s` then wraps to 0, which does no harm because the loop ends there.
            cells.push_back(line.substr(s, e == std::string::npos ? std::string::npos : e - s));
            s = e + 1;
        }
        cells[static_cast<std::size_t>(x)] = code;
        line.clear();
        for (int c = 0; c < 9; ++c)
            line += (c ? " " : "") + cells[static_cast<std::size_t>(c)];
        rows.clear();
        for (const auto& l : lines)
            rows += l + "\n";
    };
    // Only the plate's own cell carries 138; the three neighbours are plain pending cells. All
    // four floors are stored as 101 and must read 1 after the opening, with a floor state below
    // 100.
    put(up, 2, 6, "138");
    for (auto [x, y] : {std::pair{3, 6}, std::pair{2, 7}, std::pair{3, 7}})
        put(up, x, y, "101");
    for (auto [x, y] : {std::pair{2, 6}, std::pair{3, 6}, std::pair{2, 7}, std::pair{3, 7}})
        put(down, x, y, "101");
    OpenPending(up, down);
    lm->PendingSpace();
    for (auto [x, y] : {std::pair{2, 6}, std::pair{3, 6}, std::pair{2, 7}, std::pair{3, 7}}) {
        EXPECT_EQ(lm->map_Bottom[LayerMap::Index(x, y)], 1) << x << "," << y;
        EXPECT_LT(static_cast<int>(gp->SquareAt(x, y)->SquareState_Down), 100) << x << "," << y;
    }
}

TEST_F(Pending, TheDropAfterTheOpeningStartsOnceAndOnlyWhilePlaying) {
    OpenPending(Rows(3, "101"));
    // In any state but playing the call must leave isPendDropOver unset, so that the drop can
    // still start later.
    gp->m_gameState(M_GameState::justWait);
    lm->PendDropItem();
    EXPECT_FALSE(lm->isPendDropOver);
    gp->m_gameState(M_GameState::playing);
    lm->PendDropItem();
    EXPECT_TRUE(lm->isPendDropOver);
    EXPECT_EQ(gp->m_gameState(), M_GameState::waitToCreateNew);
    // The state is put back to playing so that a second start would show: it would move the board
    // to waitToCreateNew again.
    gp->m_gameState(M_GameState::playing);
    lm->PendDropItem();
    EXPECT_EQ(gp->m_gameState(), M_GameState::playing);
}

TEST_F(Pending, TwoListedExtendAreasOpenWithOneCallAndARunningOpeningIsNotEntered) {
    std::string up;
    // File row 1 is y = 7. The cells ending in _1 stand at x = 0 and 1, those ending in _2 at x =
    // 7 and 8, and the four are checked together at the end.
    for (int r = 0; r < 9; ++r)
        up += r == 1 ? "101_1 101_1 1 1 1 1 1 101_2 101_2\n" : "1 1 1 1 1 1 1 1 1\n";
    OpenText("GM 1\nLMT 0/25\nSSC 1000/2500/4000\nCIN1 1/12/0\nEXTEND 0/7/1/10/8/7/2/10\n"
             "ITR 17/17/17/17/16/16/0/0/0\nMATRIX_UP\n" +
             up);
    ASSERT_TRUE(RunToPlaying(5));
    lm->canOpenIndex = {0, 1};
    // With the flag already set, the call must return without opening anything, so cell (0, 7)
    // keeps a state of 100 or more. After the flag is cleared the same list is still there to be
    // opened, and one call empties it.
    lm->isStartOpenExtend = true; // one is running
    lm->OpenExtendBlock();
    EXPECT_GE(static_cast<int>(gp->SquareAt(0, 7)->SquareState), 100);
    lm->isStartOpenExtend = false;
    lm->OpenExtendBlock();
    for (int x : {0, 1, 7, 8})
        EXPECT_EQ(gp->SquareAt(x, 7)->SquareState, M_SquareState::Normal) << x;
    EXPECT_TRUE(lm->canOpenIndex.empty());
    EXPECT_FALSE(lm->isStartOpenExtend);
}
