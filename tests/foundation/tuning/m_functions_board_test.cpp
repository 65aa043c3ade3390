/*
 * Checks small M_Functions helpers with fixed inputs: the map of a level, distance and depth on
 * the board, and the group name, which depends on a shared flag.
 */
#include <gtest/gtest.h>

#include "engine/Engine.h"
#include "foundation/tuning/M_Functions.h"

TEST(Chapters, MapIndexAtChapterBoundaries) {
    const struct {
        // Most pairs stand at a boundary: level 10 is the last of map 1 and level 11 the first of
        // map 2.
        int level, map;
    } cases[] = {{1, 1},   {10, 1},  {11, 2},  {30, 2},  {31, 3},  {91, 6},
                 {110, 6}, {111, 7}, {135, 7}, {136, 8}, {160, 8}, {161, 9}};
    for (const auto& c : cases)
        EXPECT_EQ(M_Functions::GetMapIndexFromLevel(c.level), c.map) << c.level;
}

TEST(BoardHelpers, CellDistanceIsTheLargerAxis) {
    EXPECT_EQ(M_Functions::CheckDistanceByIndex({4, 4}, {6, 3}), 2);
    EXPECT_EQ(M_Functions::CheckDistanceByIndex({4, 4}, {1, 8}), 4);
    // The axes are 1.9 and 0.5 apart, and the result is 1: the fraction is dropped, not rounded up
    // to 2.
    EXPECT_EQ(M_Functions::CheckDistanceByIndex({0, 0}, {1.9f, -0.5f}), 1);
}

TEST(BoardHelpers, ItemLayerByRow) {
    engine::Engine::Reset();
    engine::GameObject& item = engine::GameObject::Create("Item");
    item.transform().localPosition = {3, 5, 7};
    M_Functions::SetItemLayer(&item, 0);
    // The depth fits row - 9, so row 0 gives -9 and row 8 gives -1; the earlier z of 7 plays no
    // part.
    EXPECT_EQ(item.transform().localPosition.z, -9.0f);
    M_Functions::SetItemLayer(&item, 8);
    EXPECT_EQ(item.transform().localPosition.z, -1.0f);
    EXPECT_EQ(item.transform().localPosition.x, 3.0f);
    M_Functions::SetItemLayer(nullptr, 3); // nothing to do
}

TEST(Modes, AbTestGroupFollowsThePlan) {
    // The flag is static, so its value is put back for the tests that follow.
    const bool saved = M_Functions::isPlan_TestMap;
    M_Functions::isPlan_TestMap = true;
    EXPECT_EQ(M_Functions::ABTestGroupName(), "Test003_LvUp1");
    M_Functions::isPlan_TestMap = false;
    EXPECT_EQ(M_Functions::ABTestGroupName(), "Normal003");
    M_Functions::isPlan_TestMap = saved;
    EXPECT_FALSE(M_Functions::IsEditorMod());
    EXPECT_EQ(M_Functions::BoolToInt(true), 1);
    EXPECT_TRUE(M_Functions::IntToBool(-3));
}
