// The refill routine: falls, new items per step, what enters, the fall speed.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "../support/BoardFixture.h"
#include "rules/Collections.h"
#include "engine/Random.h"
#include "engine/Time.h"
#include "rules/ItemMachineInfo.h"

namespace {

// One board row without a run. In the lists given to Set the first string is the top row, y = 8,
// and the last one is y = 0.
const char* kFull = "1 2 3 1 2 3 1 2 3";

// A board that can run the refill routine without the level scene. Tests describe the cells with
// Set, call Refill, and call Settle as well when they look at final positions.
struct RefillBoard : fixture::Board {
    RefillBoard() {
        // New items enter at a column's top line, here row 8 in all nine columns.
        level().ColumnTopLine.fill(8);
        engine::Engine::Tick(1.f / 60.f); // components started
        // Gives the current speed slot a known start value, so the timing does not depend on a
        // default.
        gp().DropSpeeds[static_cast<size_t>(gp().DropSpeedIndex)] = 300;
    }
    // Runs one refill to its end; false when it did not end within the frame limit.
    bool Refill(int maxFrames = 1200) {
        // Items must stand on their cells before the routine moves them, since falls start from
        // the current position.
        Place();
        // Starting from another state makes sure that a waitToCheck seen below was set by the
        // routine and is not left over.
        gp().m_gameState(M_GameState::justWait);
        gp().StartCoroutine(gp().CreateNewItems());
        // The default limit of 1200 frames is 20 seconds of game time at 60 frames a second. A
        // routine that hangs gives false and does not block the test run.
        for (int i = 0; i < maxFrames; ++i) {
            engine::Engine::Tick(1.f / 60.f);
            if (gp().m_gameState() == M_GameState::waitToCheck) return true;
        }
        return false;
    }
    // Items of the text board stand on their cells.
    void Place() {
        // Cells are 160 units apart with cell (4,4) at the origin, so (0,8) stands at (-640, 640).
        for (int x = 0; x < 9; ++x)
            for (int y = 0; y < 9; ++y)
                if (auto* im = item(x, y))
                    im->transform().localPosition =
                        engine::Vector3((x - 4) * 160.f, (y - 4) * 160.f, 0);
    }
    // Refill returns as soon as the state changes, when items may still be falling. The default
    // 240 frames give them four more seconds to land.
    void Settle(int frames = 240) {
        for (int i = 0; i < frames; ++i)
            engine::Engine::Tick(1.f / 60.f);
    }
    // Looks at cells that have a square and can hold a moving item; blocked or absent squares may
    // stay empty. Each gap is reported as a non-fatal failure, so one run lists all of them, and
    // the count lets the caller check too.
    int OpenCellsWithoutItem() {
        int n = 0;
        for (int x = 0; x < 9; ++x)
            for (int y = 0; y < 9; ++y) {
                auto* sq = square(x, y);
                if (sq && sq->CanMove && !gp().ItemPool[x][y]) {
                    ADD_FAILURE() << "no item in " << x << "," << y;
                    ++n;
                }
            }
        return n;
    }
};

// The caller's vector owns the template. Its address stays valid when the vector grows, because
// the vector holds pointers, but the vector must outlive each board that keeps the address.
engine::Template& MakeTemplate(std::vector<std::unique_ptr<engine::Template>>& keep,
                               const std::string& name, M_ItemType type, int colour) {
    keep.push_back(std::make_unique<engine::Template>(name, [type, colour](engine::GameObject& g) {
        auto& im = g.AddComponent<ItemManager>();
        im.ItemType = type;
        im.m_Color = static_cast<M_ItemColor>(colour);
    }));
    return *keep.back();
}

} // namespace

TEST(Refill, FillsEveryOpenCellAndReturnsToTheMatchCheck) {
    RefillBoard b;
    // Holes lie at several depths and beside blocked cells, so filling them takes more than
    // straight falls of one row.
    b.Set({"1 . 3 1 . 3 1 2 .", "1 . 3 # . 3 1 2 .", ". . .= 1 . 3 . 2 .", "1 2 3 1 . 3 . . .",
           "1 2 # 1 2 . 1 2 3", ". 2 3 1 . 3 1 2 3", "1 . 3 . 2 3 . 2 3", "1 2 3 1 . 3 1 2 3",
           ". 2 3 1 2 3 1 . 3"});
    ASSERT_TRUE(b.Refill());
    // The routine leaves a short wait behind for the match check that follows.
    EXPECT_EQ(b.gp().waitTime, 0.01f);
    EXPECT_EQ(b.OpenCellsWithoutItem(), 0);
    EXPECT_GT(b.gp().m_refillNewItems, 0);
    // Positions are compared only after settling, because the grid already names an item's target
    // cell while the item is still on its way.
    b.Settle();
    // Every item came to rest on its own cell.
    for (int x = 0; x < 9; ++x)
        for (int y = 0; y < 9; ++y)
            if (auto* im = b.item(x, y)) {
                const auto p = im->transform().localPosition;
                EXPECT_NEAR(p.x, (x - 4) * 160.f, 0.5f) << x << "," << y;
                EXPECT_NEAR(p.y, (y - 4) * 160.f, 0.5f) << x << "," << y;
                EXPECT_EQ(im->X, x);
                EXPECT_EQ(im->Y, y);
            }
}

TEST(Refill, OneNewItemPerColumnTopPerCellTime) {
    RefillBoard b;
    // Column 4 is empty from top to bottom and the other columns are full. Nine cells with one new
    // item per step therefore take nine steps.
    std::vector<std::string_view> rows(9, "1 2 3 1 . 3 1 2 3");
    b.Set(rows);
    const float start = engine::Time::time();
    ASSERT_TRUE(b.Refill());
    EXPECT_EQ(b.gp().m_refillNewItems, 9);
    EXPECT_EQ(b.gp().m_refillSteps, 9);
    // Nine steps, each followed by the wait of one cell (the time of one cell is fixed by the
    // speed that the routine carried over).
    const float elapsed = engine::Time::time() - start;
    // The tolerance of 0.1 s is six frames, room for the nine waits to be rounded to whole frames.
    EXPECT_NEAR(elapsed, 9 * b.gp().dropTimeUnit, 0.1f);
}

TEST(Refill, TakenTopCellGetsNoNewItem) {
    RefillBoard b;
    // The top cell of column 4 holds an item that stays put, with (4,7), (4,6) and (4,5) empty
    // beneath it. Nothing can enter past it, so the gap must remain.
    b.Set({"1 2 3 1 1! 3 1 2 3", "1 2 3 1 . 3 1 2 3", "1 2 3 1 . 3 1 2 3", "1 2 3 1 . 3 1 2 3",
           kFull, kFull, kFull, kFull, kFull});
    ASSERT_TRUE(b.Refill());
    EXPECT_EQ(b.gp().m_refillNewItems, 0);
    EXPECT_EQ(b.gp().ItemPool[4][7].get(), nullptr);
}

TEST(Refill, ItemMachineFeedsItsColumnUnlessACocoFieldIsUnderIt) {
    for (bool coco : {false, true}) {
        RefillBoard b;
        std::vector<std::string_view> rows(9, "1 2 3 1 . 3 1 2 3");
        // The machine takes the top cell (4,8), which leaves the eight cells y = 0 to 7 to be fed.
        rows[0] = "1 2 3 1 .! 3 1 2 3"; // the machine's own cell
        b.Set(rows);
        auto m = std::make_shared<ItemMachineInfo>();
        m->PosX = 4;
        m->PosY = 8;
        // The machine, its column and its cell are kept in three separate lists, which have to
        // agree. The test fills them by hand.
        b.gp().Level_ItemMachines.push_back(m);
        b.gp().ItemMachineAtTop_X.push_back(4);
        b.gp().Level_ItemMachinePoses.push_back({4, 8});
        // The field lies directly under the machine and shuts the whole column, so the expected
        // count drops from eight to none.
        if (coco) b.square(4, 7)->SquareState = M_SquareState::CocoField;
        ASSERT_TRUE(b.Refill());
        EXPECT_EQ(b.gp().m_refillNewItems, coco ? 0 : 8) << coco;
        // The bottom cell shows whether the items really fell through and did not just gather
        // under the machine.
        EXPECT_EQ(b.gp().ItemPool[4][0].get() != nullptr, !coco);
    }
}

TEST(Refill, CollectItemRestingOnAnExitLeavesTheGrid) {
    RefillBoard b;
    // The sixth string is row y = 3. Both collect items have three empty cells under them, so
    // their falls are alike.
    b.Set({kFull, kFull, kFull, kFull, kFull, "1 2 3 1 O 3 1 O 3", "1 2 3 1 . 3 1 . 3",
           "1 2 3 1 . 3 1 . 3", "1 2 3 1 . 3 1 . 3"});
    // Colour 51 marks a collect item here; the test of the chances below counts new items by the
    // same value.
    b.item(4, 3)->m_Color = static_cast<M_ItemColor>(51);
    b.item(7, 3)->m_Color = static_cast<M_ItemColor>(51);
    // Column 4 alone gets an exit. Column 7 is the comparison: the same item and the same fall,
    // but it must stay in the grid.
    b.gp().m_DropPoses.push_back({4, 0});
    // The objects are remembered before the step, because afterwards they can no longer be found
    // at their old cells.
    engine::GameObject* leaving = &b.item(4, 3)->gameObject();
    engine::GameObject* staying = &b.item(7, 3)->gameObject();
    // One step is enough: it assigns an item to the lowest free cell of its column, here from row
    // 3 to row 0, and does not move it one row at a time.
    b.gp().FallStep();
    // (4,0) is an exit: the collect item is not stored there and flies off when it lands.
    EXPECT_NE(b.gp().ItemPool[4][0].get(), leaving);
    EXPECT_TRUE(leaving->GetComponent<ItemManager>()->isCollectSpecail);
    EXPECT_EQ(b.gp().ItemPool[7][0].get(), staying);
}

TEST(Refill, CollectItemAndBombBoxChancesOnASeededGenerator) {
    // Declared ahead of the boards, so the templates are destroyed after the boards that point to
    // them.
    std::vector<std::unique_ptr<engine::Template>> keep;
    struct Case {
        const char* name;
        bool begun;
        int inGame;
        double expected;
    } cases[] = {
        {"none on the board", true, 0, 0.37},
        {"one on the board", true, 1, 0.10},
        {"play not begun", false, 0, 0.0},
    };
    for (const auto& c : cases) {
        RefillBoard b;
        // Slot 7 is the one used for the clown; the other slots stay null.
        b.gp().m_SpecialItems.assign(8, nullptr);
        b.gp().m_SpecialItems[7] = &MakeTemplate(keep, "T/Clown", M_ItemType::CookieClown, 39);
        b.gp().isFirstCheck = !c.begun;
        auto& lm = b.level();
        lm.isMod_SpecailCollect = true;
        // The cap is two, so the cases with none and with one on the board are both still allowed
        // to make another.
        lm.m_maxSpecailItemInGame = 2;
        lm.m_Collections[0] = Collections::CookieClown;
        // Seeded again for each case, so a case gives the same result whatever ran before it.
        engine::Random::InitState(1234);
        const int n = 4000;
        int made = 0;
        for (int i = 0; i < n; ++i) {
            // The counters are reset for each draw. Otherwise an item made earlier could change
            // the chance of the next one, and the average would mix several chances.
            lm.m_specailItemInGame = c.inGame;
            lm.SpecialNeeds = {5, 0, 0};
            engine::GameObject* go = b.gp().MakeNewItem(2, nullptr);
            ASSERT_NE(go, nullptr);
            if (static_cast<int>(go->GetComponent<ItemManager>()->m_Color) == 51) ++made;
            engine::DestroyImmediate(go);
        }
        // With 4000 draws at 0.37 the standard deviation is about 0.008, so 0.025 leaves a little
        // over three of them.
        EXPECT_NEAR(static_cast<double>(made) / n, c.expected, 0.025) << c.name;
    }
    // Bomb boxes: (MaxBombs − BombsInLevel) × 3 + 5 percent until MaxBombs are made.
    RefillBoard b;
    b.gp().m_Blocks.assign(5, nullptr);
    b.gp().m_Blocks[4] = &MakeTemplate(keep, "T/Bomb", M_ItemType::BombBox, 0);
    b.gp().isFirstCheck = false;
    auto& lm = b.level();
    lm.isMod_BombBox = true;
    lm.MaxBombs = 3;
    engine::Random::InitState(99);
    const int n = 4000;
    int bombs = 0;
    for (int i = 0; i < n; ++i) {
        // Making a box raises the counter, and the chance would sink from 14 to 11 and then to 8
        // percent. Resetting it keeps each draw at (3 − 0) × 3 + 5 = 14.
        lm.BombsInLevel = 0;
        engine::GameObject* go = b.gp().MakeNewItem(2, nullptr);
        if (go->GetComponent<ItemManager>()->ItemType == M_ItemType::BombBox) {
            ++bombs;
            EXPECT_EQ(lm.BombsInLevel, 1);
        }
        engine::DestroyImmediate(go);
    }
    EXPECT_NEAR(static_cast<double>(bombs) / n, 0.14, 0.02);
    // At the cap the formula alone would still give 0 × 3 + 5 = 5 percent, about ten boxes in 200
    // draws. None may appear, so the cap has to be checked apart from the formula.
    lm.BombsInLevel = 3;
    for (int i = 0; i < 200; ++i) {
        engine::GameObject* go = b.gp().MakeNewItem(2, nullptr);
        EXPECT_NE(go->GetComponent<ItemManager>()->ItemType, M_ItemType::BombBox);
        engine::DestroyImmediate(go);
    }
}

TEST(Refill, DropTimeUnitAndSpeedCarryOver) {
    RefillBoard b;
    auto& gp = b.gp();
    // A function and not a stored reference, because CarryOverDropSpeed moves the index: after
    // that call slot() names the new slot.
    const auto slot = [&gp]() -> float& {
        return gp.DropSpeeds[static_cast<size_t>(gp.DropSpeedIndex)];
    };
    slot() = 300;
    EXPECT_NEAR(gp.ComputeDropTimeUnit(), 0.277f, 0.001f);
    // The time per cell is not inversely proportional to the speed: eight times the speed cuts it
    // to about a quarter.
    slot() = 2400;
    EXPECT_NEAR(gp.ComputeDropTimeUnit(), 0.065f, 0.001f);

    // Right after the reset most of the speed is kept; 0.75 s or more after, a quarter of it,
    // never below the minimum.
    struct Case {
        // At 0.375 s the speed 2400 keeps 62.5 percent, 1500. After 2 s the loss has stopped at
        // three quarters, which leaves 600. From 1000 that would be 250, so the minimum of 300
        // applies.
        float speed, since, expected;
    } cases[] = {
        {2400, 0, 2400}, {2400, 0.375f, 2400 * (1 - 0.375f)}, {2400, 2, 600}, {1000, 2, 300}};
    for (const auto& c : cases) {
        slot() = c.speed;
        // Dates the last speed change back by the wanted time, so no frames have to run.
        gp.LastSpeedChangeTime = engine::Time::time() - c.since;
        const int before = gp.DropSpeedIndex;
        gp.CarryOverDropSpeed();
        // The ten slots form a ring: after slot 9 comes slot 0.
        EXPECT_EQ(gp.DropSpeedIndex, (before + 1) % 10);
        EXPECT_NEAR(slot(), c.expected, 1.f) << c.speed << " " << c.since;
    }
}

TEST(Refill, EmptyCellWatchStartsARefillDuringPlay) {
    RefillBoard b;
    std::vector<std::string_view> rows(9, kFull);
    // The last string is row y = 0, so the one hole is (4,0), under a column of items.
    rows[8] = "1 2 3 1 . 3 1 2 3";
    b.Set(rows);
    b.gp().m_gameState(M_GameState::playing);
    b.gp().CheckeEmpty();
    // The flag is raised by the call itself, before a frame has run.
    EXPECT_TRUE(b.gp().isCheckedPlaying);
    b.Settle(30);
    // The watch asks for the refill by changing the state; the refill does not run in this test.
    EXPECT_EQ(b.gp().m_gameState(), M_GameState::waitToCreateNew);
    EXPECT_TRUE(b.gp().isCheckedPlaying);
    // Outside play the watch just ends.
    b.gp().m_gameState(M_GameState::justWait);
    // The flag is still set from the first watch, so finding it cleared shows that this one ended.
    b.gp().CheckeEmpty();
    b.Settle(30);
    EXPECT_FALSE(b.gp().isCheckedPlaying);
}
