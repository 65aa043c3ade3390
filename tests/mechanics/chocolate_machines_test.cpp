// Chocolate machines: how far a machine fills its line and how many blocks it makes, the
// production that pushes chocolate to the far end and clears the candies it covers, the
// pause after a hit and the machine leaving once its line holds no chocolate.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "board/ItemManager.h"
#include "board/SquareManager.h"
#include "board/level_scene_fixture.h"
#include "foundation/tuning/Vals.h"
#include "rules/StoneMakerInfo.h"
#include "mechanics/stonemaker/StoneMakers.h"
#include "mechanics/stonemaker/StoneMakerManager.h"

namespace {

// A full board whose row y = 4 is given (codes, left to right), with lock layer codes `top`
// on that row, and the machine line. The candies of the columns in `held` start as row
// specials, which take no chocolate, so that the level's first turn end makes none there.
std::string Level(const std::string& row4, const std::string& top4, const std::string& machine,
                  const std::vector<int>& held = {}) {
    std::string prel;
    for (int x : held)
        prel += (prel.empty() ? "PREL " : "/") + std::string("3/") + std::to_string(x % 6 + 1) +
                "/" + std::to_string(x) + "/4";
    std::string up, top;
    for (int y = 8; y >= 0; --y) {
        up += (y == 4 ? row4 : "1 1 1 1 1 1 1 1 1") + "\n";
        top += (y == 4 ? top4 : "1 1 1 1 1 1 1 1 1") + "\n";
    }
    return "GM 1\nLMT 0/25\nSSC 1000/2500/4000\nCIN1 1/99/0\nITR 17/17/17/17/16/16/0/0/0\n" +
           machine + "\n" + (prel.empty() ? "" : prel + "\n") + "MATRIX_UP\n" + up +
           "MATRIX_TOP\n" + top;
}

const std::string kOpen = "1 1 1 1 1 1 1 1 1";

} // namespace

class ChocolateMachines : public LevelSceneTest {
public:
    // Starts the level, then turns the held specials of row 4 into plain candies.
    void Start(const std::string& text, const std::vector<int>& held = {}) {
        OpenText(text);
        ASSERT_TRUE(RunToPlaying(5));
        PaintNoMatch();
        for (int x : held) {
            ASSERT_NE(gp->ItemAt(x, 4), nullptr) << x;
            gp->ItemAt(x, 4)->ItemType = M_ItemType::Normal;
        }
        ASSERT_EQ(lm->Level_StoneMachineInfos.size(), 1u);
        m = lm->Level_StoneMachineInfos[0];
        ASSERT_TRUE(m->Manager);
    }
    bool Chocolate(int x) {
        const int s = static_cast<int>(gp->SquareAt(x, 4)->SquareState);
        return s >= 2 && s <= 4;
    }
    // Runs the production of the machines found ready, as the end of the turn does.
    void Produce() {
        gp->m_gameState(M_GameState::waitToCreateStones);
        gp->FindMechanic<StoneMakers>()->InitStoneMechine = false;
        gp->StartCoroutine(gp->CreateStone());
    }
    std::shared_ptr<StoneMakerInfo> m;
    const float S = Vals::Inst().StoneMakeSpeed;
};

TEST_F(ChocolateMachines, BlockAndTwoCandiesBeforeABlockedSquare) {
    Start(Level("0 2 1 1 0 1 1 1 1", kOpen, "MOD_SM 4/2/1/4", {2, 3}), {2, 3});
    engine::GameObject* oldBlock = gp->ItemPool[1][4].get();
    ASSERT_NE(oldBlock, nullptr);
    const engine::Ref<engine::GameObject> near = gp->ItemPool[2][4], far = gp->ItemPool[3][4];
    gp->CheckStoneMaker();
    EXPECT_EQ(m->Manager->ProductCount(), 2);
    EXPECT_EQ(m->MakeDeepth, 2);
    ASSERT_EQ(gp->FindMechanic<StoneMakers>()->Level_StoneMaker_Ready.size(), 1u);

    Produce();
    EXPECT_EQ(gp->ItemPool[3][4].get(), oldBlock); // pushed to the far end at once
    EXPECT_NE(gp->ItemPool[2][4], near);           // the candies are taken off the grid
    EXPECT_TRUE(far);                              // the farther one is cleared S later
    Frames(static_cast<int>(S / kStep));           // halfway: the block slides over 2 S
    const float half = oldBlock->transform().localPosition.x;
    EXPECT_GT(half, (1 - 4) * 160.0f);
    EXPECT_LT(half, (3 - 4) * 160.0f);
    ASSERT_TRUE(RunUntil([&] { return gp->m_gameState() != M_GameState::waitToCreateStones; }, 3));
    EXPECT_NEAR(oldBlock->transform().localPosition.x, (3 - 4) * 160.0f, 1.0f);
    for (int x : {1, 2, 3}) {
        EXPECT_TRUE(Chocolate(x)) << x;
        ASSERT_NE(gp->ItemAt(x, 4), nullptr) << x;
        EXPECT_EQ(gp->ItemAt(x, 4)->ItemType, M_ItemType::Stone) << x;
    }
    EXPECT_EQ(m->MakeDeepth, -1);
}

TEST_F(ChocolateMachines, BlockBeforeALockedSquareStays) {
    Start(Level("0 1 1 2 1 1 1 1 1", "1 1 1 1 8 1 1 1 1", "MOD_SM 4/2/1/4", {1, 2}), {1, 2});
    engine::GameObject* oldBlock = gp->ItemPool[3][4].get();
    gp->CheckStoneMaker();
    EXPECT_EQ(m->Manager->ProductCount(), 2);
    EXPECT_EQ(m->MakeDeepth, 2);
    Produce();
    ASSERT_TRUE(RunUntil([&] { return gp->m_gameState() != M_GameState::waitToCreateStones; }, 3));
    EXPECT_EQ(gp->ItemPool[3][4].get(), oldBlock);
    for (int x : {1, 2, 3})
        EXPECT_TRUE(Chocolate(x)) << x;
    EXPECT_FALSE(Chocolate(4));
}

TEST_F(ChocolateMachines, FirstCellLockedOrBlockedMakesNothing) {
    for (const auto& [row, top] :
         {std::pair{std::string("0 0 1 1 1 1 1 1 1"), kOpen},
          std::pair{std::string("0 1 1 1 1 1 1 1 1"), std::string("1 8 1 1 1 1 1 1 1")}}) {
        SCOPED_TRACE(row + " / " + top);
        Start(Level(row, top, "MOD_SM 4/2/1/4"));
        gp->CheckStoneMaker();
        EXPECT_EQ(m->Manager->ProductCount(), 0);
        EXPECT_TRUE(gp->FindMechanic<StoneMakers>()->Level_StoneMaker_Ready.empty());
    }
}

TEST_F(ChocolateMachines, HitChocolatePausesTheMachineForTheMove) {
    Start(Level("0 1 1 0 1 1 1 1 1", kOpen, "MOD_SM 4/2/1/4", {1, 2}), {1, 2});
    gp->CheckStoneMaker();
    Produce();
    ASSERT_TRUE(RunUntil([&] { return gp->m_gameState() != M_GameState::waitToCreateStones; }, 3));
    ASSERT_TRUE(Chocolate(1));
    EXPECT_TRUE(gp->IsPosGenerateByStoneMaker({1, 4}));
    EXPECT_FALSE(gp->IsPosGenerateByStoneMaker({5, 4}));
    // A cell of its line free again, it would make chocolate, but it rests for this move.
    gp->SquareAt(2, 4)->setState_Upper(M_SquareState::Normal);
    if (engine::GameObject* b = gp->ItemPool[2][4].get()) engine::DestroyImmediate(*b);
    gp->ItemPool[2][4] = {};
    gp->FindMechanic<StoneMakers>()->Level_StoneMaker_Ready.clear();
    gp->CheckStoneMaker();
    EXPECT_TRUE(gp->FindMechanic<StoneMakers>()->Level_StoneMaker_Ready.empty());
    gp->ResetSomeStateBeforeCheck(); // the next move
    gp->CheckStoneMaker();
    EXPECT_EQ(gp->FindMechanic<StoneMakers>()->Level_StoneMaker_Ready.size(), 1u);
}

TEST_F(ChocolateMachines, LeavesOnlyAfterProducingWithNoChocolateLeftOnItsLine) {
    Start(Level("0 1 0 1 1 1 1 1 1", kOpen, "MOD_SM 4/2/1/4", {1}), {1});
    gp->FindMechanic<StoneMakers>()->InitStoneMechine = false;
    // Never produced: no chocolate on its line, but it stays.
    gp->FindMechanic<StoneMakers>()->Level_StoneMaker_Ready.clear();
    gp->CheckStoneMaker();
    EXPECT_TRUE(gp->FindMechanic<StoneMakers>()->readyToDelete_StoneMaker.empty());
    Produce();
    ASSERT_TRUE(RunUntil([&] { return gp->m_gameState() != M_GameState::waitToCreateStones; }, 3));
    ASSERT_TRUE(Chocolate(1));
    gp->CheckStoneMaker();
    EXPECT_TRUE(gp->FindMechanic<StoneMakers>()
                    ->readyToDelete_StoneMaker.empty()); // its chocolate is still there
    gp->SquareAt(1, 4)->setState_Upper(M_SquareState::Normal);
    gp->CheckStoneMaker();
    ASSERT_EQ(gp->FindMechanic<StoneMakers>()->readyToDelete_StoneMaker.size(), 1u);
    EXPECT_EQ(gp->FindMechanic<StoneMakers>()->readyToDelete_StoneMaker[0], m);
}

TEST(ChocolateMachineLine, DirectionOutsideOneToFourHasNoStep) {
    for (int forward : {0, 5, -1}) {
        StoneMakerInfo info;
        info.forward = forward;
        EXPECT_EQ(info.Vec_Forward(), engine::Vector2Int(0, 0)) << forward;
    }
    StoneMakerInfo left;
    left.forward = 3;
    EXPECT_EQ(left.Vec_Forward(), engine::Vector2Int(-1, 0));
}
