// Bones under bone-cookie floors: the cover pieces, the floor hits that dig a bone out, and
// its flight to the goal (or its vanishing without one).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "board/MoveEffectManager.h"
#include "board/SquareManager.h"
#include "board/level_scene_fixture.h"
#include "level/UIHeadManager.h"
#include "mechanics/BoneManager.h"

namespace {

// A full board whose floor rows (top, y = 8, first) are given by the characters: '2' bone
// cookie of two layers, '1' of one, '.' plain; `goal` is the first goal line.
std::string Level(const std::string& bones, const std::vector<std::string>& floor,
                  const std::string& goal = "CIN1 91/1/0") {
    std::string text = "GM 1\nLMT 0/25\nSSC 1000/2500/4000\n" + goal +
                       "\nITR 17/17/17/17/16/16/0/0/0\nMATRIX_UP\n";
    for (int r = 0; r < 9; ++r)
        text += "1 1 1 1 1 1 1 1 1\n";
    text += "MATRIX_DOWN\n";
    for (const std::string& row : floor) {
        std::string line;
        for (char ch : row) {
            if (!line.empty()) line += ' ';
            // '2' writes 90, '1' writes 89 and any other character the plain floor 1, so "22."
            // becomes "90 90 1".
            line += ch == '2' ? "90" : ch == '1' ? "89" : "1";
        }
        text += line + "\n";
    }
    return text + bones + "\n";
}

// Pads with plain rows on top, so the last row given is y = 0: two rows get seven above them. At
// most nine rows may be passed, since the subtraction is unsigned.
std::vector<std::string> Floor(std::vector<std::string> bottomRows) {
    std::vector<std::string> rows(9 - bottomRows.size(), ".........");
    rows.insert(rows.end(), bottomRows.begin(), bottomRows.end());
    return rows;
}

} // namespace

class Bones : public LevelSceneTest {
public:
    void Hit(int x, int y) {
        MoveEffectManager::Instance->checkSquare(
            engine::Vector2(static_cast<float>(x), static_cast<float>(y)));
    }
    BoneManager* View(std::size_t i = 0) {
        return i < gp->m_BoneItemList.size() ? gp->m_BoneItemList[i]->m_Manager.get() : nullptr;
    }
    int Collected() { return lm->m_UIHeadManager->ownCount1; }
    // Looks for the bone's own object among the flying items; v must not be null. A bone leaves
    // the list when its flight ends, which is what the waits below rely on.
    bool Flying(BoneManager* v) {
        for (const auto& f : gp->flyItems)
            if (f.get() == &v->gameObject()) return true;
        return false;
    }
    // The cover piece a square shows on its second floor picture, and its x scale.
    std::pair<std::string, float> CoverAt(int x, int y) {
        engine::SpriteRenderer* r = gp->SquareAt(x, y)->m_lowerSpriteRender2.get();
        return {r->sprite ? r->sprite->name : "", r->transform().localScale.x};
    }
};

TEST(BoneCover, PieceByCoveredNeighbours) {
    struct Case {
        bool L, R, U, D;
        int piece;
        float mirror;
    } cases[] = {
        {0, 0, 0, 0, 10, 1}, {0, 0, 0, 1, 5, 1},  {0, 0, 1, 0, 6, 1}, {0, 0, 1, 1, 8, 1},
        {0, 1, 0, 0, 7, 1},  {1, 0, 0, 0, 7, -1}, {0, 1, 0, 1, 0, 1}, {1, 0, 0, 1, 0, -1},
        {0, 1, 1, 0, 1, 1},  {1, 0, 1, 0, 1, -1}, {0, 1, 1, 1, 2, 1}, {1, 0, 1, 1, 2, -1},
        {1, 1, 0, 0, 9, 1},  {1, 1, 0, 1, 3, 1},  {1, 1, 1, 0, 4, 1}, {1, 1, 1, 1, -1, 1},
    };
    for (const Case& c : cases) {
        // All sixteen combinations are listed. One-sided pieces are drawn for the right and
        // mirrored for the left, so R alone is piece 7 at 1 and L alone piece 7 at -1; with all
        // four neighbours covered there is no piece, -1.
        const BoneManager::Cover got = BoneManager::CoverPiece(c.L, c.R, c.U, c.D);
        EXPECT_EQ(got.piece, c.piece) << c.L << c.R << c.U << c.D;
        EXPECT_EQ(got.mirror, c.mirror) << c.L << c.R << c.U << c.D;
    }
    EXPECT_EQ(BoneManager::Cells(M_ItemType::Bone6_Col, 3, 2).size(), 6u);
    EXPECT_TRUE(BoneManager::Cells(static_cast<M_ItemType>(98), 3, 2).empty());
}

TEST_F(Bones, Bone4UnderTwoLayersIsDugOutAtTheEighthHitAndFliesStretchedToItsGoal) {
    OpenText(Level("BONE 93/3/0", Floor({"...22....", "...22...."})));
    ASSERT_TRUE(RunToPlaying(5));
    BoneManager* view = View();
    ASSERT_NE(view, nullptr);
    // Cell (3, 0) has bone cookie to its right and above: CoverPiece(0, 1, 1, 0) gives piece 1
    // unmirrored. Cell (4, 1) has it to the left and below, which gives piece 0 mirrored.
    EXPECT_EQ(CoverAt(3, 0), (std::pair<std::string, float>{"BoneCookieCover1", 1}));  // R, U
    EXPECT_EQ(CoverAt(4, 1), (std::pair<std::string, float>{"BoneCookieCover0", -1})); // L, D
    const int cells[4][2] = {{3, 0}, {4, 0}, {3, 1}, {4, 1}};
    int hits = 0;
    // The first round takes each of the four cells from two layers to one, the second clears them.
    // The check before each hit shows that seven hits are not enough: one covered cell still holds
    // the bone.
    for (int layer = 0; layer < 2; ++layer)
        for (const auto& c : cells) {
            EXPECT_TRUE(view->gameObject().activeSelf()) << "hit " << hits;
            Hit(c[0], c[1]);
            ++hits;
        }
    EXPECT_EQ(hits, 8);
    EXPECT_FALSE(view->gameObject().activeSelf());
    ASSERT_TRUE(view->m_BoneFlyAni);
    EXPECT_FLOAT_EQ(view->m_BoneFlyAni->localScale.y, 1.5f);
    EXPECT_TRUE(Flying(view));
    // The goal counts on landing, not at the launch.
    EXPECT_EQ(Collected(), 0);
    ASSERT_TRUE(RunUntil([&] { return !Flying(view); }, 4));
    EXPECT_EQ(Collected(), 1);
}

TEST_F(Bones, UncoveredCellShowsTheLonePieceOnItsNeighbour) {
    OpenText(Level("BONE 91/0/0", Floor({"22......."})));
    ASSERT_TRUE(RunToPlaying(5));
    EXPECT_EQ(CoverAt(1, 0).first, "BoneCookieCover7");
    EXPECT_EQ(CoverAt(1, 0).second, -1.0f);
    Hit(0, 0);
    Hit(0, 0);
    EXPECT_EQ(gp->SquareAt(0, 0)->SquareState_Down, M_SquareState::Normal);
    // With (0, 0) plain, (1, 0) has no covered neighbour left and its piece is redrawn from 7 to
    // 10, though (1, 0) itself was never hit.
    EXPECT_EQ(CoverAt(1, 0).first, "BoneCookieCover10");
    EXPECT_TRUE(View()->gameObject().activeSelf());
}

TEST_F(Bones, CellsWithoutBoneCookieDoNotCountAndWithoutAGoalNothingFlies) {
    OpenText(Level("BONE 92/5/0", Floor({".........", ".....1..."}), "CIN1 1/12/0"));
    ASSERT_TRUE(RunToPlaying(5));
    BoneManager* view = View();
    ASSERT_NE(view, nullptr);
    // The goal line here asks for something other than a bone, so the bone vanishes when uncovered
    // instead of flying.
    EXPECT_FALSE(view->CanCollectBone());
    Hit(5, 0); // (5, 1) never had bone cookie: this single hit uncovers the bone
    EXPECT_FALSE(view->gameObject().activeSelf());
    EXPECT_FALSE(view->m_BoneFlyAni);
    EXPECT_FALSE(Flying(view));
    EXPECT_TRUE(gp->flyItems.empty());
}

TEST_F(Bones, LastMoveWaitsForTheFlyingBone) {
    OpenText(Level("BONE 91/0/0", Floor({"11......."})));
    ASSERT_TRUE(RunToPlaying(5));
    PaintOneMoveAtTheTopLeft();
    Hit(0, 0);
    Hit(1, 0);
    ASSERT_TRUE(Flying(View()));
    // Out of moves with the goal still one short: the state must stay at waitToPlay while the bone
    // flies, or the level would end before the landing fills the goal.
    lm->StepLeft = 0;
    gp->waitTime = -1;
    gp->m_gameState(M_GameState::waitToPlay);
    Frames(20);
    EXPECT_EQ(gp->m_gameState(), M_GameState::waitToPlay);
    EXPECT_FALSE(lm->isGameOver);
    ASSERT_TRUE(RunUntil([&] { return !Flying(View()); }, 4));
    EXPECT_EQ(Collected(), 1);
}
