// The level interface's movement around the board, and the hints on the map.
#include <gtest/gtest.h>

#include <string>

#include "board/M_GamePlay.h"
#include "engine/Engine.h"
#include "engine/Input.h"
#include "engine/Prefs.h"
#include "engine/Random.h"
#include "engine/Transform.h"
#include "engine/Ui.h"
#include "foundation/tuning/M_Functions.h"
#include "level/MapGuides.h"
#include "level/UIHandler_Level.h"
#include "support/Frames.h"

using testkit::Frames;
using testkit::Seconds;

namespace {

class Movement : public ::testing::Test {
protected:
    // Builds the parts UIHandler_Level moves: three bottom items at y 0, one top bar at y 760, one
    // button and the skip canvas. The lists are filled before the first frame runs, so the handler
    // never sees a frame without them.
    void SetUp() override {
        engine::Engine::Reset();
        engine::Prefs::OpenInMemory();
        engine::Random::InitState(5);
        ui = &engine::GameObject::Create("Ui").AddComponent<UIHandler_Level>();
        for (int i = 0; i < 3; ++i) {
            engine::GameObject& b = engine::GameObject::Create("Tool" + std::to_string(i + 1));
            ui->_ui_Bottoms.emplace_back(&b.transform());
        }
        engine::GameObject& top = engine::GameObject::Create("Top");
        top.transform().localPosition = engine::Vector3{0, 760, 0};
        ui->_ui_Tops.emplace_back(&top.transform());
        engine::GameObject& button = engine::GameObject::Create("Pause");
        ui->_Buttons.emplace_back(&button);
        // The skip canvas starts hidden, so a test that later finds it active knows that the
        // interface showed it.
        skip = &engine::GameObject::Create("SkipCanvas");
        skip->SetActive(false);
        ui->skipCanvas = skip;
        Frames(1);
    }
    // The reset destroys the objects behind ui and skip, so both pointers are dead until the next
    // SetUp assigns them again.
    void TearDown() override { engine::Engine::Reset(); }
    float BottomY(int i) const {
        return ui->_ui_Bottoms[static_cast<std::size_t>(i)]->localPosition.y;
    }

    UIHandler_Level* ui = nullptr;
    engine::GameObject* skip = nullptr;
};

TEST_F(Movement, StaggerStepIsOneOverTheCountAtMostAFifth) {
    // One item would give 1/1 = 1 s and is cut to 0.2 s, five give exactly the 0.2 s limit, and
    // ten fall below it with 1/10 = 0.1 s.
    EXPECT_FLOAT_EQ(UIHandler_Level::StaggerStep(1), 0.2f);
    EXPECT_FLOAT_EQ(UIHandler_Level::StaggerStep(5), 0.2f);
    EXPECT_FLOAT_EQ(UIHandler_Level::StaggerStep(10), 0.1f);
}

TEST_F(Movement, BottomBarWaitsBelowAndSlidesInWithTheButtonsAfterIt) {
    // No frame passes between this call and the checks below, so UIMoveIn itself must set the
    // start positions and hide the buttons. The slide starts only with _UIMoveIn_Bottom.
    ui->UIMoveIn();
    EXPECT_FLOAT_EQ(BottomY(0), -600);
    EXPECT_FALSE(ui->_Buttons[0]->activeSelf());
    ui->_UIMoveIn_Bottom();
    // Three items of at most 0.2 s each, a 0.6 s slide, the buttons 0.4 to 0.6 s after.
    Seconds(1.3f);
    // At the latest the last item has arrived after 3 x 0.2 + 0.6 = 1.2 s, which leaves 0.1 s of
    // margin.
    for (int i = 0; i < 3; ++i)
        EXPECT_NEAR(BottomY(i), 0, 0.01f) << i;
    EXPECT_TRUE(ui->_Buttons[0]->activeSelf());
}

TEST_F(Movement, WinSlidesTheBarsOutRaisesTheBoardAndShowsSkipHalfASecondLater) {
    // An offset other than zero shows that the rise is added to the level's own offset: -100 + 500
    // = 400, where a fixed target would give another number.
    M_Functions::GamePosOffset_Level = engine::Vector2{0, -100};
    ui->UIMoveOut(true);
    // Both forms of the offset must change within the call, before any frame. They describe the
    // same place and have to stay equal.
    EXPECT_EQ(M_Functions::GamePosOffset, (engine::Vector2{0, 400}));
    EXPECT_EQ(M_Functions::GamePosOffsetV3, (engine::Vector3{0, 400, 0}));
    // The two waits bracket the delay: still hidden at 0.45 s, shown by 0.55 s.
    Seconds(0.45f);
    EXPECT_FALSE(skip->activeSelf());
    Seconds(0.1f);
    EXPECT_TRUE(skip->activeSelf());
    Seconds(1.0f);
    // The top bar leaves upwards by 500, from 760 to 1260, while the bottom items return to the
    // -600 they wait at before sliding in.
    EXPECT_NEAR(ui->_ui_Tops[0]->localPosition.y, 1260, 0.01f);
    for (int i = 0; i < 3; ++i)
        EXPECT_NEAR(BottomY(i), -600, 0.01f) << i;
    // The offset is static and outlives this test, so it goes back to zero for the tests that
    // follow.
    M_Functions::GamePosOffset_Level = {};
}

TEST_F(Movement, SkipTwiceIsHarmlessAndHidesTheButtonHalfASecondLater) {
    // The skip button marks the harvest as skipped on the board, so a board has to exist. It is
    // disabled because only its flag matters here.
    auto& gp = engine::GameObject::Create("Board").AddComponent<M_GamePlay>();
    gp.SetEnabled(false);
    skip->SetActive(true);
    // Both taps fall before the next frame, so the second arrives while the first one's hiding is
    // still pending.
    ui->OnSkipButtonClick();
    ui->OnSkipButtonClick();
    EXPECT_TRUE(gp.isSkipHarvest);
    Seconds(0.45f);
    EXPECT_TRUE(skip->activeSelf());
    Seconds(0.1f);
    EXPECT_FALSE(skip->activeSelf());
    // The longer wait, 1.15 s in all, would reveal a late effect of the second tap that shows the
    // canvas again.
    Seconds(0.6f);
    EXPECT_FALSE(skip->activeSelf());
}

TEST_F(Movement, VictoryBeforeAnyWinHasNoAnimation) {
    EXPECT_EQ(ui->VictoryOut(), 0.0f);
    int opened = 0;
    // The callback has to run inside the call, since no frame passes before the count is checked.
    // A caller waiting for it would otherwise never open its pop-up.
    ui->VictoryShow([&opened] { ++opened; });
    EXPECT_EQ(opened, 1); // the victory pop-up still opens
}

// ---- hints on the map ----------------------------------------------------------------------

class MapHints : public Movement {};

TEST_F(MapHints, FirstDialogClosesAtItsThirdTapTheMonthlyVariantAtItsSecond) {
    for (bool monthly : {false, true}) {
        engine::GameObject& go = engine::GameObject::Create("FirstDialog");
        auto& text = go.AddComponent<engine::Text>();
        auto& d = go.AddComponent<GuideManager_FirstDialog>();
        d.m_DailogText = &text;
        int ended = 0;
        d._onDialogEnd = [&ended] { ++ended; };
        d.Init(monthly);
        const int taps = monthly ? 2 : 3;
        // Gives all taps but the last: two for the normal dialog, one for the monthly one. The
        // second of waiting then proves that none of them started the closing.
        for (int i = 1; i < taps; ++i)
            d.ClickCloseBtn();
        Seconds(1.0f);
        EXPECT_EQ(ended, 0) << monthly;
        // The reference turns false once the object is destroyed, so it can be asked afterwards,
        // when go and d no longer may be used.
        engine::Ref<engine::GameObject> ref(&go);
        d.ClickCloseBtn();
        Seconds(0.75f);
        EXPECT_TRUE(ref) << monthly;
        Seconds(0.1f);
        EXPECT_EQ(ended, 1) << monthly;
        // The end callback has already run by 0.85 s. One more frame is allowed for the object
        // itself to disappear.
        Frames(1);
        EXPECT_FALSE(ref) << monthly;
    }
}

TEST_F(MapHints, HeroHintSlotsAndItsCloseAtTheNextRelease) {
    struct Case {
        int heroPos;
        engine::Vector2 at;
    };
    for (const Case c : {Case{0, {0, -900}}, Case{2, {-500, 600}}, Case{9, {550, 650}}}) {
        engine::GameObject& go = engine::GameObject::Create("HeroHint");
        engine::GameObject& hero = engine::GameObject::Create("HeroUI", &go.transform());
        auto& hint = go.AddComponent<GuideManager_Map>();
        hint.m_Hero = &hero.transform();
        M_GuideInfo info;
        info.HeroPos = c.heroPos;
        int closed = 0;
        hint.InitGuideCanvas(info, [&closed] { ++closed; });
        // The hero is placed inside InitGuideCanvas, so its slot can be read before any frame
        // runs.
        EXPECT_EQ(hero.transform().localPosition.x, c.at.x) << c.heroPos;
        EXPECT_EQ(hero.transform().localPosition.y, c.at.y) << c.heroPos;
        Seconds(0.6f);
        engine::Ref<engine::GameObject> ref(&go);
        // Press and release are fed on separate frames, so the hint gets to see each of them.
        engine::Input::FeedPointerDown(engine::Vector2{10, 10});
        Frames(1);
        engine::Input::FeedPointerUp(engine::Vector2{10, 10});
        Frames(1);
        Seconds(0.6f);
        EXPECT_EQ(closed, 1) << c.heroPos;
        EXPECT_FALSE(ref) << c.heroPos;
    }
}

TEST_F(MapHints, ArrowHintIsGoneWhileItsFadeStillRuns) {
    engine::GameObject& go = engine::GameObject::Create("ArrowHint");
    engine::GameObject& arrow = engine::GameObject::Create("Arrow", &go.transform());
    go.AddComponent<UseGuideManager>();
    engine::Ref<engine::GameObject> ref(&go);
    Frames(1);
    EXPECT_EQ(arrow.transform().localPosition.x, -116);
    EXPECT_EQ(arrow.transform().localEulerAngles.z, 18);
    Seconds(2.0f);
    // The test adds no CanvasGroup, so the hint must have provided the one it fades with.
    auto* group = go.GetComponent<engine::CanvasGroup>();
    ASSERT_NE(group, nullptr);
    Seconds(0.55f); // 0.55 s into the 1 s fade-out
    // This must hold before alpha is read, because group is a plain pointer into the object and
    // would dangle once that is destroyed.
    ASSERT_TRUE(ref);
    EXPECT_GT(group->alpha, 0.3f);
    Seconds(0.1f);
    EXPECT_FALSE(ref);
}

} // namespace
