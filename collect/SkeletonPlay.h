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
