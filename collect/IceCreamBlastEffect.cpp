#include "collect/IceCreamBlastEffect.h"

#include "board/M_GamePlay.h"
#include "collect/SkeletonPlay.h"
#include "engine/Skeleton.h"
#include "foundation/pools/PoolMaster.h"

namespace {

[[maybe_unused]] const bool kPooled = PoolMaster::RegisterKind(
    PoolType::IceCreamBlast,
    {[](engine::GameObject& root) {
         root.AddComponent<engine::SkeletonAnimation>().skeletonData =
             engine::SkeletonData::Make("IceCreamBlast", {{"penshe", 1.0f, {}}});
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
