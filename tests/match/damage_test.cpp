// Layer damage: the one-frame-deferred cell hits with their handled list, colour acceptance,
// locks, floors and the delay by distance.

#include <gtest/gtest.h>

#include "activities/ZQ_TaskManager.h"
#include "engine/Debug.h"
#include "engine/Engine.h"
#include "mechanics/BoneManager.h"
#include "mechanics/StoneManager.h"
#include "mechanics/gum/TataGum.h"
#include "support/BoardFixture.h"
#include "support/Frames.h"

using testkit::Frames;

namespace {

using fixture::V;
using Entry = MoveEffectManager::CheckEntry;

// Instance is read on each call instead of being kept, so a test that builds a new board per case
// does not hold on to an earlier manager.
MoveEffectManager& Effects() {
    return *MoveEffectManager::Instance;
}

// A blocker item with its view on a main-layer state at (1,0), hit from a green candy cleared
// at (0,0) (a neighbour hit), in clears of their own.
StoneManager& Blocker(fixture::Board& b, M_SquareState main, M_ItemType kind) {
    // The clear comes from the empty cell (0, 0), and (1, 0) holds the blocker. The view is added
    // by hand, so its m_gamePlay must be set before a hit reaches it. The returned reference is
    // good only while the item's object lives.
    b.Set({". 1"});
    b.square(1, 0)->SquareState = main;
    b.item(1, 0)->ItemType = kind;
    StoneManager& view = b.item(1, 0)->gameObject().AddComponent<StoneManager>();
    view.m_gamePlay = &b.gp();
    return view;
}
void NeighbourClear() {
    // The entry's last value is the colour, 1 for green. Hits are applied on a later frame, so two
    // frames run before the caller looks at the result. Each call has its own handled list, so a
    // second call can hit the same cell again.
    Effects().checkCleanBlock({{V(0, 0), 0, 1}}, V(0, 0), false, false);
    Frames(2);
}

TEST(DamageElements, HensIceCreamsAndCreamBoxesJoinTheirActiveListOnce) {
    struct Case {
        M_SquareState main;
        M_ItemType kind;
        // A pointer to member names the list to look at, since the board of the case does not
        // exist yet when the table is built.
        std::vector<engine::Ref<StoneManager>> M_GamePlay::*list;
    } cases[] = {
        {M_SquareState::Item_Hen, M_ItemType::Normal, &M_GamePlay::ActiveHens},
        {M_SquareState::IceCream, M_ItemType::Normal, &M_GamePlay::ActiveIceCreams},
        {M_SquareState::CreamBox, M_ItemType::Normal, &M_GamePlay::ActiveChemicalBottle},
        {M_SquareState::Normal, M_ItemType::CreamBox, &M_GamePlay::ActiveChemicalBottle},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.main) * 1000 + static_cast<int>(c.kind));
        fixture::Board b;
        StoneManager& view = Blocker(b, c.main, c.kind);
        NeighbourClear();
        NeighbourClear();
        ASSERT_EQ((b.gp().*c.list).size(), 1u);
        EXPECT_EQ((b.gp().*c.list)[0].get(), &view);
        EXPECT_NE(b.item(1, 0), nullptr); // the element stays
    }
}

TEST(DamageElements, ShellsGemBoxesLampsAndYellowFlowers) {
    {
        fixture::Board b; // a shell whose pearl is still in: it only reacts
        Blocker(b, M_SquareState::PearlShell, M_ItemType::Normal);
        NeighbourClear();
        EXPECT_NE(b.item(1, 0), nullptr);
        b.item(1, 0)->gameObject().GetComponent<StoneManager>()->isPearlCollected = true;
        // Zeroed after the first hit, so the 0.5 checked below can only come from the hit that
        // removes the shell.
        b.gp().waitTime = 0;
        NeighbourClear(); // the pearl is taken: the shell leaves the board
        EXPECT_EQ(b.item(1, 0), nullptr);
        EXPECT_EQ(b.square(1, 0)->SquareState, M_SquareState::Normal);
        EXPECT_FLOAT_EQ(b.gp().waitTime, 0.5f);
    }
    for (bool open : {false, true}) {
        SCOPED_TRACE(open);
        fixture::Board b;
        StoneManager& box = Blocker(b, M_SquareState::Normal, M_ItemType::GemBoxClose);
        box.gemBoxIsClose = !open;
        // Registered by hand so that the test can see the box leave the list along with its cell:
        // an open one takes the list from 1 entry to 0, a shut one leaves it at 1.
        b.gp().GemBoxs = {engine::Ref<StoneManager>(&box)};
        NeighbourClear();
        EXPECT_EQ(b.item(1, 0) == nullptr, open); // a shut box needs a push rocket
        EXPECT_EQ(b.gp().GemBoxs.size(), open ? 0u : 1u);
    }
    {
        fixture::Board b;
        StoneManager& lamp = Blocker(b, M_SquareState::Lamp, M_ItemType::Normal);
        // A position unlike the cell (1, 0) shows that lampLastClickPos comes from the view's
        // transform and not from board coordinates.
        lamp.transform().SetPosition(engine::Vector3{7, 8, 0});
        NeighbourClear();
        EXPECT_TRUE(lamp.isLampOn);
        EXPECT_EQ(Effects().lampLastClickPos.x, 7);
        EXPECT_EQ(Effects().lampLastClickPos.y, 8);
    }
    {
        fixture::Board b;
        Blocker(b, M_SquareState::Normal, M_ItemType::YellowFlower);
        NeighbourClear();
        // The flower stays on the board but pins its square; the list holds the item's game
        // object, not its StoneManager.
        EXPECT_FALSE(b.square(1, 0)->CanMove);
        EXPECT_TRUE(b.square(1, 0)->isBlocked);
        ASSERT_EQ(b.gp().yellowFlowerList.size(), 1u);
        EXPECT_EQ(b.gp().yellowFlowerList[0].get(), &b.item(1, 0)->gameObject());
    }
}

TEST(DamageElements, SantaGiftAndChocolateSendTheirGoalPieces) {
    fixture::Board b;
    Blocker(b, M_SquareState::SantaGift, M_ItemType::Normal);
    {
        // The capture spans both clears, so the harvest one, which must log nothing, has to come
        // first; after the other the line would already be there.
        engine::Debug::Capture log;
        b.gp().isHarvest = true; // no gift pieces in the bonus phase
        NeighbourClear();
        EXPECT_FALSE(log.Contains("瓶子收集开始", engine::Debug::Level::Log));
        b.gp().isHarvest = false;
        NeighbourClear();
        EXPECT_TRUE(log.Contains("瓶子收集开始", engine::Debug::Level::Log));
    }
    fixture::Board c;
    c.Set({". ."});
    c.square(1, 0)->SquareState = M_SquareState::Block1;
    auto& tasks = ZQ_TaskManager::GetInstance().TaskData_Buffer;
    // The tally is reached through a singleton and need not start at 0, so the test compares with
    // the value read before the clear.
    const long long donuts = tasks[ZQ_TaskDataType::Collect_Donut];
    NeighbourClear();
    EXPECT_EQ(c.square(1, 0)->SquareState, M_SquareState::Normal);
    EXPECT_EQ(tasks[ZQ_TaskDataType::Collect_Donut], donuts + 1); // its piece was asked for
}

TEST(DamageElements, UncolouredDoughnutTakesTheClearColourAndIsCollectedLater) {
    fixture::Board b;
    StoneManager& d = Blocker(b, M_SquareState::Normal, M_ItemType::Doughnut);
    NeighbourClear(); // green
    EXPECT_EQ(d.doughnutColor, M_ItemColor::Color_G);
    EXPECT_NE(b.item(1, 0), nullptr); // not collected by the hit that coloured it
    // The first clear made the doughnut green, so colour 2 no longer matches it, while the green
    // clear after this one does.
    Effects().checkCleanBlock({{V(0, 0), 0, 2}}, V(0, 0), false, false);
    Frames(2);
    EXPECT_NE(b.item(1, 0), nullptr); // yellow is refused
    NeighbourClear();
    EXPECT_EQ(b.item(1, 0), nullptr);
}

// Colour 2 is the stone's own and 62 also works from a neighbouring cell, while 50 counts only
// when the entry lies on the stone itself.
TEST(Damage, StoneAcceptsItsColourOrUniversalOnItsOwnCell) {
    struct Case {
        int colour;
        bool self;
        bool breaks;
    } cases[] = {{1, false, false},
                 {2, false, true},
                 {62, false, true},
                 {50, false, false},
                 {50, true, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.colour);
        fixture::Board b;
        b.Set({". ."});
        b.square(1, 0)->SquareState = M_SquareState::Stone_Y;
        const Entry e{c.self ? V(1, 0) : V(0, 0), c.self ? 7 : 0, c.colour};
        Effects().checkCleanBlock({e}, V(0, 0), false, false);
        EXPECT_EQ(b.square(1, 0)->SquareState, M_SquareState::Stone_Y); // not before next frame
        Frames(2);
        EXPECT_EQ(b.square(1, 0)->SquareState,
                  c.breaks ? M_SquareState::Normal : M_SquareState::Stone_Y);
    }
}

// The green entry from (0, 0) is refused first. If that refusal put the stone's cell on the
// handled list, the yellow entry from (2, 0) would be skipped and the stone would stay.
TEST(Damage, RefusedColourLeavesTheCellForALaterHitOfTheSameClear) {
    fixture::Board b;
    b.Set({"1 . 2"});
    b.square(1, 0)->SquareState = M_SquareState::Stone_Y;
    Effects().checkCleanBlock({{V(0, 0), 0, 1}, {V(2, 0), 0, 2}}, V(1, 0), false, false);
    Frames(2);
    EXPECT_EQ(b.square(1, 0)->SquareState, M_SquareState::Normal);
}

TEST(Damage, BooksAndDoughnutsMarkedOnlyWhenTheColourIsAccepted) {
    // Handled cells are visible through the shared list of colour-bomb calls.
    struct Case {
        // The blocker value is the colour set on the item, the other the colour that hits it. A
        // book of 55 takes 2, refuses 3, and takes 50 only on its own cell; a doughnut of 3
        // likewise takes 69 only on its own cell.
        M_ItemType kind;
        int blocker, colour;
        bool self, accepted;
    } cases[] = {
        {M_ItemType::Book, 13, 4, false, true},    {M_ItemType::Book, 55, 2, false, true},
        {M_ItemType::Book, 55, 3, false, false},   {M_ItemType::Book, 55, 50, false, false},
        {M_ItemType::Book, 55, 50, true, true},    {M_ItemType::Doughnut, 69, 3, false, true},
        {M_ItemType::Doughnut, 3, 3, false, true}, {M_ItemType::Doughnut, 3, 4, false, false},
        {M_ItemType::Doughnut, 3, 69, true, true}, {M_ItemType::Doughnut, 3, 69, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.blocker * 1000 + c.colour);
        fixture::Board b;
        b.Set({". 1"});
        b.item(1, 0)->ItemType = c.kind;
        b.item(1, 0)->m_Color = static_cast<M_ItemColor>(c.blocker);
        // This list outlives a single call, so it is emptied to make its size count this hit
        // alone.
        Effects().m_wholeCheckedPos->clear();
        const engine::Vector2 cell = c.self ? V(1, 0) : V(0, 0);
        Effects().tryCleanBlock(V(1, 0), static_cast<M_ItemColor>(c.colour),
                                Effects().m_wholeCheckedPos, cell, false, c.self);
        Frames(2);
        EXPECT_EQ(Effects().m_wholeCheckedPos->size(), c.accepted ? 1u : 0u);
    }
}

// A book square whose book is gone before its hit (a booster took it, a square special turned it
// into a special candy), a candy come onto it since: the square loses its level, and the candy
// stays in its cell instead of leaving the grid as the book would.
TEST(Damage, ABookSquareWithoutItsBookLosesItsLevelAndKeepsItsCandy) {
    // Without a book, Book1 and Book2 both drop straight to Normal, while Book3 goes down one
    // level to Book2.
    const std::pair<M_SquareState, M_SquareState> cases[] = {
        {M_SquareState::Book1, M_SquareState::Normal},
        {M_SquareState::Book2, M_SquareState::Normal},
        {M_SquareState::Book3, M_SquareState::Book2},
    };
    for (const auto& [before, after] : cases) {
        SCOPED_TRACE(static_cast<int>(before));
        fixture::Board b;
        b.Set({". 1"});
        b.square(1, 0)->SquareState = before;
        // The address is kept because the very same item must still be in the cell, not just some
        // candy.
        const ItemManager* candy = b.item(1, 0);
        NeighbourClear();
        EXPECT_EQ(b.square(1, 0)->SquareState, after);
        EXPECT_EQ(b.item(1, 0), candy);
    }
}

TEST(Damage, ChocolateNextToARowOfThreeTakesOneHitPerClear) {
    fixture::Board b;
    b.Set({". . . .", ". . . ."});
    b.square(1, 1)->SquareState = M_SquareState::Block3;
    // Three cells clear at once, yet the block at (1, 1) loses a single level: Block3 to Block2 in
    // the first call, then Block2 to Block1 in the second, which starts with a fresh handled list.
    const MoveEffectManager::CheckList row{{V(0, 0), 0, 1}, {V(1, 0), 0, 1}, {V(2, 0), 0, 1}};
    Effects().checkCleanBlock(row, V(1, 0), false, false);
    Frames(2);
    EXPECT_EQ(b.square(1, 1)->SquareState, M_SquareState::Block2);
    Effects().checkCleanBlock(row, V(1, 0), false, false);
    Frames(2);
    EXPECT_EQ(b.square(1, 1)->SquareState, M_SquareState::Block1);
    // Colour-bomb calls share one handled list: a second such call does not hit it again.
    Effects().checkCleanBlock(row, V(1, 0), true, false);
    Effects().checkCleanBlock(row, V(1, 0), true, false);
    Frames(2);
    EXPECT_EQ(b.square(1, 1)->SquareState, M_SquareState::Normal);
}

TEST(Damage, LockHitFirstShieldsTheCellAndItsNeighbours) {
    fixture::Board b;
    b.Set({". .", "1L2 ."});
    // The ice under the lock and the block beside it are the two things that must survive the
    // clear in which the lock is hit.
    b.square(0, 0)->SquareState_Down = M_SquareState::Frozen1;
    b.square(1, 0)->SquareState = M_SquareState::Block1;
    EXPECT_TRUE(Effects().tryCleanLock(V(0, 0)));
    EXPECT_EQ(b.square(0, 0)->SquareState_Top, M_SquareState::Lock1);
    EXPECT_NE(b.item(0, 0), nullptr);
    Effects().checkSquare(V(0, 0));
    EXPECT_EQ(b.square(0, 0)->SquareState_Down, M_SquareState::Frozen1); // shielded
    Effects().checkCleanBlock({{V(0, 0), 0, 1}}, V(0, 0), false, false);
    Frames(2);
    EXPECT_EQ(b.square(1, 0)->SquareState, M_SquareState::Block1);
    // The record of hit locks does not outlast its clear. Once it is empty, the same entry peels
    // the last lock level and breaks the neighbour too.
    EXPECT_TRUE(Effects().m_CleanedLocks.empty());
    // The list first: the cell keeps its rope hit through its own part, neighbours are hit.
    Effects().checkCleanBlock({{V(0, 0), 0, 1}}, V(0, 0), false, false);
    Frames(2);
    EXPECT_EQ(b.square(0, 0)->SquareState_Top, M_SquareState::Normal);
    EXPECT_EQ(b.square(1, 0)->SquareState, M_SquareState::Normal);
    EXPECT_FALSE(Effects().tryCleanLock(V(0, 0)));
    // A cell with no lock left gives false, and so must a position off the board such as x = -1.
    EXPECT_FALSE(Effects().tryCleanLock(V(-1, 0)));
}

// Both layers are checked: the lock keeps the hit from the block and loses no level itself, since
// a clear next door does not count as a hit on the lock.
TEST(Damage, NeighbourUnderLock1TakesNoHit) {
    fixture::Board b;
    b.Set({". 1L"});
    b.square(1, 0)->SquareState = M_SquareState::Block1;
    Effects().checkCleanBlock({{V(0, 0), 0, 1}}, V(0, 0), false, false);
    Frames(2);
    EXPECT_EQ(b.square(1, 0)->SquareState, M_SquareState::Block1);
    EXPECT_EQ(b.square(1, 0)->SquareState_Top, M_SquareState::Lock1);
}

TEST(Damage, FloorPeelsOneLevelPerHit) {
    fixture::Board b;
    b.Set({"."});
    SquareManager& sq = *b.square(0, 0);
    sq.SquareState_Down = M_SquareState::Frozen4;
    const M_SquareState ice[] = {M_SquareState::Frozen3, M_SquareState::Frozen2,
                                 M_SquareState::Frozen1, M_SquareState::Normal,
                                 M_SquareState::Normal};
    // (What the breaks free is shown with the key bears.)
    for (int i = 0; i < 5; ++i) {
        // Frozen4 needs four hits to reach Normal; the fifth finds nothing to peel and must leave
        // Normal as it is.
        Effects().checkSquare(V(0, 0));
        EXPECT_EQ(sq.SquareState_Down, ice[i]) << i;
    }
    sq.SquareState_Down = M_SquareState::Cookie2;
    Effects().checkSquare(V(0, 0));
    EXPECT_EQ(sq.SquareState_Down, M_SquareState::Cookie1);
    Effects().checkSquare(V(0, 0));
    EXPECT_EQ(sq.SquareState_Down, M_SquareState::Normal);
    // Unlike the two lower levels, Cookie3 does not give way to checkSquare.
    sq.SquareState_Down = M_SquareState::Cookie3;
    Effects().checkSquare(V(0, 0));
    EXPECT_EQ(sq.SquareState_Down, M_SquareState::Cookie3);
    sq.SquareState_Down = M_SquareState::BoneCookie2;
    Effects().checkSquare(V(0, 0));
    EXPECT_EQ(sq.SquareState_Down, M_SquareState::BoneCookie1);
    // The last bone-cookie level uncovers the bone beneath: with nothing else covered and no
    // bone goal, its view goes.
    auto bone = std::make_shared<BoneItem>();
    engine::GameObject& view = engine::GameObject::Create("Bone");
    auto& bm = view.AddComponent<BoneManager>();
    bm.m_gamePlay = &b.gp();
    // Bone and view point at each other, and the square holds the bone too. OccupyPos lists the
    // cells the bone lies under; with (0, 0) as the only one, the next hit uncovers all of it.
    bone->m_Manager = &bm;
    bone->OccupyPos = {V(0, 0)};
    bm.m_curBoneItem = bone;
    sq.m_BoneItem = bone;
    Effects().checkSquare(V(0, 0));
    EXPECT_EQ(sq.SquareState_Down, M_SquareState::Normal);
    EXPECT_FALSE(view.activeSelf());
}

TEST(Damage, DelayByDistance) {
    // An offset of 0.4 cells gives no delay at all, one of 2 cells gives 0.125.
    EXPECT_FLOAT_EQ(MoveEffectManager::GetDelayTime(V(4.4f, 4), V(4, 4)), 0.f);
    EXPECT_FLOAT_EQ(MoveEffectManager::GetDelayTime(V(6, 4), V(4, 4)), 0.125f);
}

TEST(Damage, GumRollReactsOnlyThroughItsHeadCell) {
    fixture::Board b;
    b.Set({". . .", "1 1 1"});
    std::vector<TataGum*> pieces;
    for (int x = 0; x < 3; ++x) {
        auto& go = engine::GameObject::Create("Gum");
        pieces.push_back(&go.AddComponent<TataGum>());
        pieces.back()->m_gamePlay = &b.gp();
        // Piece and square must agree: m_pos on the gum names the cell whose m_tataGums holds it.
        pieces.back()->m_pos = {x, 1};
        b.square(x, 1)->SquareState = M_SquareState::TataGum;
        b.square(x, 1)->m_tataGums = {pieces.back()};
    }
    // This needs a loop of its own because pieces[1] exists only once the first loop is done; the
    // head also points to itself.
    for (TataGum* p : pieces)
        p->HeadGum = pieces[1]; // the head sits in the middle
    const MoveEffectManager::CheckList row{{V(0, 0), 0, 1}, {V(1, 0), 0, 1}, {V(2, 0), 0, 1}};
    Effects().checkCleanBlock(row, V(1, 0), false, false);
    Frames(2);
    // The row at y = 0 touches all three pieces, yet only the middle one is marked and the active
    // list gets one entry, so the roll reacts once however many of its cells are reached.
    EXPECT_TRUE(pieces[1]->isWaitClean);
    EXPECT_FALSE(pieces[0]->isWaitClean);
    EXPECT_FALSE(pieces[2]->isWaitClean);
    EXPECT_EQ(Effects().m_TataGumActivedList.size(), 1u);
}

} // namespace
