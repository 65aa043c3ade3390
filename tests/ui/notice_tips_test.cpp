// The gum-roll notice's countdown and its OK, and the prize tooltip's slots, placement and
// shared close guard.
#include <gtest/gtest.h>

#include <string>

#include "engine/Clock.h"
#include "engine/Debug.h"
#include "engine/Engine.h"
#include "engine/Prefs.h"
#include "engine/Transform.h"
#include "engine/Ui.h"
#include "foundation/helpers/Common_Expand.h"
#include "foundation/saved/M_GameData.h"
#include "foundation/text/LanguageManager.h"
#include "support/Frames.h"
#include "ui/PopupManager_TatagumTips.h"
#include "ui/Popup_RewardTips.h"

using testkit::Frames;

namespace {

// Drives the gum-roll notice and the prize tooltip through simulated time, with preferences held
// in memory. Each test opens its pop-up through the static Open, moves time on with Clock::Advance
// or Frames, and then reads the widgets' public fields. SetUp puts the engine, preferences,
// runtime values and clock back to a fixed start, so a test that loops over cases can call it
// again for a fresh scene.
class NoticeTips : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Engine::Reset();
        engine::Debug::SetEnabled(false);
        engine::Prefs::OpenInMemory();
        M_GameData::ResetRuntimeValues();
        engine::Clock::Set(engine::Clock::FromDate(2026, 3, 10, 12, 0, 0));
    }
    void TearDown() override { engine::Engine::Reset(); }
};

TEST_F(NoticeTips, GumNoticeCountsDownThenSaves) {
    PopupManager_TatagumTips* t = PopupManager_TatagumTips::Open();
    // Read before the first frame runs, so it holds the text the notice starts with, before the
    // countdown can replace it.
    const std::string templateLabel = t->TextButton->text;
    const std::string L = LanguageManager::GetGameText(LanguageText::Quit_OK);
    Frames(2);
    EXPECT_EQ(t->TextTitle->text, LanguageManager::GetGameText(LanguageText::notice_tata_title));
    EXPECT_EQ(t->TextRed->text, LanguageManager::GetGameText(LanguageText::notice_tata_wrong));
    // Within the first second the label is the template's own.
    engine::Clock::Advance(0.4);
    Frames(1);
    EXPECT_EQ(t->TextButton->text, templateLabel);
    EXPECT_FALSE(t->ButtonTake->interactable);
    // The 0.4 s above keeps the readings between whole seconds: at about 1.4, 2.4 and 3.4 s the
    // label shows 2, then 1, then no number, and only then is the button checked as unlocked.
    for (const std::string& want : {L + "2", L + "1", L}) {
        engine::Clock::Advance(1.0);
        Frames(1);
        EXPECT_EQ(t->TextButton->text, want);
    }
    EXPECT_TRUE(t->IsClick);
    EXPECT_TRUE(t->ButtonTake->interactable);
    // The end of the countdown saves nothing by itself; the flag becomes 1 with the press, which
    // also removes the notice.
    EXPECT_EQ(M_GameData::TatagumTips(), 0);
    t->ButtonTake->Press();
    Frames(1);
    EXPECT_EQ(M_GameData::TatagumTips(), 1);
    EXPECT_EQ(engine::GameObject::FindObjectOfType<PopupManager_TatagumTips>(), nullptr);
}

TEST_F(NoticeTips, GumNoticeLateFrameTakesAllSecondsAtOnce) {
    PopupManager_TatagumTips* t = PopupManager_TatagumTips::Open();
    Frames(1);
    // One frame sees seven seconds pass, more than the whole countdown, so the label must jump
    // straight to its final text.
    engine::Clock::Advance(7.0);
    Frames(1);
    EXPECT_EQ(t->TextButton->text, LanguageManager::GetGameText(LanguageText::Quit_OK));
    EXPECT_TRUE(t->ButtonTake->interactable);
    // Pressing before the countdown ends does nothing.
    PopupManager_TatagumTips* early = PopupManager_TatagumTips::Open();
    Frames(1);
    early->ButtonTake->Press();
    Frames(1);
    // Neither notice has saved: the first was unlocked but never pressed, the second was pressed
    // too early.
    EXPECT_EQ(M_GameData::TatagumTips(), 0);
}

TEST_F(NoticeTips, TooltipShowsOneSlotPerPrize) {
    Popup_RewardTips* tips = Popup_RewardTips::Open({{ActivityRewardType::Gold, 120},
                                                     {ActivityRewardType::Rocket, 2},
                                                     {ActivityRewardType::FreeHeart, 30}},
                                                    {0, 0, 0});
    // The slots exist whatever the prize count; three prizes leave slots 3 and 4 inactive.
    ASSERT_EQ(tips->m_kRewardItemTransArray.size(), 5u);
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(tips->m_kRewardItemTransArray[i]->activeSelf(), i < 3) << i;
    EXPECT_EQ(tips->m_kItemCountArray[0]->text, "120");
    EXPECT_EQ(tips->m_kItemCountArray[2]->text, "30");
    // Icon scale depends on the prize: the rocket is drawn at 0.95, gold at full size.
    EXPECT_FLOAT_EQ(tips->m_kItemIconArray[1]->transform().localScale.x, 0.95f);
    EXPECT_FLOAT_EQ(tips->m_kItemIconArray[0]->transform().localScale.x, 1.0f);
    EXPECT_EQ(tips->m_kItemIconArray[1]->sprite->name, "Reward_Rocket");
}

TEST_F(NoticeTips, TooltipRisesInsideTheScreen) {
    struct Case {
        float anchorX, endX;
    };
    // With a width of 600, anchors at 700 and -700 end at 458 and -458, while 100 already fits and
    // stays.
    for (const Case c : {Case{700, 458}, Case{-700, -458}, Case{100, 100}}) {
        SCOPED_TRACE(c.anchorX);
        SetUp();
        Popup_RewardTips* tips =
            Popup_RewardTips::Open({{ActivityRewardType::Gold, 1}}, {c.anchorX, 300, 5});
        tips->m_kContentTrans->sizeDelta = {600, 180};
        Frames(1);
        // The first frame still stands at the raw anchor and half scale; the sideways shift, the
        // rise from 300 to 500 and the growth come with the animation.
        EXPECT_FLOAT_EQ(tips->m_kContentTrans->anchoredPosition().x, c.anchorX);
        EXPECT_FLOAT_EQ(tips->m_kContentTrans->localScale.x, 0.5f);
        Frames(40);
        EXPECT_NEAR(tips->m_kContentTrans->anchoredPosition().x, c.endX, 0.01f);
        EXPECT_NEAR(tips->m_kContentTrans->anchoredPosition().y, 500, 0.01f);
        EXPECT_NEAR(tips->m_kContentTrans->localScale.x, 1.0f, 1e-4f);
    }
}

TEST_F(NoticeTips, TooltipCloseSharesTheNoviceGuard) {
    Popup_RewardTips* tips = Popup_RewardTips::Open({{ActivityRewardType::Gold, 1}}, {});
    Frames(1);
    // This call takes the one-second lock itself: false means the key was free, and the close
    // right after it is refused.
    ASSERT_FALSE(Common_Expand::isTimeLock("NoviceUIClose", 1.0f)); // another pop-up closed
    tips->ClickCloseBtn();
    EXPECT_NE(engine::GameObject::FindObjectOfType<Popup_RewardTips>(), nullptr);
    // At 60 frames a second, 61 frames just outlast the lock.
    Frames(61);
    tips->ClickCloseBtn();
    EXPECT_EQ(engine::GameObject::FindObjectOfType<Popup_RewardTips>(), nullptr);
}

} // namespace
