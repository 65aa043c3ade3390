/*
 * Start queues the looping idle on track 0, and BombOut replaces it there with the one-shot exit,
 * whose completion destroys the object; a skeleton without the wanted animation is left as it is.
 */
#include "collect/BombEffectManager.h"

#include "collect/SkeletonPlay.h"

void BombEffectManager::Start() {
    if (!m_Anim)
        m_Anim = engine::Ref<engine::SkeletonAnimation>(
            gameObject().GetComponent<engine::SkeletonAnimation>());
    if (engine::SkeletonAnimation* sk = m_Anim.get();
        sk && sk->valid() && sk->skeletonData->FindAnimation("xiangzi_BZ_XH"))
        sk->state().AddAnimation(0, "xiangzi_BZ_XH", true, 0);
}

void BombEffectManager::BombOut() {
    engine::SkeletonAnimation* sk = m_Anim.get();
    if (!sk || !sk->valid() || !sk->skeletonData->FindAnimation("xiangzi_BZ_TC")) return;
    sk->state().SetAnimation(0, "xiangzi_BZ_TC", false);
    // A repeated call restarts the animation but must not add a second destroying listener.
    if (out_) return;
    out_ = true;
    OnAnyComplete(sk, *this, [](engine::Component& c) { engine::Destroy(c.gameObject()); });
}
