// The replay challenge's pop-up and its template.
#include "activities/ActivityChallengeUnFullLevel.h"

#include <string>

#include "activities/ActivityManage.h"
#include "activities/ActivityPopupKit.h"
#include "activities/ActivityPopups.h"
#include "activities/Activity_Config.h"
#include "engine/Resources.h"
#include "engine/Transform.h"
#include "engine/Tween.h"
#include "engine/Ui.h"
#include "foundation/helpers/Common_Expand.h"
#include "foundation/helpers/GameHooks.h"
#include "foundation/saved/M_GameData.h"
#include "foundation/text/LanguageManager.h"
#include "foundation/tuning/M_Functions.h"
#include "foundation/widgets/WidgetKit.h"
#include "platform/Aux_PlatformAndroid.h"

using engine::GameObject;
using engine::Vector3;

namespace {

// Accepts an empty reference, so a slot without one of its parts is simply skipped.
void Show(const engine::Ref<GameObject>& go, bool on) {
    if (GameObject* g = go.get()) g->SetActive(on);
}

// Reads the saved count anew on each call, so the button handlers act on the present value and not
// on the one drawn at opening.
int Count() {
    return M_GameData::GetHasChallengeUnFullCount();
}

} // namespace

void ActivityChallengeUnFullLevel::InitPopupBase() {
    ActivityPopupBase::InitPopupBase();
    // The coroutine runs up to its first wait straight away. With no time left it has already
    // called ClosePopupBase, which sets isEnd, before the next line tests it.
    StartCoroutine(UnFullLevelTimer());
    if (isEnd) return; // the event was over: closed at once
    const int count = Count();
    // A count of 0 starts a fresh round, so levels left over in the slots are wiped before they
    // are drawn. Saved slots count from 1, the arrays here from 0.
    if (count == 0)
        for (int s = 1; s <= kSlots; ++s)
            M_GameData::SetChallengeUnFullLevel(s, 0);
    SetChallengeLevelInfo();
    if (engine::Text* t = m_Progress.get()) t->text = std::to_string(count) + "/3";
    // The width is the finished share of the full bar: 2 of 3 gives two thirds of kBarWidth, and 0
    // gives an empty bar.
    if (engine::RectTransform* bar = m_ProgressBar.get())
        bar->sizeDelta.x = static_cast<float>(count) / 3.0f * kBarWidth;
    if (engine::Text* t = m_PlayBtnTxt.get()) {
        t->text = LanguageManager::GetGameText(count > 2 ? LanguageText::GetBonus
                                                         : LanguageText::activity_btt_play);
        ActivityPopupKit::SetFont(t);
    }
}

void ActivityChallengeUnFullLevel::SetChallengeLevelInfo() {
    // -1 stands for no animated slot; AnimateSlot sets the index when there is one.
    animatedSlot = -1;
    const int current = M_GameData::GetCurrentChallengeLevel();
    for (int i = 0; i < kSlots; ++i) {
        const int level = M_GameData::GetChallengeUnFullLevel(i + 1);
        // Only a counted level animates: "no level counted" (0) is no slot's level.
        if (current != 0 && level == current) {
            // Cleared as soon as it is used, so the next opening draws this slot in its finished
            // state without the animation. With 12, 0, 0 saved and 12 as the current level, slot 0
            // animates and the other two show their question marks.
            M_GameData::SetCurrentChallengeLevel(0);
            AnimateSlot(i, level);
            continue;
        }
        Show(m_NoTargetObjs[i], level == 0);
        Show(m_FinishedObjs[i], level != 0);
        Show(m_ChallengeLevelStar[i], level != 0);
        Show(m_GouObjs[i], level != 0);
        if (engine::Text* t = m_Levels[i].get()) t->text = level == 0 ? "" : std::to_string(level);
    }
}

// Plays a slot from empty to finished. The frame starts growing at 0.3 s, the number appears at
// 0.6 s, the check mark at 0.9 s and the stars at 1.2 s. The parts are hidden first so that each
// can appear at its own moment.
void ActivityChallengeUnFullLevel::AnimateSlot(int i, int level) {
    animatedSlot = i;
    Show(m_NoTargetObjs[i], false);
    Show(m_GouObjs[i], false);
    Show(m_ChallengeLevelStar[i], false);
    if (engine::Text* t = m_Levels[i].get()) t->text = "";
    GameObject* frame = m_FinishedObjs[i].get();
    if (!frame) return;
    frame->SetActive(true);
    // The level text is a child of the frame and scales with it, so the number is set only when
    // the frame has reached its full swell.
    frame->transform().localScale = Vector3{0, 0, 0};
    engine::Ref<ActivityChallengeUnFullLevel> self(this);
    engine::Sequence s = engine::Tweens::NewSequence();
    s.AppendInterval(0.3f);
    s.Append(engine::Tweens::Scale(frame->transform(), 1.1f, 0.3f).SetEase(engine::Ease::InCubic));
    s.AppendCallback([self, i, level] {
        if (ActivityChallengeUnFullLevel* p = self.get())
            if (engine::Text* t = p->m_Levels[i].get()) t->text = std::to_string(level);
    });
    s.Append(engine::Tweens::Scale(frame->transform(), 1.0f, 0.3f).SetEase(engine::Ease::OutCubic));
    s.AppendCallback([self, i] {
        ActivityChallengeUnFullLevel* p = self.get();
        if (!p) return;
        if (GameObject* check = p->m_GouObjs[i].get()) {
            check->SetActive(true);
            if (auto* img = check->GetComponent<engine::Graphic>()) {
                // Starts the check mark fully transparent, so the fade has something to bring in.
                // That fade runs outside the sequence, and the 0.3 s interval that follows covers
                // it.
                img->color.a = 0;
                engine::Tweens::Fade(*img, 1.0f, 0.3f);
            }
        }
    });
    s.AppendInterval(0.3f);
    s.AppendCallback([self, i] {
        ActivityChallengeUnFullLevel* p = self.get();
        if (!p) return;
        GameObject* stars = p->m_ChallengeLevelStar[i].get();
        if (!stars) return;
        stars->SetActive(true);
        engine::Sequence grow = engine::Tweens::NewSequence();
        bool first = true;
        // The template places star2 in the middle, star on the left and star3 on the right, so the
        // middle star comes first and the outer ones follow.
        for (const char* name : {"star2", "star", "star3"}) {
            engine::Transform* star = stars->transform().Find(name);
            // A star that isn't found is skipped, and first stays true until one is, so the first
            // swell is appended and has no earlier tween to join.
            if (!star) continue;
            star->localScale = Vector3{0, 0, 0};
            // Each star swells, and settles while the next one swells.
            if (first)
                grow.Append(engine::Tweens::Scale(*star, 1.2f, 0.15f));
            else
                grow.Join(engine::Tweens::Scale(*star, 1.2f, 0.15f));
            // Join starts with the tween appended last, here the previous star's settling. The
            // swells therefore begin at 0, 0.15 and 0.35 s, and the three stars are done after
            // 0.75 s.
            grow.Append(engine::Tweens::Scale(*star, 1.0f, 0.2f));
            first = false;
        }
        grow.SetLink(*stars);
    });
    // Ties the sequence to the frame, whose transform it scales, so it does not outlive its
    // target.
    s.SetLink(*frame);
}

void ActivityChallengeUnFullLevel::ClosePopupBase() {
    if (isEnd) return;
    // Set before anything else, so a second close returns above and the chain moves on once. The
    // same flag ends the loop in UnFullLevelTimer.
    isEnd = true;
    ActivityPopupBase::ClosePopupBase();
    ActivityManage::ContinueChain(ActivityChainStep::ChallengeUnFull);
}

void ActivityChallengeUnFullLevel::CloseButtonClick() {
    ActivityPopupKit::ButtonSound();
    ClosePopupBase();
}

void ActivityChallengeUnFullLevel::PlayButtonClick() {
    // A tap is dropped while the lock named here holds, before the sound or any other effect.
    if (Common_Expand::isTimeLock("PlayButtonClick", 1)) return;
    ActivityPopupKit::ButtonSound();
    if (Count() < 3)
        ClosePopupBase(); // back to the map to replay levels
    else
        ClickPrize();
}

void ActivityChallengeUnFullLevel::ClickPrize() {
    if (isEnd || isWaitingPrize) return;
    // Applies the conditions for the prize again: not taken yet and at least 3 levels finished. A
    // count of 2 is refused.
    if (M_GameData::GetIsGetChallengePrize() != 0 || Count() <= 2) return;
    // Tested before isWaitingPrize is set, so a tap without a hub leaves the flag down and a later
    // tap can still succeed.
    if (!ActivityManage::instance()) return; // the gift box is the map's
    // The map's gift opens the pack of reward group 0; its claim comes back through the hub
    // to CallBack, which closes the pop-up.
    isWaitingPrize = true;
    ActivityManage::OpenActivityRewards(ActivityName::ChallengeUnFullLevel, 2);
}

void ActivityChallengeUnFullLevel::CallBack() {
    // Stored first, so from here on ClickPrize refuses to ask for the prize again.
    M_GameData::SetIsGetChallengePrize(1);
    if (ActivityManage* hub = ActivityManage::instance())
        hub->SetChallengeUnFullActivityOpen(false);
    M_GameData::FinishActivityForMonth(ActivityName::ChallengeUnFullLevel);
    Aux_PlatformAndroid::GAEvent(M_Functions::Event_Count_Activity +
                                 "ChallengeUnFullLevel:Complete");
    // Does nothing more if the timer has closed the pop-up in the meantime, since isEnd is then
    // set; the prize has been recorded by this point either way.
    ClosePopupBase();
}

void ActivityChallengeUnFullLevel::ShowPirzeUI() {
    std::vector<ActivityReward> rewards;
    // Without an entry for the activity, or with no reward groups in it, the list stays empty and
    // the tips are still requested. Group 0 is the one the claim pays out.
    if (const ActivityInfo* info =
            Activity_Config::Inst().GetActivityInfo(ActivityName::ChallengeUnFullLevel))
        if (!info->rewardGroups.empty()) rewards = info->rewardGroups[0].rewardPairGroup;
    Vector3 at{};
    if (engine::Transform* t = m_PrizeTrans.get()) at = t->position();
    // Puts the tips 120 units above the prize. Without an anchor the position is taken from the
    // origin, giving (0, 120, 0).
    at.y += 120;
    GameHooks::Ui().ShowRewardTips(rewards, at);
}

engine::Routine ActivityChallengeUnFullLevel::UnFullLevelTimer() {
    // Refreshes the clock once a second and stops when the pop-up closes. At 0 it writes the final
    // time first and then closes the pop-up itself.
    while (!isEnd) {
        const int left = M_GameData::GetChallengeUnFullTimeLeftInSeconds();
        if (engine::Text* t = m_Timer.get()) t->text = M_Functions::GetTimerInHMS(left);
        if (left <= 0) {
            ClosePopupBase();
            co_return;
        }
        co_await engine::WaitForSeconds{1.0f};
    }
}

// ---- template ------------------------------------------------------------------------------

void ActivityPopups::RegisterChallengeUnFull() {
    // Makes repeated registration harmless, as the existing template is kept.
    if (engine::Resources::FindTemplate(kChallengeUnFull)) return;
    engine::Resources::RegisterTemplate(kChallengeUnFull, [](GameObject& root) {
        auto& p = root.AddComponent<ActivityChallengeUnFullLevel>();
        GameObject& panel = ActivityPopupKit::MakeShell(root, p, {960, 1300}, 200,
                                                        engine::Color{0.55f, 0.35f, 0.75f, 1});
        engine::Transform& t = panel.transform();
        engine::Text& title = WidgetKit::MakeText(
            t, "Title", LanguageManager::GetGameText(LanguageText::Month_ChallengeUnFullLevel),
            {0, 560}, {800, 90}, 56);
        ActivityPopupKit::SetFont(&title);
        p.m_Timer = &WidgetKit::MakeText(t, "Timer", "", {0, 470}, {600, 60}, 40);
        for (int i = 0; i < ActivityChallengeUnFullLevel::kSlots; ++i) {
            // Slots are 300 apart, starting at -300: the first three stand at -300, 0 and 300.
            const float x = -300.0f + 300.0f * static_cast<float>(i);
            GameObject& slot =
                WidgetKit::MakeNode(t, "Slot" + std::to_string(i + 1), {x, 150}, {260, 360});
            WidgetKit::MakeImage(slot.transform(), "Back", {0, 0}, {250, 340},
                                 engine::Color{0.4f, 0.25f, 0.55f, 1});
            p.m_NoTargetObjs[i] =
                &WidgetKit::MakeText(slot.transform(), "NoTarget", "?", {0, 0}, {200, 200}, 120)
                     .gameObject();
            GameObject& frame =
                WidgetKit::MakeImage(slot.transform(), "Finished", {0, 0}, {230, 320},
                                     engine::Color{0.95f, 0.8f, 0.35f, 1})
                    .gameObject();
            p.m_FinishedObjs[i] = &frame;
            // Made a child of the frame and not of the slot, so hiding or scaling the frame takes
            // the number with it.
            p.m_Levels[i] =
                &WidgetKit::MakeText(frame.transform(), "Level", "", {0, 20}, {220, 120}, 72,
                                     engine::Color{0.35f, 0.2f, 0.1f, 1});
            // The stars and the check mark hang on the slot itself, so AnimateSlot can reveal them
            // separately from the frame.
            GameObject& stars = WidgetKit::MakeNode(slot.transform(), "Stars", {0, 120}, {240, 80});
            // AnimateSlot looks the stars up by these names, so the two lists have to agree. They
            // stand at -70, 0 and 70.
            const char* names[3] = {"star", "star2", "star3"};
            for (int k = 0; k < 3; ++k)
                WidgetKit::MakeImage(stars.transform(), names[k],
                                     {-70.0f + 70.0f * static_cast<float>(k), 0}, {60, 60},
                                     engine::Color{1, 0.85f, 0.1f, 1});
            p.m_ChallengeLevelStar[i] = &stars;
            p.m_GouObjs[i] = &WidgetKit::MakeImage(slot.transform(), "Check", {80, -130}, {70, 70},
                                                   engine::Color{0.3f, 0.85f, 0.35f, 1})
                                  .gameObject();
        }
        WidgetKit::MakeImage(t, "BarBack", {0, -150}, {ActivityChallengeUnFullLevel::kBarWidth, 50},
                             engine::Color{0.25f, 0.15f, 0.35f, 1});
        // Placed at the left end of the bar's background with a width of 0; InitPopupBase sets the
        // width from the count.
        engine::Image& bar = WidgetKit::MakeImage(
            t, "ProgressBar", {-ActivityChallengeUnFullLevel::kBarWidth / 2, -150}, {0, 50},
            engine::Color{0.4f, 0.9f, 0.45f, 1});
        auto& barRect = static_cast<engine::RectTransform&>(bar.transform());
        // The pivot on the left edge keeps that end fixed while the bar widens to the right.
        barRect.pivot = {0, 0.5f};
        p.m_ProgressBar = &barRect;
        p.m_Progress = &WidgetKit::MakeText(t, "Progress", "", {0, -150}, {300, 50}, 36);
        GameObject& prize = WidgetKit::MakeImage(t, "Prize", {330, -290}, {120, 120},
                                                 engine::Color{0.9f, 0.4f, 0.2f, 1})
                                .gameObject();
        p.m_PrizeTrans = &prize.transform();
        // A fully transparent button laid over the prize picture at the same size, so tapping the
        // picture shows the rewards.
        ActivityPopupKit::MakeButton(prize.transform(), "PrizeTap", "", {0, 0}, {120, 120},
                                     engine::Color{1, 1, 1, 0}, p,
                                     &ActivityChallengeUnFullLevel::ShowPirzeUI);
        engine::Button& play = ActivityPopupKit::MakeButton(
            t, "Play", "", {0, -480}, {400, 130}, engine::Color{0.3f, 0.75f, 0.35f, 1}, p,
            &ActivityChallengeUnFullLevel::PlayButtonClick);
        // The label is left empty here and filled in by InitPopupBase, which picks it by the
        // count.
        p.m_PlayBtnTxt = play.gameObject().GetComponentInChildren<engine::Text>(true);
        ActivityPopupKit::MakeButton(t, "Close", "X", {420, 590}, {90, 90},
                                     engine::Color{0.85f, 0.3f, 0.3f, 1}, p,
                                     &ActivityChallengeUnFullLevel::CloseButtonClick);
    });
}
