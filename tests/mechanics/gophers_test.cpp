// Gopher holes: the appear-and-run cycle over accepted swaps, the refresh's counts, and the
// collection of a gopher that is up (counted at the hit, then flown to its slot).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "board/MoveEffectManager.h"
#include "board/SquareManager.h"
#include "board/level_scene_fixture.h"
#include "level/UIHeadManager.h"
#include "mechanics/gophers/GopherCandyManager.h"
#include "mechanics/gophers/GopherHoles.h"

namespace {

using State = GopherCandyManager::m_GopherState;

// A full board with holes: 'H' a hole (210), 'G' a hole with a gopher (211), 'L' a hole
// with a gopher under a rope lock; rows from the top (y = 8).
std::string Level(const std::string& gophers, const std::string& goal,
                  const std::vector<std::string>& rows) {
    // MATRIX_UP holds the board itself and MATRIX_TOP the layer over it; the second is gathered in
    // `top` during the same pass, so both come out with equal rows and columns.
    std::string text = "GM 1\nLMT 0/25\nSSC 1000/2500/4000\n" + gophers + "\n" + goal +
                       "\nITR 17/17/17/17/16/16/0/0/0\nMATRIX_UP\n";
    std::string top;
    for (const std::string& r : rows) {
        std::string line, lock;
        for (char ch : r) {
            // The comma runs both appends under the one test. `lock` grows in step with `line`, so
            // it is empty exactly when `line` is.
            if (!line.empty()) line += ' ', lock += ' ';
            line += ch == 'H' ? "210" : ch == 'G' || ch == 'L' ? "211" : "1";
            // An 'L' writes 211 below and 8 at the same place above, which is how one letter gives
            // a gopher and its lock.
            lock += ch == 'L' ? "8" : "1";
        }
        text += line + "\n";
        top += lock + "\n";
    }
    return text + "MATRIX_TOP\n" + top;
}

// Rows run from y = 8 down, so these holes are at (1, 7), (7, 7), (1, 1) and (7, 1).
const std::vector<std::string> kFourHoles = {".........", ".H.....H.", ".........",
                                             ".........", ".........", ".........",
                                             ".........", ".H.....H.", "........."};

} // namespace

class Gophers : public LevelSceneTest {
public:
    // A failed ASSERT leaves this helper but not the calling test, so tests that use a hole's
    // manager check it for null themselves.
    void Start(const std::string& text) {
        OpenText(text);
        ASSERT_TRUE(RunToPlaying(5));
        Frames(60); // the holes are built 0.3 to 0.9 s into the level
    }
    std::vector<GopherCandyInfo>& Holes() { return lm->GopherCandyModeInfo.GopherCandy; }
    // Counts a gopher in whatever state other than NoGopher, so one that is ready to run or locked
    // is included. Holes whose manager is not built yet are passed over.
    int Up() {
        int n = 0;
        for (const auto& h : Holes())
            if (h.m_Manager && h.m_Manager->GopherState != State::GopherState_NoGopher) ++n;
        return n;
    }
    // An accepted swap's turn end.
    void Swap() {
        // This flag is what marks the turn as an accepted swap. The same turn end without it
        // leaves a gopher in its state, as GopherUpGetsReadyThenDivesAndOthersAppear checks.
        gp->FindMechanic<GopherHoles>()->IsGopherChange = true;
        gp->waitTime = -1;
        gp->m_gameState(M_GameState::waitToPlay);
        ASSERT_TRUE(RunToPlaying(5));
    }
    // Clears at (x, y) to strike what lies beside it; give it a neighbour of the hole, not the
    // hole's own cell.
    void Wave(int x, int y) {
        MoveEffectManager::Instance->checkCleanBlock(
            {{engine::Vector2(static_cast<float>(x), static_cast<float>(y)), 1, 0}},
            engine::Vector2(static_cast<float>(x), static_cast<float>(y)), false, false);
        Frames(2);
    }
};

TEST_F(Gophers, CycleOverAcceptedSwaps) {
    struct Case {
        const char* name;
        std::string gophers, goal;
        std::vector<std::string> rows;
        // Entry s belongs to swap s + 1. With an empty start the first swap brings nobody up and
        // the second fills to the limit: 2 in the first case, min(3, 1) = 1 in the second. The
        // locked gopher is up from the start, so the third case begins at 1 and gains just one
        // more.
        std::vector<int> upAfterSwap; // gophers up after swaps 1, 2, ...
    } cases[] = {
        {"maximum 2, no goal, none at the start",
         "GOPHERCANDY 2",
         "CIN1 1/99/0",
         kFourHoles,
         {0, 2, 2, 2, 2}},
        {"a goal of 1 caps a maximum of 3",
         "GOPHERCANDY 3",
         "CIN1 100/1/0",
         kFourHoles,
         {0, 1, 1, 1, 1}},
        {"a locked gopher stays up and counts",
         "GOPHERCANDY 2",
         "CIN1 1/99/0",
         {".........", ".L.....H.", ".........", ".........", ".........", ".........", ".........",
          ".H.....H.", "........."},
         {1, 2, 2, 2, 2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Start(Level(c.gophers, c.goal, c.rows));
        ASSERT_EQ(Holes().size(), 4u);
        // The swaps run on in one level, so each count builds on the turns before it.
        for (std::size_t s = 0; s < c.upAfterSwap.size(); ++s) {
            Swap();
            EXPECT_EQ(Up(), c.upAfterSwap[s]) << "after swap " << s + 1;
        }
    }
}

TEST_F(Gophers, GopherUpGetsReadyThenDivesAndOthersAppear) {
    Start(Level("GOPHERCANDY 1", "CIN1 1/99/0",
                {".........", ".G.....H.", ".........", ".........", ".........", ".........",
                 ".........", ".H.....H.", "........."}));
    // The test relies on the 'G' cell being first in the list; the state check below would show it
    // if the order changed.
    GopherCandyManager* first = Holes()[0].m_Manager.get();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->GopherState, State::GopherState_Apear);
    gp->m_gameState(M_GameState::waitToPlay); // a turn end without an accepted swap
    gp->waitTime = -1;
    ASSERT_TRUE(RunToPlaying(5));
    EXPECT_EQ(first->GopherState, State::GopherState_Apear);
    Swap();
    EXPECT_EQ(first->GopherState, State::GopherState_ReadyToRun);
    Swap(); // it dives, and one gopher comes up somewhere
    // The new gopher's hole is not fixed, so the total is compared and not a given hole.
    EXPECT_EQ(Up(), 1);
    EXPECT_EQ(lm->GopherCandyModeInfo.ApearCount, 0);
}

TEST_F(Gophers, LockedGopherCannotBeCollected) {
    Start(Level("GOPHERCANDY 2", "CIN1 100/5/0",
                {".........", ".L.......", ".........", ".........", ".........", ".........",
                 ".........", ".........", "........."}));
    GopherCandyManager* hole = Holes()[0].m_Manager.get();
    ASSERT_NE(hole, nullptr);
    // Asked in two ways: the hole itself refuses, and a check sent to its cell (1, 7) changes
    // neither its state nor the goal count.
    EXPECT_FALSE(hole->IsCollect(M_ItemColor::Color_Null));
    gp->GopherCheck({1, 7});
    EXPECT_EQ(hole->GopherState, State::GopherState_Apear);
    EXPECT_EQ(lm->m_UIHeadManager->ownCount1, 0);
}

TEST_F(Gophers, CollectingTheOnlyGopherCountsAtOnceAndRefreshesAtTheTurnEnd) {
    Start(Level("GOPHERCANDY 1", "CIN1 100/5/0",
                {".........", ".G.....H.", ".........", ".........", ".........", ".........",
                 ".........", ".H.....H.", "........."}));
    GopherCandyManager* hole = Holes()[0].m_Manager.get();
    ASSERT_NE(hole, nullptr);
    ASSERT_EQ(Up(), 1);
    // The hole is at (1, 7), so this strikes it from the right.
    Wave(2, 7);                                   // a clear beside the hole
    EXPECT_EQ(lm->m_UIHeadManager->ownCount1, 1); // counted at the hit
    EXPECT_NE(engine::GameObject::Find("GopherFly"), nullptr);
    EXPECT_EQ(hole->GopherState, State::GopherState_NoGopher);
    // Taking the last gopher raises this flag, and the next turn end then brings one up on the
    // first swap, where an empty start needs two.
    EXPECT_TRUE(gp->FindMechanic<GopherHoles>()->IsRefreshAllGopher);
    EXPECT_EQ(Up(), 0);
    Swap();
    EXPECT_EQ(Up(), 1); // placed at once, without waiting for the counter
    // The count is read again after the flight has ended, since the landing must not add a second
    // one.
    EXPECT_TRUE(RunUntil([] { return engine::GameObject::Find("GopherFly") == nullptr; }, 3));
    EXPECT_EQ(lm->m_UIHeadManager->ownCount1, 1);
}

TEST_F(Gophers, RefreshBeforeAnyHoleIsBuiltChangesNothing) {
    // Start is not used here because its 60 frames would build the holes. After a single frame the
    // counts from the line are already set while the holes are still empty.
    OpenText(Level("GOPHERCANDY 2/3/3", "CIN1 1/99/0", kFourHoles));
    Frame();
    EXPECT_EQ(lm->GopherCandyModeInfo.ChangeStateCount, 1);
    EXPECT_EQ(lm->GopherCandyModeInfo.RefreshCount, 3);
    // The capture has to exist before the call to catch its message, which says the gopher candy
    // is not initialised.
    engine::Debug::Capture log;
    gp->GopherCandyRefresh(0, 0, 0);
    EXPECT_TRUE(log.ContainsError("地鼠糖果没有初始化"));
    for (const auto& h : Holes())
        EXPECT_FALSE(h.GopherCandy);
}
