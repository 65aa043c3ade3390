/*
 * Sends collected pieces to the goal slots and follows them through the list of flying items and
 * the slots' counts. A piece is listed while it flies, adds its power on landing, and leaves the
 * list even if it never counts. Copies made from a template fly the same way but charge the hero's
 * skill as soon as they are made. The last test covers the lookup from colour to slot alone.
 */
#include <gtest/gtest.h>

#include <memory>

#include "board/ItemManager.h"
#include "board/M_GamePlay.h"
#include "board/MoveEffectManager.h"
#include "rules/Collections.h"
#include "engine/Engine.h"
#include "engine/Random.h"
#include "engine/Resources.h"
#include "level/LevelManager.h"
#include "level/UIHeadManager.h"
#include "goal_slots_fixture.h"
#include "support/BoardFixture.h"

namespace {

struct Flights : GoalSlotsBoard {
    engine::GameObject& Piece(int colour, int power = 1) {
        auto& go = engine::GameObject::Create("Item_" + std::to_string(colour));
        auto& im = go.AddComponent<ItemManager>();
        im.m_Color = static_cast<M_ItemColor>(colour);
        im.m_Power = power;
        return go;
    }
};

} // namespace

// A start in row 8 takes about 0.644 of the time from row 0 in all three flights: 1.2 becomes
// 0.7733, 0.6 becomes 0.387 and 0.5 becomes 0.322. The curve index is 8 minus the row, held at 8
// for rows below zero, so -2 gives 8 and not 10.
TEST(GoalFlight, TimeAndCurveDependOnTheStartRow) {
    EXPECT_FLOAT_EQ(MoveEffectManager::CollectFlightTime(0), 1.2f);
    EXPECT_NEAR(MoveEffectManager::CollectFlightTime(8), 0.7733f, 1e-3);
    EXPECT_EQ(MoveEffectManager::CollectCurveIndex(0), 8);
    EXPECT_EQ(MoveEffectManager::CollectCurveIndex(8), 0);
    EXPECT_EQ(MoveEffectManager::CollectCurveIndex(-2), 8);
    EXPECT_FLOAT_EQ(MoveEffectManager::ExtendFlightTime(0), 0.6f);
    EXPECT_NEAR(MoveEffectManager::ExtendFlightTime(8), 0.387f, 1e-3);
    EXPECT_FLOAT_EQ(MoveEffectManager::PushRocketFlightTime(0), 0.5f);
    EXPECT_NEAR(MoveEffectManager::PushRocketFlightTime(8), 0.322f, 1e-3);
}

TEST(GoalFlight, PowerCountsOnLandingAndFlyingListHoldsUntilThen) {
    Flights f;
    auto& piece = f.Piece(3, 3);
    engine::Ref<engine::GameObject> ref(&piece);
    f.me().CollectItem(&piece, {4, 0}, 0, 2, false);
    f.Run(0.05f);
    EXPECT_EQ(f.b.gp().flyItems.size(), 1u);
    EXPECT_EQ(f.head->ownCount2, 0);
    f.Run(0.9f); // before 1.2 s
    EXPECT_EQ(f.head->ownCount2, 0);
    EXPECT_EQ(f.b.gp().flyItems.size(), 1u);
    f.Run(0.6f); // past 1.2 + 0.1 s
    EXPECT_EQ(f.head->ownCount2, 3);
    EXPECT_TRUE(f.b.gp().flyItems.empty());
    EXPECT_FALSE(ref);
}

TEST(GoalFlight, PieceDestroyedInFlightNeverCounts) {
    Flights f;
    auto& piece = f.Piece(1);
    f.me().CollectItem(&piece, {4, 8}, 0, 1, false);
    f.Run(0.3f);
    // The flight from row 8 lasts about 0.77 s, so at 0.3 s the piece is still in the air. Its
    // entry must go too, or the list would hold an item that can never land.
    engine::Destroy(piece);
    f.Run(1.5f);
    EXPECT_EQ(f.head->ownCount1, 0);
    EXPECT_TRUE(f.b.gp().flyItems.empty());
}

TEST(GoalFlight, MissingItemManagerIsLoggedAndNotCounted) {
    Flights f;
    auto& bare = engine::GameObject::Create("bare");
    f.me().CollectItem(&bare, {0, 0}, 0, 1, false);
    // Without an ItemManager there is no power to read and nothing is added. After 1.5 s, past the
    // 1.2 s of a flight from row 0, the list must be empty as well.
    f.Run(1.5f);
    EXPECT_EQ(f.head->ownCount1, 0);
    EXPECT_TRUE(f.b.gp().flyItems.empty());
}

TEST(GoalFlight, CreateAndCollectCopiesCarryExtraPowerOnTheFirstAndChargeTheSkill) {
    Flights f;
    f.b.level().m_Collections = {Collections::Item_B, Collections::NoCollection,
                                 Collections::NoCollection};
    f.b.level().m_CollegeCollection = Collections::Item_B;
    // Set far above the charge expected here, so that reaching the need cannot cut the number
    // short.
    f.head->m_skillCollectionNeeds = 100;
    const engine::Template* blue = f.b.level().m_Items[2];
    // Three copies with 2 extra power: the first carries 1 + 2 = 3 and the others 1 each. The
    // skill gets all 5 before any frame runs, and the slot gets its 5 only as the copies land.
    f.me().CreateAndCollectItem(blue, {2, 3}, 3, 0.4f, 2, false);
    EXPECT_EQ(f.head->m_skillCollectionHave, 5); // 3 + 1 + 1
    f.Run(0.05f);
    EXPECT_EQ(f.b.gp().flyItems.size(), 3u);
    f.Run(2.5f);
    EXPECT_EQ(f.head->ownCount1, 5);
    EXPECT_TRUE(f.b.gp().flyItems.empty());
}

TEST(GoalFlight, IcedCopiesWithoutAnIceCreamSlotStillChargeTheSkill) {
    Flights f;
    f.b.level().m_Collections = {Collections::Item_B, Collections::NoCollection,
                                 Collections::NoCollection};
    f.b.level().m_CollegeCollection = Collections::Item_B;
    f.head->m_skillCollectionNeeds = 100;
    // The last argument makes the copies iced. The plain Item_B goal does not take them, so none
    // fly, yet each still charges the skill by one.
    f.me().CreateAndCollectItem(f.b.level().m_Items[2], {2, 3}, 2, 0, 0, true);
    f.Run(0.05f);
    EXPECT_TRUE(f.b.gp().flyItems.empty());
    EXPECT_EQ(f.head->m_skillCollectionHave, 2);
}

TEST(GoalFlight, BonusPhaseMakesNoCopiesAndNoCharge) {
    Flights f;
    f.b.level().m_Collections = {Collections::Item_B, Collections::NoCollection,
                                 Collections::NoCollection};
    f.b.level().m_CollegeCollection = Collections::Item_B;
    f.head->m_skillCollectionNeeds = 100;
    // This flag alone stops both effects: with the same goal and collection, three copies with 2
    // extra power gave a charge of 5 above.
    f.b.gp().isHarvest = true;
    f.me().CreateAndCollectItem(f.b.level().m_Items[2], {2, 3}, 3, 0, 2, false);
    f.Run(0.05f);
    EXPECT_TRUE(f.b.gp().flyItems.empty());
    EXPECT_EQ(f.head->m_skillCollectionHave, 0);
}

TEST(GoalFlight, SlotChoiceForStonesAndBooks) {
    Flights f;
    auto& lm = f.b.level();
    lm.m_Collections = {Collections::NoCollection, Collections::Stone_G, Collections::Stone_R};
    // Slots count from 1 and 0 means no match. Colour 64 finds Stone_G in slot 2 although Stone_R
    // stands in slot 3; further down, 57 finds Book_G in slot 1, and 3 finds nothing.
    EXPECT_EQ(lm.checkCollectionColor(static_cast<M_ItemColor>(64)), 2);
    lm.m_Collections = {Collections::Book_G, Collections::NoCollection, Collections::NoCollection};
    EXPECT_EQ(lm.checkCollectionColor(static_cast<M_ItemColor>(57)), 1);
    EXPECT_EQ(lm.checkCollectionColor(static_cast<M_ItemColor>(3)), 0);
}
