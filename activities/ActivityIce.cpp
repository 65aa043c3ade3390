// The Ice pop-up:
//   opening     the steps' looks against the current step, then one sequence
//   sequences   payment (the gift pack opens, the map pays), a won step, the reset after a loss
//   preview     the prize preview (Play, close, the countdown and the return from the background
//               are the ladder's, SoloLadderPopup)
#include "activities/ActivityIce.h"

#include <algorithm>

#include "activities/ActivityManage.h"
#include "activities/Activity_Config.h"
#include "activities/SoloPopupKit.h"
#include "engine/Skeleton.h"
#include "engine/Transform.h"
#include "engine/Tween.h"
#include "engine/Ui.h"
#include "foundation/helpers/Common_Expand.h"
#include "foundation/helpers/GameHooks.h"
#include "foundation/saved/M_GameData.h"

namespace {

using namespace SoloPopupKit;

// Draws the ladder from saved progress and then plays at most one coroutine over it. InitPopup
// paints the resting looks first, because the sequences start from them and ResetLevel reads the
// activityLevel it sets. The sequences share canPlay, the marker and the snow sugars, and hide
// Play before they animate. Animation and tween callbacks can fire after the pop-up is gone, so
// they hold a Ref to it and test it on each use.
ActivityManage* Hub() {
    return ActivityManage::instance();
}

const std::string kBlast = "Item_Icecream_Blast";

} // namespace

// ---- the steps ------------------------------------------------------------------------------

engine::SkeletonGraphic* ActivityIce::NewSnowSugar(int k) {
    // A sugar needs both the step and its parent layer; without either the result is null, which
    // callers test before animating.
    engine::Transform* t = StepTrans(k);
    engine::Transform* layer = t ? t->parent() : nullptr;
    if (!t || !layer) return nullptr;
    engine::SkeletonGraphic* sk = MakeOnStep(snowAnimGo, *layer, *t);
    // Entries stay in the list even after ResetLevel destroys their sugar, so read them through
    // the Ref each time.
    if (sk) sugars_.emplace_back(sk);
    return sk;
}

// ---- opening --------------------------------------------------------------------------------

void ActivityIce::InitPopupBase() {
    ActivityPopupBase::InitPopupBase();
    if (const ActivityInfo* info = Activity_Config::Inst().GetActivityInfo(ActivityName::Ice))
        _activityConfigData = *info;
    // Must run before the branches below and before the win flag is cleared: it reads that flag
    // and sets activityLevel.
    InitPopup();

    ActivityManage* hub = Hub();
    // The order is the priority: a pending payment beats a win, and a win beats a loss. A loss at
    // step 1 has no lower step to fall back to, so it skips the reset.
    if (M_GameData::GetActivityTakePrize())
        StartCoroutine(GetRewardsSequence());
    else if (M_GameData::GetActivityWin())
        StartCoroutine(WinAnim());
    else if (hub && hub->activityIsFail && activityLevel != 1)
        StartCoroutine(ResetLevel());

    // Cleared once both InitPopup and the choice above have read it, so a win is played at one
    // opening only.
    M_GameData::SetActivityWin(false);
    engine::Ref<ActivityIce> self(this);
    // A function is passed instead of a fixed list because the sequences make sugars after this
    // point; each call gathers the pack and the sugars known by then.
    StartCoroutine(AlphaSync(m_Scaler, [self] {
        std::vector<engine::SkeletonGraphic*> out;
        if (ActivityIce* p = self.get()) {
            out.push_back(p->giftPackAnim.get());
            for (const auto& s : p->sugars_)
                out.push_back(s.get());
        }
        return out;
    }));
    UpdateHeadFrameImage();
    InitHeadImg();
    StartCountdown();
}

void ActivityIce::InitPopup() {
    ActivityManage* hub = Hub();
    // After a loss the ladder is drawn at the level from before the fall, which ResetLevel then
    // takes as the lost step.
    activityLevel = hub && hub->activityIsFail ? ActivityManage::LastActivityLevel()
                                               : M_GameData::GetActivityLevel();
    const int n = StepCount();
    const int c = activityLevel;
    const bool won = M_GameData::GetActivityWin();
    // Steps below the current one get look 2. With 10 steps and level 4 these are steps 1 to 3;
    // with level 11, all ten.
    for (int k = 1; k <= n; ++k)
        if (k < c) SetSprite(k, 2);
    engine::SkeletonGraphic* pack = giftPackAnim.get();
    if (c > n) {
        // The run's steps are all won: only the gift is left.
        if (pack) pack->gameObject().SetActive(true);
        ShowImage(n, false);
        if (engine::GameObject* o = Ornament(n)) o->SetActive(false);
    } else if (c == n) {
        if (pack) pack->gameObject().SetActive(true);
        ShowImage(n, false);
        // After a win the ornament is left in place, since WinAnim shrinks it before the pack
        // opens.
        if (!won) {
            engine::Ref<ActivityIce> self(this);
            Common_Expand::delayCall(
                this,
                [self] {
                    // The delayed call looks everything up again, as the pop-up or its parts may
                    // be gone by then.
                    ActivityIce* p = self.get();
                    if (!p) return;
                    if (engine::GameObject* o = p->Ornament(p->StepCount())) o->SetActive(false);
                    if (engine::SkeletonGraphic* g = p->giftPackAnim.get())
                        if (g->valid()) Ready(*g).SetAnimation(0, "XH", true);
                },
                0.1f);
        }
    } else if (won) {
        // The just reached step loses its image here; WinAnim puts a snow sugar in its place.
        ShowImage(c, false);
    } else {
        SetSprite(c, 1);
    }
    for (int k = 1; k <= n; ++k)
        if (engine::Transform* t = StepTrans(k)) Pulse(*t, snowAnimCurve);
    // After a win the marker is left to WinAnim, which starts it on the step just won. Otherwise
    // the level is capped at the last step, so level 11 of 10 stands on step 10.
    if (!won)
        if (engine::Transform* marker = step.get())
            if (engine::Transform* on = StepTrans(std::min(c, n))) {
                PlaceMarker(*marker, *on);
                marker->localScale = engine::Vector3::one();
            }
}

// ---- sequences ------------------------------------------------------------------------------

engine::Routine ActivityIce::GetRewardsSequence() {
    const int n = StepCount();
    if (engine::Transform* marker = step.get())
        if (engine::Transform* last = StepTrans(n)) PlaceMarker(*marker, *last);
    ShowPlay(false);
    // Nothing in this sequence turns play on again: it ends in the payment, not in a level.
    canPlay = false;
    engine::SkeletonGraphic* pack = giftPackAnim.get();
    if (pack && pack->valid()) Freeze(*pack, "XH");
    co_await engine::WaitForSeconds{0.5f};
    // Fetched again after the wait because the pack may have been destroyed meanwhile. Without a
    // valid pack the animation is skipped and the payment opens at once.
    pack = giftPackAnim.get();
    if (pack && pack->valid()) {
        std::shared_ptr<bool> opened = Done(Ready(*pack).SetAnimation(0, "TC", false));
        engine::WaitUntil until{[opened] { return *opened; }};
        co_await until;
    }
    // The map's gift box and pack pay the step; their claim calls the hub back.
    ActivityManage::OpenActivityRewards(ActivityName::Ice, 1);
}

engine::Routine ActivityIce::WinAnim() {
    const int n = StepCount();
    const int c = M_GameData::GetActivityLevel();
    // The saved level has already moved past the won step: at level 5 the marker starts on step 4
    // and travels to step 5. The clamp below keeps level 1 on step 1 and level 11 of 10 on step
    // 10.
    const int won = c - 1;
    ShowPlay(false);
    canPlay = false;
    engine::Ref<engine::Transform> marker = step;
    if (marker)
        if (engine::Transform* on = StepTrans(std::clamp(won, 1, n))) PlaceMarker(*marker, *on);
    if (c > n) co_return; // nothing left to play: the gift is paid by a payment opening
    engine::Ref<ActivityIce> self(this);
    // Handed to MoveMarker, so that Play comes back through it and not when canPlay is set.
    auto arrived = [self] {
        if (ActivityIce* p = self.get()) p->ShowPlay(true);
    };

    if (c == n) {
        engine::SkeletonGraphic* pack = giftPackAnim.get();
        if (pack && pack->valid()) Freeze(*pack, "XH");
        co_await engine::WaitForSeconds{0.5f};
        if (engine::GameObject* o = Ornament(n)) {
            bool shrunk = false;
            engine::Tweens::Scale(o->transform(), 0.0f, 0.5f).SetLink(*o).OnComplete([&shrunk] {
                shrunk = true;
            });
            engine::Ref<engine::GameObject> ref(o);
            // The wait also ends when the ornament disappears; its linked tween might then never
            // complete and the sequence would hang.
            engine::WaitUntil until{[&shrunk, ref] { return shrunk || !ref.get(); }};
            co_await until;
        }
        pack = giftPackAnim.get();
        if (pack && pack->valid()) {
            engine::TrackEntry& open = Ready(*pack).SetAnimation(0, "baokai", false);
            SoundAtEvents(open, kBlast);
            // The flag follows the one-shot opening, not the looping XH queued behind it, which
            // has no end to wait for.
            std::shared_ptr<bool> done = Done(open);
            Ready(*pack).AddAnimation(0, "XH", true, 0);
            engine::WaitUntil until{[done] { return *done; }};
            co_await until;
        }
        canPlay = true;
        if (engine::Transform* m = marker.get())
            if (engine::Transform* last = StepTrans(n)) MoveMarker(*m, *last, 0.5f, arrived);
        co_return;
    }

    snowSugarAnim = NewSnowSugar(c);
    // The two short waits add up to 0.5 s, the same pause as on the last step, with the new sugar
    // frozen at the start of its animation in between.
    co_await engine::WaitForSeconds{0.01f};
    engine::SkeletonGraphic* sugar = snowSugarAnim.get();
    if (sugar && sugar->valid()) Freeze(*sugar, "tang");
    co_await engine::WaitForSeconds{0.49f};
    if (sugar = snowSugarAnim.get(); sugar && sugar->valid()) {
        engine::TrackEntry& tang = Ready(*sugar).SetAnimation(0, "tang", false);
        SoundAtEvents(tang, kBlast);
        std::shared_ptr<bool> done = Done(tang);
        // As with the pack, the idle loop is queued behind the one-shot and only the one-shot is
        // waited for.
        Ready(*sugar).AddAnimation(0, "tangdaiji", true, 0);
        engine::WaitUntil until{[done] { return *done; }};
        co_await until;
    }
    canPlay = true;
    if (engine::Transform* m = marker.get())
        if (engine::Transform* to = StepTrans(c)) MoveMarker(*m, *to, 0.5f, arrived);
}

engine::Routine ActivityIce::ResetLevel() {
    const int n = StepCount();
    // Level 11 of 10 counts as a loss on step 10. The value must be at least 2: with 1 the loop
    // below would not run and Play would stay hidden, which the opening's level test prevents.
    const int lost = std::min(activityLevel, n);
    ShowPlay(false);
    canPlay = false;
    // Steps stand still while they close; each one's pulse starts again in the callback that gives
    // it its new look.
    for (int k = 1; k <= n; ++k)
        if (engine::Transform* t = StepTrans(k)) StopPulse(*t);
    co_await engine::WaitForSeconds{0.5f};
    if (engine::Transform* m = step.get())
        engine::Tweens::Scale(*m, 0.0f, 0.5f).SetLink(m->gameObject());
    co_await engine::WaitForSeconds{0.5f};
    // With the waits above, the first step closes 2 s after the start: 0.5 s of rest, 0.5 s while
    // the marker shrinks, 1 s more.
    co_await engine::WaitForSeconds{1.0f};

    engine::Ref<ActivityIce> self(this);
    // The lost step closes first.
    if (lost == n) {
        ShowImage(n, false);
        if (engine::SkeletonGraphic* pack = giftPackAnim.get(); pack && pack->valid()) {
            Ready(*pack).SetAnimation(0, "TC", false);
            engine::TrackEntry& back = Ready(*pack).AddAnimation(0, "xueqiumaochu", false, 0);
            // Attached to the second animation, so the step returns to look 0 and the pack is
            // hidden only after both have played.
            back.Complete.AddListener([self](engine::TrackEntry&) {
                ActivityIce* p = self.get();
                if (!p) return;
                const int last = p->StepCount();
                if (engine::GameObject* o = p->Ornament(last)) {
                    o->SetActive(true);
                    // The ornament grows back from nothing, as InitPopup hid it for a level on the
                    // last step.
                    o->transform().localScale = engine::Vector3{0, 0, 1};
                    engine::Tweens::Scale(o->transform(), 1.8f, 0.5f).SetLink(*o);
                }
                p->SetSprite(last, 0);
                if (engine::Transform* t = p->StepTrans(last)) Pulse(*t, p->snowAnimCurve);
                if (engine::SkeletonGraphic* g = p->giftPackAnim.get())
                    g->gameObject().SetActive(false);
            });
        }
    } else if (engine::SkeletonGraphic* sugar = NewSnowSugar(lost); sugar && sugar->valid()) {
        Ready(*sugar).SetAnimation(0, "tangxuetuichang", false);
        engine::TrackEntry& out = Ready(*sugar).AddAnimation(0, "xueqiuchuchang", false, 0.5f);
        engine::Ref<engine::SkeletonGraphic> s(sugar);
        // The step number and the sugar are captured by value because the coroutine moves on
        // before this fires. The step gets its own look back before the sugar covering it is
        // destroyed.
        out.Complete.AddListener([self, s, lost](engine::TrackEntry&) {
            ActivityIce* p = self.get();
            if (!p) return;
            p->SetSprite(lost, 0);
            if (engine::Transform* t = p->StepTrans(lost)) Pulse(*t, p->snowAnimCurve);
            if (engine::SkeletonGraphic* g = s.get()) engine::Destroy(g->gameObject());
        });
    }
    // A fixed delay, not a wait for the animation, so neighbouring steps overlap. After a loss on
    // step 4, step 4 closes at about 2.0 s, step 3 at 2.3 s, step 2 at 2.6 s and step 1 at 2.9 s.
    co_await engine::WaitForSeconds{0.3f};

    // Then every step below it, one every 0.3 s, down to step 1, where the sugar stays.
    for (int k = lost - 1; k >= 1; --k) {
        engine::SkeletonGraphic* sugar = NewSnowSugar(k);
        if (sugar && sugar->valid()) {
            engine::TrackEntry& close = Ready(*sugar).SetAnimation(0, "tangtuichang", false);
            SoundAtEvents(close, kBlast);
            engine::Ref<engine::SkeletonGraphic> s(sugar);
            if (k > 1) {
                engine::TrackEntry& out =
                    Ready(*sugar).AddAnimation(0, "xueqiuchuchang", false, 0.5f);
                out.Complete.AddListener([self, s, k](engine::TrackEntry&) {
                    ActivityIce* p = self.get();
                    if (!p) return;
                    p->SetSprite(k, 0);
                    if (engine::Transform* t = p->StepTrans(k)) Pulse(*t, p->snowAnimCurve);
                    if (engine::SkeletonGraphic* g = s.get()) engine::Destroy(g->gameObject());
                });
            } else {
                // The sugar on step 1 is not destroyed; it becomes the current one, as after a
                // win.
                snowSugarAnim = sugar;
                engine::TrackEntry& tang = Ready(*sugar).AddAnimation(0, "tang", false, 0.5f);
                SoundAtEvents(tang, kBlast);
                Ready(*sugar).AddAnimation(0, "tangdaiji", true, 0);
                // Listens to the one-shot tang, not to the idle loop after it. Only then does step
                // 1 take the current look and the marker appear.
                tang.Complete.AddListener([self](engine::TrackEntry&) {
                    ActivityIce* p = self.get();
                    if (!p) return;
                    p->SetSprite(1, 1);
                    if (engine::Transform* t = p->StepTrans(1)) Pulse(*t, p->snowAnimCurve);
                    if (engine::Transform* m = p->step.get()) {
                        if (engine::Transform* first = p->StepTrans(1)) PlaceMarker(*m, *first);
                        // Zeroed after placing, so the marker grows on step 1 instead of sliding
                        // down from the lost step.
                        m->localScale = engine::Vector3{0, 0, 1};
                        engine::Tweens::Scale(*m, 1.0f, 0.5f)
                            .SetLink(m->gameObject())
                            .OnComplete([self] {
                                if (ActivityIce* q = self.get()) q->ShowPlay(true);
                            });
                    }
                    if (engine::GameObject* o = p->Ornament(p->StepCount()))
                        engine::Tweens::Scale(o->transform(), 1.8f, 0.5f).SetLink(*o);
                });
            }
        }
        if (k > 1) co_await engine::WaitForSeconds{0.3f};
    }
    // Reached when the last close has been started, not finished; Play itself appears later, once
    // the marker has grown.
    canPlay = true;
    activityLevel = 1;
    // The loss is cleared only at the end, so a reset that is cut short leaves the flag set for
    // the next opening.
    if (ActivityManage* hub = Hub()) hub->activityIsFail = false;
}

// ---- the prize preview --------------------------------------------------------------------------

void ActivityIce::ShowPirzeUI() {
    const ActivityInfo* info = Activity_Config::Inst().GetActivityInfo(ActivityName::Ice);
    engine::Transform* at = m_PrizeTrans.get();
    // Only the first reward group is previewed; without a configuration, a group or an anchor
    // nothing opens.
    if (!info || info->rewardGroups.empty() || !at) return;
    GameHooks::Ui().ShowRewardTips(info->rewardGroups[0].rewardPairGroup,
                                   at->position() + engine::Vector3{0, 70, 0});
}
