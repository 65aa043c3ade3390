#include "collect/MultyExPlosionEffect.h"

#include "collect/SkeletonPlay.h"
#include "engine/Skeleton.h"

void MultyExPlosionEffect::setAnimation(const std::string& animationName, bool loop) {
    if (auto* skeleton = GetComponentInChildren<engine::SkeletonAnimation>(true)) {
        PlayOnTrack0(*skeleton, animationName, loop);
    }
}
