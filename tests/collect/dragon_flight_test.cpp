// The flight of a grown dragon or hatched bird egg to its goal slot.
#include <gtest/gtest.h>

#include <array>

#include "board/ItemManager.h"
#include "board/M_GamePlay.h"
#include "board/MoveEffectManager.h"
#include "rules/Collections.h"
#include "engine/Engine.h"
#include "engine/Time.h"
#include "level/LevelManager.h"
#include "level/UIHeadManager.h"
#include "goal_slots_fixture.h"
#include "support/BoardFixture.h"

namespace {

using C = Collections;

using DragonFlight = GoalSlotsBoard;

} // namespace

// Slots count from 1, and 0 means no dragon or egg goal. Dragon goals in slots 2 and 3 give 2, yet
// a dragon in 1 and an egg in 3 give 3, so the rule is neither plain first match nor plain last
// match.
TEST(DragonFlight, SlotByGoalsAndNoneWithoutADragonGoal) {
    struct Case {
        std::array<C, 3> goals;
        int slot;
    } cases[] = {
        {{C::Item_G, C::Item_Dragon, C::Item_Dragon}, 2},
        {{C::Item_Dragon, C::Item_G, C::BirdEgg}, 3},
        {{C::Item_Dragon, C::Item_G, C::Item_Y}, 1},
        {{C::Item_G, C::Item_Y, C::Item_B}, 0},
    };
    DragonFlight f;
    for (const Case& c : cases) {
        f.b.level().m_Collections = c.goals;
        EXPECT_EQ(MoveEffectManager::DragonSlot(f.b.level()), c.slot);
    }
}

TEST(DragonFlight, LandsOneSecondAfterItsDelayAndCountsOnce) {
    for (bool goal : {true, false}) {
        SCOPED_TRACE(goal ? "dragon goal in slots 2 and 3" : "no dragon goal");
        DragonFlight f;
        f.Run(0.02f); // the level rules' start resets the goals
        f.b.level().m_Collections =
            goal ? std::array<C, 3>{C::Item_G, C::Item_Dragon, C::Item_Dragon}
                 : std::array<C, 3>{C::Item_G, C::Item_Y, C::Item_B};
        auto& go = engine::GameObject::Create("Dragon");
        go.AddComponent<ItemManager>().ItemType = M_ItemType::Dragon;
        // The reference turns empty once the object is destroyed, which is how the loop below
        // notices the landing.
        engine::Ref<engine::GameObject> ref(&go);
        const double start = engine::Time::timeAsDouble();
        MoveEffectManager::Instance->DragonCollect(&go, 0.5f);
        f.Run(0.05f);
        // Only 0.05 s of the 0.5 s delay has passed, so the dragon is listed while it still waits,
        // with or without a goal.
        EXPECT_EQ(f.b.gp().flyItems.size(), 1u);
        double gone = -1;
        // Up to 120 frames give two seconds for a landing due at 0.5 + 1 = 1.5 s. If the dragon
        // never vanishes, gone stays -1 and the time check fails.
        for (int i = 0; i < 120 && gone < 0; ++i) {
            f.Run(1.0f / 60);
            if (!ref) gone = engine::Time::timeAsDouble();
        }
        EXPECT_NEAR(gone - start, 1.5, 0.05);
        EXPECT_EQ(f.head->ownCount1, 0);
        // Without a dragon goal the flight takes just as long and the object still goes, but no
        // slot gains a point.
        EXPECT_EQ(f.head->ownCount2, goal ? 1 : 0);
        EXPECT_EQ(f.head->ownCount3, 0);
        EXPECT_TRUE(f.b.gp().flyItems.empty());
    }
}

TEST(DragonFlight, BowsLeftOnTheRightHalfAndOutOnTheLeft) {
    const engine::Vector3 p3(0, 1024, 0);
    const auto right = MoveEffectManager::DragonPath({300, -400, 0}, p3, 1200);
    EXPECT_LT(right[0].x, 300);             // swings left
    EXPECT_LT(right[1].x, right[0].x + 60); // and on left
    // The middle height comes from the third argument, not from the end point: halfway from -400
    // to 1200 is 400, while the end point's 1024 would give 312.
    EXPECT_NEAR(right[1].y, (-400 + 1200) / 2.0f, 1e-3);
    const auto left = MoveEffectManager::DragonPath({0, -400, 0}, p3, 1200); // x = 0: the left rule
    EXPECT_GT(left[0].x, 0);
    EXPECT_EQ(left[2], p3);
}
