// Gum rolls: marks through the head only, one piece rolled up per mark at the end of the
// turn, the cells given back with what lay under them, and the last piece's flight.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "board/ItemManager.h"
#include "board/MoveEffectManager.h"
#include "board/SquareManager.h"
#include "board/level_scene_fixture.h"
#include "level/UIHeadManager.h"
#include "mechanics/gum/GumRolls.h"
#include "mechanics/gum/TataGum.h"

namespace {

// A full board with the gum line and its section given as (y → row of nine codes).
std::string Level(const std::string& heads, const std::vector<std::pair<int, std::string>>& rows,
                  const std::string& goal = "CIN1 1/99/0", const std::string& extra = "") {
    std::string text = "GM 1\nLMT 0/25\nSSC 1000/2500/4000\n" + goal +
                       "\nITR 17/17/17/17/16/16/0/0/0\n" + extra + "MATRIX_UP\n";
    for (int r = 0; r < 9; ++r)
        text += "1 1 1 1 1 1 1 1 1\n";
    text += "TATAGUM " + heads + "\n";
    for (int y = 8; y >= 0; --y) {
        std::string row = "0 0 0 0 0 0 0 0 0";
        for (const auto& [ry, r] : rows)
            if (ry == y) row = r;
        text += row + "\n";
    }
    return text;
}

const std::vector<std::pair<int, std::string>> kRoll3 = {{4, "0 0 4 4 5 0 0 0 0"}};

} // namespace

class Gum : public LevelSceneTest {
public:
    // One damage wave hitting the cell's neighbours (as a match on the cell would).
    void Wave(int x, int y) {
        MoveEffectManager::Instance->checkCleanBlock(
            {{engine::Vector2(static_cast<float>(x), static_cast<float>(y)), 1, 0}},
            engine::Vector2(static_cast<float>(x), static_cast<float>(y)), false, false);
        Frames(2);
    }
    int Pieces() {
        return static_cast<int>(engine::GameObject::FindObjectsOfType<TataGum>().size());
    }
    bool IsGum(int x, int y) { return gp->SquareAt(x, y)->SquareState == M_SquareState::TataGum; }
    // Ends the turn as a settled board does.
    void EndTurn() {
        gp->waitTime = -1;
        gp->m_gameState(M_GameState::waitToPlay);
    }
    int Collected() { return lm->m_UIHeadManager->ownCount1; }
    GumRolls& Rolls() { return *gp->FindMechanic<GumRolls>(); }
};

TEST_F(Gum, OnlyTheHeadTakesMarksAndEachMarkRollsUpOnePiecePerPass) {
    OpenText(Level("2/4", kRoll3));
    ASSERT_TRUE(RunToPlaying(5));
    ASSERT_EQ(Pieces(), 3);
    EXPECT_TRUE(IsGum(3, 4));
    EXPECT_EQ(gp->ItemAt(3, 4), nullptr);

    Wave(3, 5); // beside the middle piece
    Wave(5, 4); // beside the tail
    EXPECT_FALSE(Rolls().isTataClean);
    EXPECT_FALSE(lm->Level_TataGums[0]->isWaitClean);

    Wave(2, 5); // beside the head: two waves, two marks
    Wave(1, 4);
    EXPECT_TRUE(Rolls().isTataClean);
    EXPECT_EQ(Rolls().maxCleanTataGumCount, 2);

    EndTurn();
    std::vector<float> gone; // times at which a piece went
    int last = Pieces();
    float t = 0;
    // Until the passes end and the refill takes over (its drops may mark the head again).
    for (int f = 0; f < 120 && gp->m_gameState() != M_GameState::waitToCreateNew; ++f, t += kStep) {
        Frame();
        if (Pieces() < last) gone.push_back(t);
        last = Pieces();
    }
    ASSERT_EQ(gone.size(), 2u);
    EXPECT_NEAR(gone[1] - gone[0], 0.2f, 2 * kStep);
    EXPECT_EQ(Pieces(), 1);
    EXPECT_TRUE(IsGum(2, 4));
    EXPECT_FALSE(lm->Level_TataGums[0]->isWaitClean); // the head stays, unmarked
    EXPECT_TRUE(Rolls().TargetCleanTataGumCountDic.empty());
    for (int x : {3, 4})
        EXPECT_FALSE(IsGum(x, 4)) << x;
    // The refill fills the given-back cells.
    EXPECT_TRUE(RunUntil([&] { return gp->ItemAt(3, 4) && gp->ItemAt(4, 4); }, 3));
}

TEST_F(Gum, CellCrossedByTwoRollsIsGivenBackWhenBothHaveLeft) {
    // Roll A runs right from (3, 4), roll B up from (4, 3); both cross (4, 4), whose digits
    // are A's first (4, right) and then B's (1, up).
    OpenText(
        Level("3/4/4/3",
              {{5, "0 0 0 0 5 0 0 0 0"}, {4, "0 0 0 4 14 5 0 0 0"}, {3, "0 0 0 0 1 0 0 0 0"}}));
    ASSERT_TRUE(RunToPlaying(5));
    ASSERT_EQ(Pieces(), 6);
    EXPECT_EQ(gp->SquareAt(4, 4)->m_tataGums.size(), 2u);
    // In one turn A is marked twice and B once: A leaves (5, 4) and (4, 4), B only (4, 5).
    Wave(2, 4);
    Wave(3, 5);
    Wave(4, 2);
    EndTurn();
    ASSERT_TRUE(RunUntil([&] { return gp->m_gameState() == M_GameState::waitToCreateNew; }, 3));
    EXPECT_FALSE(IsGum(5, 4));
    EXPECT_FALSE(IsGum(4, 5));
    EXPECT_TRUE(IsGum(4, 4)); // B still lies on it
    EXPECT_EQ(gp->ItemAt(4, 4), nullptr);
    EXPECT_EQ(Pieces(), 3);
    // Once B leaves it too, the cell is given back.
    gp->CleanTargetPosTata(4, 3);
    ASSERT_TRUE(RunUntil([&] { return !IsGum(4, 4); }, 5));
    EXPECT_TRUE(RunUntil([&] { return gp->ItemAt(4, 4) != nullptr; }, 3));
}

TEST_F(Gum, ElementUnderTheGumIsBuiltWhenItsCellIsGivenBack) {
    OpenText(Level("3/4", {{4, "0 0 0 4 5 0 0 0 0"}}, "CIN1 1/99/0", "PREL 1/0/4/4\n"));
    ASSERT_TRUE(RunToPlaying(5));
    EXPECT_EQ(gp->ItemAt(4, 4), nullptr);
    Wave(2, 4);
    EndTurn();
    ASSERT_TRUE(RunUntil([&] { return gp->m_gameState() == M_GameState::waitToCreateNew; }, 3));
    ASSERT_NE(gp->ItemAt(4, 4), nullptr);
    EXPECT_EQ(gp->ItemAt(4, 4)->ItemType, M_ItemType::FiveMarch);
}

TEST_F(Gum, OnePieceRollGoesAtOneMark) {
    struct Case {
        const char* goal;
        bool flies;
    } cases[] = {{"CIN1 79/1/0", true}, {"CIN1 1/99/0", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.goal);
        OpenText(Level("4/4", {{4, "0 0 0 0 5 0 0 0 0"}}, c.goal));
        ASSERT_TRUE(RunToPlaying(5));
        PaintOneMoveAtTheTopLeft();
        ASSERT_EQ(Pieces(), 1);
        Wave(3, 4);
        // The last move is spent: a flying roll holds the level's end until it lands.
        lm->StepLeft = 0;
        EndTurn();
        bool listed = false;
        for (int f = 0; f < 60; ++f) {
            Frame();
            listed = listed || !gp->flyItems.empty();
        }
        EXPECT_EQ(listed, c.flies);
        if (c.flies) {
            EXPECT_FALSE(lm->isGameOver);
            EXPECT_EQ(Collected(), 0);
        }
        ASSERT_TRUE(RunUntil([&] { return Pieces() == 0 && gp->flyItems.empty(); }, 4));
        EXPECT_EQ(Collected(), c.flies ? 1 : 0);
        EXPECT_FALSE(IsGum(4, 4));
    }
}
