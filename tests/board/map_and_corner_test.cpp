/*
 * Checks the map's distance measures, which differ in how they combine column and row offsets, and
 * the badge that shows an item's power. The badge tests build the object by hand, change its
 * number and read the result from its text child.
 */
#include "board/CornerManager.h"
#include "board/ItemTemplates.h"
#include "engine/Ui.h"
#include "support/BoardFixture.h"

using engine::Vector2;
using Distances = BoardTest;

TEST_F(Distances, GridRingAndLongDistances) {
    struct Case {
        Vector2 a, b;
        int grid, ring, longd;
    };
    // Grid adds the column and row offsets and ring takes the larger one. The long distance
    // matches ring, plus 1 when both offsets are equal: (2, 2) to (4, 3) gives 2, but (0, 0) to
    // (8, 8) gives 9.
    const Case cases[] = {
        {{2, 3}, {3, 3}, 1, 1, 1},  {{2, 3}, {3, 4}, 2, 1, 2},
        {{2, 2}, {2, 2}, 0, 0, 1}, // the same cell counts 1 for the five-match wave
        {{2, 2}, {3, 3}, 2, 1, 2},  {{2, 2}, {4, 3}, 3, 2, 2},
        {{0, 0}, {8, 8}, 16, 8, 9},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(map->checkDistanceByIndex(c.a, c.b), c.grid);
        EXPECT_EQ(map->checkNearbyDistanceByIndex(c.a, c.b), c.ring);
        EXPECT_EQ(map->checkLongDistanceByIndex(c.a, c.b), c.longd);
    }
    // Rounded for grid and ring distances, truncated for the long one.
    EXPECT_EQ(map->checkDistanceByIndex({0, 0}, {1.6f, 0.4f}), 2);
    EXPECT_EQ(map->checkLongDistanceByIndex({0, 0}, {1.6f, 0.4f}), 1);
}

TEST_F(Distances, BlastDistanceByCode) {
    // Three columns against one row, so the answer shows which offset a code uses.
    const Vector2 a{0, 0}, b{3, 1};
    struct Case {
        int code, d;
    };
    for (Case c : {Case{1, 3}, Case{1011, 3}, Case{2, 3}, Case{3, 1}, Case{1012, 1}, Case{1022, 1},
                   Case{5, 0}, Case{0, 0}})
        EXPECT_EQ(map->CheckDistance(a, b, c.code), c.d) << c.code;
}

TEST_F(Distances, PixelDistanceUsesTheCellSize) {
    Frames(1);
    EXPECT_FLOAT_EQ(map->UnitScale, 160);
    // 320 / 160 + 160 / 160 = 3 steps.
    EXPECT_EQ(map->checkDistanceByPixel({0, 0}, {320, 160}), 3);
    EXPECT_EQ(MapManager::Instance.get(), map);
}

class Badge : public BoardTest {
protected:
    CornerManager& MakeBadge() {
        auto& go = engine::GameObject::Create("Corner(Clone)");
        auto& text = engine::GameObject::Create("CornerText", &go.transform());
        text.AddComponent<engine::TextMesh>();
        return go.AddComponent<CornerManager>();
    }
    engine::TextMesh* Text(CornerManager& c) {
        return c.transform().Find("CornerText")->gameObject().GetComponent<engine::TextMesh>();
    }
};

TEST_F(Badge, SetCornerAddsPowerAndShrinksTwoDigitNumbers) {
    ItemManager& im = Candy(1, 0, 0);
    im.m_Power = 9;
    CornerManager& c = MakeBadge();
    // The 1 is added to the power the item already has, 9 + 1 = 10, and written back to the item.
    c.setCorner(&im.gameObject(), 1);
    EXPECT_EQ(im.m_Power, 10);
    EXPECT_EQ(Text(c)->text, "10");
    EXPECT_FLOAT_EQ(Text(c)->characterSize, 5);
    EXPECT_EQ(c.transform().parent(), im.transform().Find("Item"));
    EXPECT_EQ(c.transform().localPosition, engine::Vector3(40, -56, -0.5f));
}

TEST_F(Badge, ChangePowerShowsTheNumberAndGoesBelowTwo) {
    CornerManager& c = MakeBadge();
    // Taken while the badge exists: a power of 1 destroys it, and c must not be used after that.
    engine::Ref<engine::GameObject> go = &c.gameObject();
    c.changePower(4);
    EXPECT_EQ(Text(c)->text, "4");
    EXPECT_FLOAT_EQ(Text(c)->characterSize, 7);
    c.changePower(1);
    Frames(1);
    EXPECT_FALSE(go);
}
