// The board's edge: one tile at every cell corner that squares cover only partly.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <utility>

#include "board/level_scene_fixture.h"
#include "engine/Render.h"
#include "level/LevelSession.h"

class Edges : public LevelSceneTest {
protected:
    // The edge tiles by corner (i, j) of the 10 x 10 corners, and their pattern.
    std::map<std::pair<int, int>, std::string> Tiles() const {
        std::map<std::pair<int, int>, std::string> tiles;
        for (engine::GameObject* go : engine::GameObject::FindGameObjectsWithTag("Edges")) {
            const engine::Vector3 p = go->transform().localPosition;
            const int i = static_cast<int>(std::lround(p.x / 160.0f + 4.5f));
            const int j = static_cast<int>(std::lround(4.5f - p.y / 160.0f));
            const auto* sr = go->GetComponent<engine::SpriteRenderer>();
            tiles[{i, j}] = sr && sr->sprite ? sr->sprite->name : "";
        }
        return tiles;
    }
};

TEST_F(Edges, ARectangleHasTilesOnlyOnItsOutline) {
    OpenText(FullBoard());
    ASSERT_TRUE(RunToPlaying(5));
    const auto tiles = Tiles();
    EXPECT_EQ(tiles.size(), 36u); // 10 corners a side, the four corners shared
    for (const auto& [corner, name] : tiles) {
        const auto [i, j] = corner;
        EXPECT_TRUE(i == 0 || i == 9 || j == 0 || j == 9) << i << "," << j;
    }
    EXPECT_EQ(tiles.at({0, 0}), "Edge_8"); // the board's top-left corner
    EXPECT_EQ(tiles.at({9, 9}), "Edge_1");
    EXPECT_EQ(tiles.at({4, 0}), "Edge_12"); // along the top: the two squares below it
}

TEST_F(Edges, AnIsolatedSquareHasItsFourCorners) {
    // Square (4, 4) with holes all around it; file row 4 is board row 4.
    std::string rows;
    for (int r = 0; r < 9; ++r) {
        if (r >= 3 && r <= 5)
            rows += r == 4 ? "1 1 1 0 1 0 1 1 1\n" : "1 1 1 0 0 0 1 1 1\n";
        else
            rows += "1 1 1 1 1 1 1 1 1\n";
    }
    OpenText(Board(rows));
    ASSERT_TRUE(RunUntil([&] { return gp->isReadyToStart; }, 3));
    const auto tiles = Tiles();
    EXPECT_EQ(tiles.at({4, 4}), "Edge_8");
    EXPECT_EQ(tiles.at({5, 4}), "Edge_4");
    EXPECT_EQ(tiles.at({4, 5}), "Edge_2");
    EXPECT_EQ(tiles.at({5, 5}), "Edge_1");
}

TEST_F(Edges, EveryShippedLevelDrawsItsEdge) {
    for (int level : LevelSession::ShippedLevels()) {
        SCOPED_TRACE(level);
        Open(level);
        Frames(3);
        EXPECT_FALSE(Tiles().empty());
    }
}
