// Pudding machines: once per move, from the first move on, the plain candy on the machine
// becomes a pudding; a special, an iced candy or a cookie floor is left alone.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "board/ItemManager.h"
#include "board/SquareManager.h"
#include "board/level_scene_fixture.h"
#include "mechanics/pudding/PuddingMechineManager.h"

namespace {

// Builds the level text. File rows run from y = 8 down to y = 0, so the floor row made at y == 4
// carries its 81 in the fifth column and puts the machine on cell (4, 4), the one cell the test
// reads.
std::string Level() {
    std::string floor;
    for (int y = 8; y >= 0; --y)
        floor += y == 4 ? "1 1 1 1 81 1 1 1 1\n" : "1 1 1 1 1 1 1 1 1\n";
    std::string rows;
    for (int r = 0; r < 9; ++r)
        rows += "1 1 1 1 1 1 1 1 1\n";
    return "GM 1\nLMT 0/25\nSSC 1000/2500/4000\nCIN1 80/9/0\nITR 17/17/17/17/16/16/0/0/0\n"
           "MATRIX_UP\n" +
           rows + "MATRIX_DOWN\n" + floor;
}

} // namespace

class PuddingMachines : public LevelSceneTest {
public:
    // Ends a turn without making a move. A failed ASSERT here leaves only this helper, so the test
    // body goes on to its own checks.
    void EndTurn() {
        gp->waitTime = -1;
        gp->m_gameState(M_GameState::waitToPlay);
        ASSERT_TRUE(RunToPlaying(5));
    }
};

TEST_F(PuddingMachines, OnePuddingPerMoveOnlyFromAPlainCandy) {
    struct Case {
        const char* name;
        // Applied to the item and square of (4, 4) after the check without a move, so that check
        // always sees the plain candy.
        std::function<void(ItemManager&, SquareManager&)> set;
        bool pudding;
    } cases[] = {
        {"plain candy", [](ItemManager&, SquareManager&) {}, true},
        {"special",
         [](ItemManager& im, SquareManager&) { im.ItemType = M_ItemType::FourMarch_Row; }, false},
        {"iced candy", [](ItemManager& im, SquareManager&) { im.isIcing = true; }, false},
        {"cookie floor",
         [](ItemManager&, SquareManager& sq) { sq.SquareState_Down = M_SquareState::Cookie1; },
         false},
    };
    // The level is opened again for each case, because an iced candy or a cookie floor would
    // otherwise carry over into the next one.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        OpenText(Level());
        ASSERT_TRUE(RunToPlaying(5));
        ASSERT_EQ(gp->tmpPuddingMechines.size(), 1u);
        PaintNoMatch();
        ASSERT_NE(gp->ItemAt(4, 4), nullptr);
        EXPECT_EQ(gp->ItemAt(4, 4)->ItemType, M_ItemType::Normal);
        EndTurn(); // before the first move: nothing
        EXPECT_EQ(gp->ItemAt(4, 4)->ItemType, M_ItemType::Normal);
        c.set(*gp->ItemAt(4, 4), *gp->SquareAt(4, 4));
        // This call alone stands for the move: the EndTurn above ran without it and left the candy
        // as it was.
        gp->ResetSomeStateBeforeCheck(); // a move
        EndTurn();
        ASSERT_NE(gp->ItemAt(4, 4), nullptr);
        EXPECT_EQ(gp->ItemAt(4, 4)->ItemType == M_ItemType::Pudding, c.pudding);
    }
}
