// Blockers that act on their neighbours at the end of a turn: jelly spreading, ice creams
// icing the candies around them, chemical bottles throwing books.
#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "board/ItemManager.h"
#include "board/MoveEffectManager.h"
#include "board/SquareManager.h"
#include "board/level_scene_fixture.h"
#include "level/UIHeadManager.h"
#include "mechanics/StoneManager.h"
#include "mechanics/jelly/JellySpread.h"

using engine::GameObject;

namespace {

using Cell = std::pair<int, int>;

} // namespace

// Fixture for end-of-turn blockers on a full plain board. Tests first change single cells with
// Jelly, Empty, Special or Make, then run a turn or call a blast directly, and compare the board
// before and after by cell.
class Spread : public LevelSceneTest {
public:
    // The case tables hold lambdas that get the fixture as a Spread reference and reach the game
    // through this.
    M_GamePlay* Gp() { return gp; }
    // `goal` is the text of the CIN1 line. The jelly tests pass "70/5/0" so that the head shows a
    // jelly goal whose counts they can read.
    void OpenPlain(const std::string& goal = "1/12/0") {
        OpenText("GM 1\nLMT 0/25\nSSC 1000/2500/4000\nCIN1 " + goal +
                 "\nITR 17/17/17/17/16/16/0/0/0\n" + FullRows());
        ASSERT_TRUE(RunToPlaying(5));
        PaintOneMoveAtTheTopLeft();
    }
    static std::string FullRows() {
        std::string rows;
        for (int r = 0; r < 9; ++r)
            rows += "1 1 1 1 1 1 1 1 1\n";
        return rows;
    }
    // A jelly placed on (x, y) once its spreading animation has covered the candy.
    void Jelly(int x, int y) {
        gp->CreateNewJelly(0, x, y);
        Frames(40);
    }
    // Destroys the item, then clears the grid's entry for it. A cell that is already empty is
    // accepted.
    void Empty(int x, int y) {
        if (GameObject* go = gp->ItemPool[x][y].get()) engine::DestroyImmediate(*go);
        gp->ItemPool[x][y] = {};
    }
    // The old candy is removed first, so the cell never has two items.
    void Special(int x, int y) {
        Empty(x, y);
        gp->CreateAnItemInStart(M_ItemType::FourMarch_Row, M_ItemColor::Color_R, x, y, 0, false,
                                false);
    }
    // Runs the end-of-turn chain of a turn with a matching swap.
    void EndTurn() {
        // With isAddJelly false the turn may spread jelly. The case of a turn that removed jelly
        // sets it to true and expects no spread.
        gp->FindMechanic<JellySpread>()->isAddJelly = false;
        lm->isMod_Jelly = true;
        gp->waitTime = -1;
        gp->m_gameState(M_GameState::waitToPlay);
        ASSERT_TRUE(RunToPlaying(5));
    }
    // Gives the cells and not the items, so two calls can be compared to find the jellies added in
    // between.
    std::set<Cell> Jellies() const {
        std::set<Cell> cells;
        for (int x = 0; x < 9; ++x)
            for (int y = 0; y < 9; ++y)
                if (const ItemManager* im = gp->ItemAt(x, y);
                    im && im->ItemType == M_ItemType::Jelly)
                    cells.insert({x, y});
        return cells;
    }
    // Puts a blocker on the cell and gives the same code to the square's upper state, so `code`
    // must be one that both accept. The result is null when no item was made or it has no
    // StoneManager; callers check that first.
    StoneManager* Make(int code, int x, int y) {
        Empty(x, y);
        gp->TryCreateASquareItem(code, x, y, false);
        if (SquareManager* sq = gp->SquareAt(x, y))
            sq->setState_Upper(static_cast<M_SquareState>(code));
        GameObject* go = gp->ItemPool[x][y].get();
        return go ? go->GetComponent<StoneManager>() : nullptr;
    }
};

// The targets are ranked: a plain candy, then an empty square, then a special. With the jelly at
// (4, 4), the first case leaves (5, 4) as its only plain neighbour although (4, 5) is empty. The
// second turns (5, 4) into a special, so the empty (4, 5) wins. In the third all four neighbours
// are specials, so only the number of new jellies is fixed.
TEST_F(Spread, JellyPicksItsTargetByPassAndHalf) {
    struct Case {
        const char* name;
        std::vector<Cell> jellies;
        std::function<void(Spread&)> board;
        bool jellyRemovedThisTurn;
        std::function<void(const std::set<Cell>& added, Spread&)> check;
    } cases[] = {
        {"plain candy first",
         {{4, 4}},
         [](Spread& t) {
             t.Empty(4, 5);
             t.Special(4, 3);
             t.Special(3, 4);
         },
         false,
         [](const std::set<Cell>& added, Spread&) {
             EXPECT_EQ(added, (std::set<Cell>{{5, 4}}));
         }},
        {"then an empty square",
         {{4, 4}},
         [](Spread& t) {
             t.Empty(4, 5);
             t.Special(4, 3);
             t.Special(3, 4);
             t.Special(5, 4);
         },
         false,
         [](const std::set<Cell>& added, Spread&) {
             EXPECT_EQ(added, (std::set<Cell>{{4, 5}}));
         }},
        {"then a special",
         {{4, 4}},
         [](Spread& t) {
             t.Special(4, 5);
             t.Special(4, 3);
             t.Special(3, 4);
             t.Special(5, 4);
         },
         false,
         [](const std::set<Cell>& added, Spread&) { EXPECT_EQ(added.size(), 1u); }},
        {"none in a turn that removed jelly",
         {{4, 4}},
         [](Spread&) {},
         true,
         [](const std::set<Cell>& added, Spread&) { EXPECT_TRUE(added.empty()); }},
        {"none under Lock1",
         {{4, 4}},
         [](Spread& t) { t.Gp()->SquareAt(4, 4)->setState_Top(M_SquareState::Lock1); },
         false,
         [](const std::set<Cell>& added, Spread&) { EXPECT_TRUE(added.empty()); }},
        {"three high, one low: the low half gets it",
         {{0, 6}, {0, 7}, {0, 8}, {8, 2}},
         [](Spread&) {},
         false,
         [](const std::set<Cell>& added, Spread&) {
             // The jelly at (8, 2) can only reach rows 1 to 3, while those in column 0 reach rows
             // 5 to 8. A new jelly below row 5 therefore came from the low one, although it is
             // outnumbered three to one.
             ASSERT_EQ(added.size(), 1u);
             EXPECT_LT(added.begin()->second, 5);
         }},
        {"only high targets: the kept-back spread runs",
         {{0, 7}, {0, 8}},
         [](Spread&) {},
         false,
         [](const std::set<Cell>& added, Spread& t) {
             // The jellies at (0, 7) and (0, 8) reach only (0, 6), (1, 7) and (1, 8), all in the
             // high half. The spread must still happen, and the waiting flag must be down
             // afterwards so that it does not happen again later.
             ASSERT_EQ(added.size(), 1u);
             EXPECT_GE(added.begin()->second, 5);
             EXPECT_FALSE(t.Gp()->FindMechanic<JellySpread>()->waitToAddJelly);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The choice among equal targets is random, so each rule is tried with three seeds. The
        // seed is set after the level is open, which keeps the draws made while opening it out of
        // the count.
        for (unsigned seed : {1u, 2u, 3u}) {
            OpenPlain();
            engine::Random::InitState(static_cast<int>(seed));
            for (auto [x, y] : c.jellies)
                Jelly(x, y);
            // Applied after the jellies are placed and before the snapshot, so changes made here
            // are not taken for a spread.
            c.board(*this);
            const std::set<Cell> before = Jellies();
            ASSERT_EQ(before.size(), c.jellies.size());
            // EndTurn cannot be used for this case because it clears isAddJelly, the flag the case
            // depends on.
            if (c.jellyRemovedThisTurn) {
                lm->isMod_Jelly = true;
                gp->waitTime = -1;
                gp->FindMechanic<JellySpread>()->isAddJelly = true; // the hit's guard
                gp->m_gameState(M_GameState::waitToPlay);
                ASSERT_TRUE(RunToPlaying(5));
            } else {
                EndTurn();
            }
            // A new jelly needs the same 40 frames as in Jelly() to cover its candy before the
            // cells are read.
            Frames(40);
            std::set<Cell> added;
            for (const Cell& cell : Jellies())
                if (!before.count(cell)) added.insert(cell);
            c.check(added, *this);
            // The covered item is gone and the jelly holds its square.
            for (const Cell& cell : added)
                EXPECT_EQ(gp->SquareAt(cell.first, cell.second)->SquareState, M_SquareState::Jelly);
        }
    }
}

// The goal grows with every jelly that appears: one more for the jelly placed by hand, one more
// for its spread at the end of the turn. Both are measured from the number read at the start, not
// from the 5 in the level text.
TEST_F(Spread, EverySpreadRaisesTheJellyGoal) {
    OpenPlain("70/5/0");
    UIHeadManager* head = lm->m_UIHeadManager.get();
    ASSERT_NE(head, nullptr);
    const int need = head->needCount(1);
    Jelly(4, 4);
    EXPECT_EQ(head->needCount(1), need + 1);
    EndTurn();
    EXPECT_EQ(head->needCount(1), need + 2);
    EXPECT_EQ(Jellies().size(), 2u);
}

// A jelly carries the jelly code as its colour, so a cleared one flies to the jelly goal's slot.
TEST_F(Spread, AClearedJellyCountsForTheJellyGoal) {
    OpenPlain("70/5/0");
    UIHeadManager* head = lm->m_UIHeadManager.get();
    ASSERT_NE(head, nullptr);
    Jelly(4, 4);
    // Checked before the clear, since the colour is what sends the jelly to its goal.
    ASSERT_EQ(gp->ItemAt(4, 4)->m_Color, M_ItemColor::Color_Jelly);
    // A candy cleared next to it.
    MoveEffectManager::Instance->checkCleanBlock({{{4, 5}, 0, 1}}, {4, 5}, false, false);
    // Leaves time for the jelly to fly to the goal; the count is read only after that.
    Frames(180);
    EXPECT_TRUE(Jellies().empty());
    EXPECT_EQ(head->ownCount(1), 1);
}

// A booster's clear takes the jelly itself off its cell before the hit lands on the square: the
// square opens all the same, the column refills through it, and the jelly counts once.
TEST_F(Spread, AJellyTakenByABoosterOpensItsSquare) {
    struct Case {
        const char* name;
        M_Tool_Type kind;
        Cell target;
    };
    const Case cases[] = {
        {"hammer on the jelly", M_Tool_Type::Hammer, {4, 8}},
        {"fly broom down the jelly's column", M_Tool_Type::FlyBroom, {4, 3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        OpenPlain("70/5/0");
        UIHeadManager* head = lm->m_UIHeadManager.get();
        ASSERT_NE(head, nullptr);
        Jelly(4, 8); // on the drop cell of its column
        // The tool and the useTools state are set before the click, so that ClickUp takes the item
        // as the booster's target. LaunchTool then runs the booster on it.
        gp->m_tool_Type = c.kind;
        gp->m_gameState(M_GameState::useTools);
        ItemManager* target = gp->ItemAt(c.target.first, c.target.second);
        ASSERT_NE(target, nullptr);
        ASSERT_TRUE(gp->ClickUp(&target->gameObject()));
        gp->LaunchTool();
        ASSERT_TRUE(RunToPlaying(15));
        Frames(180);
        // Reads the jelly's square in both cases, although the broom was aimed at (4, 3), five
        // cells below it.
        const SquareManager* sq = gp->SquareAt(4, 8);
        EXPECT_EQ(sq->SquareState, M_SquareState::Normal);
        EXPECT_TRUE(sq->CanMove);
        ASSERT_NE(gp->ItemAt(4, 8), nullptr);
        EXPECT_EQ(gp->ItemAt(4, 8)->ItemType, M_ItemType::Normal);
        EXPECT_TRUE(Jellies().empty());
        // The jelly must leave the game's own list as well as the grid.
        EXPECT_TRUE(gp->Level_Jelly.empty());
        EXPECT_EQ(head->ownCount(1), 1);
    }
}

// A corner has three neighbours: (1, 0), (0, 1) and the diagonal (1, 1). Locking the diagonal
// leaves two to be iced, which also shows that diagonals would not be reached through a lock.
TEST_F(Spread, CornerIceCreamIcesItsUnlockedNeighbours) {
    OpenPlain();
    StoneManager* ice = Make(44, 0, 0);
    ASSERT_NE(ice, nullptr);
    gp->SquareAt(1, 1)->setState_Top(M_SquareState::Lock1);
    ASSERT_TRUE(gp->SquareAt(1, 1)->isLock);
    ice->IceCreamBlast();
    Frames(60);
    int iced = 0;
    // Counts over the whole board, so icing on a cell further away would show as a third.
    for (int x = 0; x < 9; ++x)
        for (int y = 0; y < 9; ++y)
            if (const ItemManager* im = gp->ItemAt(x, y); im && im->isIcing) ++iced;
    EXPECT_EQ(iced, 2);
    EXPECT_TRUE(gp->ItemAt(1, 0)->isIcing);
    EXPECT_TRUE(gp->ItemAt(0, 1)->isIcing);
    EXPECT_FALSE(gp->ItemAt(1, 1)->isIcing);
}

// Two bottles far apart each throw one book. The books must land on two different candies and take
// their places, so two candies disappear and two cells are occupied.
TEST_F(Spread, TwoBottlesThrowToTwoCandies) {
    OpenPlain();
    StoneManager* a = Make(83, 1, 1);
    StoneManager* b = Make(83, 7, 7);
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    std::vector<engine::Ref<GameObject>> candies;
    for (int x = 0; x < 9; ++x)
        for (int y = 0; y < 9; ++y)
            if (const ItemManager* im = gp->ItemAt(x, y); im && im->ItemType == M_ItemType::Normal)
                candies.emplace_back(&im->gameObject());
    // Called once ahead of both blasts. The two distinct cells found below show that the second
    // throw does not pick the candy the first one took.
    gp->CheckCanCreamItemList();
    a->ChemicalBottleBlast();
    b->ChemicalBottleBlast();
    Frames(3 * 60);
    // A set of cells: two books on one cell would count as one.
    std::set<Cell> books;
    for (int x = 0; x < 9; ++x)
        for (int y = 0; y < 9; ++y)
            if (const ItemManager* im = gp->ItemAt(x, y); im && im->ItemType == M_ItemType::Book)
                books.insert({x, y});
    EXPECT_EQ(books.size(), 2u);
    EXPECT_EQ(gp->m_bookOcupation.size(), 2u);
    int gone = 0;
    for (const auto& c : candies)
        if (!c) ++gone;
    EXPECT_EQ(gone, 2); // each book took a candy's place; the bottles stay
    EXPECT_EQ(gp->ItemAt(1, 1)->ItemType, M_ItemType::CreamBox);
    EXPECT_EQ(gp->ItemAt(7, 7)->ItemType, M_ItemType::CreamBox);
}
