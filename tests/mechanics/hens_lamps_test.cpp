// Hens laying eggs and flying onto candies, lamps lit and collected at the end of a turn,
// puddings collected by runs, and the magic bottle's board clear.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "board/ItemManager.h"
#include "board/level_scene_fixture.h"
#include "board/MoveEffectManager.h"
#include "engine/Skeleton.h"
#include "level/UIHeadManager.h"
#include "mechanics/StoneManager.h"

using engine::GameObject;
using engine::Ref;
using engine::Vector2;

class HensLamps : public LevelSceneTest {
protected:
    // `goal` follows CIN1 as code/amount/0, so "84/10/0" asks for ten of element 84. The lambda is
    // called on the spot and yields nine rows of nine plain squares.
    void OpenPlain(const std::string& goal = "1/12/0") {
        OpenText("GM 1\nLMT 0/25\nSSC 1000/2500/4000\nCIN1 " + goal +
                 "\nITR 17/17/17/17/16/16/0/0/0\n" + [] {
                     std::string rows;
                     for (int r = 0; r < 9; ++r)
                         rows += "1 1 1 1 1 1 1 1 1\n";
                     return rows;
                 }());
        ASSERT_TRUE(RunToPlaying(5));
        PaintOneMoveAtTheTopLeft();
    }
    // Destroys at once rather than at the end of the frame, so the cell can be filled again in the
    // same call. An already empty cell is accepted.
    void Empty(int x, int y) {
        if (GameObject* go = gp->ItemPool[x][y].get()) engine::DestroyImmediate(*go);
        gp->ItemPool[x][y] = {};
    }
    // Puts element `code` on a cell in place of its candy. The result is null when nothing was
    // built or the object has no StoneManager, so callers that need the manager assert on it.
    StoneManager* Make(int code, int x, int y) {
        Empty(x, y);
        gp->TryCreateASquareItem(code, x, y, false);
        // The element code doubles as the square state, so square and item agree about what stands
        // there.
        if (SquareManager* sq = gp->SquareAt(x, y))
            sq->setState_Upper(static_cast<M_SquareState>(code));
        GameObject* go = gp->ItemPool[x][y].get();
        return go ? go->GetComponent<StoneManager>() : nullptr;
    }
    void EndTurn(float maxSeconds = 6) {
        gp->waitTime = -1;
        gp->m_gameState(M_GameState::waitToPlay);
        ASSERT_TRUE(RunToPlaying(maxSeconds));
    }
    UIHeadManager& Head() { return *lm->m_UIHeadManager; }
    // Counts how often the effect manager's own object is listed in flyItems. It can be entered
    // several times, once for each star in flight, so a plain search would not do.
    int Tokens() const {
        const GameObject* me = &MoveEffectManager::Instance->gameObject();
        return static_cast<int>(std::count_if(gp->flyItems.begin(), gp->flyItems.end(),
                                              [me](const auto& r) { return r.get() == me; }));
    }
};

TEST_F(HensLamps, TwoHensLayEggsAndTakeTwoCandies) {
    OpenPlain();
    StoneManager* a = Make(40, 1, 1);
    StoneManager* b = Make(40, 7, 7);
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    // The landing's candy goes 0.3 s after the landing event.
    double landed = -1;
    // This reference turns null when the candy is destroyed, which is how the loop below notices
    // the moment.
    Ref<GameObject> taken;
    // When this animation starts the hen has its target and the candy still lies there, so this is
    // the time to take hold of it.
    a->m_animation->state().Start.AddListener([&](engine::TrackEntry& e) {
        if (e.animationName() != "2_feifeifei") return;
        const Vector2 t = a->EggBearPos;
        taken = gp->ItemPool[static_cast<int>(t.x)][static_cast<int>(t.y)];
    });
    a->m_animation->state().Event.AddListener(
        [&](engine::TrackEntry&, const engine::SkeletonEvent& e) {
            // Keeps the first landing event; later ones must not move the time.
            if (e.name == "YJxiaoshi" && landed < 0) landed = engine::Time::timeAsDouble();
        });
    double takenGone = -1;
    // The hens are entered by hand as ready to lay, and the turn end then sends them off.
    gp->ActiveHens = {Ref<StoneManager>(a), Ref<StoneManager>(b)};
    gp->waitTime = -1;
    gp->m_gameState(M_GameState::waitToPlay);
    // Stepped by hand, up to 360 frames, because the candy has to be looked at after each one.
    for (int f = 0; f < 6 * 60 && gp->m_gameState() != M_GameState::playing; ++f) {
        Frame();
        // `taken` is also null before the flight starts, so without the test on `landed` the candy
        // would seem gone from the first frame.
        if (landed >= 0 && takenGone < 0 && !taken) takenGone = engine::Time::timeAsDouble();
    }
    ASSERT_EQ(gp->m_gameState(), M_GameState::playing) << static_cast<int>(gp->m_gameState());
    ASSERT_GE(landed, 0);
    ASSERT_GE(takenGone, 0);
    EXPECT_NEAR(takenGone - landed, 0.3, 0.05);
    // Both hens choose in the same turn and must not settle on one candy.
    EXPECT_NE(a->EggBearPos, b->EggBearPos);
    for (StoneManager* hen : {a, b}) {
        const int x = static_cast<int>(hen->EggBearPos.x), y = static_cast<int>(hen->EggBearPos.y);
        EXPECT_EQ(gp->ItemPool[x][y].get(), &hen->gameObject());
        EXPECT_EQ(gp->SquareAt(x, y)->SquareState, M_SquareState::Item_Hen);
    }
    // The squares the hens left hold an egg, whose item type is Dragon, and are plain again
    // although the hens had marked them with their own state.
    for (auto [x, y] : {std::pair{1, 1}, std::pair{7, 7}}) {
        const ItemManager* egg = gp->ItemAt(x, y);
        ASSERT_NE(egg, nullptr);
        EXPECT_EQ(egg->ItemType, M_ItemType::Dragon);
        EXPECT_EQ(gp->SquareAt(x, y)->SquareState, M_SquareState::Normal);
    }
}

TEST_F(HensLamps, HenWithoutATargetLandsOnItsOwnSquare) {
    OpenPlain();
    StoneManager* hen = Make(40, 4, 4);
    ASSERT_NE(hen, nullptr);
    // With the other 80 squares blocked, the hen's own is the sole one left that is not, and it
    // must not count as a target.
    for (int x = 0; x < 9; ++x)
        for (int y = 0; y < 9; ++y)
            if (x != 4 || y != 4) gp->SquareAt(x, y)->SquareState = M_SquareState::Block1;
    double tookOff = -1, cameDown = -1;
    hen->m_animation->state().Start.AddListener([&](engine::TrackEntry& e) {
        if (e.animationName() == "1_qifei") tookOff = engine::Time::timeAsDouble();
        if (e.animationName() == "3_jiangluo") cameDown = engine::Time::timeAsDouble();
    });
    engine::Debug::Capture log;
    // Called directly, without a turn end, so that nothing but the hen's flight is under test.
    hen->BearEggs(0);
    Frames(3 * 60);
    EXPECT_TRUE(log.ContainsError("飞鸡没找到位置！"));
    // Even without a target it stays in the air for 0.5 s between take-off and descent.
    EXPECT_NEAR(cameDown - tookOff, 0.5, 0.05);
    EXPECT_EQ(gp->ItemPool[4][4].get(), &hen->gameObject()); // it took nothing, itself least
    EXPECT_EQ(gp->SquareAt(4, 4)->SquareState, M_SquareState::Item_Hen);
}

// Leaving needs all lamps lit; stars and counting need, besides that, a goal that is still open.
// The middle case separates the two: its lamps go, yet nothing is added and no star flies.
TEST_F(HensLamps, LampsLeaveOnlyWhenAllAreLit) {
    struct Case {
        const char* name;
        int lit;       // of three
        bool goalFull; // the lamp goal is already complete
        int added;     // to the lamp slot
        bool stars;
    } cases[] = {
        {"one unlit", 2, false, 0, false},
        {"goal complete", 3, true, 0, false},
        {"three lit, ten left", 3, false, 3, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        OpenPlain("84/10/0");
        std::vector<Ref<GameObject>> lamps;
        for (int i = 0; i < 3; ++i) {
            StoneManager* s = Make(84, 2 + 2 * i, 4);
            ASSERT_NE(s, nullptr);
            lamps.emplace_back(&s->gameObject());
            // A new lamp is unlit and this call lights it, so the first `lit` of the three at x =
            // 2, 4 and 6 are on.
            if (i < c.lit) s->ChangeLampState();
        }
        // The test adds nothing to this list; building a lamp enters it there.
        ASSERT_EQ(gp->LampList.size(), 3u);
        // Fills the goal to 10 of 10. It must come before `own` is read, or the difference below
        // would include this step.
        if (c.goalFull) Head().ownCount(1) = Head().needCount(1);
        const int own = Head().ownCount(1);
        gp->waitTime = -1;
        gp->m_gameState(M_GameState::waitToPlay);
        // Stars are listed for part of the run only, so the highest number seen is kept: three at
        // once, and none left at the end.
        int peakTokens = 0;
        for (int f = 0; f < 4 * 60; ++f) {
            Frame();
            peakTokens = std::max(peakTokens, Tokens());
        }
        EXPECT_EQ(Head().ownCount(1) - own, c.added);
        EXPECT_EQ(peakTokens, c.stars ? 3 : 0);
        EXPECT_EQ(Tokens(), 0);
        if (c.lit < 3) {
            EXPECT_EQ(gp->LampList.size(), 3u);
            for (const auto& l : lamps)
                EXPECT_TRUE(l);
        } else {
            EXPECT_TRUE(gp->LampList.empty());
            // A new item may stand here by now, so the cell is compared with the old lamp and not
            // expected to be empty.
            for (int i = 0; i < 3; ++i)
                EXPECT_NE(gp->ItemPool[2 + 2 * i][4].get(), lamps[i].get());
        }
    }
}

TEST_F(HensLamps, PuddingRunsFlyToTheirGoalOrClearInPlace) {
    for (bool goal : {true, false}) {
        SCOPED_TRACE(goal ? "pudding goal" : "no pudding goal");
        OpenPlain(goal ? "80/10/0" : "1/12/0");
        std::vector<Ref<GameObject>> puddings;
        for (int x = 2; x < 6; ++x) {
            Make(80, x, 1);
            // Held separately because the match empties the cells at once while the puddings may
            // still be flying.
            puddings.emplace_back(gp->ItemPool[x][1]);
        }
        // A pudding counts by its power: with one of 2 and three of 1, the goal rises by 5 and not
        // by 4.
        gp->ItemAt(3, 1)->m_Power = 2;
        const int own = Head().ownCount(1);
        ASSERT_TRUE(mm->checkMatchForPudding());
        for (int x = 2; x < 6; ++x)
            EXPECT_FALSE(gp->ItemPool[x][1]);
        // Two frames are enough to tell the cases apart: with the goal all four objects still
        // exist, without it they are already gone.
        Frames(2);
        int alive = 0;
        for (const auto& p : puddings)
            alive += p ? 1 : 0;
        EXPECT_EQ(alive, goal ? 4 : 0); // flying, or cleared where they stood
        Frames(2 * 60);
        EXPECT_EQ(Head().ownCount(1) - own, goal ? 5 : 0);
        for (const auto& p : puddings)
            EXPECT_FALSE(p);
    }
}

TEST_F(HensLamps, FullMagicBottleTakesEveryItemOnce) {
    OpenPlain();
    // Four cells are spoken for in three different lists: (0, 0) and (1, 0) here, (2, 0) as an
    // explosion, (3, 0) by its item. The bottle must pass over them, which leaves 81 - 4 = 77.
    gp->m_wholeMarch = {{0, 0}, {1, 0}};
    gp->m_MultyExplosionMarch = {{2, 0}};
    gp->m_CleanItems = {gp->ItemPool[3][0]};
    lm->m_MagicBottleInGame = 1;
    gp->magicBottleClean();
    EXPECT_EQ(lm->m_MagicBottleInGame, 0);
    EXPECT_EQ(gp->m_wholeMarch.size(), 2u + 77u);
    std::set<std::pair<int, int>> cells;
    // insert reports false for a cell already in the set, so this finds a cell listed twice.
    for (const Vector2& c : gp->m_wholeMarch)
        EXPECT_TRUE(cells.insert({static_cast<int>(c.x), static_cast<int>(c.y)}).second);
    EXPECT_FALSE(cells.count({2, 0}));
    EXPECT_FALSE(cells.count({3, 0}));
    EXPECT_EQ(gp->m_CleanItems.size(), 1u + 77u);
    // Candies taken by the bottle carry the lightning.
    EXPECT_NE(gp->ItemPool[8][8]->transform().childCount(), 0);
}

// Grow mode: the first plain open square in board order becomes grow ground, one frame after
// the board is filled; a hole and a chocolate block before it are passed over.
TEST_F(HensLamps, GrowModeMarksTheFirstPlainSquareAsGrowGround) {
    // The flag is static and would outlast this test. The destructor clears it on every way out,
    // including a failed ASSERT.
    struct ModeOff {
        ~ModeOff() { M_GameData::isModGrow = false; }
    } off;
    M_GameData::isModGrow = true;
    // Column 0 reads 0, 2, 1 from the bottom, so the first plain square is (0, 2). That also fixes
    // the order: the scan goes up a column before moving right, or (1, 0) would have come first.
    std::string rows;
    for (int y = 8; y >= 0; --y)
        rows += y == 0   ? "0 1 1 1 1 1 1 1 1\n"
                : y == 1 ? "2 1 1 1 1 1 1 1 1\n"
                         : "1 1 1 1 1 1 1 1 1\n";
    OpenText(Board(rows));
    ASSERT_TRUE(RunToPlaying(5));
    for (int x = 0; x < 9; ++x)
        for (int y = 0; y < 9; ++y) {
            if (SquareManager* sq = gp->SquareAt(x, y)) {
                // Checks the whole board, so a second marked square fails as well as a missing
                // one.
                EXPECT_EQ(sq->isModGrow, x == 0 && y == 2) << x << ", " << y;
            }
        }
}
