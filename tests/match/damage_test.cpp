// Layer damage: the one-frame-deferred cell hits with their handled list, colour acceptance,
// locks, floors and the delay by distance.

#include <gtest/gtest.h>

#include "engine/Engine.h"
#include "mechanics/TataGum.h"
#include "support/BoardFixture.h"

namespace {

using fixture::V;
using Entry = MoveEffectManager::CheckEntry;

MoveEffectManager& Effects() {
    return *MoveEffectManager::Instance;
}

void Frames(int n = 2) {
    for (int i = 0; i < n; ++i)
        engine::Engine::Tick(1.f / 60);
}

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
        Frames();
        EXPECT_EQ(b.square(1, 0)->SquareState,
                  c.breaks ? M_SquareState::Normal : M_SquareState::Stone_Y);
    }
}

TEST(Damage, RefusedColourLeavesTheCellForALaterHitOfTheSameClear) {
    fixture::Board b;
    b.Set({"1 . 2"});
    b.square(1, 0)->SquareState = M_SquareState::Stone_Y;
    Effects().checkCleanBlock({{V(0, 0), 0, 1}, {V(2, 0), 0, 2}}, V(1, 0), false, false);
    Frames();
    EXPECT_EQ(b.square(1, 0)->SquareState, M_SquareState::Normal);
}

TEST(Damage, BooksAndDoughnutsMarkedOnlyWhenTheColourIsAccepted) {
    // Handled cells are visible through the shared list of colour-bomb calls.
    struct Case {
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
        Effects().m_wholeCheckedPos->clear();
        const engine::Vector2 cell = c.self ? V(1, 0) : V(0, 0);
        Effects().tryCleanBlock(V(1, 0), static_cast<M_ItemColor>(c.colour),
                                Effects().m_wholeCheckedPos, cell, false, c.self);
        Frames();
        EXPECT_EQ(Effects().m_wholeCheckedPos->size(), c.accepted ? 1u : 0u);
    }
}

TEST(Damage, ChocolateNextToARowOfThreeTakesOneHitPerClear) {
    fixture::Board b;
    b.Set({". . . .", ". . . ."});
    b.square(1, 1)->SquareState = M_SquareState::Block3;
    const MoveEffectManager::CheckList row{{V(0, 0), 0, 1}, {V(1, 0), 0, 1}, {V(2, 0), 0, 1}};
    Effects().checkCleanBlock(row, V(1, 0), false, false);
    Frames();
    EXPECT_EQ(b.square(1, 1)->SquareState, M_SquareState::Block2);
    Effects().checkCleanBlock(row, V(1, 0), false, false);
    Frames();
    EXPECT_EQ(b.square(1, 1)->SquareState, M_SquareState::Block1);
    // Colour-bomb calls share one handled list: a second such call does not hit it again.
    Effects().checkCleanBlock(row, V(1, 0), true, false);
    Effects().checkCleanBlock(row, V(1, 0), true, false);
    Frames();
    EXPECT_EQ(b.square(1, 1)->SquareState, M_SquareState::Normal);
}

TEST(Damage, LockHitFirstShieldsTheCellAndItsNeighbours) {
    fixture::Board b;
    b.Set({". .", "1L2 ."});
    b.square(0, 0)->SquareState_Down = M_SquareState::Frozen1;
    b.square(1, 0)->SquareState = M_SquareState::Block1;
    EXPECT_TRUE(Effects().tryCleanLock(V(0, 0)));
    EXPECT_EQ(b.square(0, 0)->SquareState_Top, M_SquareState::Lock1);
    EXPECT_NE(b.item(0, 0), nullptr);
    Effects().checkSquare(V(0, 0));
    EXPECT_EQ(b.square(0, 0)->SquareState_Down, M_SquareState::Frozen1); // shielded
    Effects().checkCleanBlock({{V(0, 0), 0, 1}}, V(0, 0), false, false);
    Frames();
    EXPECT_EQ(b.square(1, 0)->SquareState, M_SquareState::Block1);
    EXPECT_TRUE(Effects().m_CleanedLocks.empty());
    // The list first: the cell keeps its rope hit through its own part, neighbours are hit.
    Effects().checkCleanBlock({{V(0, 0), 0, 1}}, V(0, 0), false, false);
    Frames();
    EXPECT_EQ(b.square(0, 0)->SquareState_Top, M_SquareState::Normal);
    EXPECT_EQ(b.square(1, 0)->SquareState, M_SquareState::Normal);
    EXPECT_FALSE(Effects().tryCleanLock(V(0, 0)));
    EXPECT_FALSE(Effects().tryCleanLock(V(-1, 0)));
}

TEST(Damage, NeighbourUnderLock1TakesNoHit) {
    fixture::Board b;
    b.Set({". 1L"});
    b.square(1, 0)->SquareState = M_SquareState::Block1;
    Effects().checkCleanBlock({{V(0, 0), 0, 1}}, V(0, 0), false, false);
    Frames();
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
    for (M_SquareState next : ice) {
        Effects().checkSquare(V(0, 0));
        EXPECT_EQ(sq.SquareState_Down, next);
    }
    sq.SquareState_Down = M_SquareState::Cookie2;
    Effects().checkSquare(V(0, 0));
    EXPECT_EQ(sq.SquareState_Down, M_SquareState::Cookie1);
    Effects().checkSquare(V(0, 0));
    EXPECT_EQ(sq.SquareState_Down, M_SquareState::Normal);
    sq.SquareState_Down = M_SquareState::Cookie3;
    Effects().checkSquare(V(0, 0));
    EXPECT_EQ(sq.SquareState_Down, M_SquareState::Cookie3);
    sq.SquareState_Down = M_SquareState::BoneCookie2;
    Effects().checkSquare(V(0, 0));
    EXPECT_EQ(sq.SquareState_Down, M_SquareState::BoneCookie1);
}

TEST(Damage, DelayByDistance) {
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
        pieces.back()->m_pos = {x, 1};
        b.square(x, 1)->SquareState = M_SquareState::TataGum;
        b.square(x, 1)->m_tataGums = {pieces.back()};
    }
    for (TataGum* p : pieces)
        p->HeadGum = pieces[1]; // the head sits in the middle
    const MoveEffectManager::CheckList row{{V(0, 0), 0, 1}, {V(1, 0), 0, 1}, {V(2, 0), 0, 1}};
    Effects().checkCleanBlock(row, V(1, 0), false, false);
    Frames();
    EXPECT_TRUE(pieces[1]->waitingClean);
    EXPECT_FALSE(pieces[0]->waitingClean);
    EXPECT_FALSE(pieces[2]->waitingClean);
    EXPECT_EQ(Effects().m_TataGumActivedList.size(), 1u);
}

} // namespace
