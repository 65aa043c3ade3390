/*
 * Builds and runs a pooled egg-laying effect. The builder gives the root a skeleton and a
 * DragonBearManager, and the spawn callback calls InitBearEffect, which arms the effect and starts
 * the looped animation. LayEgg, reached from the completion listener or straight from
 * InitBearEffect, lays the egg and despawns the effect.
 */
#include "mechanics/DragonBearManager.h"

#include "board/M_GamePlay.h"
#include "collect/SkeletonPlay.h"
#include "engine/Skeleton.h"
#include "foundation/tuning/M_Functions.h"
#include "foundation/pools/PoolMaster.h"

namespace {

[[maybe_unused]] const bool kPooled = PoolMaster::RegisterKind(
    PoolType::EggBorn, {[](engine::GameObject& root) {
                            root.AddComponent<engine::SkeletonAnimation>().skeletonData =
                                engine::SkeletonData::Make("EggBorn", {{"chufa", 1.0f, {}}});
                            root.AddComponent<DragonBearManager>();
                        },
                        {},
                        [](engine::Transform& inst) {
                            if (auto* bear = inst.gameObject().GetComponent<DragonBearManager>())
                                bear->InitBearEffect();
                        }});

} // namespace

void DragonBearManager::InitBearEffect() {
    if (!m_animation)
        m_animation = engine::Ref<engine::SkeletonAnimation>(
            GetComponentInChildren<engine::SkeletonAnimation>(true));
    engine::SkeletonAnimation* sk = m_animation.get();
    armed_ = true;
    // Pooled objects are spawned again, so bound_ keeps a second listener from being added on
    // reuse.
    if (sk && !bound_) {
        bound_ = true;
        engine::Ref<DragonBearManager> self(this);
        sk->state().Complete.AddListener([self](engine::TrackEntry&) {
            if (DragonBearManager* d = self.get()) d->LayEgg();
        });
    }
    if (!sk || !PlayOnTrack0(*sk, "chufa", true)) LayEgg(); // nothing to wait for
}

void DragonBearManager::LayEgg() {
    if (!armed_) return;
    // Disarmed first: the loop can complete again, and only a new InitBearEffect permits another
    // egg.
    armed_ = false;
    if (M_GamePlay* gp = m_gamePlay.get())
        gp->BearEgg(transform().position() - M_Functions::GamePosOffsetV3);
    PoolMaster::GetInstance().DespawnItem(&transform());
}
