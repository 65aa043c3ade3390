// Key bears freed from frozen floors and flown to their slot, the pending sun's leaving and
// what its events open, and rope locks breaking level by level.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "board/MoveEffectManager.h"
#include "board/level_scene_fixture.h"
#include "rules/Collections.h"
#include "engine/Skeleton.h"
#include "engine/StandIn.h"
#include "level/UIHeadManager.h"
#include "mechanics/GoldKeyManager.h"
#include "mechanics/LockManager.h"
#include "mechanics/PendItemManager.h"

namespace {

// A board of Normal squares; `down` lists the floor code of chosen cells.
std::string Level(const std::string& header, const std::vector<std::pair<int, int>>& ice,
                  int floor = 5, const std::string& top = "") {
    // The header comes first, so a test sets its own GM and goal lines while the limit, score and
    // colour rates stay the same for all levels built here.
    std::string text = header + "LMT 0/25\nSSC 1000/2500/4000\nITR 17/17/17/17/16/16/0/0/0\n";
    text += "MATRIX_UP\n";
    for (int r = 0; r < 9; ++r)
        text += "1 1 1 1 1 1 1 1 1\n";
    text += "MATRIX_DOWN\n";
    // The text lists the top row first, so y runs downwards; the pairs in `ice` can then be plain
    // board coordinates.
    for (int y = 8; y >= 0; --y) {
        std::string line;
        for (int x = 0; x < 9; ++x) {
            // A listed cell gets `floor`, by default the frozen code 5; any other cell gets 1, a
            // Normal floor.
            const bool listed = std::find(ice.begin(), ice.end(), std::pair{x, y}) != ice.end();
            line += (x ? " " : "") + std::to_string(listed ? floor : 1);
        }
        text += line + "\n";
    }
    return text + top;
}

// Null means no bear or more than one. A wait for null is therefore a wait for the bear's end only
// in a level that holds a single bear.
GoldKeyManager* OnlyBear() {
    auto keys = engine::GameObject::FindObjectsOfType<GoldKeyManager>();
    return keys.size() == 1 ? keys[0] : nullptr;
}

bool Listed(const std::vector<engine::Vector2>& v, engine::Vector2 p) {
    return std::find(v.begin(), v.end(), p) != v.end();
}

} // namespace

class Keys : public LevelSceneTest {
protected:
    // Strikes one cell directly, so a test chooses the order of the breaks without playing
    // matches.
    void Hit(int x, int y) { MoveEffectManager::Instance->checkSquare({float(x), float(y)}); }
};

TEST_F(Keys, BigBearIsFreedAtTheLastBreakAndBecomesVisibleAtTheFirst) {
    // The frozen patch is two cells wide and three high, and one bear lies under all six, so only
    // the sixth break may free it.
    const std::vector<std::pair<int, int>> ice = {{3, 3}, {4, 3}, {3, 4}, {4, 4}, {3, 5}, {4, 5}};
    OpenText(Level("GM 4\nCIN1 8/0/1\n", ice));
    ASSERT_TRUE(RunToPlaying());
    GoldKeyManager* bear = OnlyBear();
    ASSERT_NE(bear, nullptr);
    // Copied before the first hit, since both position lists are searched for this value after
    // each break.
    const engine::Vector2 centre = bear->m_Pos;
    EXPECT_TRUE(Listed(lm->m_KeyPoses, centre));
    // The first hit already moves the bear from m_KeyPoses to m_KeyVisablePoses and later hits
    // keep it there. isCollected must stay false for i = 0 to 4 and turn true at i = 5.
    for (std::size_t i = 0; i < ice.size(); ++i) {
        Hit(ice[i].first, ice[i].second);
        EXPECT_FALSE(Listed(lm->m_KeyPoses, centre)) << i;
        EXPECT_TRUE(Listed(lm->m_KeyVisablePoses, centre)) << i;
        EXPECT_EQ(bear->isCollected, i + 1 == ice.size()) << i;
    }
    engine::GameObject* go = &bear->gameObject();
    // The freed bear is handed to flyItems in the same call as the last break, before any frame
    // runs.
    EXPECT_TRUE(std::any_of(gp->flyItems.begin(), gp->flyItems.end(),
                            [go](const auto& r) { return r.get() == go; }));
    EXPECT_EQ(bear->index0, 1);
    // Jump, flight of 1 s, landing: the slot counts one and the bear is gone.
    ASSERT_TRUE(RunUntil([] { return OnlyBear() == nullptr; }, 4));
    EXPECT_EQ(lm->m_UIHeadManager->ownCount1, 1);
}

TEST_F(Keys, CookieFloorsCountAsFrozenAndTheirLastBreakFreesTheBear) {
    OpenText(Level("GM 4\nCIN1 9/0/1\n", {{3, 3}, {4, 3}}));
    ASSERT_TRUE(RunToPlaying());
    GoldKeyManager* bear = OnlyBear();
    ASSERT_NE(bear, nullptr);
    // Both frozen floors are swapped for cookies before any hit, so nothing but the cookies can be
    // holding the bear.
    for (auto [x, y] : {std::pair{3, 3}, std::pair{4, 3}})
        gp->SquareAt(x, y)->setState_Bottom(M_SquareState::Cookie1);
    // Asks for a collection with both cookies whole; a check that looked for ice alone would free
    // the bear here.
    lm->tryCollectGoldKeys();
    EXPECT_FALSE(bear->isCollected);
    Hit(3, 3);
    EXPECT_FALSE(bear->isCollected);
    Hit(4, 3);
    EXPECT_EQ(gp->SquareAt(4, 3)->SquareState_Down, M_SquareState::Normal);
    EXPECT_TRUE(bear->isCollected);
}

TEST_F(Keys, BearsFlyToTheSlotOfTheFirstKeyGoalAfterSlotOne) {
    OpenText(Level("GM 4\nCIN1 9/0/1\n", {{3, 3}, {4, 3}}));
    ASSERT_TRUE(RunToPlaying());
    // Slot 1 is looked at last: {Key_S, Item_R, Key_B} gives 3 although slot 1 is a key too,
    // {Key_B, Key_S, Item_R} gives 2, and with no key in slots 2 and 3 the answer falls back to 1.
    struct Case {
        std::array<Collections, 3> goals;
        int slot;
    } cases[] = {
        {{Collections::Key_S, Collections::Item_R, Collections::Key_B}, 3},
        {{Collections::Key_B, Collections::Key_S, Collections::Item_R}, 2},
        {{Collections::Key_B, Collections::Item_R, Collections::Item_G}, 1},
    };
    // The two positions differ, so the flight target shows which slot was really used.
    lm->m_CollectionPos2 = {20, 30};
    lm->m_CollectionPos3 = {40, 50};
    for (const Case& c : cases) {
        lm->m_Collections = c.goals;
        // No frame runs between the cases, so the same bear is still there and can be sent off
        // again with new goals.
        GoldKeyManager* bear = OnlyBear();
        ASSERT_NE(bear, nullptr);
        bear->CollectKey();
        EXPECT_EQ(bear->index0, c.slot);
        if (c.slot == 3) {
            EXPECT_EQ(bear->m_TargetPos, engine::Vector2(40, 50));
        }
    }
}

// Shares Hit with the key tests, because the sun too is freed by breaking the floors over it.
class Sun : public Keys {};

TEST_F(Sun, ItsEventsOpenTheAreaInOrderAndHoldTheMatchesUntilHalfASecondAfterTheDrop) {
    engine::StandIns::Reset();
    OpenText(Level("GM 1\nCIN1 1/12/0\nPEND 1/0/0/1/7/5/7\n", {{2, 2}, {3, 2}, {2, 3}, {3, 3}}));
    ASSERT_TRUE(RunToPlaying());
    engine::GameObject* sunObj = lm->PendingItemInLevel.get();
    ASSERT_NE(sunObj, nullptr);
    PendItemManager* sun = sunObj->GetComponent<PendItemManager>();
    ASSERT_EQ(lm->m_CloudObjs.size(), 2u);
    // The sun lies under a two by two frozen patch: three breaks leave it held, the fourth frees
    // it.
    Hit(2, 2);
    Hit(3, 2);
    Hit(2, 3);
    EXPECT_FALSE(sun->isCollected);
    Hit(3, 3);
    EXPECT_TRUE(sun->isCollected);

    // Watch the steps frame by frame: clouds gone, cells opened, items dropped.
    float cloudsGone = -1, opened = -1, dropped = -1, released = -1, t = 0;
    // The ref turns false once the sun is destroyed, which lets the loop test for its end where
    // the raw pointer would dangle.
    const engine::Ref<engine::GameObject> sunRef(sunObj);
    // Goes on until the matches are released and the sun is gone as well, with three seconds as
    // the limit.
    while (t < 3 && (released < 0 || sunRef)) {
        Frame();
        t += kStep;
        const bool clouds = std::none_of(lm->m_CloudObjs.begin(), lm->m_CloudObjs.end(),
                                         [](const auto& c) { return bool(c); });
        if (clouds && cloudsGone < 0) cloudsGone = t;
        // The area opens on the event that holds the matches (LevelManager::PendingSpace).
        if (gp->isPendingSpace && opened < 0) opened = t;
        // isPendingSpace is false before the area opens too, so a release only counts after the
        // opening has been seen.
        if (opened >= 0) {
            if (gp->isPendingSpace && released >= 0) ADD_FAILURE() << "held again at " << t;
            if (!gp->isPendingSpace && released < 0) released = t;
        }
        if (lm->isPendDropOver && dropped < 0) dropped = t;
    }
    // Each time starts at -1, so a positive value proves that the step happened at all.
    ASSERT_GT(cloudsGone, 0);
    ASSERT_GT(opened, 0);
    EXPECT_LT(cloudsGone, opened);
    // The drop happens only while the board is playing; the test board is.
    ASSERT_GT(dropped, opened);
    EXPECT_NEAR(released, dropped + 0.5f, 0.05f);
    EXPECT_FALSE(sunRef);
}

TEST_F(Sun, LeavesWithin225SecondsWithoutItsCompletion) {
    OpenText(Level("GM 1\nCIN1 1/12/0\n", {}));
    ASSERT_TRUE(RunToPlaying());
    auto data = std::make_shared<engine::SkeletonData>();
    data->name = "SlowSun";
    // The leaving animation lasts ten seconds, far beyond the limit, so its completion cannot be
    // what removes the sun.
    data->animations.push_back({"taiyang_tuichang", 10.0f, {}});
    engine::GameObject& go = engine::GameObject::Create("Sun");
    go.AddComponent<engine::SkeletonAnimation>().skeletonData = data;
    PendItemManager& sun = go.AddComponent<PendItemManager>();
    sun.SetBoard(gp);
    Frame();
    sun.setItemPosition(0, 0);
    ASSERT_TRUE(sun.CheckFree());
    const engine::Ref<engine::GameObject> ref(&go);
    // The two checks enclose the limit: at 2.2 s the sun must still be there, and 0.1 s later, at
    // 2.3 s, it must be gone.
    Frames(static_cast<int>(2.2f / kStep));
    EXPECT_TRUE(ref);
    Frames(static_cast<int>(0.1f / kStep));
    EXPECT_FALSE(ref);
    EXPECT_FALSE(gp->isPendingSpace);
}

class Locks : public Keys {
protected:
    LockManager* LockOn(int x, int y) {
        // Looks for the name an instantiated copy carries, and gives null for a square without a
        // lock view.
        engine::Transform* t = gp->SquareAt(x, y)->transform().Find("Lock(Clone)");
        return t ? t->gameObject().GetComponent<LockManager>() : nullptr;
    }
};

TEST_F(Locks, ALock3KeepsItsViewAndALock1Breaks) {
    // Row 4 holds code 8, a Lock1, at x = 0 and code 10, a Lock3, at x = 1.
    std::string top = "MATRIX_TOP\n";
    for (int y = 8; y >= 0; --y)
        top += y == 4 ? "8 10 1 1 1 1 1 1 1\n" : "1 1 1 1 1 1 1 1 1\n";
    OpenText(Level("GM 1\nCIN1 1/12/0\n", {}, 5, top));
    ASSERT_TRUE(RunToPlaying());
    ASSERT_NE(LockOn(0, 4), nullptr);
    // A Lock3 square has no view of its own; give it one as the level's lock maker would.
    EXPECT_EQ(LockOn(1, 4), nullptr);
    // Made a child of the square, because LockOn searches only there.
    engine::GameObject& view =
        engine::Instantiate(*gp->m_Blocks[1], &gp->SquareAt(1, 4)->transform());
    view.GetComponent<LockManager>()->SetLock(10, true);

    // One hit takes one level: the Lock3 becomes a Lock2, and the same view stays with its count
    // lowered to 2.
    ASSERT_TRUE(MoveEffectManager::Instance->tryCleanLock({1, 4}));
    ASSERT_NE(LockOn(1, 4), nullptr);
    EXPECT_EQ(LockOn(1, 4)->Locks, 2);
    EXPECT_EQ(gp->SquareAt(1, 4)->SquareState_Top, M_SquareState::Lock2);

    // A Lock1 has no level left after the hit, so its view goes and the square's top layer returns
    // to Normal.
    ASSERT_TRUE(MoveEffectManager::Instance->tryCleanLock({0, 4}));
    const engine::Ref<LockManager> gone(LockOn(0, 4));
    Frame();
    EXPECT_FALSE(gone);
    EXPECT_EQ(gp->SquareAt(0, 4)->SquareState_Top, M_SquareState::Normal);
}
