// The CandyBoom pop-up and its template.
//
// Sections: opening and closing | the progress | claiming | the claw | buttons | template.
#include "activities/ActivityCandyBoom.h"

#include <algorithm>
#include <string>

#include "activities/ActivityManage.h"
#include "activities/ActivityPopups.h"
#include "activities/Activity_Config.h"
#include "activities/CollectEventParts.h"
#include "engine/Debug.h"
#include "engine/Random.h"
#include "engine/Resources.h"
#include "engine/Skeleton.h"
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

namespace Parts = CollectEventParts;
using engine::GameObject;

namespace {

// Accepts null, so callers can pass a reference's get() directly. The tween is linked to the
// graphic itself and so ends with it.
void Fade(engine::Graphic* g, float to, float duration) {
    if (g) engine::Tweens::Fade(*g, to, duration).SetLink(*g);
}

// The height stays at the 112 the template gives the bar; the width alone carries the progress.
void SetBar(engine::RectTransform* bar, float width) {
    if (bar) bar->sizeDelta = {width, 112};
}

} // namespace

// ---- opening and closing --------------------------------------------------------------------

void ActivityCandyBoom::InitPopupBase() {
    ActivityPopupBase::InitPopupBase();
    Parts::SetText(TitleText.get(), LanguageManager::GetGameText(LanguageText::Month_CandyBoom));
    // Hides the test button outside test mode; AddCount checks the mode again for itself.
    if (GameObject* add = textAddCount.get()) add->SetActive(M_Functions::IsTestMod());
    DrawProgress();
    // The skin name is built from the saved level, so level 2 shows "liwu_2". The skeleton needs a
    // skin for each level the saved data can return.
    Parts::Skin(_giftAnim.get(), "liwu_" + std::to_string(M_GameData::CandyBoomLevel()));
    Parts::Skin(_giftAnim_Next.get(), "liwu_" + std::to_string(M_GameData::CandyBoomLevelNext()));
    // Passes the function and not its result, so the timer can ask for the remaining time again as
    // it runs.
    StartTimer(&M_GameData::GetCandyBoomTimeLeftInSeconds);
}

void ActivityCandyBoom::ClosePopupBase() {
    // A false result means the closing is not to be repeated; going on would move the activity
    // chain forward a second time.
    if (!SlideOutOnce()) return;
    Fade(_giftAnim.get(), 0, 0.5f);
    Fade(_giftAnim_Next.get(), 0, 0.5f);
    Fade(_clampAnim.get(), 0, 0.5f);
    ActivityManage::ContinueChain(ActivityChainStep::CandyBoom);
}

// ---- the progress ---------------------------------------------------------------------------

void ActivityCandyBoom::DrawProgress() {
    const int collected = M_GameData::CandyBoomTargetCollectCount();
    const int target = M_GameData::CandyBoomTargetNeedCount();
    // Maps the rate onto the bar's width: 0 gives minScore, 0.5 the midpoint and 1 gives maxScore.
    // A higher rate is cut back to maxScore below and counts as full.
    currentScore = minScore + (maxScore - minScore) * M_GameData::CandyBoomProgressRate();
    if (currentScore >= maxScore) {
        currentScore = maxScore;
        isFull = true;
        if (engine::Text* t = Text_Play.get())
            t->text = LanguageManager::GetGameText(LanguageText::GetBonus);
        Parts::LoopAtRandomSpeed(_giftAnim.get(), "libaonotag_XH");
    } else if (engine::Text* t = Text_Play.get()) {
        t->text = LanguageManager::GetGameText(LanguageText::activity_btt_play);
    }
    // The next box idles whatever the progress, while the current one gets its loop above only
    // once the bar is full.
    Parts::LoopAtRandomSpeed(_giftAnim_Next.get(), "libaonotag_XH");
    SetBar(Rect_Bar.get(), currentScore);
    // The counts are printed as saved, without the clamp the bar gets, so 35 collected of 30 would
    // read "35/30" beside a full bar.
    if (engine::Text* t = Text_target.get())
        t->text = std::to_string(collected) + "/" + std::to_string(target);
}

// ---- claiming -------------------------------------------------------------------------------

void ActivityCandyBoom::PlayButtonClick() {
    // Nothing may be played or paid unless StartClaim agrees, since the code below starts the
    // payment without a further check.
    if (!StartClaim()) return;
    Parts::Play(_giftAnim.get(), "libaonotag_open", false);
    Parts::Play(_clampAnim.get(), "CF_XH", true);
    if (engine::SkeletonGraphic* next = _giftAnim_Next.get())
        next->transform().localPosition = engine::Vector3{};

    engine::Ref<ActivityCandyBoom> self(this);
    if (engine::Text* target = Text_target.get()) {
        // The hub's progress, the bar and the button label are reset once the count has faded out.
        // The bar then stays hidden until the "qie" event, or the branch without a claw, shows it
        // with the new cycle's values.
        engine::Tweens::Fade(*target, 0, 0.2f).SetLink(*this).OnComplete([self] {
            ActivityCandyBoom* p = self.get();
            if (!p) return;
            if (ActivityManage* hub = ActivityManage::instance()) hub->AddCandyBoomProgress(0);
            if (engine::RectTransform* bar = p->Rect_Bar.get()) bar->gameObject().SetActive(false);
            p->ResetPlayLabel();
        });
    }
    // Runs alongside the fade above and does not wait for it.
    StartCoroutine(RewardRoutine());
}

engine::Routine ActivityCandyBoom::RewardRoutine() {
    // The map's gift box of this cycle's size; its pack pays GetRewards(CandyBoom, size - 1).
    engine::Routine pay = PayGift(ActivityName::CandyBoom, M_GameData::CandyBoomLevel());
    // The rest waits for the payment. PayGift was given the level of the cycle just completed, so
    // it has to be called before the refresh below moves the saved data on.
    co_await pay;

    // The next cycle.
    M_GameData::refreshCandyBoomActivityData();
    M_GameData::FinishActivityForMonth(ActivityName::CandyBoom);
    Aux_PlatformAndroid::GAEvent(M_Functions::Event_Count_Activity +
                                 EnumName(ActivityName::CandyBoom) + ":Complete");

    engine::SkeletonGraphic* claw = _clampAnim.get();
    if (!claw || !claw->valid()) {
        // No claw to run the change: show the next cycle at once.
        DrawProgress();
        if (engine::RectTransform* bar = Rect_Bar.get()) bar->gameObject().SetActive(true);
        Fade(Text_target.get(), 1, 0.2f);
        Parts::Skin(_giftAnim.get(), "liwu_" + std::to_string(M_GameData::CandyBoomLevel()));
        Parts::Skin(_giftAnim_Next.get(),
                    "liwu_" + std::to_string(M_GameData::CandyBoomLevelNext()));
        // Clears isEnd as the "gift" event does on the claw's path; that event can't come here,
        // because no animation is started.
        isEnd = false;
        co_return;
    }
    engine::Ref<ActivityCandyBoom> self(this);
    try {
        // TH plays once and drives the whole change through its listeners, and XH then loops
        // behind it. The listener ids are kept because OnClawComplete needs them to detach both.
        engine::TrackEntry& th = claw->state().SetAnimation(0, "TH", false);
        clawEventId_ =
            th.Event.AddListener([self](engine::TrackEntry&, const engine::SkeletonEvent& e) {
                if (ActivityCandyBoom* p = self.get()) p->OnClawEvent(e);
            });
        clawCompleteId_ = th.Complete.AddListener([self](engine::TrackEntry& e) {
            if (ActivityCandyBoom* p = self.get()) p->OnClawComplete(e);
        });
        claw->state().AddAnimation(0, "XH", true, 0);
    } catch (const std::exception& e) {
        engine::Debug::LogError(e.what());
        // If the animation can't be set up, its events can't be relied on to clear isEnd, so it is
        // cleared here.
        isEnd = false;
    }
}

// ---- the claw -------------------------------------------------------------------------------

void ActivityCandyBoom::OnClawEvent(const engine::SkeletonEvent& e) {
    // Both events belong to TH and come before its completion swaps the boxes, so _giftAnim is the
    // opened box in either branch.
    if (e.name == "qie") {
        // The opened box is cut away; the bar shows the new cycle.
        Fade(_giftAnim.get(), 0, 0.2f);
        if (engine::RectTransform* bar = Rect_Bar.get()) bar->gameObject().SetActive(true);
        DrawProgress();
        Fade(Text_target.get(), 1, 0.2f);
    } else if (e.name == "gift") {
        // The opened box comes back on the stand as the box after next.
        if (engine::SkeletonGraphic* box = _giftAnim.get()) {
            // The parent changes without keeping the world position, and position and scale are
            // then set afresh, so the box sits exactly on the stand at full size.
            if (engine::Transform* stand = Trans_GiftPosStand.get())
                box->transform().SetParent(stand, false);
            box->transform().localPosition = engine::Vector3{};
            box->transform().localScale = engine::Vector3::one();
            Fade(box, 1, 0.1f);
            // The saved data has already moved on. If the sizes run 1, 2, 3 and box 1 was opened,
            // the current level is now 2 and this box returns as "liwu_3".
            Parts::Skin(box, "liwu_" + std::to_string(M_GameData::CandyBoomLevelNext()));
            Parts::Play(box, "libaonotag_RC", false);
            try {
                // A speed within 5% of normal lets the two boxes drift out of step with each
                // other.
                box->state().AddAnimation(0, "libaonotag_XH", true, 0).timeScale =
                    engine::Random::Range(0.95f, 1.05f);
            } catch (const std::exception& ex) {
                engine::Debug::LogError(ex.what());
            }
        }
        // The refilled box is in place, so the pop-up's isEnd flag is released, even if there was
        // no box to refill.
        isEnd = false;
    }
}

void ActivityCandyBoom::OnClawComplete(engine::TrackEntry& e) {
    if (e.animationName() != "TH") return;
    // Both listeners were added to this TH entry, so they are removed from it by the ids saved in
    // RewardRoutine.
    e.Complete.RemoveListener(clawCompleteId_);
    e.Event.RemoveListener(clawEventId_);
    // The boxes swap roles: the former next box is now this cycle's.
    engine::Ref<engine::SkeletonGraphic> refilled = _giftAnim;
    // Swapping the references is enough for the skins: the former next box already wears the size
    // that the refresh made current, and the other was reskinned at the "gift" event.
    _giftAnim = _giftAnim_Next;
    _giftAnim_Next = refilled;
    if (engine::SkeletonGraphic* current = _giftAnim.get()) {
        if (engine::Transform* ui = Trans_GiftUIPos.get())
            current->transform().SetParent(ui, false);
        current->transform().localPosition = engine::Vector3{};
        // 0.8 is the scale the template gives the current box, so the promoted box ends up the
        // same size as its predecessor.
        engine::Tweens::Scale(current->transform(), 0.8f, 0.2f).SetLink(*current);
    }
    engine::Ref<ActivityCandyBoom> self(this);
    // Hands the move to the tween system instead of doing it inside the animation's callback. The
    // template puts GiftPos and GiftPosStand at the same point, so the change of parent does not
    // shift the box on screen.
    engine::Tweens::DelayedCall(0, [self] {
        ActivityCandyBoom* p = self.get();
        if (!p) return;
        if (engine::SkeletonGraphic* next = p->_giftAnim_Next.get()) {
            if (engine::Transform* pos = p->Trans_GiftPos.get())
                next->transform().SetParent(pos, false);
            next->transform().localPosition = engine::Vector3{};
            next->transform().localScale = engine::Vector3::one();
        }
    }).SetLink(*this);
}

// ---- buttons --------------------------------------------------------------------------------

void ActivityCandyBoom::ShowPirzeUI() {
    // Levels count from 1 and reward groups from 0, so level 1 shows group 0, the same one
    // RewardRoutine pays.
    ShowPrizeTips(Activity_Config::Inst().GetRewards(ActivityName::CandyBoom,
                                                     M_GameData::CandyBoomLevel() - 1));
}

void ActivityCandyBoom::AddCount() {
    if (!M_Functions::IsTestMod()) return;
    // The one function name reads the count without an argument and stores it with one. The bar
    // and the hub are refreshed afterwards, since both take their values from the saved count.
    M_GameData::CandyBoomTargetCollectCount(M_GameData::CandyBoomTargetCollectCount() + 30);
    DrawProgress();
    if (ActivityManage* hub = ActivityManage::instance())
        hub->AddCandyBoomProgress(M_GameData::CandyBoomProgressRate());
}

// ---- template -------------------------------------------------------------------------------

void ActivityPopups::RegisterCandyBoom() {
    // Registers once; a repeated call finds the template and leaves it alone.
    if (engine::Resources::FindTemplate(kCandyBoom)) return;
    engine::Resources::RegisterTemplate(kCandyBoom, [](GameObject& root) {
        auto& p = root.AddComponent<ActivityCandyBoom>();
        GameObject& panel =
            Parts::MakeShell(root, p, {920, 1180}, engine::Color{0.98f, 0.72f, 0.35f, 1});
        engine::Transform& t = panel.transform();
        p.TitleText = &WidgetKit::MakeText(t, "Title", "", {0, 500}, {820, 100}, 60);
        p.Text_timer = &WidgetKit::MakeText(t, "Timer", "", {0, 420}, {600, 60}, 40);

        // The claw above the boxes; the current box in the middle, the next one at its side,
        // the stand where an opened box is refilled.
        p._clampAnim = &Parts::MakeSkeleton(t, "Claw", Parts::kClawSkeleton, {0, 300}, {260, 220},
                                            engine::Color{0.55f, 0.6f, 0.7f, 1});
        // The anchors have to exist before the boxes, which are created as their children at {0,
        // 0}. OnClawComplete later moves the boxes between these same anchors.
        p.Trans_GiftUIPos = &WidgetKit::MakeNode(t, "GiftUIPos", {0, 80}, {10, 10}).transform();
        p.Trans_GiftPos = &WidgetKit::MakeNode(t, "GiftPos", {300, 60}, {10, 10}).transform();
        p.Trans_GiftPosStand =
            &WidgetKit::MakeNode(t, "GiftPosStand", {300, 60}, {10, 10}).transform();
        p._giftAnim = &Parts::MakeSkeleton(*p.Trans_GiftUIPos, "Gift", Parts::kGiftBoxSkeleton,
                                           {0, 0}, {300, 300}, engine::Color{0.9f, 0.3f, 0.45f, 1});
        // Has to agree with the scale OnClawComplete tweens a promoted box to, or the current box
        // would change size after the first claim.
        p._giftAnim->transform().localScale = engine::Vector3{0.8f, 0.8f, 0.8f};
        p._giftAnim_Next =
            &Parts::MakeSkeleton(*p.Trans_GiftPos, "GiftNext", Parts::kGiftBoxSkeleton, {0, 0},
                                 {200, 200}, engine::Color{0.9f, 0.45f, 0.6f, 1});
        p.m_PrizeTrans = &WidgetKit::MakeNode(t, "PrizePos", {-300, 60}, {10, 10}).transform();
        Parts::Bind(t, "Prize", "?", {-300, 60}, {110, 110}, engine::Color{0.95f, 0.85f, 0.3f, 1},
                    p, &ActivityCandyBoom::ShowPirzeUI);

        // The bar grows from the left edge of its background.
        WidgetKit::MakeImage(t, "BarBg", {0, -180}, {600, 120},
                             engine::Color{0.35f, 0.2f, 0.15f, 1});
        // The background is 600 wide and centred on 0, so its left edge is at -300, where this
        // node stands.
        GameObject& barRoot = WidgetKit::MakeNode(t, "BarRoot", {-300, -180}, {10, 112});
        engine::Image& bar = WidgetKit::MakeImage(barRoot.transform(), "Bar", {0, 0}, {40, 112},
                                                  engine::Color{0.45f, 0.85f, 0.35f, 1});
        auto* barRect = dynamic_cast<engine::RectTransform*>(&bar.transform());
        // With the pivot on the left edge, a wider sizeDelta extends the bar to the right only. If
        // the cast failed, Rect_Bar stays null and SetBar skips it.
        if (barRect) barRect->pivot = {0, 0.5f};
        p.Rect_Bar = barRect;
        p.Text_target = &WidgetKit::MakeText(t, "Target", "", {0, -180}, {500, 90}, 48);

        engine::Button& play =
            Parts::Bind(t, "Play", "", {0, -420}, {380, 130}, engine::Color{0.3f, 0.75f, 0.35f, 1},
                        p, &ActivityCandyBoom::PlayButtonClick);
        // The button is made with an empty label; keeping its text here lets DrawProgress choose
        // between play and bonus.
        p.Text_Play = play.gameObject().GetComponentInChildren<engine::Text>(true);
        Parts::Bind(t, "Close", "X", {400, 530}, {90, 90}, engine::Color{0.85f, 0.3f, 0.3f, 1}, p,
                    &ActivityCandyBoom::CloseButtonClick);
        // Keeps the button's object and not the component, because InitPopupBase shows or hides
        // the whole object.
        p.textAddCount =
            &Parts::Bind(t, "AddCount", "+30", {330, -420}, {140, 90},
                         engine::Color{0.5f, 0.5f, 0.9f, 1}, p, &ActivityCandyBoom::AddCount)
                 .gameObject();
    });
}
