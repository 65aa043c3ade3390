#include "level/ScoreShowManager.h"

#include "engine/Animation.h"
#include "foundation/Common_Expand.h"
#include "foundation/PoolMaster.h"

void ScoreShowManager::ShowScore() {
    if (auto* anim = GetComponentInChildren<engine::Animation>(true)) {
        anim->Play("UI_Score");
    }
    engine::Ref<engine::Transform> self(transform());
    Common_Expand::delayCall(
        this,
        [self]() {
            if (self && PoolMaster::Exists()) {
                PoolMaster::GetInstance().DespawnItem(self.get());
            }
        },
        ShowSeconds);
}
