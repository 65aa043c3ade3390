// Coco fields: level fields losing petals and leaving as a whole, yellow flowers blooming into
// grown fields at the end of the turn (what they may cover, their petals), hits on grown
// fields, how a piece draws itself, and the string pieces of flower strings.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "board/MoveEffectManager.h"
#include "board/level_scene_fixture.h"
#include "collect/DecorEffects.h"
#include "engine/Animation.h"
#include "engine/Resources.h"
#include "level/UIHeadManager.h"
#include "mechanics/cocofield/CocoFieldManager.h"
#include "mechanics/cocofield/CocoFields.h"
#include "mechanics/FlowerStringItem.h"

namespace {

// Main-layer codes by cell; every other cell is a plain square.
std::string Level(const std::map<std::pair<int, int>, std::string>& cells,
                  const std::string& header = "GM 1\nCIN1 99/30/0\n") {
    // The header must end with a newline, because "LMT" is appended straight after it. A test that
    // passes its own header also has to repeat the goal line, since the default is replaced as a
    // whole.
    std::string text = header + "LMT 0/25\nSSC 1000/2500/4000\nITR 17/17/17/17/16/16/0/0/0\n";
    text += "MATRIX_UP\n";
    // Rows are written from y = 8 down to y = 0, so the first line of the matrix is the top of the
    // board while the map keys count y from the bottom.
    for (int y = 8; y >= 0; --y) {
        for (int x = 0; x < 9; ++x) {
            auto it = cells.find({x, y});
            text += (x ? " " : "") + (it == cells.end() ? std::string("1") : it->second);
        }
        text += "\n";
    }
    return text;
}

} // namespace

class Coco : public LevelSceneTest {
protected:
    // Null means either an empty cell or an element that is not a coco piece, so after a field has
    // left, a candy standing there gives null as well.
    SingleCocoManager* Piece(int x, int y) {
        engine::GameObject* go = gp->ItemPool[x][y].get();
        return go ? go->GetComponent<SingleCocoManager>() : nullptr;
    }
    // Counts the petals that are switched on, which is what the player sees, not petalCount. The
    // piece is dereferenced unchecked, so a test asserts that it exists first.
    int Shown(const SingleCocoManager* p) {
        int n = 0;
        for (const auto& petal : p->petals)
            n += petal && petal->activeSelf() ? 1 : 0;
        return n;
    }
    // A missing animation component counts as not playing. The piece and its yellowFlowerAnim must
    // exist.
    bool Plays(const SingleCocoManager* p, const char* clip) {
        engine::Animation* a = p->yellowFlowerAnim->m_animation.get();
        return a && a->IsPlaying(clip);
    }
    // The collected count in goal slot 1. It lags behind the hit, so the tests wait for it with
    // RunUntil instead of reading it right after the hit.
    int Flowers() { return lm->m_UIHeadManager->ownCount1; }
    // A clear of (x, y): its neighbours take the layer damage.
    void HitFrom(int x, int y) {
        const engine::Vector2 c{static_cast<float>(x), static_cast<float>(y)};
        MoveEffectManager::Instance->checkCleanBlock({{c, 0, 1}}, c, false, false);
        Frames(2);
    }
    // Uses the left neighbour as the cleared cell, so a flower at (4, 4) is hit from (3, 4). x has
    // to be at least 1.
    void HitBeside(int x, int y) { HitFrom(x - 1, y); }
};

TEST_F(Coco, OnePetalGoesAtTheFirstHitAndOneFlowerFlies) {
    OpenText(Level({{{4, 4}, "99_01"}}));
    ASSERT_TRUE(RunToPlaying());
    Frames(5);
    ASSERT_NE(Piece(4, 4), nullptr);
    EXPECT_EQ(Shown(Piece(4, 4)), 1);
    EXPECT_EQ(gp->SquareAt(4, 4)->SquareState, M_SquareState::CocoField);
    // No frame runs between this call and the next three checks: the grid cell, the square state
    // and the field's entry all have to change inside the call. The flower count alone is given
    // time.
    gp->CheckCocoFieldClean(4, 4);
    EXPECT_EQ(gp->ItemPool[4][4].get(), nullptr);
    EXPECT_EQ(gp->SquareAt(4, 4)->SquareState, M_SquareState::Normal);
    EXPECT_TRUE(lm->cocofieldVectorDic.empty());
    EXPECT_TRUE(RunUntil([&] { return Flowers() == 1; }, 4));
}

TEST_F(Coco, AFieldLeavesWhenOneFlowerIsBareAndSendsAFlowerPerCell) {
    // Each of the four cells starts with three petals: one hit on each leaves 2, as checked below,
    // then two more on (3, 3) take it from 2 to 1 to 0. The other three still have 2 petals when
    // the field goes.
    OpenText(Level({{{3, 4}, "99_13"}, {{4, 4}, "99_13"}, {{3, 3}, "99_13"}, {{4, 3}, "99_13"}}));
    ASSERT_TRUE(RunToPlaying());
    Frames(10);
    // One hit on each cell: a petal each, the field stays. The flowers off the hit cell's row
    // and column sway; those in them do not.
    gp->CheckCocoFieldClean(3, 3);
    // Seen from the hit cell (3, 3), (4, 4) differs in both column and row and sways, while (4, 3)
    // shares its row and (3, 4) its column.
    EXPECT_TRUE(Plays(Piece(4, 4), "cf2"));
    EXPECT_FALSE(Plays(Piece(4, 3), "cf2"));
    EXPECT_FALSE(Plays(Piece(3, 4), "cf2"));
    // Petals remain: the hit flower's clip goes on from "cf1-1" to "cf1-2".
    EXPECT_EQ(Piece(3, 3)->yellowFlowerAnim->animFlag, 0);
    EXPECT_TRUE(Plays(Piece(3, 3), "cf1-1"));
    Frames(20);
    EXPECT_TRUE(Plays(Piece(3, 3), "cf1-2"));
    for (auto [x, y] : {std::pair{4, 3}, std::pair{3, 4}, std::pair{4, 4}})
        gp->CheckCocoFieldClean(x, y);
    for (auto [x, y] : {std::pair{3, 3}, std::pair{4, 3}, std::pair{3, 4}, std::pair{4, 4}}) {
        ASSERT_NE(Piece(x, y), nullptr);
        EXPECT_EQ(Piece(x, y)->petalCount, 2);
    }
    gp->CheckCocoFieldClean(3, 3);
    EXPECT_NE(Piece(4, 4), nullptr);
    gp->CheckCocoFieldClean(3, 3); // its third petal: all four cells go
    for (auto [x, y] : {std::pair{3, 3}, std::pair{4, 3}, std::pair{3, 4}, std::pair{4, 4}})
        EXPECT_EQ(gp->ItemPool[x][y].get(), nullptr);
    // The count follows the cells of the field and not the petals lost: four cells give 4, though
    // six petals were still on the other three flowers.
    EXPECT_TRUE(RunUntil([&] { return Flowers() == 4; }, 4));
}

TEST_F(Coco, ACellWithoutPetalsTakesItsFieldAtOnce) {
    // The bare cell and its neighbour form one field. A single hit on the bare one removes both,
    // with the neighbour never hit itself.
    OpenText(Level({{{4, 4}, "99_20"}, {{5, 4}, "99_23"}}));
    ASSERT_TRUE(RunToPlaying());
    Frames(5);
    EXPECT_EQ(Shown(Piece(4, 4)), 0);
    gp->CheckCocoFieldClean(4, 4);
    EXPECT_EQ(gp->ItemPool[4][4].get(), nullptr);
    EXPECT_EQ(gp->ItemPool[5][4].get(), nullptr);
}

class YellowFlower : public Coco {
protected:
    // Blooms every flower waiting in this turn's list, then lets the petals appear. At about seven
    // frames for 0.1 s, 70 frames leave room for some ten petal steps, enough for nine flowers of
    // one petal each.
    void Grow() {
        gp->RunCocoFieldActions();
        Frames(70); // the petals come 0.1 s apart
    }
    // Items stand in the order their flowers were hit. The result is a plain pointer, null past
    // the end of the list, so fetch it again after a call that may remove the field instead of
    // keeping it.
    CocoFieldItem* Field(std::size_t i = 0) {
        return i < gp->FindMechanic<CocoFields>()->m_CocoItemList.size()
                   ? gp->FindMechanic<CocoFields>()->m_CocoItemList[i].get()
                   : nullptr;
    }
};

TEST_F(YellowFlower, HitTwiceInATurnItBloomsOnceIntoAThreeByThreeField) {
    OpenText(Level({{{4, 4}, "98"}}, "GM 1\nCIN1 99/30/0\nCOCOFIELD 1/0/0/0\n"));
    ASSERT_TRUE(RunToPlaying());
    gp->isClick = false; // the player's turn does not start: the turn's flower list stays
    HitBeside(4, 4);
    HitBeside(4, 4);
    // The second hit must not add a second item, or the same flower would bloom twice. The square
    // is also still blocked while the flower waits for the end of the turn.
    ASSERT_EQ(gp->FindMechanic<CocoFields>()->m_CocoItemList.size(), 1u);
    EXPECT_TRUE(gp->SquareAt(4, 4)->isBlocked);
    Grow();
    ASSERT_NE(Field(), nullptr);
    // Nine cells are columns 3 to 5 by rows 3 to 5 around (4, 4). The flower stands far enough
    // from the edges that no cell is cut off.
    EXPECT_EQ(Field()->OccupyPos.size(), 9u);
    EXPECT_FALSE(Field()->DelayToCreateCoco);
    for (int x = 3; x <= 5; ++x)
        for (int y = 3; y <= 5; ++y)
            EXPECT_EQ(gp->SquareAt(x, y)->SquareState, M_SquareState::CocoField) << x << y;
    // COCOFIELD 1/0/0/0: every grown flower has exactly one petal.
    for (const auto& [cell, flower] : Field()->m_Manager->flowerPosDic)
        EXPECT_EQ(flower->petalList.size(), 1u);
    EXPECT_EQ(Field()->m_Manager->flowerPosDic.size(), 9u);

    // A hit on a grown cell takes its flower's only petal: the field leaves and the candies
    // it covered come back (the flower's own cell was emptied before the field grew).
    EXPECT_EQ(Field()->m_Manager->coveredItemList.size(), 8u);
    // Taken before the hit because the field leaves the list during the call, after which Field()
    // returns null. The flower object itself lives on to play its vanish clip, so this reference
    // is still checked 20 frames later.
    const engine::Ref<CocoFieldFlower> hit = Field()->m_Manager->flowerPosDic.at({3, 3});
    gp->CheckCocoFieldClean(3, 3);
    // Its last petal: the flower's clip goes on from "cf1-1" to the vanish clip "xs1".
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->yellowFlowerAnim->animFlag, 1);
    EXPECT_TRUE(gp->FindMechanic<CocoFields>()->m_CocoItemList.empty());
    EXPECT_EQ(gp->SquareAt(4, 4)->SquareState, M_SquareState::Normal);
    EXPECT_EQ(gp->ItemPool[4][4].get(), nullptr);
    // The cell must hold the covered candy again and not a leftover piece: it carries the candies'
    // tag and has no coco component.
    ASSERT_NE(gp->ItemPool[3][3].get(), nullptr);
    EXPECT_EQ(gp->ItemPool[3][3]->tag, "Items");
    EXPECT_EQ(gp->ItemPool[3][3]->GetComponent<SingleCocoManager>(), nullptr);
    Frames(20);
    ASSERT_TRUE(hit);
    EXPECT_TRUE(hit->yellowFlowerAnim->m_animation->IsPlaying("xs1"));
}

TEST_F(YellowFlower, TheLaterOfTwoNeighboursGrowsFirstAndTheOtherLeavesItsCellsOut) {
    OpenText(Level({{{3, 4}, "98"}, {{4, 4}, "98"}}));
    ASSERT_TRUE(RunToPlaying());
    gp->isClick = false;
    // The two hits come from opposite sides so that each reaches one flower: (2, 4) does not touch
    // (4, 4), and (5, 4) does not touch (3, 4). This fixes the list order, with Field(0) at (3, 4)
    // and Field(1) at (4, 4).
    HitFrom(2, 4); // reaches (3, 4)
    HitFrom(5, 4); // then (4, 4)
    ASSERT_EQ(gp->FindMechanic<CocoFields>()->m_CocoItemList.size(), 2u);
    // One call grows both, last item first. Field(1) claims columns 3 to 5 except (3, 4), so 9 - 1
    // = 8 cells. Field(0) would span columns 2 to 4, but only column 2 and its own cell are left,
    // which makes 3 + 1 = 4. Its list is compared in order: top row first, left to right within a
    // row.
    Grow();
    // (4, 4) grew first, leaving out (3, 4), whose flower blooms this turn too.
    EXPECT_EQ(Field(1)->OccupyPos.size(), 8u);
    EXPECT_EQ(
        std::count(Field(1)->OccupyPos.begin(), Field(1)->OccupyPos.end(), engine::Vector2(3, 4)),
        0);
    // (3, 4) then takes only the cells the first field left: its own column and the left one.
    EXPECT_EQ(Field(0)->OccupyPos, (CocoCells{{2, 5}, {2, 4}, {3, 4}, {2, 3}}));
}

TEST_F(YellowFlower, AGrownFieldCoversCandiesAndBlockersButNotTheListedElements) {
    OpenText(Level({}));
    ASSERT_TRUE(RunToPlaying());
    // Being blocked does not decide the answer: Block1 and PearlShell are blocked and still
    // covered, while ColorBomb or Lamp is not. A lock on the top layer refuses the field even over
    // a Normal main layer.
    struct Case {
        M_SquareState state;
        M_SquareState top;
        bool locked, blocked;
        bool covered;
    } cases[] = {
        {M_SquareState::Normal, M_SquareState::Normal, false, false, true},
        {M_SquareState::Normal, M_SquareState::Lock1, true, true, false},
        {M_SquareState::Normal, M_SquareState::Lock3, true, true, false},
        {static_cast<M_SquareState>(101), M_SquareState::Normal, false, true, false},
        {M_SquareState::Block1, M_SquareState::Normal, false, true, true},
        {M_SquareState::PearlShell, M_SquareState::Normal, false, true, true},
        {M_SquareState::ColorBomb, M_SquareState::Normal, false, true, false},
        {M_SquareState::CookieDog, M_SquareState::Normal, false, true, false},
        {M_SquareState::Macaroon, M_SquareState::Normal, false, true, false},
        {M_SquareState::TataGum, M_SquareState::Normal, false, true, false},
        {M_SquareState::Big_Col_IceBear, M_SquareState::Normal, false, true, false},
        {M_SquareState::Small_Row_IceBear, M_SquareState::Normal, false, true, false},
        {M_SquareState::Small_Col_IceBear, M_SquareState::Normal, false, true, false},
        {M_SquareState::Lamp, M_SquareState::Normal, false, true, false},
        {M_SquareState::CocoField, M_SquareState::Normal, true, true, false},
    };
    // One square serves all cases. Its fields are written directly, so the lock and block flags
    // are set by hand too, and each case writes all four so that nothing carries over from the one
    // before.
    SquareManager* sq = gp->SquareAt(3, 4);
    for (const Case& c : cases) {
        sq->SquareState = c.state;
        sq->SquareState_Top = c.top;
        sq->isLock = c.locked;
        sq->isBlocked = c.blocked;
        EXPECT_EQ(gp->CheckToCreateCocoField(3, 4, 4, 4), c.covered) << static_cast<int>(c.state);
    }
    // Cells just off the left edge (x = -1) and the top edge (y = 9) are refused, so a flower at
    // the border can ask about all its neighbours.
    EXPECT_FALSE(gp->CheckToCreateCocoField(-1, 4, 0, 4));
    EXPECT_FALSE(gp->CheckToCreateCocoField(4, 9, 4, 8));
}

TEST_F(YellowFlower, PetalCountsFollowTheWeights) {
    OpenText(Level({}));
    ASSERT_TRUE(RunToPlaying());
    struct Case {
        // The petals are the position of the first sum that reaches the draw. With weights 5/3/2
        // the sums are 5, 8, 10: draw 5 gives 1 petal, draw 6 passes the first sum and gives 2,
        // draw 10 gives 3. A zero weight repeats the sum before it and cannot be picked, so 0, 0,
        // 0, 5 gives 4 for draw 1.
        std::vector<int> sums; // running sums of the COCOFIELD weights
        int draw, petals;
    } cases[] = {
        {{}, 1, 0},           {{}, 0, 0},           // no COCOFIELD line
        {{1, 1, 1, 1}, 1, 1},                       // 1/0/0/0
        {{0, 0, 0, 5}, 1, 4}, {{0, 0, 0, 5}, 5, 4}, // 0/0/0/5
        {{5, 8, 10}, 5, 1},   {{5, 8, 10}, 6, 2},
        {{5, 8, 10}, 10, 3},  {{1, 2, 3, 4, 6}, 5, 0}, // a fifth weight: no petals
    };
    for (const Case& c : cases) {
        // Sums are stored here, not weights, as the level line is bypassed. Plain weights would
        // give wrong picks.
        lm->yellowFlowerWeight = c.sums;
        EXPECT_EQ(gp->PetalCount(c.draw), c.petals) << c.draw;
    }
}

// ---- drawing ----------------------------------------------------------------------------------

class CocoDrawing : public Coco {
protected:
    // Builds a piece outside the grid, so the shape depends on the given cells alone. X and Y must
    // be set before ImageSetting, which looks for the piece's neighbours around them. The object
    // stays in the scene, so the returned reference remains usable.
    SingleCocoManager& Draw(int x, int y, const CocoCells& cells) {
        engine::GameObject& go =
            engine::Instantiate(*engine::Resources::FindTemplate("LevelRes/Board/CocoField"));
        SingleCocoManager& p = *go.GetComponent<SingleCocoManager>();
        p.X = x;
        p.Y = y;
        p.ImageSetting(cells, 0);
        return p;
    }
    // Reads the number at the end of the sprite's name, so "CocoField25" gives 25. -1 stands for
    // no renderer or no sprite; a name without a number after the prefix would make stoi throw.
    static int Index(const engine::SpriteRenderer* r) {
        if (!r || !r->sprite) return -1;
        return std::stoi(r->sprite->name.substr(std::string("CocoField").size()));
    }
    // The order is upper left, upper right, lower left, lower right, as the cases show: a
    // neighbour on the right changes the second and fourth entries, one on the left the first and
    // third.
    static std::vector<int> Quadrants(const SingleCocoManager& p) {
        std::vector<int> out;
        for (const auto& q : p.objImg)
            out.push_back(Index(q.get()));
        return out;
    }
    // The first line belongs to the neighbour above, the second to the one on the right. Of two
    // cells side by side the left one draws the join (25) and the right one draws none, so it is
    // not drawn twice.
    static std::vector<int> Lines(const SingleCocoManager& p) {
        return {Index(p.lines[0].get()), Index(p.lines[1].get())};
    }
    // Links join cells that touch at a corner: the second entry points to the upper right, the
    // third to the lower left. Inside the full 3x3 they stay off although all diagonals are
    // occupied.
    static std::vector<bool> Links(const SingleCocoManager& p) {
        std::vector<bool> out;
        for (const auto& l : p.links)
            out.push_back(l->activeSelf());
        return out;
    }
};

TEST_F(CocoDrawing, EachPieceDrawsFromItsNeighboursInTheField) {
    OpenText(Level({}));
    ASSERT_TRUE(RunToPlaying());
    CocoCells full;
    for (int x = 3; x <= 5; ++x)
        for (int y = 3; y <= 5; ++y)
            full.push_back({float(x), float(y)});
    // Each case gives the piece's cell, the field's cells and the sprite numbers expected, with -1
    // for nothing drawn. The last one asks for a piece missing from its own list, which must draw
    // nothing at all.
    struct Case {
        const char* what;
        int x, y;
        CocoCells cells;
        std::vector<int> quadrants, lines;
        std::vector<bool> links;
        bool cross;
    } cases[] = {
        {"one cell", 4, 4, {{4, 4}}, {5, 6, 7, 8}, {-1, -1}, {false, false, false, false}, false},
        {"A left of B",
         3,
         4,
         {{3, 4}, {4, 4}},
         {5, 1, 7, 4},
         {-1, 25},
         {false, false, false, false},
         false},
        {"B right of A",
         4,
         4,
         {{3, 4}, {4, 4}},
         {1, 6, 4, 8},
         {-1, -1},
         {false, false, false, false},
         false},
        {"A below-left of B",
         3,
         3,
         {{3, 3}, {4, 4}},
         {5, 6, 7, 8},
         {-1, -1},
         {false, true, false, false},
         false},
        {"B above-right of A",
         4,
         4,
         {{3, 3}, {4, 4}},
         {5, 6, 7, 8},
         {-1, -1},
         {false, false, true, false},
         false},
        {"3x3 centre", 4, 4, full, {0, 0, 0, 0}, {27, 28}, {false, false, false, false}, true},
        {"an L's corner",
         3,
         3,
         {{3, 3}, {4, 3}, {3, 4}},
         {2, 10, 7, 4},
         {26, 25},
         {false, false, false, false},
         false},
        {"not in its own list",
         0,
         0,
         {{3, 3}, {4, 3}},
         {-1, -1, -1, -1},
         {-1, -1},
         {false, false, false, false},
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const SingleCocoManager& p = Draw(c.x, c.y, c.cells);
        EXPECT_EQ(Quadrants(p), c.quadrants);
        EXPECT_EQ(Lines(p), c.lines);
        EXPECT_EQ(Links(p), c.links);
        EXPECT_EQ(p.cross->activeSelf(), c.cross);
    }
}

// ---- flower strings ---------------------------------------------------------------------------

TEST_F(Coco, FlowerStringPiecesFollowTheConnectionCode) {
    OpenText(Level({}));
    ASSERT_TRUE(RunToPlaying());
    // The string and its head are entered by hand because the level has none. The piece made for
    // (4, 3) needs both to find which way its head lies.
    lm->flowerStringVectorDic[1] = {{4, 4}, {4, 3}};
    lm->FlowerStringHeads = {{4, 4}};
    auto make = [&] {
        engine::GameObject& go =
            engine::Instantiate(*engine::Resources::FindTemplate("LevelRes/Board/FlowerString"));
        return go.GetComponent<FlowerStringItem>();
    };
    // Reports the four connections in the order up, down, left, right, the same order as the
    // digits of the code: 1100 means up and down.
    auto shown = [](const FlowerStringItem* f) {
        return std::vector<bool>{f->upRenderer->gameObject().activeSelf(),
                                 f->downRenderer->gameObject().activeSelf(),
                                 f->leftRenderer->gameObject().activeSelf(),
                                 f->rightRenderer->gameObject().activeSelf()};
    };
    FlowerStringItem* upDown = make();
    FlowerStringItem* none = make();
    FlowerStringItem* toHead = make();
    upDown->InitConnection(1100, 4, 5);
    none->InitConnection(0, 4, 6);
    // The negative code takes its direction from the head instead of from digits: (4, 4) is one
    // above (4, 3), so only the upward part shows. It shows at once, while the piece with 1100 is
    // still bare until 0.1 s later.
    toHead->InitConnection(-1111, 4, 3); // below its head (4, 4)
    EXPECT_EQ(shown(upDown), (std::vector<bool>{false, false, false, false}));
    EXPECT_EQ(shown(toHead), (std::vector<bool>{true, false, false, false}));
    Frames(7); // 0.1 s
    EXPECT_EQ(shown(upDown), (std::vector<bool>{true, true, false, false}));
    EXPECT_EQ(shown(none), (std::vector<bool>{false, false, false, false}));
    // The flight hides them.
    upDown->gameObject().SendMessage("SplitConnection");
    // Checked without running a frame, so the message must hide the parts immediately and not
    // after a delay like the one before they appeared.
    EXPECT_EQ(shown(upDown), (std::vector<bool>{false, false, false, false}));
}
