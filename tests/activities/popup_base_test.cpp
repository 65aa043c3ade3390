// The activity pop-ups' base (the player's picture and its frame) and the yes/no tip.
#include <gtest/gtest.h>

#include "activities/ActivityPopupBase.h"
#include "activities/ActivityTips.h"
#include "engine/Debug.h"
#include "engine/Engine.h"
#include "engine/Prefs.h"
#include "engine/Ui.h"
#include "foundation/saved/M_GameData.h"
#include "foundation/tweens/TweenScale.h"

namespace {

using engine::GameObject;

// Gives each test a fresh engine and in-memory prefs, so no pop-up, timer or saved value passes
// from one test to the next. Time moves only when a test ticks the engine.
class PopupBase : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Engine::Reset();
        engine::Debug::SetEnabled(false);
        engine::Prefs::OpenInMemory();
    }
    void TearDown() override { engine::Engine::Reset(); }
    // Runs whole frames of 1/60 s. The added 0.5 rounds to the nearest frame, since a float
    // product just under a whole number would otherwise lose one: 2.05 s gives 123 frames.
    static void Seconds(float s) {
        for (int i = 0, n = static_cast<int>(s * 60 + 0.5f); i < n; ++i)
            engine::Engine::Tick(1.0f / 60.0f);
    }
};

TEST_F(PopupBase, WithoutAnAvatarItAsksEverySecondUntilItIsGone) {
    GameObject& go = GameObject::Create("Popup");
    auto& p = go.AddComponent<ActivityPopupBase>();
    p.m_HeadImg = &go.AddComponent<engine::Image>();
    const engine::SpriteRef designed = engine::Sprite::Create("Designed");
    p.m_HeadImg->sprite = designed;
    p.InitHeadImg();
    // Asks one second apart, the first at the start, fall at about 0, 1 and 2 s. The extra 0.05 s
    // lets the third one through without coming near a fourth.
    Seconds(2.05f);
    EXPECT_EQ(p.headImgTries, 3);
    EXPECT_EQ(p.m_HeadImg->sprite, designed) << "the template's picture stays";
    engine::Ref<ActivityPopupBase> ref(&p);
    engine::Destroy(go);
    // Three more seconds would hold several asks. A repeat that outlived the object would run
    // here, on a destroyed component.
    Seconds(3.0f);
    EXPECT_FALSE(ref) << "and nothing asks for the destroyed pop-up";
}

TEST_F(PopupBase, AnyVipStateButNotSubscribedShowsTheVipFrames) {
    GameObject& go = GameObject::Create("Popup");
    auto& p = go.AddComponent<ActivityPopupBase>();
    GameObject& big = GameObject::Create("Big", &go.transform());
    GameObject& small = GameObject::Create("Small", &go.transform());
    p.headFrameBig = &big.AddComponent<engine::Image>();
    p.headFrameSmall = &small.AddComponent<engine::Image>();
    for (int i = 0; i < 4; ++i)
        p.headFrameSprite[static_cast<std::size_t>(i)] =
            engine::Sprite::Create("Frame" + std::to_string(i));
    // The big and small columns are indexes into headFrameSprite: 0 and 1 are the plain pair, 2
    // and 3 the VIP pair. A cancelled subscription still shows the VIP pair.
    const struct {
        VIPState state;
        std::size_t big, small;
    } cases[] = {{VIPState::Not_Subscribed, 0, 1},
                 {VIPState::Cancelled_Subscription, 2, 3},
                 {VIPState::Subscribe, 2, 3}};
    // One pop-up goes through all the states, so UpdateHeadFrameImage has to read the state anew
    // at each call.
    for (const auto& c : cases) {
        M_GameData::SetVIPState(c.state);
        p.UpdateHeadFrameImage();
        EXPECT_EQ(p.headFrameBig->sprite, p.headFrameSprite[c.big]) << static_cast<int>(c.state);
        EXPECT_EQ(p.headFrameSmall->sprite, p.headFrameSprite[c.small])
            << static_cast<int>(c.state);
    }
}

TEST_F(PopupBase, ATipAnswersOnce) {
    for (bool yesFirst : {true, false}) {
        GameObject& go = GameObject::Create("Tip");
        auto& tip = go.AddComponent<ActivityTips>();
        auto& out = go.AddComponent<CommonCode::TweenScale>();
        out.SetEnabled(false);
        tip._out.emplace_back(&out);
        int yes = 0;
        tip.Init([&yes] { ++yes; });
        if (yesFirst)
            tip.ui_btnYes();
        else
            tip.ui_btnNo();
        // Both buttons again, after the first answer. The count must stay at 1 after a yes, and a
        // late yes must not turn an earlier no into 1.
        tip.ui_btnYes();
        tip.ui_btnNo();
        EXPECT_TRUE(tip.isEnd);
        EXPECT_EQ(yes, yesFirst ? 1 : 0);
        engine::Ref<GameObject> ref(&go);
        tip.ui_destroy();
        engine::Engine::Tick(1.0f / 60.0f);
        EXPECT_FALSE(ref);
    }
}

} // namespace
