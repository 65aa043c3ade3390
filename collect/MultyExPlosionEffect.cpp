#include "collect/MultyExPlosionEffect.h"

#include "engine/Skeleton.h"

void MultyExPlosionEffect::setAnimation(const std::string& animationName, bool loop) {
    if (auto* skeleton = GetComponentInChildren<engine::SkeletonAnimation>(true)) {
        skeleton->SetAnimation(0, animationName, loop);
    }
}
