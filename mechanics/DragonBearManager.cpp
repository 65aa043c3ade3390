#include "mechanics/DragonBearManager.h"

#include "engine/Skeleton.h"

void DragonBearManager::InitBearEffect() {
    if (auto* skeleton = GetComponentInChildren<engine::SkeletonAnimation>(true)) {
        skeleton->SetAnimation(0, "chufa", true);
    }
}
