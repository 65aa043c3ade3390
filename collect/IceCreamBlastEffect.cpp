#include "collect/IceCreamBlastEffect.h"

#include "board/M_GamePlay.h"
#include "collect/SkeletonPlay.h"
#include "engine/Skeleton.h"
#include "foundation/pools/PoolMaster.h"

namespace {

// The blast's skeleton, made once for the program: the pool's template is built at the first
// blast of a level, in play, and would otherwise make it anew there each level.
const engine::SkeletonDataRef kBlastSkeleton =
    engine::SkeletonData::Make("IceCreamBlast", {{"penshe", 1.0f, {}}});

[[maybe_unused]] const bool kPooled = PoolMaster::RegisterKind(
    PoolType::IceCreamBlast,
    {[](engine::GameObject& root) {
         root.AddComponent<engine::SkeletonAnimation>().skeletonData = kBlastSkeleton;
         root.AddComponent<IceCreamBlastEffect>();
     },
     {},
     [](engine::Transform& inst) {
         if (auto* blast = inst.gameObject().GetComponent<IceCreamBlastEffect>())
             blast->InitBlastEffect();
     }});

} // namespace

void IceCreamBlastEffect::Awake() {
    Bind();
}

void IceCreamBlastEffect::Bind() {
    if (bound_) return;
    if (!m_animation)
        m_animation = engine::Ref<engine::SkeletonAnimation>(
            GetComponentInChildren<engine::SkeletonAnimation>(true));
    engine::SkeletonAnimation* sk = m_animation.get();
    if (!sk) return;
    bound_ = true;
    engine::Ref<IceCreamBlastEffect> self(this);
    sk->state().Complete.AddListener([self](engine::TrackEntry&) {
        IceCreamBlastEffect* e = self.get();
        if (!e) return;
        if (M_GamePlay* gp = e->m_gamePlay.get()) gp->SetItemIcing(e->X, e->Y);
        PoolMaster::GetInstance().DespawnItem(&e->transform());
    });
}

void IceCreamBlastEffect::InitBlastEffect() {
    Bind();
    if (engine::SkeletonAnimation* sk = m_animation.get()) PlayOnTrack0(*sk, "penshe", false);
}
