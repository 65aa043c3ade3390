/*
 * Pins the rules of the board controller: starting values, edge and coordinate arithmetic, item
 * clean-up and scene set-up. Most tests act on the controller gp that the fixture supplies, while
 * the last two reset the engine and build their own. Board offset and screen size are global, so a
 * test that changes one puts it back.
 */
#include <string>

#include "board/ItemTemplates.h"
#include "engine/Camera.h"
#include "engine/Debug.h"
#include "foundation/saved/M_GameData.h"
#include "foundation/tuning/M_Functions.h"
#include "mechanics/bombbox/BombBoxes.h"
#include "mechanics/scorched/ScorchedSquares.h"
#include "support/BoardFixture.h"

using engine::Vector2;

using LevelController = BoardTest;

TEST_F(LevelController, CreationMakesItTheInstanceWithItsDefaults) {
    EXPECT_EQ(M_GamePlay::Instance.get(), gp);
    EXPECT_FLOAT_EQ(gp->UnitScale, 160);
    EXPECT_FLOAT_EQ(gp->SlideUnit, 60);
    EXPECT_EQ(gp->m_gameState(), M_GameState::start);
    EXPECT_FLOAT_EQ(gp->waitTime, 0.05f);
    EXPECT_FLOAT_EQ(gp->gameoverWaitTime, 0.5f);
    EXPECT_EQ(gp->StartPos, M_Functions::Pos_Unavailable);
    EXPECT_FLOAT_EQ(gp->minDropSpeed, 300);
    EXPECT_FLOAT_EQ(gp->maxDropSpeed, 2400);
    EXPECT_EQ(gp->fiveMarchCount, 100);
    EXPECT_EQ(gp->FiveMarchIndex, 1050);
    EXPECT_TRUE(gp->isFirstSwap);
    EXPECT_TRUE(gp->FindMechanic<BombBoxes>()->isChangeBombPower);
    EXPECT_EQ(gp->FindMechanic<BombBoxes>()->MinBombStep, 5);
}

// True means outside. These indexes count from the board's centre, so the last column is at 4 and
// 4 + 0.6 = 4.6 is still inside.
TEST_F(LevelController, EdgeTestAllowsSixTenthsOfACellBeyondTheLastColumn) {
    EXPECT_FALSE(gp->checkEdgeByIndex({4.6f, 0}));
    EXPECT_TRUE(gp->checkEdgeByIndex({4.61f, 0}));
    EXPECT_FALSE(gp->checkEdgeByIndex({0, -4.6f}));
    EXPECT_TRUE(gp->checkEdgeByIndex({0, -4.61f}));
}

TEST_F(LevelController, EdgeTestByPixelRemovesTheBoardOffset) {
    M_Functions::GamePosOffset = {100, 0};
    // 836 less the offset is 736, and 736 / 160 = 4.6 is inside; with the offset left in, 5.225
    // would be outside. The next line gives -752 / 160 = -4.7, outside.
    EXPECT_FALSE(gp->checkEdgeByPixel({100 + 4.6f * 160, 0}));
    EXPECT_TRUE(gp->checkEdgeByPixel({100 - 4.7f * 160, 0}));
    M_Functions::GamePosOffset = {0, 0};
}

TEST_F(LevelController, PixelAndIndexConvertAtTheCorners) {
    // Index = pixel / 160 + 4 on each axis, so -640 gives 0 and 640 gives 8.
    EXPECT_EQ(gp->PixelToIndex({-640, 640}), Vector2(0, 8));
    EXPECT_EQ(gp->IndexToPixel({8, 0}), Vector2(640, -640));
    EXPECT_EQ(gp->IndexToPixel({0, 0}), Vector2(-640, -640));
    EXPECT_EQ(gp->PixelToIndex({80, 0}), Vector2(4.5f, 4)); // not rounded
}

TEST_F(LevelController, AddMoveTermsKeepsCentresThatRoundOntoTheBoard) {
    // The rounded centre decides: 8.4 becomes 8 and stays, while 8.6 becomes 9 and -0.6 becomes
    // -1, both off the grid. The stored centre stays unrounded.
    gp->AddMoveTerms({8.4f, 0}, 2, 0.5f);
    gp->AddMoveTerms({8.6f, 0}, 2, 0.5f);
    gp->AddMoveTerms({0, -0.6f}, 2, 0.5f);
    ASSERT_EQ(gp->m_moveTerms.size(), 1u);
    const auto& t = gp->m_moveTerms[0];
    EXPECT_EQ(t.CenterPos, Vector2(8.4f, 0));
    EXPECT_FLOAT_EQ(t.Power, 2);
    EXPECT_FLOAT_EQ(t.time, 0.5f);
    EXPECT_EQ(t.range, 3);
    EXPECT_FALSE(t.isScale);
}

TEST_F(LevelController, ARunningClearRearmsTheHintCheck) {
    struct Case {
        int count;
        bool stillChecked;
    };
    for (Case c : {Case{1, false}, Case{0, true}, Case{-1, true}, Case{3, false}}) {
        // Set again for each case, since a positive count clears the flag while 0 and -1 leave it.
        gp->isResetChecked(true);
        ExplosionHold::SetCountForTests(*gp, c.count);
        EXPECT_EQ(gp->explosionCount(), c.count);
        EXPECT_EQ(gp->isResetChecked(), c.stillChecked) << c.count;
    }
}

TEST_F(LevelController, GameStatePropertyStoresTheValue) {
    gp->m_gameState(M_GameState::waitToPlay);
    EXPECT_EQ(gp->m_gameState(), M_GameState::waitToPlay);
    EXPECT_EQ(gp->gameState(), M_GameState::waitToPlay);
    EXPECT_EQ(gp->_gameState, M_GameState::waitToPlay);
}

TEST_F(LevelController, DeadBombingAnswersFalseOnlyTheFirstTime) {
    // The question also sets the flag: the first call answers false and leaves isDeadBombing true
    // for the next.
    EXPECT_FALSE(gp->IfIsDeadBombing());
    EXPECT_TRUE(gp->isDeadBombing);
    EXPECT_TRUE(gp->IfIsDeadBombing());
}

TEST_F(LevelController, CheckTagsDestroysOnlyStrayPlainItems) {
    Frames(1);
    ItemManager& onBoard = Candy(1, 0, 0);
    ItemManager& stray = Candy(2, 1, 1);
    ItemManager& flying = Candy(3, 2, 2);
    ItemManager& dog = Item(ItemTemplates::kCookieDog, 3, 3);
    // Emptying the slots leaves three live objects that the grid no longer lists. flyItems spares
    // the flying one and its type spares the cookie dog, so the plain stray alone goes.
    gp->ItemPool[1][1] = nullptr;
    gp->ItemPool[2][2] = nullptr;
    gp->ItemPool[3][3] = nullptr;
    gp->flyItems.push_back(&flying.gameObject());
    // A portal copy: tagged like an item, without the item component.
    auto& copy = engine::GameObject::Create("copy", &board->transform());
    copy.tag = "Items";
    Frames(1); // items start and take their tag

    engine::Ref<engine::GameObject> a = &onBoard.gameObject(), b = &stray.gameObject(),
                                    c = &flying.gameObject(), d = &dog.gameObject(), e = &copy;
    engine::Debug::Capture log;
    gp->CheckTags();
    Frames(1);
    EXPECT_TRUE(a);
    EXPECT_FALSE(b);
    EXPECT_TRUE(c);
    EXPECT_TRUE(d);
    EXPECT_TRUE(e);
    bool logged = false;
    for (const auto& l : log.lines())
        logged |= l.text == "destroy:  1  1";
    EXPECT_TRUE(logged);
}

TEST_F(LevelController, MoveToPutsTheItemIntoTheGridAtOnceAndMovesItThere) {
    Frames(1);
    ItemManager& im = Candy(1, 0, 0);
    gp->ItemPool[0][0] = nullptr;
    // (160, -160) is cell (160 / 160 + 4, -160 / 160 + 4) = (5, 3). The coroutine fills that slot
    // before its first wait, so the check needs no frame.
    gp->StartCoroutine(gp->MoveTo(&im.gameObject(), {160, -160}, 0.2f));
    EXPECT_EQ(gp->ItemPool[5][3].get(), &im.gameObject());
    Seconds(0.25f);
    EXPECT_EQ(im.transform().localPosition, engine::Vector3(160, -160, 0));
}

TEST_F(LevelController, ItemAndSquareLookupsAnswerNoneOffTheBoard) {
    EXPECT_EQ(gp->ItemAt(-1, 0), nullptr);
    EXPECT_EQ(gp->SquareAt(9, 0), nullptr);
    EXPECT_NE(gp->SquareAt(8, 8), nullptr);
}

TEST_F(LevelController, SceneStartScalesTheBackgroundToTheScreen) {
    struct Case {
        int w, h;
        float scale;
    };
    // Both scales equal width / height over 0.5625, plus 0.025: 1536 / 2048 = 0.75, and 0.75 /
    // 0.5625 + 0.025 = 1.3583.
    for (Case c : {Case{1080, 1920, 1.025f}, Case{1536, 2048, 1.3583333f}}) {
        engine::Engine::Reset();
        engine::Screen::Configure(c.w, c.h);
        auto& b = engine::GameObject::Create("Board");
        auto& bg = engine::GameObject::Create("Background");
        auto& controller = b.AddComponent<M_GamePlay>();
        // Set after the component is added but before the first tick, so the scaling has to happen
        // at start, not on creation.
        controller.background = &bg;
        engine::Engine::Tick(kStep);
        EXPECT_NEAR(bg.transform().localScale.x, c.scale, 1e-4f) << c.w;
        EXPECT_EQ(controller.m_gameState(), M_GameState::start);
        EXPECT_TRUE(controller.FindMechanic<ScorchedSquares>()->isScoreched);
        EXPECT_EQ(controller.m_transform, &b.transform());
    }
    engine::Screen::Reset();
}

TEST_F(LevelController, CreationMovesTheBoardByItsOffset) {
    engine::Engine::Reset();
    M_Functions::GamePosOffset = {30, -50};
    auto& b = engine::GameObject::Create("Board");
    // No tick follows, so the move has to happen while the component is added, with the offset
    // already set.
    b.AddComponent<M_GamePlay>();
    EXPECT_EQ(b.transform().localPosition, engine::Vector3(30, -50, 0));
    EXPECT_TRUE(M_GameData::CanDailyBonusShow);
    M_Functions::GamePosOffset = {0, 0};
}
