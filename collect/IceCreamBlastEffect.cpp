#include "collect/IceCreamBlastEffect.h"

#include "collect/SkeletonPlay.h"
#include "engine/Skeleton.h"

void IceCreamBlastEffect::InitBlastEffect() {
    if (auto* skeleton = GetComponentInChildren<engine::SkeletonAnimation>(true)) {
        PlayOnTrack0(*skeleton, "penshe", false);
    }
}
