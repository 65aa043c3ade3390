// The collection-event bar pop-ups' shared claim, close, preview and countdown.
#include "activities/CollectBarPopup.h"

#include "activities/ActivityManage.h"
#include "activities/CollectEventParts.h"
#include "engine/Transform.h"
#include "engine/Tween.h"
#include "engine/Ui.h"
#include "foundation/helpers/Common_Expand.h"
#include "foundation/helpers/GameHooks.h"
#include "foundation/text/LanguageManager.h"
#include "foundation/tuning/M_Functions.h"

// isEnd cannot serve as the once-only guard here, because StartClaim sets it too. With closed_
// kept apart, a pop-up whose claim is running can still be slid out.
bool CollectBarPopup::SlideOutOnce() {
    if (closed_) return false;
    closed_ = true;
    isEnd = true;
    // The qualified name picks the base's version, so a ClosePopupBase in a derived class can call
    // this method without recursing.
    ActivityPopupBase::ClosePopupBase();
    return true;
}

bool CollectBarPopup::StartClaim() {
    if (Common_Expand::isTimeLock("PlayButtonClick", 1)) return false;
    if (isEnd) return false;
    CollectEventParts::ButtonSound();
    if (!isFull) {
        ClosePopupBase();
        return false;
    }
    // Both flags change before the caller starts paying: a further Play press stops at the isEnd
    // test above, and CloseClicked only makes its sound.
    isFull = false;
    isEnd = true;
    return true;
}

void CollectBarPopup::CloseClicked() {
    CollectEventParts::ButtonSound();
    if (!isEnd) ClosePopupBase();
}

void CollectBarPopup::ResetPlayLabel() {
    engine::Text* play = Text_Play.get();
    if (!play) return;
    engine::Ref<engine::Text> label(play);
    // The callback keeps a Ref and tests it again, since the label may be gone by the time the
    // fade-out ends.
    engine::Tweens::Fade(*play, 0, 0.25f).SetLink(*play).OnComplete([label] {
        if (engine::Text* l = label.get()) {
            l->text = LanguageManager::GetGameText(LanguageText::activity_btt_play);
            engine::Tweens::Fade(*l, 1, 0.25f).SetLink(*l);
        }
    });
}

engine::Routine CollectBarPopup::PayGift(ActivityName event, int size) {
    ActivityManage::OpenActivityRewards(event, size);
    // The gift gets a frame to appear; polled at once, the wait could find nothing showing and end
    // too early.
    co_await engine::NextFrame{};
    engine::WaitWhile gone{[] { return GameHooks::Map().IsGiftShowing(); }};
    co_await gone;
}

void CollectBarPopup::ShowPrizeTips(const std::vector<ActivityReward>& rewards) {
    engine::Vector3 at = m_PrizeTrans ? m_PrizeTrans->position() : transform().position();
    at.y += 70;
    GameHooks::Ui().ShowRewardTips(rewards, at);
}

void CollectBarPopup::StartTimer(int (*secondsLeft)()) {
    StartCoroutine(TimerRoutine(secondsLeft));
}

engine::Routine CollectBarPopup::TimerRoutine(int (*secondsLeft)()) {
    for (;;) {
        const int left = secondsLeft();
        if (engine::Text* t = Text_timer.get()) t->text = M_Functions::GetTimerInHMS(left);
        // The time is written before this test, so the last value is shown even when the pop-up
        // closes on the first pass.
        if (left <= 0) {
            ClosePopupBase();
            co_return;
        }
        co_await engine::WaitForSeconds{1.0f};
    }
}
