// Touch and swap on a shipped level, driven through the pointer: the drag that names a
// neighbour, drags off the board, refused presses during a cascade, no moves left, the
// first-swap heart and the one move a matching swap counts.
#include <cmath>
#include <optional>

#include "engine/Camera.h"
#include "engine/Clock.h"
#include "engine/Input.h"
#include "foundation/helpers/Common_Expand.h"
#include "level/CameraAdjust.h"
#include "level_scene_fixture.h"

using engine::Vector2;

namespace {

class Swap : public LevelSceneTest {
protected:
    // Level 1 in play, every candy at rest, seen on a 1024 x 2048 screen by a camera that maps
    // one pixel to one world unit: both are powers of two, so drags are measured exactly.
    void OpenInPlay(unsigned seed = 1) {
        Open(1, seed);
        ASSERT_TRUE(RunToPlaying());
        engine::Screen::Configure(1024, 2048);
        engine::Camera* cam = engine::Camera::main();
        ASSERT_NE(cam, nullptr);
        if (auto* fit = cam->gameObject().GetComponent<CameraAdjust>()) fit->SetEnabled(false);
        cam->orthographicSize = 1024;
        cam->transform().SetPosition(engine::Vector3{0, 0, -1000});
    }
    void TearDown() override {
        engine::Screen::Configure(1080, 1920);
        LevelSceneTest::TearDown();
    }

    // The screen point over the candy of cell (x, y), on whole pixels.
    Vector2 ScreenOf(int x, int y) const {
        engine::GameObject* go = gp->ItemPool[x][y].get();
        EXPECT_NE(go, nullptr) << x << "," << y;
        if (!go) return {};
        const engine::Vector3 s =
            engine::Camera::main()->WorldToScreenPoint(go->transform().position());
        return {std::round(s.x), std::round(s.y)};
    }

    // Presses the candy of (x, y) and holds it for one frame (the drag's start is taken).
    void Press(int x, int y) {
        start = ScreenOf(x, y);
        engine::Input::FeedPointerDown(start);
        Frame();
    }
    void MoveBy(Vector2 d) {
        engine::Input::FeedPointerMove(start + d);
        Frame();
    }
    void Release() {
        engine::Input::FeedPointerUp(start);
        Frame();
    }

    // Colours so that swapping (4, 4) with its right neighbour makes a column of three at
    // (5, 4)..(5, 6) and no other run stands.
    void PaintOneMatchingSwap() {
        PaintNoMatch();
        const int c = static_cast<int>(gp->ItemAt(4, 4)->m_Color);
        Paint(5, 5, c);
        Paint(5, 6, c);
    }

    static bool Logged(const engine::Debug::Capture& log, const std::string& prefix) {
        for (const auto& l : log.lines())
            if (l.text.rfind(prefix, 0) == 0) return true;
        return false;
    }

    Vector2 start{};
};

} // namespace

TEST_F(Swap, DragNamesTheNeighbourOnlyPastOneSlideUnit) {
    const struct {
        Vector2 drag;
        bool swaps;
        Vector2 direction;
    } cases[] = {
        {{60, 0}, false, {}},       // exactly one slide unit: not more than it
        {{0, -60}, false, {}},      //
        {{61, 10}, true, {1, 0}},   // along x
        {{-61, 10}, true, {-1, 0}}, //
        {{70, 70}, true, {0, 1}},   // a diagonal goes along y (x must lead)
        {{10, -61}, true, {0, -1}}, //
        {{62, 61}, true, {1, 0}},   // x leads
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "drag " << c.drag.x << "," << c.drag.y);
        OpenInPlay();
        PaintOneMoveAtTheTopLeft();
        engine::Debug::Capture log;
        Press(4, 4);
        ASSERT_TRUE(gp->isClick);
        ASSERT_EQ(gp->currentPositionByIndex, Vector2(0, 0));
        MoveBy(c.drag);
        EXPECT_EQ(Logged(log, "Pos1:"), c.swaps);
        EXPECT_EQ(gp->isClick, !c.swaps); // a swap, kept or not, ends the press
        if (c.swaps) {
            EXPECT_EQ(gp->targetPositionByIndex, c.direction);
            EXPECT_EQ(gp->targetPositionByPexil, c.direction * gp->UnitScale);
        }
    }
}

TEST_F(Swap, DragOffTheRightEdgeIsReportedAtMostOncePerTenthOfASecond) {
    OpenInPlay();
    const auto before = gp->ItemPool;
    Press(8, 4);
    ASSERT_TRUE(gp->isClick);
    const int sentBefore = Events("SwapFail_OutOffEdge");
    std::vector<double> sentAt;
    engine::Input::FeedPointerMove(start + Vector2{61, 0});
    for (int f = 0; f < 40; ++f) { // the finger stays out there for 2/3 s
        const int n = Events("SwapFail_OutOffEdge");
        Frame();
        if (Events("SwapFail_OutOffEdge") > n)
            sentAt.push_back(engine::Time::unscaledTimeAsDouble());
    }
    EXPECT_EQ(Events("SwapFail_OutOffEdge") - sentBefore, static_cast<int>(sentAt.size()));
    ASSERT_GE(sentAt.size(), 2u);
    EXPECT_LE(sentAt.size(), 7u);
    for (std::size_t i = 1; i < sentAt.size(); ++i)
        EXPECT_GE(sentAt[i] - sentAt[i - 1], 0.1 - 1e-4);
    EXPECT_TRUE(gp->isClick); // nothing was swapped
    EXPECT_EQ(gp->ItemPool, before);
    EXPECT_EQ(gp->m_gameState(), M_GameState::playing);
}

TEST_F(Swap, NoMovesLeftRefusesTheDrag) {
    OpenInPlay();
    lm->StepLeft = 0;
    const auto before = gp->ItemPool;
    engine::Debug::Capture log;
    Press(4, 4);
    MoveBy({61, 0});
    EXPECT_FALSE(Logged(log, "Pos1:"));
    EXPECT_EQ(gp->ItemPool, before);
    EXPECT_TRUE(gp->isFirstSwap); // not even the heart
    EXPECT_FALSE(gp->isUseStep);
    EXPECT_FALSE(gp->SwapItemByIndex({0, 0}, {1, 0}));
}

TEST_F(Swap, SecondPressDuringACascadeIsReported) {
    OpenInPlay();
    PaintOneMatchingSwap();
    Press(4, 4);
    MoveBy({61, 0});
    Release();
    ASSERT_NE(gp->m_gameState(), M_GameState::playing);
    const int sent = Events("SwapFail_ClickFail_StateLock");
    engine::Debug::Capture log;
    Press(0, 0);
    EXPECT_TRUE(log.Contains("状态锁 : ", engine::Debug::Level::Warning));
    EXPECT_EQ(Events("SwapFail_ClickFail_StateLock"), sent); // the first only records the time
    EXPECT_FALSE(gp->isClick);
    Release();
    ASSERT_NE(gp->m_gameState(), M_GameState::playing);
    Press(0, 8);
    EXPECT_EQ(Events("SwapFail_ClickFail_StateLock"), sent + 1);
    EXPECT_FALSE(gp->isClick);
}

TEST_F(Swap, FirstKeptSwapSpendsTheHeartUnlessLivesAreUnlimited) {
    for (const bool unlimited : {false, true}) {
        SCOPED_TRACE(unlimited ? "unlimited lives" : "counted lives");
        OpenInPlay();
        if (unlimited) {
            M_GameData::SetStamp("Dazev3_UnlimitedLivesTimeStamp",
                                 static_cast<int64_t>(engine::Clock::Now()));
            engine::Prefs::SetInt("Dazev3_UnlimitedLivesTimeInSeconds", 3600);
            ASSERT_TRUE(M_GameData::IsLifeUnlimited());
        }
        PaintOneMoveAtTheTopLeft();
        ASSERT_FALSE(M_GameData::getHeartUse());
        EXPECT_FALSE(gp->SwapItemByIndex({0, 0}, {1, 0})); // kept but no match: it goes back
        EXPECT_FALSE(gp->isFirstSwap);
        EXPECT_EQ(M_GameData::getHeartUse(), !unlimited);
        // Later swaps never spend one.
        M_GameData::setHeartUse(false);
        ASSERT_TRUE(RunToPlaying(3));
        PaintOneMoveAtTheTopLeft();
        gp->SwapItemByIndex({0, 0}, {0, 1});
        EXPECT_FALSE(M_GameData::getHeartUse());
    }
}

TEST_F(Swap, MatchingSwapCountsExactlyOneMove) {
    OpenInPlay();
    PaintOneMatchingSwap();
    const int steps = lm->StepLeft;
    Press(4, 4);
    MoveBy({61, 0});
    EXPECT_EQ(gp->m_gameState(), M_GameState::waitToCheck);
    EXPECT_FLOAT_EQ(gp->waitTime, 0.1f);
    EXPECT_TRUE(gp->isUseStep);
    EXPECT_EQ(lm->StepLeft, steps); // counted by the check, not by the swap
    Release();
    // The clears, refills and any further matches of the cascade count nothing more.
    Frames(600);
    EXPECT_EQ(lm->StepLeft, steps - 1);
    EXPECT_FALSE(gp->isUseStep);
}

TEST_F(Swap, SwapWithoutMatchCountsNoMoveAndEndsTheTurn) {
    OpenInPlay();
    PaintOneMoveAtTheTopLeft();
    const int steps = lm->StepLeft;
    const auto before = gp->ItemPool;
    Press(4, 4);
    MoveBy({61, 0});
    Release();
    EXPECT_EQ(gp->ItemPool, before); // swapped back in the grid at once
    EXPECT_TRUE(RunToPlaying(3));
    EXPECT_EQ(lm->StepLeft, steps);
    EXPECT_FALSE(gp->isUseStep);
}

TEST_F(Swap, TwoSpecialsWaitLongerBeforeTheCheck) {
    const struct {
        const char* name;
        std::optional<M_ItemType> left, right; // none: the plain candy stays
        float wait;
    } cases[] = {
        {"plain match", std::nullopt, std::nullopt, 0.1f},
        {"two stripes", M_ItemType::FourMarch_Row, M_ItemType::FourMarch_Column, 0.45f},
        {"five and plain", M_ItemType::FiveMarch, std::nullopt, 0.45f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        OpenInPlay();
        PaintOneMatchingSwap();
        for (auto [x, kind] : {std::pair{4, c.left}, std::pair{5, c.right}}) {
            if (!kind) continue;
            engine::DestroyImmediate(*gp->ItemPool[x][4].get());
            gp->CreateAnItemInStart(*kind, M_ItemColor::Color_G, x, 4, 0, false, false);
            ASSERT_NE(gp->ItemAt(x, 4), nullptr);
        }
        ASSERT_TRUE(gp->SwapItemByIndex({0, 0}, {1, 0}));
        EXPECT_EQ(gp->m_gameState(), M_GameState::waitToCheck);
        EXPECT_FLOAT_EQ(gp->waitTime, c.wait);
        EXPECT_EQ(gp->isMultyExchange, c.wait > 0.2f);
    }
}

TEST_F(Swap, ShortDragThatComesBackIsReportedAtMostTwiceASecond) {
    OpenInPlay();
    PaintOneMoveAtTheTopLeft();
    const int sent = Events("SwapFail_SlideShort");
    Press(4, 4);
    MoveBy({30, 0}); // past 6 units, short of a slide unit
    EXPECT_TRUE(gp->isSlideInMap);
    MoveBy({2, 0}); // back near the start
    EXPECT_EQ(Events("SwapFail_SlideShort"), sent + 1);
    EXPECT_FALSE(gp->isSlideInMap);
    MoveBy({30, 0});
    MoveBy({0, 0}); // again within 0.5 s: not reported
    EXPECT_EQ(Events("SwapFail_SlideShort"), sent + 1);
    EXPECT_TRUE(gp->isClick); // no swap came of it
}

TEST_F(Swap, CollectItemOnAnExitCellLeavesTheGrid) {
    const struct {
        const char* name;
        M_ItemType kind;
        int colour;
        int x;
        bool leaves;
    } cases[] = {
        {"goal piece on the exit", M_ItemType::Specail, 51, 4, true},
        {"cookie dog on the exit", M_ItemType::CookieDog, 36, 4, true},
        {"clown on the exit", M_ItemType::CookieClown, 39, 4, true},
        {"plain candy", M_ItemType::Normal, 1, 4, false},
        {"goal piece beside the exit", M_ItemType::Specail, 51, 3, false},
        {"collect kind with a candy colour", M_ItemType::Specail, 2, 4, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        OpenInPlay();
        gp->m_DropPoses = {{4, 0}};
        ItemManager* im = gp->ItemAt(c.x, 0);
        ASSERT_NE(im, nullptr);
        im->ItemType = c.kind;
        im->m_Color = static_cast<M_ItemColor>(c.colour);
        const Vector2 cell{static_cast<float>(c.x), 0};
        EXPECT_EQ(gp->CheckSpecial(&im->gameObject(), cell, 0), c.leaves);
        EXPECT_EQ(static_cast<bool>(gp->ItemPool[c.x][0]), !c.leaves);
    }
}

TEST_F(Swap, MoveSearchSwapTestRefusesCreamBoxes) {
    OpenInPlay();
    EXPECT_TRUE(gp->CheckTwoItemsCanSwap(4, 4, 5, 4));
    gp->ItemAt(5, 4)->m_IsCreamBoxState = true;
    EXPECT_FALSE(gp->CheckTwoItemsCanSwap(4, 4, 5, 4));
    EXPECT_FALSE(gp->CheckTwoItemsCanSwap(5, 4, 5, 5));
    engine::DestroyImmediate(*gp->ItemPool[3][4].get());
    EXPECT_TRUE(gp->CheckTwoItemsCanSwap(3, 4, 4, 4)); // an empty cell is no refusal here
}

TEST_F(Swap, DuringTheTutorialOnlyPressesInsideItsRectangleCount) {
    const struct {
        int x, y;
        bool taken;
    } cases[] = {
        {4, 4, true},  // on the lower-left corner: the bounds belong to the rectangle
        {5, 4, true},  // on the upper-right corner
        {6, 4, false}, // right of it
        {4, 5, false}, // above it
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "cell " << c.x << "," << c.y);
        OpenInPlay();
        lm->isGuiding = true;
        lm->ActivePosMin_Guide = {0, 0};
        lm->ActivePosMax_Guide = {160, 0};
        Press(c.x, c.y);
        EXPECT_EQ(gp->isClick, c.taken);
    }
}
