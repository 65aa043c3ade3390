#pragma once

#include <string_view>

#include "engine/Debug.h"
#include "engine/Skeleton.h"

// Plays an animation on track 0 when the skeleton has it; a missing one is logged, not thrown.
inline bool PlayOnTrack0(engine::SkeletonAnimation& skeleton, std::string_view animation,
                         bool loop) {
    if (!skeleton.valid() || skeleton.skeletonData->FindAnimation(animation) == nullptr) {
        engine::Debug::LogWarning("skeleton has no animation " + std::string(animation));
        return false;
    }
    skeleton.state().SetAnimation(0, animation, loop);
    return true;
}

// Calls `onDone` on the first completion of any animation of the skeleton, once per listener,
// while `owner` still exists.
template <class Fn>
void OnAnyComplete(engine::SkeletonAnimation* sk, engine::Component& owner, Fn onDone) {
    if (!sk) return;
    engine::Ref<engine::Component> self(&owner);
    sk->state().Complete.AddListener([self, onDone](engine::TrackEntry&) {
        if (engine::Component* c = self.get()) onDone(*c);
    });
}

// Finds the skeleton of a view once (its own field, else the first under its object) and
// routes that skeleton's completions and events to the view for as long as the view lives.
// `bound` records that it is done; false while no valid skeleton is there yet.
template <class View, class OnComplete, class OnEvent>
bool BindSkeleton(View& view, engine::Ref<engine::SkeletonAnimation>& animation, bool& bound,
                  OnComplete onComplete, OnEvent onEvent) {
    if (bound) return true;
    if (!animation)
        animation = engine::Ref<engine::SkeletonAnimation>(
            view.gameObject().template GetComponentInChildren<engine::SkeletonAnimation>(true));
    engine::SkeletonAnimation* sk = animation.get();
    if (!sk || !sk->valid()) return false;
    bound = true;
    engine::Ref<View> self(&view);
    sk->state().Complete.AddListener([self, onComplete](engine::TrackEntry& e) {
        if (View* v = self.get()) onComplete(*v, e);
    });
    sk->state().Event.AddListener(
        [self, onEvent](engine::TrackEntry& e, const engine::SkeletonEvent& ev) {
            if (View* v = self.get()) onEvent(*v, e, ev);
        });
    return true;
}
