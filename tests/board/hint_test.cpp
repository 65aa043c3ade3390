// The hint clock of the playing state and the remembered move search.
#include <gtest/gtest.h>

#include "board/MoveEffectManager.h"
#include "level_scene_fixture.h"

namespace {

// Runs level 3 frame by frame and reads the hint state from the items' own flags, so the times
// measured are those at which a hint is seen on the board. The expected times count from Rest(),
// not from the opening of the level.
class HintTest : public LevelSceneTest {
protected:
    // A hint that is requested but not yet running counts too. Without isHintStart, the frame
    // between the request and the running hint would read as no hint.
    bool Hinting() const {
        for (int x = 0; x < 9; ++x)
            for (int y = 0; y < 9; ++y)
                if (const ItemManager* im = gp->ItemAt(x, y);
                    im && (im->isHinting || im->isHintStart))
                    return true;
        return false;
    }
    // Seconds until pred holds (-1 when not within maxSeconds).
    float Until(const std::function<bool()>& pred, float maxSeconds) {
        // The condition is tested before each frame, so one that already holds gives 0 and runs no
        // frame. That is why callers assert GT 0: it also proves the hint was not there at the
        // start.
        for (int i = 0; i <= static_cast<int>(maxSeconds / kStep); ++i) {
            if (pred()) return static_cast<float>(i) * kStep;
            Frame();
        }
        return -1;
    }
    // Being in the playing state is not enough: isReadyToHint must be set and no explosion may
    // still be counted.
    bool Rest() const {
        return gp->m_gameState() == M_GameState::playing && gp->isReadyToHint &&
               gp->explosionCount() <= 0;
    }
    void OpenPlain() {
        Open(3, 4);
        ASSERT_TRUE(RunUntil([this] { return Rest(); }, 30));
    }
    // Two neighbours whose exchange makes no run; false when the board has none.
    bool FailingPair(int& ax, int& ay, int& bx, int& by) {
        // Only right-hand neighbours are tried, so x stops at 7 to keep x + 1 on the board.
        for (int x = 0; x < 8; ++x)
            for (int y = 0; y < 9; ++y) {
                if (!gp->ItemAt(x, y) || !gp->ItemAt(x + 1, y)) continue;
                // The exchange is made in the grid alone and undone before the result is used, so
                // the search leaves the board as it found it.
                std::swap(gp->ItemPool[x][y], gp->ItemPool[x + 1][y]);
                const bool match = mm->checkMatch(false);
                std::swap(gp->ItemPool[x][y], gp->ItemPool[x + 1][y]);
                if (!match) {
                    ax = x, ay = y, bx = x + 1, by = y;
                    return true;
                }
            }
        return false;
    }
};

} // namespace

TEST_F(HintTest, FirstHintThreeSecondsAfterRestPlaysFifteenSecondsOnce) {
    OpenPlain();
    const float first = Until([this] { return Hinting(); }, 5);
    EXPECT_NEAR(first, 3.f, 0.1f);
    // Counted from the frame the hint appeared, so this is the length of the hint itself.
    const float shown = Until([this] { return !Hinting(); }, 20);
    EXPECT_NEAR(shown, 15.f, 0.1f);
    EXPECT_LT(Until([this] { return Hinting(); }, 40), 0.f) << "a second hint in the same turn";
}

TEST_F(HintTest, AfterAMatchDuringAHintTheNextComesSixSecondsAfterRest) {
    OpenPlain();
    ASSERT_GT(Until([this] { return Hinting(); }, 5), 0.f);
    Frames(60);
    gp->AiRunStep();
    // Leaving the playing state has to be seen first. Otherwise Rest() could still hold from
    // before the move and the wait would be measured from the wrong moment.
    ASSERT_TRUE(RunUntil([this] { return gp->m_gameState() != M_GameState::playing; }, 2));
    ASSERT_TRUE(RunUntil([this] { return Rest(); }, 30));
    if (!gp->isReadyToHint) GTEST_SKIP() << "the turn ended without a move on the board";
    const float next = Until([this] { return Hinting(); }, 10);
    // Twice the 3 s of a first hint: the match came while the hint still ran, so none of the 3 s
    // pause had passed.
    EXPECT_NEAR(next, 6.f, 0.1f);
}

TEST_F(HintTest, AfterAMatchDuringThePauseTheNextComesThreeSecondsPlusThePauseLeft) {
    OpenPlain();
    ASSERT_GT(Until([this] { return Hinting(); }, 5), 0.f);
    ASSERT_GT(Until([this] { return !Hinting(); }, 20), 0.f); // the hint stops: 3 s of pause
    Frames(60);                                               // 1 s of it passes
    gp->AiRunStep();
    ASSERT_TRUE(RunUntil([this] { return gp->m_gameState() != M_GameState::playing; }, 2));
    ASSERT_TRUE(RunUntil([this] { return Rest(); }, 30));
    if (!gp->isReadyToHint) GTEST_SKIP() << "the turn ended without a move on the board";
    const float next = Until([this] { return Hinting(); }, 10);
    // One of the pause's three seconds had passed before the move, so 2 s remain on top of the
    // usual 3 s.
    EXPECT_NEAR(next, 3.f + 2.f, 0.1f);
}

TEST_F(HintTest, FailedSwapAfterTheHintBringsNoNewHint) {
    OpenPlain();
    ASSERT_GT(Until([this] { return Hinting(); }, 5), 0.f);
    int ax = 0, ay = 0, bx = 0, by = 0;
    ASSERT_TRUE(FailingPair(ax, ay, bx, by));
    // The swap takes positions counted from the board's centre: cell (4, 4) is (0, 0) and cell (0,
    // 8) is (-4, 4).
    gp->SwapItemByIndex({ax - 4.f, ay - 4.f}, {bx - 4.f, by - 4.f});
    ASSERT_TRUE(RunUntil([this] { return gp->m_gameState() != M_GameState::playing; }, 1));
    ASSERT_TRUE(RunUntil([this] { return gp->m_gameState() == M_GameState::playing; }, 5));
    Frames(30);
    EXPECT_FALSE(Hinting());
    // Until gives -1 when the time runs out, so a negative result means that no hint came in 40 s.
    EXPECT_LT(Until([this] { return Hinting(); }, 40), 0.f);
}

TEST_F(HintTest, BoardWithoutAMoveIsSearchedOncePerChange) {
    OpenPlain();
    // The shuffle has been used up in this turn: the check finds nothing, every frame.
    PaintNoMatch();
    gp->isResetChecked(true);
    // Clearing the flag makes the resting board look for a move again, although OpenPlain had
    // already waited for it to be set.
    gp->isReadyToHint = false;
    const int before = gp->m_moveSearchCount;
    Frames(120);
    EXPECT_EQ(gp->m_gameState(), M_GameState::playing);
    EXPECT_EQ(gp->m_moveSearchCount - before, 1);
    // The expression gives colour 2.
    Paint(0, 0, (0 + 3 * 0 + 1) % 6 + 1); // the board changed: one more search
    Frames(10);
    EXPECT_EQ(gp->m_moveSearchCount - before, 2);
}

TEST_F(HintTest, NoMoveAtRestStartsTheShuffle) {
    OpenPlain();
    PaintNoMatch();
    gp->isResetChecked(false);
    gp->isReadyToHint = false;
    MoveEffectManager* me = MoveEffectManager::Instance.get();
    const int shuffles = me->shuffleCount;
    // One frame is enough for the check to find no move and leave the playing state.
    Frame();
    EXPECT_EQ(gp->m_gameState(), M_GameState::waitToReset);
    EXPECT_TRUE(gp->isResetAllItems);
    EXPECT_FALSE(gp->isAIRun);
    ASSERT_TRUE(RunUntil([&] { return me->shuffleCount > shuffles; }, 3));
    ASSERT_TRUE(RunUntil([this] { return Rest(); }, 30));
    // The shuffle must end with a board that can be played, not merely with a changed one.
    EXPECT_FALSE(mm->findNextMove().empty());
}
