/*
 * Gives the ladder pop-ups their step and marker tweens, skeleton helpers, countdown and closing
 * steps as free functions that hold no state of their own. Run data is read from M_GameData, and
 * the refresh request lives in ActivityManage's isRefresh flag. Tweens are linked to the object
 * they move, and Countdown and AlphaSync are routines for the pop-up to start. Ready is the entry
 * to a skeleton's state, and Freeze goes through it.
 */
#include "activities/SoloPopupKit.h"

#include "activities/ActivityManage.h"
#include "activities/Activity_Config.h"
#include "engine/Resources.h"
#include "engine/Skeleton.h"
#include "engine/Transform.h"
#include "engine/Tween.h"
#include "engine/Ui.h"
#include "foundation/helpers/GameHooks.h"
#include "foundation/saved/M_GameData.h"
#include "foundation/sound/LevelSounds.h"
#include "foundation/tuning/M_Functions.h"

namespace SoloPopupKit {

void Sound(const std::string& name) {
    if (LevelSounds* s = LevelSounds::Instance()) s->PlayAudio(name);
}

void Pulse(engine::Transform& step, const engine::AnimationCurve& curve) {
    // An older tween is killed and the scale reset first, so pulses neither stack nor start from a
    // half-grown size. The new one repeats without end until it is killed or its object goes.
    engine::Tweens::Kill(step);
    step.localScale = engine::Vector3::one();
    engine::Tweens::Scale(step, 1.03f, 2.0f).SetEase(curve).SetLoops(-1).SetLink(step.gameObject());
}

void StopPulse(engine::Transform& step) {
    engine::Tweens::Kill(step);
    // Killing a tween leaves the scale wherever it was, say 1.02, so it is put back by hand.
    step.localScale = engine::Vector3::one();
}

void MoveMarker(engine::Transform& marker, const engine::Transform& to, float time,
                std::function<void()> then) {
    engine::Tweens::Kill(marker);
    engine::Tweens::Scale(marker, 1.0f, time).SetLink(marker.gameObject());
    // The goal is read once, as the move starts; a step that shifts afterwards is not followed.
    auto move = engine::Tweens::Move(marker, to.position(), time).SetLink(marker.gameObject());
    if (then) move.OnComplete(std::move(then));
}

void PlaceMarker(engine::Transform& marker, const engine::Transform& on) {
    marker.SetPosition(on.position());
}

engine::SkeletonGraphic* MakeOnStep(const engine::Template* tpl, engine::Transform& parent,
                                    const engine::Transform& step) {
    if (!tpl) return nullptr;
    engine::GameObject& go = engine::Instantiate(*tpl, &parent);
    // World positions are used because the new object's parent need not be the step itself.
    go.transform().SetPosition(step.position());
    return go.GetComponent<engine::SkeletonGraphic>();
}

std::shared_ptr<bool> Done(engine::TrackEntry& entry) {
    // The listener and the caller share the flag, so a routine can poll it and either side may let
    // go first.
    auto flag = std::make_shared<bool>(false);
    entry.Complete.AddListener([flag](engine::TrackEntry&) { *flag = true; });
    return flag;
}

void SoundAtEvents(engine::TrackEntry& entry, const std::string& sound) {
    entry.Event.AddListener(
        [sound](engine::TrackEntry&, const engine::SkeletonEvent&) { Sound(sound); });
}

engine::SkeletonState& Ready(engine::SkeletonGraphic& sk) {
    // A picture made a moment ago may not have built its state yet, so it is initialised before
    // the state is used.
    sk.Initialize();
    return sk.state();
}

engine::TrackEntry& Freeze(engine::SkeletonGraphic& sk, std::string_view animation) {
    engine::TrackEntry& e = Ready(sk).SetAnimation(0, animation, false);
    // Speed 0 holds the clip on its first pose; the caller can start it by raising timeScale on
    // the returned entry.
    e.timeScale = 0;
    return e;
}

engine::Routine AlphaSync(engine::Ref<engine::GameObject> scaler,
                          std::function<std::vector<engine::SkeletonGraphic*>()> skeletons) {
    for (;;) {
        // The panel is looked up again each frame, since it may be destroyed during the wait; that
        // also ends the routine.
        engine::GameObject* s = scaler.get();
        if (!s) co_return;
        const engine::CanvasGroup* g = s->GetComponent<engine::CanvasGroup>();
        const float alpha = g ? g->alpha : 1.0f;
        // The list is requested anew each frame, so skeletons made later fade too. At a group
        // alpha of 0.5 each one gets 0.5, and without a group 1.
        for (engine::SkeletonGraphic* sk : skeletons())
            if (sk) sk->skeleton().color.a = alpha;
        co_await engine::NextFrame{};
    }
}

void ShowTimeLeft(engine::Text* text) {
    if (text)
        text->text =
            M_Functions::GetTimerInHMS(static_cast<int>(M_GameData::GetActivityCountdown()));
}

bool RunExpired() {
    return M_GameData::GetActivityCountdown() <= 0;
}

engine::Routine Countdown(engine::Ref<engine::Text> text, std::function<void()> tick) {
    for (;;) {
        M_Functions::CheatingInTesting();
        ShowTimeLeft(text.get());
        // The tick comes after the time is written, so a tick that closes the pop-up leaves the
        // last value showing. The loop has no end of its own and runs as long as its coroutine
        // does.
        if (tick) tick();
        co_await engine::WaitForSeconds{1.0f};
    }
}

void ContinueAfterClose() {
    ActivityManage* hub = ActivityManage::instance();
    if (hub && hub->isRefresh) {
        ActivityManage::RefreshAllActivityNew();
        // Clearing the request keeps the next close from refreshing again. The chain goes on
        // afterwards, with or without a refresh.
        hub->isRefresh = false;
    }
    ActivityManage::ContinueChain(ActivityChainStep::Solo);
}

void ShowGroupTips(ActivityName activity, int index,
                   const std::vector<engine::Ref<engine::Transform>>& anchors, float lift) {
    const ActivityInfo* info = Activity_Config::Inst().GetActivityInfo(activity);
    // The index has to fit both the reward groups and the anchors: with three groups and two
    // anchors, index 2 shows nothing.
    if (!info || index < 0 || index >= static_cast<int>(info->rewardGroups.size())) return;
    if (index >= static_cast<int>(anchors.size())) return;
    const engine::Transform* at = anchors[static_cast<std::size_t>(index)].get();
    if (!at) return;
    GameHooks::Ui().ShowRewardTips(
        info->rewardGroups[static_cast<std::size_t>(index)].rewardPairGroup,
        at->position() + engine::Vector3{0, lift, 0});
}

} // namespace SoloPopupKit
