// Extend areas: the covers built at set-up, their frame pictures, the bombs' counters and the
// blast that opens the areas once the board has settled.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "board/ItemManager.h"
#include "board/MoveEffectManager.h"
#include "board/SquareManager.h"
#include "board/level_scene_fixture.h"
#include "engine/Resources.h"
#include "mechanics/ExtendBlock.h"
#include "mechanics/ExtendBombManager.h"
#include "mechanics/Extend_Config.h"

namespace {

// Rows from the top (y = 8) down; "A" and "B" are the cells of areas 1 and 2.
std::string Level(const std::string& extend, const std::vector<std::string>& rows,
                  bool extendAfterMatrix = false) {
    std::string text = "GM 1\nLMT 0/25\nSSC 1000/2500/4000\nCIN1 5/99/0\n";
    // The position of this line matters: the areas are built only if EXTEND is read before the
    // matrix, and the flag lets a test put it after.
    if (!extendAfterMatrix) text += extend + "\n";
    text += "ITR 17/17/17/17/16/16/0/0/0\nMATRIX_UP\n";
    for (const std::string& r : rows) {
        std::string line;
        for (char ch : r) {
            if (!line.empty()) line += ' ';
            // Any character other than A or B becomes a plain cell, so "AA......." turns into
            // "101_1 101_1 1 1 1 1 1 1 1".
            line += ch == 'A' ? "101_1" : ch == 'B' ? "101_2" : "1";
        }
        text += line + "\n";
    }
    if (extendAfterMatrix) text += extend + "\n";
    return text;
}

// Area 1 is the 2 x 2 block of cells (0, 7) to (1, 8); area 2 is the three cells (6, 0) to (8, 0).
// Together they make seven covers.
const std::vector<std::string> kTwoAreas = {"AA.......", "AA.......", ".........",
                                            ".........", ".........", ".........",
                                            ".........", ".........", "......BBB"};

} // namespace

class Extend : public LevelSceneTest {
public:
    // Counts the covers of all areas in the scene, so zero means that every area has opened.
    int Blocks() {
        return static_cast<int>(engine::GameObject::FindObjectsOfType<ExtendBlock>().size());
    }
    // Indices start at 0, so area 1 of the level text is Bomb(0). Null stands for an index out of
    // range, an empty slot and a bomb already destroyed, which lets tests use it to check that a
    // bomb is gone.
    ExtendBombManager* Bomb(std::size_t area) {
        if (area >= lm->extendBomb.size() || !lm->extendBomb[area]) return nullptr;
        return lm->extendBomb[area]->GetComponent<ExtendBombManager>();
    }
    // Settles the board with the given areas counted down, as the clearing would.
    void Reach(std::vector<int> areas) {
        // The need and the list of areas to open are set together, and only then is the state
        // changed, so the check finds both in agreement.
        for (int a : areas)
            lm->extendNeedNum[static_cast<std::size_t>(a)] = 0;
        lm->canOpenIndex = areas;
        gp->m_gameState(M_GameState::waitToCheck);
    }
    bool Hole(int x, int y) { return gp->SquareAt(x, y)->isBlocked; }
};

TEST_F(Extend, CoversAndBombsAreBuiltPerAreaAndCountDownTheirColour) {
    // Each area takes four numbers. In the first group the third, 1, is the candy colour that
    // counts and the fourth, 3, is the number its bomb shows at first.
    OpenText(Level("EXTEND 0/8/1/3/6/0/4/2", kTwoAreas));
    ASSERT_TRUE(RunToPlaying(5));
    EXPECT_EQ(Blocks(), 7);
    ASSERT_NE(Bomb(0), nullptr);
    ASSERT_NE(Bomb(1), nullptr);
    EXPECT_EQ(Bomb(0)->needNumText->text, "3");
    EXPECT_EQ(Bomb(0)->extendBlockDic.size(), 4u);
    EXPECT_EQ(Bomb(1)->extendBlockDic.size(), 3u);
    EXPECT_EQ(Bomb(1)->colorBoardAni->skeleton().skinName(), "hong");
    EXPECT_TRUE(Hole(0, 8));
    EXPECT_TRUE(Hole(8, 0));
    EXPECT_EQ(gp->ItemAt(0, 8), nullptr);

    // A green candy removed far from area 1 counts into its bomb and flies there.
    PaintNoMatch();
    Paint(4, 4, 1);
    ItemManager* im = gp->ItemAt(4, 4);
    ASSERT_NE(im, nullptr);
    // This drops only the board's reference; the candy itself lives on, so im can still be handed
    // to removeItem.
    gp->ItemPool[4][4] = {};
    MoveEffectManager::Instance->removeItem(&im->gameObject(), {4, 4});
    // The level's need and the bomb's own count fall from 3 to 2 at once, while the text lags
    // behind until the landing.
    EXPECT_EQ(lm->extendNeedNum[0], 2);
    EXPECT_EQ(Bomb(0)->needCollectNum, 2);
    EXPECT_EQ(Bomb(0)->needNumText->text, "3"); // redrawn when the candy lands
    EXPECT_EQ(lm->flyItemToExtendCount(), 0);   // the flight starts after a short delay
    // The start of the flight has to be seen first. The count is still 0 here, so waiting for 0
    // straight away would succeed before the candy had even left.
    ASSERT_TRUE(RunUntil([&] { return lm->flyItemToExtendCount() > 0; }, 1));
    ASSERT_TRUE(RunUntil([&] { return lm->flyItemToExtendCount() == 0; }, 2));
    EXPECT_EQ(Bomb(0)->needNumText->text, "2");
}

TEST_F(Extend, TwoAreasReachingZeroTogetherBlastAndOpenTogether) {
    OpenText(Level("EXTEND 0/8/1/3/6/0/4/2", kTwoAreas));
    ASSERT_TRUE(RunToPlaying(5));
    PaintNoMatch();
    Reach({0, 1});
    // This state is passed through on the way to the blast, so it is checked before waiting for
    // the covers to go.
    ASSERT_TRUE(RunUntil([&] { return gp->m_gameState() == M_GameState::waitToOpenExtend; }, 1));
    ASSERT_TRUE(RunUntil([&] { return Blocks() == 0; }, 5));
    ASSERT_TRUE(RunToPlaying(5));
    // Two cells from each area, at opposite corners of the square and both ends of the row.
    for (auto [x, y] : {std::pair{0, 8}, std::pair{1, 7}, std::pair{8, 0}, std::pair{6, 0}}) {
        EXPECT_FALSE(Hole(x, y)) << x << "," << y;
        EXPECT_NE(gp->ItemAt(x, y), nullptr) << x << "," << y; // refilled
    }
    EXPECT_TRUE(lm->canOpenIndex.empty());
    Frames(70);
    EXPECT_EQ(Bomb(0), nullptr); // the bombs go a second after the opening
    EXPECT_EQ(Bomb(1), nullptr);
}

TEST_F(Extend, BlastWaitsForCandiesStillFlyingIntoABomb) {
    std::vector<std::string> rows = kTwoAreas;
    // Row 8 of the text is y = 0, so this takes out area 2, for which the EXTEND line below has no
    // group.
    rows[8] = ".........";
    OpenText(Level("EXTEND 0/8/1/3", rows));
    ASSERT_TRUE(RunToPlaying(5));
    PaintNoMatch();
    // A bare object is enough to hold the blast back: it only has to be alive and on the flying
    // list.
    engine::GameObject& flying = engine::GameObject::Create("Flying");
    lm->flyItemToExtend.emplace_back(&flying);
    Reach({0});
    Frames(180);
    EXPECT_EQ(Blocks(), 4);
    EXPECT_TRUE(Bomb(0)->needNumText->gameObject().activeSelf());
    // The entry is not taken off the list by hand; destroying the object is enough to let the
    // blast go ahead.
    engine::Destroy(flying);
    ASSERT_TRUE(RunUntil([&] { return Blocks() == 0; }, 3));
    ASSERT_TRUE(RunToPlaying(5));
    EXPECT_FALSE(Hole(0, 8));
}

TEST_F(Extend, AreasWithoutCellsOrReadAfterTheMatrixBuildAndCountNothing) {
    // The first pass has an EXTEND group but no area cells; the second has the cells but reads
    // EXTEND too late. Both must end without covers or a bomb.
    for (bool after : {false, true}) {
        SCOPED_TRACE(after ? "EXTEND after the matrix" : "group without cells");
        const std::vector<std::string> rows(9, ".........");
        OpenText(Level("EXTEND 0/8/1/3", after ? kTwoAreas : rows, after));
        ASSERT_TRUE(RunToPlaying(5));
        EXPECT_EQ(Blocks(), 0);
        EXPECT_EQ(Bomb(0), nullptr);
        PaintNoMatch();
        Paint(4, 4, 1);
        ItemManager* im = gp->ItemAt(4, 4);
        gp->ItemPool[4][4] = {};
        MoveEffectManager::Instance->removeItem(&im->gameObject(), {4, 4});
        // The same removal lowers the need to 2 when the area has a bomb; here it must stay at 3.
        EXPECT_EQ(lm->extendNeedNum[0], 3);
        EXPECT_TRUE(lm->canOpenIndex.empty());
    }
}

// Tests the cover's pictures on their own, without a level. The engine is reset after each test so
// that objects and templates don't carry over.
class ExtendBlockView : public ::testing::Test {
public:
    void TearDown() override { engine::Engine::Reset(); }
    // Can be called several times in one test, as each call makes a new copy of the template. The
    // engine owns the copy, so the reference must not be used after the reset.
    ExtendBlock& Make() {
        RegisterExtendTemplates("T/ExtendBlock", "T/ExtendBomb");
        Extend_Config::Reset();
        return *engine::Instantiate(*engine::Resources::LoadTemplate("T/ExtendBlock"))
                    .GetComponent<ExtendBlock>();
    }
    // An inactive renderer and one without a sprite both read as "-", so one list comparison
    // covers visibility and picture.
    static std::string Shown(const engine::Ref<engine::SpriteRenderer>& r) {
        return r->gameObject().activeSelf() && r->sprite ? r->sprite->name : "-";
    }
};

TEST_F(ExtendBlockView, OneCellShowsTheFourOuterCornersAndNoConnector) {
    ExtendBlock& b = Make();
    // The last argument is the bomb's position. It lies well away from cell (3, 3), which is why
    // the colour picture stays empty below.
    b.ChangeSprite(3, 3, {{3, 3}}, 2, 0, {6, 6});
    std::vector<std::string> corners;
    for (const auto& r : b.frameRenderer)
        corners.push_back(Shown(r));
    EXPECT_EQ(corners, (std::vector<std::string>{"ExtendFrame_TL", "ExtendFrame_TR",
                                                 "ExtendFrame_BL", "ExtendFrame_BR"}));
    for (const auto& c : {b.upAndLeftConnect, b.upAndRightConnect, b.m_kUpAndYbian, b.m_kUpAndZbian,
                          b.m_kRightAndSbian, b.m_kRightAndXbian})
        EXPECT_FALSE(c->activeSelf()) << c->name;
    // Searching backwards from position 0 can only match at the very start, so this tests for the
    // prefix.
    for (const auto& r : b.spriteRenderer)
        EXPECT_EQ(r->sprite->name.rfind("ExtendHorn_", 0), 0u);
    EXPECT_EQ(b.frameRenderer[0]->transform().localPosition, (engine::Vector3{-12, 12, 0}));
    EXPECT_EQ(b.m_ColorPicture->sprite, nullptr);
}

TEST_F(ExtendBlockView, CornersAndConnectorsFollowTheNeighbours) {
    // An L of three cells: (3,3), its right neighbour (4,3) and the one above that, (4,4).
    const std::vector<LevelCell> l = {{3, 3}, {4, 3}, {4, 4}};
    ExtendBlock& left = Make();
    left.ChangeSprite(3, 3, l, 1, 0, {8, 8});
    ExtendBlock& corner = Make();
    corner.ChangeSprite(4, 3, l, 1, 0, {8, 8});
    auto names = [](const ExtendBlock& b) {
        std::vector<std::string> v;
        for (const auto& r : b.frameRenderer)
            v.push_back(Shown(r));
        return v;
    };
    // The slots run top left, top right, bottom left, bottom right. Only the right neighbour
    // belongs to the area, so the two left slots are outer corners and the two right ones become
    // straight top and bottom edges.
    EXPECT_EQ(names(left), (std::vector<std::string>{"ExtendFrame_TL", "ExtendFrame_T",
                                                     "ExtendFrame_BL", "ExtendFrame_B"}));
    // Cell (4, 3) has area cells to its left and above but not at (3, 4) between them, so its top
    // left slot shows the inside corner. Top right is a plain right edge, bottom left a plain
    // bottom edge.
    EXPECT_EQ(names(corner), (std::vector<std::string>{"ExtendInside_TL", "ExtendFrame_R",
                                                       "ExtendFrame_B", "ExtendFrame_BR"}));
    // The right edge runs on below the L; the top one turns round (4,4).
    EXPECT_TRUE(left.m_kRightAndXbian->activeSelf());
    EXPECT_FALSE(left.upAndRightConnect->activeSelf());
    EXPECT_FALSE(left.m_kRightAndSbian->activeSelf());
    EXPECT_TRUE(corner.m_kUpAndYbian->activeSelf());
    EXPECT_FALSE(corner.m_kUpAndZbian->activeSelf());
    // The area goes on to the right, so this corner is flat, while the top left one, open on both
    // sides, keeps its horn.
    EXPECT_EQ(left.spriteRenderer[1]->sprite->name, "ExtendFlat_TR");
    EXPECT_EQ(left.spriteRenderer[0]->sprite->name, "ExtendHorn_TL");
}

TEST_F(ExtendBlockView, BombCellAndItsLeftNeighbourShowTheBombPicture) {
    const std::vector<LevelCell> row = {{2, 4}, {3, 4}, {4, 4}};
    // The bomb at (4.5, 4.5) belongs to cell (4, 4). Cells 4 and 3 show its picture, whose name
    // ends in the 3 passed to ChangeSprite; cell 2 is too far left.
    for (auto [x, picture] : {std::pair{4, true}, std::pair{3, true}, std::pair{2, false}}) {
        ExtendBlock& b = Make();
        b.ChangeSprite(x, 4, row, 3, 0, {4.5f, 4.5f});
        if (picture) {
            ASSERT_NE(b.m_ColorPicture->sprite, nullptr) << x;
            EXPECT_EQ(b.m_ColorPicture->sprite->name, "ExtendBombPicture3");
        } else {
            EXPECT_EQ(b.m_ColorPicture->sprite, nullptr) << x;
        }
    }
}

TEST(ExtendConfig, PictureLookupByCellAndColour) {
    Extend_Config c;
    c.m_kExtendSpritesGroupList.push_back(
        {{engine::Sprite::Create("g1"), engine::Sprite::Create("g2")}});
    auto all = engine::Sprite::Create("all");
    // Each entry holds a sprite of its own, the cell keys it serves and a group number. Cell (3,
    // 4) has the key 34. Key 12 is listed twice to test which entry wins.
    c.m_kExtendSpritesList = {{all, {12}, -1}, {nullptr, {34, 12}, 1}, {nullptr, {56}, 2}};
    EXPECT_EQ(c.GetExtendDecorateSprite(1, 2, 5), all); // the first entry holding the key
    // Group numbers start at 1 but colours at 0: entry 34 names group 1, the only one, and colour
    // 1 picks its second picture. Colour 2 and group 2 are therefore both out of range and give
    // null.
    EXPECT_EQ(c.GetExtendDecorateSprite(3, 4, 1)->name, "g2");
    EXPECT_EQ(c.GetExtendDecorateSprite(3, 4, 2), nullptr); // past the group's pictures
    EXPECT_EQ(c.GetExtendDecorateSprite(5, 6, 0), nullptr); // no such group
    // No entry lists the key of this cell, which also gives null.
    EXPECT_EQ(c.GetExtendDecorateSprite(7, 7, 0), nullptr);
}
