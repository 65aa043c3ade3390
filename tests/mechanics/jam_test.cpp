// Jam: which clears spread it and over which cells, what stops it, what it counts, and how a
// new tile shows.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "activities/ZQ_TaskManager.h"
#include "board/ItemManager.h"
#include "board/level_scene_fixture.h"
#include "engine/Audio.h"
#include "level/UIHeadManager.h"
#include "mechanics/jam/JamManager.h"
#include "mechanics/jam/JamSpread.h"

using engine::Vector2;
using S = M_SquareState;

class Jam : public LevelSceneTest {
public:
    void OpenPlain(const std::string& goal = "1/12/0", const std::string& down = "") {
        ZQ_TaskManager::GetInstance().TaskData_Buffer.clear();
        std::string text = "GM 1\nLMT 0/25\nSSC 1000/2500/4000\nCIN1 " + goal +
                           "\nITR 17/17/17/17/16/16/0/0/0\nMATRIX_UP\n";
        for (int r = 0; r < 9; ++r)
            text += "1 1 1 1 1 1 1 1 1\n";
        if (!down.empty()) text += "MATRIX_DOWN\n" + down;
        OpenText(text);
        ASSERT_TRUE(RunToPlaying(5));
        PaintNoMatch();
    }
    M_GamePlay* Gp() { return gp; }
    void Floor(int x, int y, S code) { gp->SquareAt(x, y)->setState_Bottom(code); }
    S FloorAt(int x, int y) { return gp->SquareAt(x, y)->SquareState_Down; }
    bool IsJam(int x, int y) { return gp->IsJam(x, y); }
    int JamCount() {
        int n = 0;
        for (int x = 0; x < 9; ++x)
            for (int y = 0; y < 9; ++y)
                n += gp->IsJam(x, y) ? 1 : 0;
        return n;
    }
    void Book(int x, int y) {
        if (engine::GameObject* go = gp->ItemPool[x][y].get()) engine::DestroyImmediate(*go);
        gp->ItemPool[x][y] = {};
        gp->TryCreateASquareItem(22, x, y, false);
    }
    static int JamSounds() {
        int n = 0;
        for (const auto& e : engine::Audio::startedEvents())
            if (e.ends_with("/Item_Jam")) ++n;
        return n;
    }
    static int JamEffects() {
        int n = 0;
        for (engine::Transform* t : engine::GameObject::FindObjectsOfType<engine::Transform>())
            if (t->gameObject().activeInHierarchy() &&
                t->gameObject().name.find("fx_Jelly") != std::string::npos)
                ++n;
        return n;
    }
};

TEST_F(Jam, MatchedGroupSpreadsByFloorAndColour) {
    struct Case {
        const char* name;
        S floor;
        int startColour; // colour of the candy on the jam
        bool spreads;
    } cases[] = {
        {"plain jam, red group", S::Jam, 4, true},
        {"green jam, red group", S::Jam_G, 4, false},
        {"green jam, multi-colour item", S::Jam_G, static_cast<int>(M_ItemColor::Color_Multy),
         true},
        {"red jam, red group", S::Jam_R, 4, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        OpenPlain();
        const std::vector<Vector2> group{{2, 4}, {3, 4}, {4, 4}};
        for (const Vector2& v : group)
            Paint(static_cast<int>(v.x), static_cast<int>(v.y), 4);
        Paint(2, 4, c.startColour);
        Floor(2, 4, c.floor);
        gp->Jam_OnOrderExplosion(group);
        for (int x : {3, 4}) {
            EXPECT_EQ(IsJam(x, 4), c.spreads) << x;
            EXPECT_EQ(FloorAt(x, 4), c.spreads ? c.floor : S::Normal) << x;
        }
        EXPECT_FALSE(IsJam(5, 4));
    }
}

TEST_F(Jam, RowWalkStopsAtWhatCannotTakeJam) {
    struct Case {
        const char* name;
        std::function<void(Jam&)> block; // makes (3, 4) refuse jam
    } cases[] = {
        {"belt", [](Jam& t) { t.Gp()->SquareAt(3, 4)->isPassLine = true; }},
        {"main layer not Normal", [](Jam& t) { t.Gp()->SquareAt(3, 4)->SquareState = S::Block1; }},
        {"item above type 5", [](Jam& t) { t.Book(3, 4); }},
        {"missing square", [](Jam& t) { t.Gp()->FloorPool[3][4] = {}; }},
        {"jam of another code", [](Jam& t) { t.Floor(3, 4, S::Jam_G); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        OpenPlain();
        Floor(0, 4, S::Jam);
        c.block(*this);
        gp->ChangeJamSquare({}, {0, 4}, S::Jam, 3, false);
        EXPECT_TRUE(IsJam(1, 4));
        EXPECT_TRUE(IsJam(2, 4));
        if (gp->FloorPool[3][4]) {
            EXPECT_NE(FloorAt(3, 4), S::Jam);
        }
        EXPECT_FALSE(IsJam(4, 4));
        EXPECT_FALSE(IsJam(8, 4));
    }
}

TEST_F(Jam, BlastCoversOnlyCellsJoinedToItsStart) {
    OpenPlain();
    Floor(4, 4, S::Jam);
    for (int y : {3, 4, 5})
        Book(3, y); // a wall on the left of the block
    gp->ChangeJamSquare({{2, 4}, {6, 4}}, {4, 4}, S::Jam, 1, false);
    for (int x = 4; x <= 5; ++x)
        for (int y = 3; y <= 5; ++y)
            EXPECT_TRUE(IsJam(x, y)) << x << "," << y;
    EXPECT_FALSE(IsJam(2, 4)); // in the area, cut off by the wall
    EXPECT_TRUE(IsJam(6, 4));  // in the area and joined through (5, 4)
    EXPECT_FALSE(IsJam(6, 5)); // joined, but outside the area
}

TEST_F(Jam, BoostersCoverOrMark) {
    OpenPlain();
    Floor(4, 4, S::Jam);
    gp->m_toolTarget = gp->ItemPool[4][4];
    gp->m_toolTargetPos = {4, 4};
    gp->m_tool_Type = M_Tool_Type::FlyBroom;
    gp->Jam_OnLaunchTool();
    EXPECT_EQ(JamCount(), 17); // its row and its column

    OpenPlain();
    Floor(4, 4, S::Jam);
    gp->m_toolTarget = gp->ItemPool[4][4];
    gp->m_toolTargetPos = {4, 4};
    gp->m_tool_Type = M_Tool_Type::MagicCap;
    gp->m_toolDestryItem = {{1, 1}, {7, 7}};
    gp->Jam_OnLaunchTool();
    EXPECT_EQ(JamCount(), 1);
    EXPECT_EQ(gp->SquareAt(1, 1)->markForJam, S::Jam);
    EXPECT_EQ(gp->SquareAt(7, 7)->markForJam, S::Jam);
    gp->Jam_OnRemoveItem(gp->ItemPool[1][1].get(), {1, 1});
    EXPECT_TRUE(IsJam(1, 1));
    EXPECT_EQ(gp->SquareAt(1, 1)->markForJam, S::Empty);
    EXPECT_FALSE(IsJam(7, 7));
}

TEST_F(Jam, ColourWheelBombCoversTheBoardWithItsLastJamCode) {
    OpenPlain();
    Floor(2, 2, S::Jam_G); // lower left
    Floor(3, 2, S::Jam_Y); // lower right
    Floor(3, 3, S::Jam_R); // upper right (upper left has none)
    gp->Jam_OnColorBombStart({2, 2});
    int red = 0;
    for (int x = 0; x < 9; ++x)
        for (int y = 0; y < 9; ++y)
            red += FloorAt(x, y) == S::Jam_R ? 1 : 0;
    EXPECT_EQ(red, 79);
    EXPECT_EQ(FloorAt(2, 2), S::Jam_G);
    EXPECT_EQ(FloorAt(3, 2), S::Jam_Y);
}

TEST_F(Jam, EveryJamCellCountsOnce) {
    std::string down;
    for (int r = 0; r < 9; ++r)
        down += r == 4 ? "350 1 1 1 1 1 1 1 351\n" : "1 1 1 1 1 1 1 1 1\n";
    OpenPlain("101/20/0", down);
    auto& tasks = ZQ_TaskManager::GetInstance().TaskData_Buffer;
    EXPECT_EQ(lm->m_UIHeadManager->ownCount(1), 2);
    EXPECT_EQ(tasks[ZQ_TaskDataType::Collect_Jam], 2);
    gp->ChangeJamSquare({}, {0, 4}, S::Jam, 3, false); // the rest of the row up to the green jam
    EXPECT_EQ(lm->m_UIHeadManager->ownCount(1), 9);
    EXPECT_EQ(tasks[ZQ_TaskDataType::Collect_Jam], 9);

    OpenPlain("1/12/0", down); // no jam goal: the task still counts
    EXPECT_EQ(tasks[ZQ_TaskDataType::Collect_Jam], 2);
}

TEST_F(Jam, NewTileGrowsOutOfItsNeighbours) {
    OpenPlain();
    Floor(3, 4, S::Jam);
    Floor(5, 4, S::Jam);
    gp->Jam_OnAfterInitFloor();
    const int version = gp->JamMechanic()->m_jam_create_version;

    // Between two jams (mask 10): shows at once, no effect, still its sound.
    const int sounds = JamSounds();
    gp->ChangeJamSquareImp(S::Jam, {{4, 4}});
    EXPECT_EQ(gp->JamMechanic()->m_jam_create_version, version + 1);
    JamManager* mid = gp->GetJam(4, 4);
    ASSERT_NE(mid, nullptr);
    EXPECT_EQ(mid->Index, 10);
    EXPECT_FLOAT_EQ(mid->transform().localScale.x, 1);
    EXPECT_EQ(JamSounds(), sounds + 1);
    Frames(3);
    EXPECT_EQ(JamEffects(), 0);
    // Its neighbours were worked out again: each sees the new tile.
    EXPECT_EQ(gp->GetJam(3, 4)->Index, 2);
    EXPECT_EQ(gp->GetJam(5, 4)->Index, 8);

    // Alone (mask 0): grows from nothing with its effect.
    gp->ChangeJamSquareImp(S::Jam, {{0, 0}});
    JamManager* lone = gp->GetJam(0, 0);
    ASSERT_NE(lone, nullptr);
    EXPECT_EQ(lone->Index, 0);
    EXPECT_LT(lone->transform().localScale.x, 0.1f);
    Frames(3);
    EXPECT_GT(JamEffects(), 0);
    Frames(90);
    EXPECT_FLOAT_EQ(lone->transform().localScale.x, 1);

    // A batch that covers nothing keeps the version.
    Book(8, 8);
    const int v = gp->JamMechanic()->m_jam_create_version;
    gp->ChangeJamSquareImp(S::Jam, {{8, 8}});
    EXPECT_EQ(gp->JamMechanic()->m_jam_create_version, v);
}

TEST_F(Jam, PlayedClearsReachTheJamThroughTheBoardsHooks) {
    // A swapped run whose top candy stands on jam: the group's clear spreads it down the run.
    OpenPlain();
    PaintOneMoveAtTheTopLeft(); // (0, 6) with (1, 6) makes a run of (0, 6), (0, 7), (0, 8)
    Floor(0, 8, S::Jam);
    ASSERT_TRUE(gp->SwapItemByIndex({-4, 2}, {-3, 2}));
    ASSERT_TRUE(RunToPlaying(10));
    for (int y : {6, 7, 8})
        EXPECT_TRUE(IsJam(0, y)) << y;
    EXPECT_FALSE(IsJam(1, 6));

    // The fly broom launched on a candy on jam: its row and its column turn to jam.
    OpenPlain();
    Floor(4, 4, S::Jam);
    gp->m_tool_Type = M_Tool_Type::FlyBroom;
    gp->m_gameState(M_GameState::useTools);
    ASSERT_TRUE(gp->ClickUp(&gp->ItemAt(4, 4)->gameObject()));
    ASSERT_TRUE(RunToPlaying(15));
    EXPECT_EQ(JamCount(), 17);
}
