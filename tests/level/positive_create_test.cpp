// Positive-create requests: one at a time, and a request with nothing to change still hands
// the board back.
#include <gtest/gtest.h>

#include "board/level_scene_fixture.h"
#include "mechanics/StoneManager.h"

class PositiveCreate : public LevelSceneTest {
protected:
    // Puts a stone item of code 26 in the cell and returns its StoneManager, or null if none was
    // made. The old item is destroyed and its slot emptied first, so the new one finds a free
    // cell.
    StoneManager* Box(int x, int y) {
        if (engine::GameObject* go = gp->ItemPool[x][y].get()) engine::DestroyImmediate(*go);
        gp->ItemPool[x][y] = {};
        gp->TryCreateASquareItem(26, x, y, false);
        engine::GameObject* go = gp->ItemPool[x][y].get();
        return go ? go->GetComponent<StoneManager>() : nullptr;
    }
};

TEST_F(PositiveCreate, AnEmptyOrBusyQueueStartsNothing) {
    OpenText(FullBoard());
    ASSERT_TRUE(RunToPlaying(5));
    EXPECT_FALSE(lm->TryDoPC());
    EXPECT_FALSE(lm->isPCing);
    EXPECT_EQ(gp->m_gameState(), M_GameState::playing);

    StoneManager* box = Box(4, 4);
    ASSERT_NE(box, nullptr);
    // Set by hand to stand for a running request. The new one must stay queued, and the board must
    // stay in the playing state.
    lm->isPCing = true; // one runs
    lm->m_PCLists.emplace_back(box);
    EXPECT_FALSE(lm->TryDoPC());
    EXPECT_EQ(lm->m_PCLists.size(), 1u);
    EXPECT_EQ(gp->m_gameState(), M_GameState::playing);
}

TEST_F(PositiveCreate, WithNoCandyToChangeTheRequestGoesAndTheBoardIsHandedBack) {
    OpenText(FullBoard()); // its goal colour is 1
    ASSERT_TRUE(RunToPlaying(5));
    StoneManager* box = Box(4, 4);
    ASSERT_NE(box, nullptr);
    lm->isMod_SantaGift = true;
    // Every candy is of the goal colour (1) or red (4): nothing may be changed.
    for (int x = 0; x < 9; ++x)
        for (int y = 0; y < 9; ++y)
            if (ItemManager* im = gp->ItemAt(x, y); im && im->ItemType == M_ItemType::Normal)
                im->m_Color = (x + y) % 2 ? M_ItemColor::Color_G : M_ItemColor::Color_R;
    lm->AddPositiveCreate_SantaGift(box); // playing: starts at once
    EXPECT_TRUE(lm->isPCing);
    // The request leaves the list although it changed nothing; otherwise isPCing would stay set
    // and hold back the requests after it.
    ASSERT_TRUE(RunUntil([&] { return lm->m_PCLists.empty(); }, 3));
    EXPECT_FALSE(lm->isPCing);
    EXPECT_EQ(gp->m_gameState(), M_GameState::waitToCheck);
    EXPECT_NEAR(gp->waitTime, 0.1f, 0.02f);
    // No candy may have taken a third colour on the way.
    for (int x = 0; x < 9; ++x)
        for (int y = 0; y < 9; ++y)
            if (ItemManager* im = gp->ItemAt(x, y); im && im->ItemType == M_ItemType::Normal) {
                EXPECT_TRUE(im->m_Color == M_ItemColor::Color_G ||
                            im->m_Color == M_ItemColor::Color_R);
            }
}
