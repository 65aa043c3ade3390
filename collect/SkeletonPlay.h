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
