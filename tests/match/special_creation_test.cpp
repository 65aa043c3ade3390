// Special-candy creation: cross and five-match specials at their points, a special that went
// off at its point, and the counters of each kind.

#include <gtest/gtest.h>

#include "ClearFixture.h"

namespace {

using clearfix::Board;
using fixture::Cells;
using fixture::V;

// An L of five blue candies around the point (2, 0), listed by hand as the matcher lists it.
void SetCross(Board& b, const char* point) {
    // Rows are given top first, so the last string is y = 0 and the corner of the L is its third
    // cell, (2, 0).
    b.Set({". . 3", ". . 3", "3 3 3"});
    auto& gp = b.gp();
    gp.m_ItemPoint_All = Cells("2,0");
    gp.m_ItemPoint_CrossMarch = Cells("2,0");
    gp.m_AllOrderExplosionPairs = {{Cells("2,0 1,0 0,0 2,1 2,2")}};
    if (point) {
        b.Put(2, 0, fixture::ParseCell(point));
    }
}

TEST(SpecialCreation, CrossPointMakesOneCrossCountedAndSoundedOnce) {
    Board b;
    SetCross(b, nullptr);
    b.gp().destroyAndCreatNewItems();
    Board::Run(1.0f);
    // The count is above zero while a creation runs; it has to be back at zero once the new
    // special stands.
    EXPECT_EQ(b.gp().explosionCount(), 0);
    ItemManager* cross = b.item(2, 0);
    ASSERT_NE(cross, nullptr);
    EXPECT_EQ(cross->ItemType, M_ItemType::CrossMarch);
    EXPECT_EQ(cross->m_Color, M_ItemColor::Color_B);
    EXPECT_EQ(b.item(1, 0), nullptr);
    EXPECT_EQ(b.item(2, 2), nullptr);
    EXPECT_EQ(Board::Task(ZQ_TaskDataType::Create_Explosion_Cross), 1);
    // A special counts twice: once under its own kind and once under Create_Item_Multy, which the
    // five-match test shares.
    EXPECT_EQ(Board::Task(ZQ_TaskDataType::Create_Item_Multy), 1);
    EXPECT_EQ(Board::Started("event:/UI/MultyItemCreate"), 1);
    EXPECT_EQ(b.level().m_scoreInLevel, 200);
    EXPECT_TRUE(b.gp().m_ItemPoint_All.empty());
}

TEST(SpecialCreation, SpecialThatWentOffAtACrossPointIsReplacedOnceAfter04Seconds) {
    Board b;
    SetCross(b, "3R");
    auto& gp = b.gp();
    engine::Ref<engine::GameObject> old(&b.item(2, 0)->gameObject());
    gp.StartCoroutine(gp.CreateMultyItems(V(2, 0), old, true));
    // The routine runs up to its first wait inside StartCoroutine, so the count is already 1 with
    // no frame run.
    EXPECT_EQ(gp.explosionCount(), 1);
    // 0.3 s and then 0.5 s in total lie on either side of the 0.4 s delay: the old special still
    // holds its cell at the first check and is destroyed by the second.
    Board::Run(0.3f);
    EXPECT_TRUE(old);
    EXPECT_EQ(&b.item(2, 0)->gameObject(), old.get());
    Board::Run(0.2f);
    EXPECT_FALSE(old);
    Board::Run(0.5f);
    EXPECT_EQ(gp.explosionCount(), 0);
    ItemManager* cross = b.item(2, 0);
    ASSERT_NE(cross, nullptr);
    EXPECT_EQ(cross->ItemType, M_ItemType::CrossMarch);
    EXPECT_EQ(cross->m_Color, M_ItemColor::Color_B);
    EXPECT_EQ(Board::Task(ZQ_TaskDataType::Create_Explosion_Cross), 1);
    EXPECT_EQ(Board::Task(ZQ_TaskDataType::Create_Item_Multy), 1);
    EXPECT_EQ(Board::Started("event:/UI/MultyItemCreate"), 1);
}

TEST(SpecialCreation, FivePointBecomesAFiveMatchSpecial) {
    Board b;
    b.Set({"2 2 2 2 2 1"});
    ASSERT_TRUE(b.march().checkMatch());
    ASSERT_EQ(b.gp().m_ItemPoint_FiveMarch.size(), 1u);
    // Copied by value before the creation, which changes the point lists. The matcher chooses
    // which of the five cells it is, so the test reads x instead of assuming one.
    const auto p = b.gp().m_ItemPoint_FiveMarch[0];
    b.gp().destroyAndCreatNewItems();
    Board::Run(1.0f);
    EXPECT_EQ(b.gp().explosionCount(), 0);
    ItemManager* five = b.item(static_cast<int>(p.x), 0);
    ASSERT_NE(five, nullptr);
    EXPECT_EQ(five->ItemType, M_ItemType::FiveMarch);
    for (int x = 0; x < 5; ++x) {
        if (x != static_cast<int>(p.x)) {
            EXPECT_EQ(b.item(x, 0), nullptr) << x;
        }
    }
    EXPECT_EQ(Board::Task(ZQ_TaskDataType::Create_Explosion_Five), 1);
    EXPECT_EQ(Board::Task(ZQ_TaskDataType::Create_Item_Multy), 1);
    EXPECT_FLOAT_EQ(Board::LastParameter("multyitemcreate"), 2.0f);
    EXPECT_EQ(b.level().m_scoreInLevel, 200);
    EXPECT_TRUE(b.gp().m_ItemPoint_All.empty());
}

TEST(SpecialCreation, NothingCountsDuringTheBonusPhase) {
    Board b;
    SetCross(b, nullptr);
    // The flag switches off counting, not creation: the cross still appears at (2, 0) while the
    // task buffer stays empty.
    b.gp().isHarvest = true;
    b.gp().destroyAndCreatNewItems();
    Board::Run(1.0f);
    EXPECT_EQ(b.gp().explosionCount(), 0);
    EXPECT_EQ(b.item(2, 0)->ItemType, M_ItemType::CrossMarch);
    EXPECT_TRUE(ZQ_TaskManager::GetInstance().TaskData_Buffer.empty());
}

TEST(SpecialCreation, RoutineForAGoneItemGivesItsCountBackAtOnce) {
    Board b;
    b.Set({"1"});
    auto& gp = b.gp();
    engine::Ref<engine::GameObject> gone(&b.item(0, 0)->gameObject());
    engine::DestroyImmediate(gone.get());
    // The count handed over in the hold must be back as soon as StartCoroutine returns: no frame
    // is run before the check, so a routine that first waited for the gone item would fail here.
    gp.StartCoroutine(gp.CreateMultyItems(V(0, 0), gone, false, ExplosionHold(gp)));
    EXPECT_EQ(gp.explosionCount(), 0);
}

TEST(SpecialCreation, FactoriesStoreTheirSpecialInTheGrid) {
    Board b;
    b.Set({"1 2"});
    auto& gp = b.gp();
    gp.m_ItemPoint_All = Cells("0,0 1,0");
    engine::GameObject* five = gp.CreateFiveItem(V(0, 0));
    ASSERT_NE(five, nullptr);
    EXPECT_EQ(gp.ItemPool[0][0].get(), five);
    EXPECT_EQ(five->transform().localPosition.x, -4 * 160.0f);
    // CreateFiveItem takes its own point (0, 0) out of the list, leaving (1, 0).
    EXPECT_EQ(gp.m_ItemPoint_All.size(), 1u);
    engine::GameObject* cross = gp.CreateCrossItem(V(1, 0), M_ItemColor::Color_R);
    ASSERT_NE(cross, nullptr);
    EXPECT_EQ(gp.ItemPool[1][0].get(), cross);
    EXPECT_EQ(b.item(1, 0)->m_Color, M_ItemColor::Color_R);
    EXPECT_EQ(gp.m_ItemPoint_All.size(), 1u); // the cross factory leaves the list alone
}

TEST(SpecialCreation, RefillDropsSpecialPointsFromTheMatchedCells) {
    auto whole = Cells("0,0 1,0 2,0 3,0");
    MarchManager::tryRemoveCreatePoint(whole, Cells("2,0"));
    // The list is changed in place and keeps its order: (2, 0) goes, and (3, 0) moves from index 3
    // to index 2.
    EXPECT_EQ(whole.size(), 3u);
    EXPECT_EQ(whole[2].x, 3.0f);
}

} // namespace
