#include "mechanics/DragonBearManager.h"

#include "collect/SkeletonPlay.h"
#include "engine/Skeleton.h"

void DragonBearManager::InitBearEffect() {
    if (auto* skeleton = GetComponentInChildren<engine::SkeletonAnimation>(true)) {
        PlayOnTrack0(*skeleton, "chufa", true);
    }
}
