#include "collect/IceCreamBlastEffect.h"

#include "engine/Skeleton.h"

void IceCreamBlastEffect::InitBlastEffect() {
    if (auto* skeleton = GetComponentInChildren<engine::SkeletonAnimation>(true)) {
        skeleton->SetAnimation(0, "penshe", false);
    }
}
