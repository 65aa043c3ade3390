// Board motions: blast waves, the five-match wave, the click bump, the drop-in entrance, the
// convergence into a new special and the failed swap.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "board/MoveEffectManager.h"
#include "engine/Animation.h"
#include "engine/Random.h"
#include "foundation/enums/M_GameState.h"
#include "match/MarchManager.h"
#include "support/BoardFixture.h"

namespace {

class MotionTest : public BoardTest {
protected:
    void SetUp() override {
        BoardTest::SetUp();
        auto& fx = engine::GameObject::Create("MoveEffectManager");
        me = &fx.AddComponent<MoveEffectManager>();
        Frames(1);
    }
    // Fills the board with candies whose colours make no run.
    void FillNoRun() {
        for (int x = 0; x < 9; ++x)
            for (int y = 0; y < 9; ++y)
                Candy((x + 3 * y) % 6 + 1, x, y);
    }
    static M_Functions::MoveTerm Term(float x, float y, int range) {
        M_Functions::MoveTerm t;
        t.CenterPos = {x, y};
        t.range = range;
        return t;
    }
    MoveEffectManager* me = nullptr;
};

} // namespace

TEST(WaveDelay, FollowsTheBlastCodeTable) {
    struct Case {
        int index, d, along;
        float delay;
    };
    const Case cases[] = {
        {3, 3, 6, 0.24f}, // row blast: 5 columns and 3 rows away
        {2, 1, 1, 0.03f}, // column blast next to the centre
        {1, 1, 0, 0.0f},  {1, 3, 0, 0.2f}, {1011, 4, 0, 0.3f}, {7, 3, 0, 0.0f}, // unknown code
    };
    for (const Case& c : cases)
        EXPECT_NEAR(MoveEffectManager::WaveDelay(c.index, c.d, c.along), c.delay, 1e-5f)
            << "code " << c.index << " distance " << c.d;
    engine::Random::InitState(3);
    for (int i = 0; i < 20; ++i) {
        const float a = MoveEffectManager::WaveDelay(1012, 2, 0);
        const float b = MoveEffectManager::WaveDelay(1022, 2, 0);
        EXPECT_GE(a, 0.05f);
        EXPECT_LE(a, 0.07f + 1e-5f);
        EXPECT_GE(b, 0.05f);
        EXPECT_LE(b, 0.10f + 1e-5f);
    }
}

TEST_F(MotionTest, RowBlastPushesAnItemFiveColumnsAwayAfterItsDelay) {
    FillNoRun();
    gp->m_moveTerms = {Term(0, 4, 3)};
    me->Explosion(gp->m_moveTerms, 3);
    ItemManager* far = gp->ItemAt(5, 7);    // 5 columns, 3 rows away: 0.24 s
    ItemManager* beyond = gp->ItemAt(5, 8); // 4 rows away: out of reach
    ItemManager* centre = gp->ItemAt(0, 4); // the term's centre is marked, not pushed
    EXPECT_EQ(far->AnimState, M_ItemAnimState::wave);
    EXPECT_EQ(centre->AnimState, M_ItemAnimState::wave);
    EXPECT_EQ(beyond->AnimState, M_ItemAnimState::stay);
    Seconds(0.2f);
    EXPECT_FALSE(far->bWave);
    Seconds(0.07f);
    EXPECT_TRUE(far->bWave);
    EXPECT_FALSE(centre->bWave);
    EXPECT_FALSE(beyond->bWave);
}

TEST_F(MotionTest, CrossBlastReachesTheSevenBySevenSquare) {
    FillNoRun();
    gp->m_moveTerms = {Term(4, 4, 3)};
    me->Explosion(gp->m_moveTerms, 1);
    EXPECT_TRUE(gp->ItemAt(5, 5)->bWave); // distance 1: at once
    EXPECT_FALSE(gp->ItemAt(7, 1)->bWave);
    EXPECT_EQ(gp->ItemAt(7, 1)->AnimState, M_ItemAnimState::wave);
    EXPECT_EQ(gp->ItemAt(8, 4)->AnimState, M_ItemAnimState::stay); // distance 4
    EXPECT_EQ(gp->ItemAt(0, 0)->AnimState, M_ItemAnimState::stay);
    Seconds(0.15f);
    EXPECT_FALSE(gp->ItemAt(7, 1)->bWave);
    Seconds(0.1f);
    EXPECT_TRUE(gp->ItemAt(7, 1)->bWave); // distance 3: after 0.2 s
}

TEST_F(MotionTest, FallingOrTouchedItemsAreNotPushed) {
    FillNoRun();
    gp->ItemAt(4, 5)->AnimState = M_ItemAnimState::drop;
    gp->ItemAt(5, 4)->AnimState = M_ItemAnimState::click;
    gp->ItemAt(3, 4)->AnimState = M_ItemAnimState::wave; // still in a wave: taken again
    gp->m_moveTerms = {Term(4, 4, 3)};
    me->Explosion(gp->m_moveTerms, 1);
    EXPECT_EQ(gp->ItemAt(4, 5)->AnimState, M_ItemAnimState::drop);
    EXPECT_FALSE(gp->ItemAt(4, 5)->bWave);
    EXPECT_EQ(gp->ItemAt(5, 4)->AnimState, M_ItemAnimState::click);
    EXPECT_FALSE(gp->ItemAt(5, 4)->bWave);
    EXPECT_TRUE(gp->ItemAt(3, 4)->bWave);
    // An empty list moves nothing.
    me->Explosion({}, 1);
}

TEST(FiveMarchWave, DistancesAroundTheCentres) {
    const std::vector<M_Functions::MoveTerm> terms = {[] {
        M_Functions::MoveTerm t;
        t.CenterPos = {4, 4};
        t.range = 3;
        return t;
    }()};
    const auto d = MoveEffectManager::FiveMarchDistances(terms);
    EXPECT_EQ(d[4][4], 0); // a centre has no distance
    EXPECT_EQ(d[5][4], 1); // straight next to it
    EXPECT_EQ(d[5][5], 2); // diagonally next to it
    EXPECT_EQ(d[7][7], 4); // the corner (3, 3): power 3 - 4 = -1
    EXPECT_EQ(d[8][4], 0); // out of range
    // A second centre keeps the smaller distance and is itself left out.
    auto two = terms;
    two.push_back(two[0]);
    two[1].CenterPos = {7, 4};
    const auto e = MoveEffectManager::FiveMarchDistances(two);
    EXPECT_EQ(e[7][4], 0);
    EXPECT_EQ(e[6][4], 1);
    EXPECT_EQ(e[8][0], 0);
}

TEST_F(MotionTest, ClickBumpMarksOneCandyAndReleasesThePrevious) {
    ItemManager& a = Candy(1, 2, 2);
    ItemManager& b = Candy(2, 3, 2);
    me->PunchEffect(&a.gameObject());
    EXPECT_EQ(a.AnimState, M_ItemAnimState::click);
    me->PunchEffect(&a.gameObject()); // second tap: already in click state, nothing happens
    EXPECT_EQ(a.AnimState, M_ItemAnimState::click);
    me->PunchEffect(&b.gameObject());
    EXPECT_EQ(b.AnimState, M_ItemAnimState::click);
    EXPECT_EQ(a.AnimState, M_ItemAnimState::stay);
    EXPECT_EQ(me->m_ClickedItem.get(), &b.gameObject());
}

TEST_F(MotionTest, EntranceLiftsPreItemsHigherAndLandsOnTheCell) {
    for (bool pre : {false, true}) {
        ItemManager& im = Candy(1, 3, 5);
        im.gameObject().SetActive(false);
        me->entrance(&im.gameObject(), {3, 5}, 0.1f, pre);
        Frames(3);
        EXPECT_FALSE(im.gameObject().activeSelf()) << "shown before its delay";
        Seconds(0.1f + 0.15f - 3 * kStep);
        EXPECT_TRUE(im.gameObject().activeSelf());
        EXPECT_NEAR(im.transform().localPosition.y, (5 - 4) * 160.f + (pre ? 96.f : 80.f), 1.f);
        EXPECT_NEAR(im.transform().localScale.x, 1.5f, 0.01f);
        Seconds(0.4f);
        EXPECT_NEAR(im.transform().localPosition.y, 160.f, 0.01f);
        EXPECT_NEAR(im.transform().localPosition.z, 5 - 9, 0.01f);
        EXPECT_NEAR(im.transform().localScale.x, 1.f, 0.01f);
        engine::DestroyImmediate(&im.gameObject());
        gp->ItemPool[3][5] = {};
    }
}

// A piece an item machine hands in lands without the bump; a candy bumps as it lands.
TEST_F(MotionTest, EntranceBumpsOnLandingExceptAMachinesPiece) {
    for (const char* name : {"Candy", "ItemMachine_Item"}) {
        SCOPED_TRACE(name);
        const bool machine = std::string(name).rfind("ItemMachine", 0) == 0;
        ItemManager& im = Candy(1, 3, 5);
        im.gameObject().name = name;
        engine::Transform* picture = im.transform().Find("Item");
        ASSERT_NE(picture, nullptr);
        engine::Animation* clips = picture->gameObject().GetComponent<engine::Animation>();
        ASSERT_NE(clips, nullptr);
        me->entrance(&im.gameObject(), {3, 5}, 0, false);
        bool bumped = false;
        for (int f = 0; f < static_cast<int>(0.8f / kStep); ++f) {
            Frames(1);
            bumped = bumped || clips->IsPlaying("Punch1");
        }
        EXPECT_EQ(bumped, !machine);
        engine::DestroyImmediate(&im.gameObject());
        gp->ItemPool[3][5] = {};
    }
}

// The one unit raised for the new special goes back once, as it rises: the landing at 1.14 s
// takes no second unit from the other clears still running.
TEST_F(MotionTest, NewSpecialGivesItsUnitBackOnceWithoutAFall) {
    FillNoRun();
    engine::GameObject& go = gp->ItemAt(4, 4)->gameObject();
    ExplosionHold other(*gp); // a clear still running
    me->convergeTo(&go, {4, 4}, {4, 4}, true, false, ExplosionHold(*gp));
    Seconds(0.3f);
    EXPECT_EQ(gp->explosionCount(), 2);
    Seconds(0.15f); // past 0.38 s
    EXPECT_EQ(gp->explosionCount(), 1);
    Seconds(0.8f); // past 1.14 s
    EXPECT_EQ(gp->explosionCount(), 1);
    EXPECT_EQ(gp->ItemPool[4][4].get(), &go);
}

TEST_F(MotionTest, NewSpecialWithAFreeCellBelowFallsAndLowersOnce) {
    Candy(1, 4, 4);
    ExplosionHold other(*gp); // a clear still running
    engine::GameObject& go = gp->ItemAt(4, 4)->gameObject();
    me->convergeTo(&go, {4, 4}, {4, 4}, true, false, ExplosionHold(*gp));
    Seconds(0.25f);
    // Raised by one for the fall, lowered at once by the fall and by the convergence.
    EXPECT_EQ(gp->explosionCount(), 1);
    EXPECT_FALSE(gp->ItemPool[4][4]);
    EXPECT_EQ(gp->ItemPool[4][0].get(), &go);
    Seconds(1.5f);
    EXPECT_EQ(gp->explosionCount(), 1);
}

TEST_F(MotionTest, NewSpecialGoneBeforeItRisesGivesItsUnitBack) {
    FillNoRun();
    engine::GameObject& go = gp->ItemAt(4, 4)->gameObject();
    ExplosionHold other(*gp); // a clear still running
    me->convergeTo(&go, {4, 4}, {4, 4}, true, false, ExplosionHold(*gp));
    Seconds(0.1f);
    engine::Destroy(go); // replaced or blasted meanwhile
    gp->ItemPool[4][4] = {};
    Seconds(0.15f);
    EXPECT_EQ(gp->explosionCount(), 1);
    Seconds(1.2f);
    EXPECT_EQ(gp->explosionCount(), 1);
}

TEST_F(MotionTest, ConvergingCandiesLeaveAndAMissingItemGivesItsUnitBack) {
    FillNoRun();
    engine::Ref<engine::GameObject> side(&gp->ItemAt(3, 4)->gameObject());
    gp->ItemPool[3][4] = {};
    ExplosionHold unit(*gp);
    me->convergeTo(side.get(), {4, 4}, {3, 4}, false, false);
    Seconds(0.25f);
    EXPECT_FALSE(side);
    EXPECT_EQ(gp->explosionCount(), 1); // a candy of the group does not touch the count
    me->convergeTo(nullptr, {4, 4}, {4, 4}, true, false, std::move(unit));
    EXPECT_EQ(gp->explosionCount(), 0);
}

TEST(FailedSwap, LiftAndScaleByDirection) {
    struct Case {
        engine::Vector3 p1, p2;
        float lift, scale;
    };
    const Case cases[] = {
        {{0, 160, 0}, {0, 0, 0}, 30, 1.3f},   // moved candy on top
        {{0, 0, 0}, {0, 160, 0}, 0, 1.3f},    // moved from below
        {{0, 0, 0}, {160, 0, 0}, 40, 1.25f},  // side by side
        {{160, 0, 0}, {0, 30, 0}, 40, 1.25f}, // less than 50 units apart in height
    };
    for (const Case& c : cases) {
        const engine::Vector2 ls = MoveEffectManager::SwapFailedLiftScale(c.p1, c.p2);
        EXPECT_FLOAT_EQ(ls.x, c.lift);
        EXPECT_FLOAT_EQ(ls.y, c.scale);
    }
}

TEST_F(MotionTest, FailedSwapHoldsTheBoardAndReturnsBothCandies) {
    ItemManager& a = Candy(1, 2, 2);
    ItemManager& b = Candy(2, 3, 2);
    const engine::Vector3 pa = a.transform().position(), pb = b.transform().position();
    gp->isSwapItem = true;
    gp->m_SortExchange = {{2, 2}, {3, 2}};
    gp->m_gameState(M_GameState::checkAndChange);
    me->swapFailed(&a.gameObject(), &b.gameObject());
    EXPECT_EQ(gp->m_gameState(), M_GameState::justWait);
    EXPECT_TRUE(gp->m_SortExchange.empty());
    Seconds(0.1f);
    EXPECT_NEAR(a.transform().position().x, (2 * pa.x + 3 * pb.x) / 5, 1.f);
    EXPECT_NEAR(a.transform().position().y, pa.y + 40, 1.f);
    EXPECT_NEAR(a.transform().localScale.x, 1.25f, 0.01f);
    EXPECT_NEAR(b.transform().position().x, (3 * pa.x + pb.x) / 4, 1.f);
    EXPECT_EQ(gp->m_gameState(), M_GameState::justWait);
    Seconds(0.12f);
    EXPECT_EQ(gp->m_gameState(), M_GameState::waitToPlay);
    EXPECT_FALSE(gp->isSwapItem);
    EXPECT_NEAR(a.transform().position().x, pa.x, 0.01f);
    EXPECT_NEAR(a.transform().position().y, pa.y, 0.01f);
    EXPECT_NEAR(b.transform().position().x, pb.x, 0.01f);
    EXPECT_NEAR(a.transform().localScale.x, 1.f, 0.01f);
}

TEST_F(MotionTest, SqueezedSlideEndsInPlaceAtFullSize) {
    ItemManager& a = Candy(1, 2, 2);
    me->CompressedMove(&a.gameObject(), {0, -160, -7}, true, 0.3f);
    Seconds(0.15f);
    EXPECT_LT(a.transform().localScale.y, 0.95f);
    EXPECT_FLOAT_EQ(a.transform().localScale.x, 1.f);
    Seconds(0.2f);
    EXPECT_NEAR(a.transform().localPosition.y, -160.f, 0.01f);
    EXPECT_NEAR(a.transform().localScale.y, 1.f, 0.01f);
}
