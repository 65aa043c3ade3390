// A hammer or a fly broom takes a blocker itself off its cell before the hit on its square
// lands, a frame later: what each blocker's square does then.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "board/ItemManager.h"
#include "board/SquareManager.h"
#include "board/level_scene_fixture.h"
#include "level/UIHeadManager.h"
#include "mechanics/StoneManager.h"
#include "mechanics/cocofield/CocoFieldManager.h"
#include "mechanics/gophers/GopherCandyManager.h"
#include "rules/GopherModeInfo.h"

namespace {

using S = M_SquareState;
using T = M_ItemType;

class BoosterOnBlocker : public LevelSceneTest {
protected:
    void OpenWithGoal(const std::string& goal) {
        std::string rows;
        for (int r = 0; r < 9; ++r)
            rows += "1 1 1 1 1 1 1 1 1\n";
        OpenText(Board(rows).replace(Board(rows).find("CIN1 1/12/0"), 11, "CIN1 " + goal));
        ASSERT_TRUE(RunToPlaying(5));
        PaintOneMoveAtTheTopLeft();
    }
    // The element of `code` on (x, y), its square set as a level file sets it.
    void Make(int code, int x, int y) {
        if (engine::GameObject* go = gp->ItemPool[x][y].get()) engine::DestroyImmediate(*go);
        gp->ItemPool[x][y] = {};
        gp->SquareAt(x, y)->setState_Upper(static_cast<S>(code));
        gp->TryCreateASquareItem(code, x, y, false);
        Frames(40);
    }
    // A level of plain squares with a coco-flower goal and the given cells' codes.
    static std::string
    CocoLevel(const std::vector<std::pair<std::pair<int, int>, std::string>>& cells) {
        std::string rows;
        for (int y = 8; y >= 0; --y) {
            for (int x = 0; x < 9; ++x) {
                std::string code = "1";
                for (const auto& [at, cc] : cells)
                    if (at == std::pair{x, y}) code = cc;
                rows += (x ? " " : "") + code;
            }
            rows += "\n";
        }
        std::string text = Board(rows);
        return text.replace(text.find("CIN1 1/12/0"), 11, "CIN1 99/30/0");
    }
    // Arms the booster, takes `target` and plays the turn out.
    void Launch(M_Tool_Type kind, int x, int y) {
        gp->m_tool_Type = kind;
        gp->m_gameState(M_GameState::useTools);
        ItemManager* target = gp->ItemAt(x, y);
        ASSERT_NE(target, nullptr);
        ASSERT_TRUE(gp->ClickUp(&target->gameObject()));
        gp->LaunchTool();
        ASSERT_TRUE(RunToPlaying(15));
        Frames(180);
    }
};

int Count(M_GamePlay& gp, T kind) {
    int n = 0;
    for (int x = 0; x < 9; ++x)
        for (int y = 0; y < 9; ++y)
            if (const ItemManager* im = gp.ItemAt(x, y); im && im->ItemType == kind) ++n;
    return n;
}

// A chocolate block's view on (x, y) shows its square's level.
void ExpectBlockPicture(M_GamePlay& gp, int x, int y) {
    const ItemManager* im = gp.ItemAt(x, y);
    if (!im || im->ItemType != T::Stone) return; // the block has gone
    const StoneManager* view = im->gameObject().GetComponent<StoneManager>();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->GetBlockPower(),
              static_cast<int>(gp.SquareAt(x, y)->SquareState) - static_cast<int>(S::Block1));
}

// The blocker stands on (4, 8), the drop cell of its column; the hammer takes it, the fly broom
// sweeps its column from (4, 3). Elements that leave whole (a book, a pearl shell, a lamp, a
// green stone) leave their square as their last hit would, a candy fills it, and their goal
// counts once. Elements their rules keep on the board stay, with the hit's effect.
TEST_F(BoosterOnBlocker, TheSquareOpensOrTheElementStaysAndTheGoalCountsOnce) {
    struct Case {
        const char* name;
        int code;
        const char* goal;
        S square;       // the square afterwards
        T item;         // what stands on (4, 8) afterwards
        int hammerGoal; // goal slot 1 after the hammer
        int broomGoal;  // and after the broom
        std::function<void(M_GamePlay&)> more;
        S broomSquare = S::Empty;  // when the broom leaves another square than the hammer
        bool broomRefills = false; // the broom's hits take it: a candy of the refill stands there
    };
    const Case cases[] = {
        // A chocolate block loses one level a hit and shows the level it has left; the broom
        // hits it twice (its own cell and the cell below), one more than the hammer.
        {"chocolate, two levels", 3, "16/5/0", S::Block1, T::Stone, 0, 1,
         [](M_GamePlay& g) { ExpectBlockPicture(g, 4, 8); }, S::Normal, true},
        {"chocolate, three levels", 4, "16/5/0", S::Block2, T::Stone, 0, 0,
         [](M_GamePlay& g) { ExpectBlockPicture(g, 4, 8); }, S::Block1},
        {"book, one level", 22, "13/5/0", S::Normal, T::Normal, 1, 1, {}},
        {"book, two levels", 23, "13/5/0", S::Normal, T::Normal, 1, 1, {}},
        // The square loses one level for the hit, as with a book on it: a book of three keeps
        // one more (a playable square a candy fills), which the broom's second hit takes.
        {"book, three levels", 24, "13/5/0", S::Book2, T::Normal, 1, 1, {}, S::Normal},
        {"pearl shell", 37, "37/5/0", S::Normal, T::Normal, 1, 1,
         [](M_GamePlay& g) { EXPECT_TRUE(g.PearlShells.empty()); }},
        {"lamp", 84, "84/5/0", S::Normal, T::Normal, 1, 1,
         [](M_GamePlay& g) { EXPECT_TRUE(g.LampList.empty()); }},
        {"green stone", 61, "61/5/0", S::Normal, T::Normal, 1, 1, {}},
        // Never removed: each hit sends one bottle, and the broom's column hits it twice (its
        // own cell and the cell below).
        {"santa gift", 26, "67/5/0", S::SantaGift, T::SantaGift, 1, 2, {}},
        // The hit hen lays its egg on its own square and flies onto a candy.
        {"hen", 40, "14/5/0", S::Normal, T::Dragon, 0, 0,
         [](M_GamePlay& g) { EXPECT_EQ(Count(g, T::Item_Hen), 1); }},
        // The hit ice cream ices the candies around it; the hit cream box throws a book.
        {"ice cream", 44, "1/12/0", S::IceCream, T::IceCream, -1, -1,
         [](M_GamePlay& g) { EXPECT_TRUE(g.ItemAt(4, 7)->isIcing); }},
        // A flower grows one stage a hit: the broom's two hits grow it twice.
        {"flower", 45, "1/12/0", S::FlowerState2, T::FlowerState1, -1, -1, {}, S::FlowerState3},
        // With the iced-candy goal it counts nothing itself.
        {"ice cream, iced-candy goal", 44, "44/5/0", S::IceCream, T::IceCream, 0, 0, {}},
        {"cream box", 83, "1/12/0", S::CreamBox, T::CreamBox, -1, -1,
         [](M_GamePlay& g) { EXPECT_EQ(Count(g, T::Book), 1); }},
    };
    for (const Case& c : cases) {
        for (M_Tool_Type kind : {M_Tool_Type::Hammer, M_Tool_Type::FlyBroom}) {
            const bool hammer = kind == M_Tool_Type::Hammer;
            SCOPED_TRACE(std::string(c.name) + (hammer ? ", hammer" : ", fly broom"));
            OpenWithGoal(c.goal);
            UIHeadManager* head = lm->m_UIHeadManager.get();
            ASSERT_NE(head, nullptr);
            Make(c.code, 4, 8);
            Launch(kind, 4, hammer ? 8 : 3);
            const SquareManager* sq = gp->SquareAt(4, 8);
            EXPECT_EQ(sq->SquareState,
                      hammer || c.broomSquare == S::Empty ? c.square : c.broomSquare);
            const ItemManager* now = gp->ItemAt(4, 8);
            ASSERT_NE(now, nullptr);
            if (!hammer && c.broomRefills) {
                EXPECT_LE(now->ItemType, T::SquareMarch);
            } else {
                EXPECT_EQ(now->ItemType, c.item);
            }
            if (const int goal = hammer ? c.hammerGoal : c.broomGoal; goal >= 0) {
                EXPECT_EQ(head->ownCount(1), goal);
            }
            if (c.more) c.more(*gp);
        }
    }
}

// A coco field is hit, not taken: the hammered piece loses one petal and stays while its
// flower has petals; a bare flower takes its whole field, and every cell sends one coco flower,
// the hammered one too. The broom's row hits each piece in it.
TEST_F(BoosterOnBlocker, ACocoFieldPieceLosesAPetal) {
    struct Case {
        const char* name;
        std::vector<std::pair<int, const char*>> cells; // columns of row 4 and their codes
        M_Tool_Type kind;
        bool fieldStays;
        int flowers;
    };
    const Case cases[] = {
        {"one cell, one petal", {{4, "99_01"}}, M_Tool_Type::Hammer, false, 1},
        {"two cells, one petal", {{4, "99_01"}, {5, "99_01"}}, M_Tool_Type::Hammer, false, 2},
        {"one cell, two petals", {{4, "99_02"}}, M_Tool_Type::Hammer, true, 0},
        // In the broom's row each piece takes its own hit and one from the candy beside it.
        {"broom, three petals", {{4, "99_03"}, {5, "99_03"}}, M_Tool_Type::FlyBroom, true, 0},
        {"broom, one petal", {{4, "99_01"}, {5, "99_02"}}, M_Tool_Type::FlyBroom, false, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::pair<std::pair<int, int>, std::string>> field;
        for (const auto& [x, code] : c.cells)
            field.push_back({{x, 4}, code});
        OpenText(CocoLevel(field));
        ASSERT_TRUE(RunToPlaying(5));
        PaintOneMoveAtTheTopLeft();
        Frames(20);
        // The broom sweeps row 4 from the candy at its left end.
        if (c.kind == M_Tool_Type::Hammer)
            Launch(c.kind, 4, 4);
        else
            Launch(c.kind, 0, 4);
        EXPECT_EQ(lm->m_UIHeadManager->ownCount(1), c.flowers);
        for (const auto& [x, code] : c.cells) {
            const ItemManager* now = gp->ItemAt(x, 4);
            if (!now) {
                ADD_FAILURE() << "nothing on (" << x << ", 4)";
                continue;
            }
            EXPECT_EQ(now->ItemType, c.fieldStays ? T::CocoField : T::Normal) << x;
            EXPECT_EQ(gp->SquareAt(x, 4)->SquareState, c.fieldStays ? S::CocoField : S::Normal)
                << x;
            if (const auto* piece = gp->ItemPool[x][4]->GetComponent<SingleCocoManager>()) {
                EXPECT_EQ(piece->petalCount, 1) << x;
            }
        }
        EXPECT_EQ(lm->cocofieldVectorDic.empty(), !c.fieldStays);
    }
}

// A field in a column's top rows stood above the column's drop cell: once it goes, its cells
// are plain squares that the refill reaches from the top again.
TEST_F(BoosterOnBlocker, TheCellsOfAFieldAtAColumnTopRefill) {
    OpenText(CocoLevel({{{4, 8}, "99_01"}, {{4, 7}, "99_01"}, {{5, 8}, "99_01"}}));
    ASSERT_TRUE(RunToPlaying(5));
    PaintOneMoveAtTheTopLeft();
    Frames(20);
    Launch(M_Tool_Type::Hammer, 4, 7);
    EXPECT_TRUE(lm->cocofieldVectorDic.empty());
    for (auto [x, y] : {std::pair{4, 8}, std::pair{4, 7}, std::pair{5, 8}}) {
        const ItemManager* now = gp->ItemAt(x, y);
        EXPECT_TRUE(now && now->ItemType == T::Normal) << x << ", " << y;
    }
    EXPECT_EQ(lm->ColumnTopLine[4], 8);
    EXPECT_EQ(lm->ColumnTopLine[5], 8);
}

// A gopher hole is a fixed element: taken by a booster, it comes back, and gophers keep coming
// up in it. Level 19 has a hole with its gopher up on (4, 5).
TEST_F(BoosterOnBlocker, AGopherHoleComesBack) {
    for (M_Tool_Type kind : {M_Tool_Type::Hammer, M_Tool_Type::FlyBroom}) {
        const bool hammer = kind == M_Tool_Type::Hammer;
        SCOPED_TRACE(hammer ? "hammer" : "fly broom");
        Open(19);
        ASSERT_TRUE(RunToPlaying(10));
        ASSERT_EQ(gp->SquareAt(4, 5)->SquareState, S::GopherBaseCandy);
        Launch(kind, 4, hammer ? 5 : 1);
        const ItemManager* hole = gp->ItemAt(4, 5);
        ASSERT_NE(hole, nullptr);
        EXPECT_TRUE(hole->ItemType == T::GopherBaseHole || hole->ItemType == T::GopherBaseCandy);
        EXPECT_EQ(gp->SquareAt(4, 5)->SquareState, S::GopherBaseCandy);
        int views = 0;
        for (const GopherCandyInfo& info : lm->GopherCandyModeInfo.GopherCandy)
            if (info.ItemPos.x == 4 && info.ItemPos.y == 5 && info.m_Manager)
                views += &info.m_Manager->gameObject() == &hole->gameObject() ? 1 : 0;
        EXPECT_EQ(views, 1);
    }
}

} // namespace
