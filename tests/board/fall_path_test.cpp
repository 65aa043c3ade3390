// Fall paths: straight drops, slides around obstacles, portals and cookie dogs.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "../support/BoardFixture.h"
#include "engine/Debug.h"
#include "rules/PassDoorPair.h"

using engine::Vector3;

namespace {

std::string Show(const M_GamePlay::FallPath& p) {
    std::string s;
    for (const auto& seg : p) {
        s += "[";
        for (size_t i = 0; i < seg.size(); ++i)
            s += (i ? " " : "") + std::to_string(static_cast<int>(seg[i].x)) + "," +
                 std::to_string(static_cast<int>(seg[i].y));
        s += "]";
    }
    return s;
}

// Every cell holds a candy; the rows given (top first, 9 rows) replace that.
const char* kFull = "1 2 3 1 2 3 1 2 3";

void Portal(fixture::Board& b, int id, engine::Vector2Int in, engine::Vector2Int out) {
    auto pair = std::make_shared<PassDoorPair>();
    pair->DoorID = id;
    pair->Pos_DoorIn = {static_cast<float>(in.x), static_cast<float>(in.y)};
    pair->Pos_DoorOut = {static_cast<float>(out.x), static_cast<float>(out.y)};
    b.level().Dic_PassDoorPair[id] = pair;
    b.level().isMod_PassDoor = true;
    b.square(in.x, in.y)->isDoorIn = true;
    b.square(in.x, in.y)->ID_DoorIn = id;
    b.square(out.x, out.y)->isDoorOut = true;
    b.square(out.x, out.y)->ID_DoorOut = id;
}

// The refill passes over the items it finds can fall nowhere: each of them has no path.
void ExpectNoPathWhereNothingFalls(const M_GamePlay& gp, const std::string& name) {
    for (int x = 0; x < 9; ++x)
        for (int y = 0; y < 9; ++y)
            if (!gp.MayFall(x, y)) {
                EXPECT_EQ(Show(gp.GetMovePathList(x, y, false)), "")
                    << name << ": (" << x << ", " << y << ") was passed over";
            }
}

// Columns open to the top row, as a level file without column tops gives.
struct FallBoard : fixture::Board {
    FallBoard() { level().ColumnTopLine.fill(8); }
};

} // namespace

TEST(FallPath, TableOfDropsAndSlides) {
    struct Case {
        const char* name;
        std::vector<std::string_view> rows; // top first, row 8 .. row 0
        int x, y;
        const char* path;
    } cases[] = {
        {"simple drop onto an item",
         {kFull, kFull, "1 2 3 1 1 3 1 2 3", "1 2 3 1 . 3 1 2 3", "1 2 3 1 . 3 1 2 3",
          "1 2 3 1 . 3 1 2 3", kFull, kFull, kFull},
         4,
         6,
         "[4,3]"},
        {"slide around a taken cell",
         {kFull, kFull, "1 2 1 1 2 3 1 2 3", "1 .= . 1 2 3 1 2 3", "1 . 3 1 2 3 1 2 3",
          "1 . 3 1 2 3 1 2 3", kFull, kFull, kFull},
         2,
         6,
         "[2,5 1,4 1,3]"},
        {"fall to row 0 ends on row 0",
         {kFull, kFull, "1 2 3 1 1 3 1 2 3", "1 2 3 1 . 3 1 2 3", "1 2 3 1 . 3 1 2 3",
          "1 2 3 1 . 3 1 2 3", "1 2 3 1 . 3 1 2 3", "1 2 3 1 . 3 1 2 3", "1 2 3 1 . 3 1 2 3"},
         4,
         6,
         "[4,0]"},
        // (1,4) is free, but the item above it in (1,5) falls there: no diagonal entry.
        {"no diagonal entry under an item that can fall",
         {kFull, kFull, "1 2 1 1 2 3 1 2 3", "1 2 . 1 2 3 1 2 3", "1 . 3 1 2 3 1 2 3",
          "1 2 3 1 2 3 1 2 3", kFull, kFull, kFull},
         2,
         6,
         "[2,5]"},
        {"nothing below: no path",
         {kFull, kFull, kFull, kFull, kFull, kFull, kFull, kFull, kFull},
         3,
         6,
         ""},
    };
    for (const auto& c : cases) {
        FallBoard b;
        b.Set(c.rows);
        EXPECT_EQ(Show(b.gp().GetMovePathList(c.x, c.y, false)), c.path) << c.name;
        ExpectNoPathWhereNothingFalls(b.gp(), c.name);
    }
}

TEST(FallPath, NewItemEntersAboveTheColumnTop) {
    FallBoard b;
    b.Set({kFull, kFull, kFull, "1 2 3 1 . 3 1 2 3", "1 2 3 1 . 3 1 2 3", "1 2 3 1 . 3 1 2 3",
           "1 2 3 1 . 3 1 2 3", "1 2 3 1 . 3 1 2 3", "1 2 3 1 . 3 1 2 3"});
    b.level().ColumnTopLine[4] = 5;
    EXPECT_EQ(Show(b.gp().GetMovePathList(4, 6, false)), "[4,0]");
    // Row 0 of the path: the start cell above the top is never part of it.
}

TEST(FallPath, PortalExitTakenOrFree) {
    FallBoard b;
    // Door-in (4,3) holds an item; its exit (6,7) is taken.
    b.Set({kFull, kFull, "1 2 3 1 2 3 . 2 3", "1 2 3 1 2 3 . 2 3", kFull, kFull, kFull, kFull,
           kFull});
    Portal(b, 1, {4, 3}, {6, 7});
    EXPECT_EQ(Show(b.gp().GetMovePathList(4, 3, false)), "");
    // With the exit free the item passes: the first segment is the door-in cell, the second
    // starts at the door-out cell.
    b.Put(6, 7, fixture::CellSpec{});
    b.square(6, 7)->isDoorOut = true;
    b.square(6, 7)->ID_DoorOut = 1;
    EXPECT_EQ(Show(b.gp().GetMovePathList(4, 3, false)), "[4,3][6,7 6,5]");
    ExpectNoPathWhereNothingFalls(b.gp(), "portal with a free exit");
}

TEST(FallPath, FallOntoADoorInContinuesAtItsExit) {
    FallBoard b;
    b.Set({kFull, kFull, "1 2 3 1 1 3 1 2 3", "1 2 3 1 . 3 1 2 3", "1 2 3 1 . 3 . 2 3",
           "1 2 3 1 . 3 . 2 3", kFull, kFull, kFull});
    b.Put(4, 3, fixture::CellSpec{});
    b.Put(6, 5, fixture::CellSpec{});
    Portal(b, 1, {4, 3}, {6, 5});
    EXPECT_EQ(Show(b.gp().GetMovePathList(4, 6, false)), "[4,3][6,5 6,3]");
    ExpectNoPathWhereNothingFalls(b.gp(), "fall onto a door-in");
}

TEST(FallPath, PortalCycleEndsThePath) {
    FallBoard b;
    // The exit (4,6) lies above its own door-in (4,3): an item would pass it for ever.
    b.Set({kFull, kFull, "1 2 3 1 . 3 1 2 3", "1 2 3 1 . 3 1 2 3", "1 2 3 1 . 3 1 2 3",
           "1 2 3 1 . 3 1 2 3", kFull, kFull, kFull});
    Portal(b, 1, {4, 3}, {4, 6});
    EXPECT_EQ(Show(b.gp().GetMovePathList(4, 7, false)), "[4,6 4,3][4,6 4,3]");
    // The slide test walks the same chain round once and ends.
    EXPECT_TRUE(b.gp().checkCanSlip(4, 4));
    // The refill's fall passes settle: the item does not pass the same door again.
    engine::Debug::Capture captured;
    b.gp().FallStep();
    EXPECT_FALSE(captured.Contains("did not settle", engine::Debug::Level::Warning));
    EXPECT_NE(b.gp().ItemPool[4][3].get(), nullptr);
    EXPECT_NE(b.gp().ItemPool[4][4].get(), nullptr);
}

TEST(FallPath, CookieDogFallsStraightBySmallerColumn) {
    FallBoard b;
    b.Set({kFull, kFull, kFull, "1 2 3 1 1 3 1 2 3", "1 2 3 . . 3 1 2 3", "1 2 3 . . 3 1 2 3",
           "1 2 3 . . 3 1 2 3", "1 2 3 . .= 3 1 2 3", "1 2 3 . . 3 1 2 3"});
    // The dog's left cell is (3,5); (4,1) is blocked, so the count stops above row 1.
    EXPECT_EQ(Show({b.gp().GetCookieDogDropPath(3, 5)}), "[3,4 3,3 3,2]");
    b.Put(3, 3, fixture::CellSpec{true, true, 2});
    EXPECT_EQ(Show({b.gp().GetCookieDogDropPath(3, 5)}), "[3,4 3,3]");
}

TEST(FallPath, CheckCanSlipFollowsTheColumn) {
    FallBoard b;
    b.Set({kFull, "1 . 3 1 2 3 1 2 3", "1 . 3 1 2 3 1 2 3", "1 .= 3 1 2 3 1 2 3",
           "1 . 3 1 2 3 1 2 3", kFull, kFull, kFull, kFull});
    EXPECT_TRUE(b.gp().checkCanSlip(1, 4));  // a blocked square above: nothing falls in
    EXPECT_FALSE(b.gp().checkCanSlip(1, 6)); // open to the top: new items fall in
    b.gp().Level_ItemMachinePoses.push_back({1, 5});
    EXPECT_FALSE(b.gp().checkCanSlip(1, 4)); // a machine feeds the column
}
