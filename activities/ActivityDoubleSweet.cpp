// The DoubleSweet pop-up and its template.
//
// Sections: opening · the views · claiming · closing · template.
#include "activities/ActivityDoubleSweet.h"

#include <algorithm>

#include "activities/ActivityManage.h"
#include "activities/ActivityMonthKit.h"
#include "activities/ActivityPopupKit.h"
#include "activities/ActivityPopups.h"
#include "engine/Resources.h"
#include "engine/Skeleton.h"
#include "engine/Transform.h"
#include "engine/Tween.h"
#include "engine/Ui.h"
#include "foundation/helpers/Common_Expand.h"
#include "foundation/saved/M_GameData.h"
#include "foundation/tuning/M_Functions.h"
#include "foundation/widgets/WidgetKit.h"
#include "platform/Aux_PlatformAndroid.h"

using engine::GameObject;
namespace kit = ActivityMonthKit;

namespace {

// The index is not checked; callers pass 0, 1 or 2 for the three marks.
int Need(int i) {
    return M_GameData::m_NeedSkillTimes[static_cast<std::size_t>(i)];
}

int Launches() {
    return M_GameData::DoubleSweetLaunchSkillTime();
}

// A reached mark shows its circle and draws its box in full colour; otherwise the circle is hidden
// and the box is a half-transparent black shape.
void Mark(const engine::Ref<GameObject>& circle, const engine::Ref<engine::Image>& box, bool on) {
    kit::Show(circle, on);
    if (engine::Image* b = box.get())
        b->color = on ? engine::Color{1, 1, 1, 1} : engine::Color{0, 0, 0, 0.5f};
}

} // namespace

// ---- opening --------------------------------------------------------------------------------

void ActivityDoubleSweet::InitPopupBase() {
    ActivityPopupBase::InitPopupBase();
    // With no time left the countdown is not started, and UpdateUIInfo below opens the claim view
    // directly.
    if (M_GameData::GetDoubleSweetLeftTimeInSeconds() > 0) StartCoroutine(CountDown());
    UpdateUIInfo();
    UpdateAni();
}

// Writes the time once a second. When it runs out, the routine either closes the pop-up or turns
// it into the claim view, and ends in both cases.
engine::Routine ActivityDoubleSweet::CountDown() {
    for (;;) {
        const int left = M_GameData::GetDoubleSweetLeftTimeInSeconds();
        // The text is written before the test, so the final value is shown too.
        if (engine::Text* t = m_Timer.get()) t->text = M_Functions::GetTimerInHMS(left);
        if (left > 0) {
            co_await oneSecond;
            continue;
        }
        // The run is over: below the first mark there is nothing to claim.
        if (Launches() < Need(0)) {
            ClosePopupBase();
        } else {
            // The same two calls as on opening are enough, because both read the remaining time
            // again and now take the claim branch.
            UpdateUIInfo();
            UpdateAni();
        }
        co_return;
    }
}

// ---- the views ------------------------------------------------------------------------------

float ActivityDoubleSweet::Fill(int launches) {
    // Maps launches to a fill of 0 to 1, with the three marks fixed at 0.2, 0.55 and 1 however the
    // needs are spaced. With needs of 10, 20 and 40, 10 launches give 0.2, 20 give 0.55, 30 give
    // 0.75, and more than 40 still give 1. The needs must be above zero, since each is a divisor.
    const float a = static_cast<float>(std::min(launches, Need(2)));
    if (a <= static_cast<float>(Need(0))) return 0.2f * a / static_cast<float>(Need(0));
    if (a <= static_cast<float>(Need(1))) return 0.55f * a / static_cast<float>(Need(1));
    return a / static_cast<float>(Need(2));
}

// Chooses between the two views by the time left. Once the run is over the bar and marks are left
// alone, because their view is hidden.
void ActivityDoubleSweet::UpdateUIInfo() {
    if (M_GameData::GetDoubleSweetLeftTimeInSeconds() <= 0) {
        kit::Show(m_ActivityUI, false);
        kit::Show(m_RewardUI, true);
        return;
    }
    const int launches = Launches();
    // The prize row starts hidden and appears with the first launch.
    if (launches >= 1) kit::Show(m_PrizeTran, true);
    kit::Show(m_ActivityUI, true);
    if (engine::Image* bar = m_ProgressRect.get()) bar->fillAmount = Fill(launches);
    const int a = std::min(launches, Need(2));
    // The marks add up: reaching the third also lights the first and second.
    Mark(m_Circle1, m_box1, a >= Need(0));
    Mark(m_Circle2, m_box2, a >= Need(1));
    Mark(m_Circle3, m_box3, a >= Need(2));
}

void ActivityDoubleSweet::UpdateAni() {
    // The lambda captures this value instead of asking again, so it dresses the skeleton that was
    // switched on here even if the run ends during the delay.
    const bool running = M_GameData::GetDoubleSweetLeftTimeInSeconds() > 0;
    if (engine::SkeletonGraphic* s = m_ActivityState.get()) s->gameObject().SetActive(running);
    if (!running)
        if (engine::SkeletonGraphic* s = m_RewardState.get()) s->gameObject().SetActive(true);
    engine::Ref<ActivityDoubleSweet> self(this);
    Common_Expand::delayCall(
        this,
        [self, running] {
            ActivityDoubleSweet* p = self.get();
            if (!p) return;
            const int n = Launches();
            if (running) {
                // A mark just reached plays its rise before the new resting look.
                engine::SkeletonGraphic* s = p->m_ActivityState.get();
                // Read before it is cleared below. The rise therefore plays on the first update
                // after the flag is set, and later updates go straight to the resting look.
                const bool rise = M_GameData::bNeedShowDoubleSweetUI;
                // The first mark has no rise, so up stays null and only the resting look is set.
                // At the second mark "1-2" plays once and "2_DJ" is queued after it.
                const char* up = n >= Need(2) ? "2-3" : n >= Need(1) ? "1-2" : nullptr;
                const char* rest = n >= Need(2) ? "3_DJ" : n >= Need(1) ? "2_DJ" : "1_DJ";
                // Below the first mark the skeleton keeps the look it has.
                if (n >= Need(0)) {
                    if (rise && up) {
                        kit::SetLook(s, up, false);
                        kit::AddLook(s, rest, true);
                    } else {
                        kit::SetLook(s, rest, true);
                    }
                }
                M_GameData::bNeedShowDoubleSweetUI = false;
                return;
            }
            engine::SkeletonGraphic* s = p->m_RewardState.get();
            if (n < Need(0)) return;
            // The entry look plays once and the loop is queued behind it. Both are chosen from the
            // highest mark down, so the third mark gives RC3 and then XH3.
            const char* in = n >= Need(2) ? "RC3" : n >= Need(1) ? "RC2" : "RC";
            const char* loop = n >= Need(2) ? "XH3" : n >= Need(1) ? "XH2" : "XH";
            kit::SetLook(s, in, false);
            kit::AddLook(s, loop, true);
        },
        0.1f);
}

// ---- claiming -------------------------------------------------------------------------------

void ActivityDoubleSweet::ClaimButtonClick() {
    // The time lock absorbs quick repeated taps; the flag then blocks later ones for as long as
    // this pop-up lives.
    if (Common_Expand::isTimeLock("ClaimButtonClick", 2.0f) || bClickClaimButton) return;
    // One claim per pop-up, even one that finds nothing to open.
    bClickClaimButton = true;
    GetRewards();
    const int n = Launches();
    // The box's closing look follows the same three marks. With fewer launches than the first mark
    // there is neither a reward nor a look.
    if (n >= Need(0))
        kit::SetLook(m_RewardState.get(),
                     n >= Need(2)   ? "TC3"
                     : n >= Need(1) ? "TC2"
                                    : "TC",
                     false);
}

void ActivityDoubleSweet::GetRewards() {
    // The pack pays the step of the highest mark reached; the index only picks the box's look.
    const int n = Launches();
    // The higher mark is tested first, because launches that reach it also pass the lower test.
    // The second and third marks share index 2.
    if (n >= Need(1))
        ActivityManage::OpenActivityRewards(ActivityName::DoubleSweet, 2);
    else if (n >= Need(0))
        ActivityManage::OpenActivityRewards(ActivityName::DoubleSweet, 1);
}

void ActivityDoubleSweet::CallBack() {
    // The prize is recorded as taken before anything else, ahead of the hub update and the
    // closing.
    M_GameData::DoubleSweetHaveGetPrize(1);
    ActivityManage* hub = ActivityManage::instance();
    // The hub may be absent; the saved state is finished and the pop-up closed all the same.
    if (hub) hub->SetDoubleSweetActivityOpen(false);
    M_GameData::FinishActivityForMonth(ActivityName::DoubleSweet);
    Aux_PlatformAndroid::GAEvent(M_Functions::Event_Count_Activity +
                                 EnumName(ActivityName::DoubleSweet) + ":Complete");
    if (hub) hub->SetDoubleSweetActivityOpen(false);
    // Closing comes last, as it also passes control to the next step of the chain.
    ClosePopupBase();
}

// ---- closing --------------------------------------------------------------------------------

void ActivityDoubleSweet::CloseButtonClick() {
    ActivityPopupKit::ButtonSound();
    ClosePopupBase();
}

void ActivityDoubleSweet::ClosePopupBase() {
    // The close button, CallBack and the countdown can all arrive here. The flag lets the first
    // one through, so the chain advances once per pop-up.
    if (isEnd) return;
    isEnd = true;
    ActivityPopupBase::ClosePopupBase();
    // Both skeletons are faded without asking which view is open.
    for (const engine::Ref<engine::SkeletonGraphic>& r : {m_ActivityState, m_RewardState})
        if (engine::SkeletonGraphic* s = r.get()) engine::Tweens::Fade(*s, 0.0f, 0.5f).SetLink(*s);
    ActivityManage::ContinueChain(ActivityChainStep::DoubleSweet);
}

// ---- template -------------------------------------------------------------------------------

void ActivityPopups::RegisterDoubleSweet() {
    // A repeated registration leaves the existing template in place.
    if (engine::Resources::FindTemplate(kDoubleSweet)) return;
    engine::Resources::RegisterTemplate(kDoubleSweet, [](GameObject& root) {
        auto& p = root.AddComponent<ActivityDoubleSweet>();
        GameObject& panel = ActivityPopupKit::MakeShell(root, p, {1000, 1400}, 200,
                                                        engine::Color{0.98f, 0.86f, 0.6f, 1});
        engine::Transform& t = panel.transform();
        WidgetKit::MakeText(t, "Title", "Double Sweet", {0, 610}, {800, 90}, 64);
        p.m_Timer = &WidgetKit::MakeText(t, "Timer", "", {0, 530}, {600, 60}, 40);

        // The running view: the hero's stages, the launch bar with its marks and prize boxes.
        GameObject& run = WidgetKit::MakeNode(t, "ActivityUI", {0, 0}, {1000, 1000});
        p.m_ActivityUI = &run;
        GameObject& runAni = WidgetKit::MakeNode(run.transform(), "State", {0, 180}, {500, 500});
        auto& runSk = runAni.AddComponent<engine::SkeletonGraphic>();
        runSk.skeletonData = engine::SkeletonData::Load("LevelRes/Skeletons/DoubleSweetRun");
        runSk.color = engine::Color{0.95f, 0.5f, 0.2f, 1};
        // The artwork ignores taps, so it cannot take them from the buttons.
        runSk.raycastTarget = false;
        p.m_ActivityState = &runSk;
        WidgetKit::MakeImage(run.transform(), "BarBack", {0, -200}, {800, 50},
                             engine::Color{0, 0, 0, 0.25f});
        engine::Image& bar = WidgetKit::MakeImage(run.transform(), "Bar", {0, -200}, {800, 50},
                                                  engine::Color{0.95f, 0.35f, 0.5f, 1});
        // The filled type makes fillAmount cut the image horizontally, so UpdateUIInfo can show
        // progress without resizing the bar.
        bar.type = engine::Image::Type::Filled;
        bar.fillMethod = engine::Image::FillMethod::Horizontal;
        bar.fillAmount = 0;
        p.m_ProgressRect = &bar;
        GameObject& row = WidgetKit::MakeNode(run.transform(), "PrizeRow", {0, -320}, {800, 160});
        // Stays off until UpdateUIInfo sees at least one launch.
        row.SetActive(false);
        p.m_PrizeTran = &row;
        // The same fractions as in Fill; change both together, or the bar will stop beside the
        // circles instead of on them.
        const float marks[3] = {0.2f, 0.55f, 1.0f};
        for (int i = 0; i < 3; ++i) {
            // Turns a fraction into a position on the 800 wide bar centred on 0: the marks fall at
            // -240, 40 and 400. The prize boxes use the same x and so stand under their circles.
            const float x = -400 + 800 * marks[i];
            engine::Image& circle =
                WidgetKit::MakeImage(run.transform(), "Circle" + std::to_string(i + 1), {x, -200},
                                     {60, 60}, engine::Color{1, 0.9f, 0.2f, 1});
            circle.gameObject().SetActive(false);
            // The starting colour equals the unreached look in Mark.
            engine::Image& box =
                WidgetKit::MakeImage(row.transform(), "Box" + std::to_string(i + 1), {x, 0},
                                     {130, 130}, engine::Color{0, 0, 0, 0.5f});
            (i == 0 ? p.m_Circle1 : i == 1 ? p.m_Circle2 : p.m_Circle3) = &circle.gameObject();
            (i == 0 ? p.m_box1 : i == 1 ? p.m_box2 : p.m_box3) = &box;
        }

        // The claim view: the prize's box and the claim button.
        GameObject& claim = WidgetKit::MakeNode(t, "RewardUI", {0, 0}, {1000, 1000});
        // The claim view and its skeleton start switched off; UpdateUIInfo shows the view and
        // UpdateAni the skeleton when the run is over.
        claim.SetActive(false);
        p.m_RewardUI = &claim;
        GameObject& claimAni =
            WidgetKit::MakeNode(claim.transform(), "State", {0, 120}, {500, 500});
        auto& claimSk = claimAni.AddComponent<engine::SkeletonGraphic>();
        claimSk.skeletonData = engine::SkeletonData::Load("LevelRes/Skeletons/DoubleSweetClaim");
        claimSk.color = engine::Color{0.95f, 0.4f, 0.55f, 1};
        claimSk.raycastTarget = false;
        claimAni.SetActive(false);
        p.m_RewardState = &claimSk;
        ActivityPopupKit::MakeButton(claim.transform(), "ClaimButton", "Claim", {0, -380},
                                     {360, 110}, engine::Color{0.95f, 0.6f, 0.15f, 1}, p,
                                     &ActivityDoubleSweet::ClaimButtonClick);
        // The close button hangs on the panel rather than on one of the two views, so it is there
        // in both.
        ActivityPopupKit::MakeButton(t, "CloseButton", "X", {450, 640}, {90, 90},
                                     engine::Color{0.9f, 0.3f, 0.3f, 1}, p,
                                     &ActivityDoubleSweet::CloseButtonClick);
    });
}
