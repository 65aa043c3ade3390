/*
 * Gives short-lived board effects their ending and picks the look of the flying donut and
 * macaroon. SelfKillEffect and AutoKillEffect end on a timer, AnimEventDestroy on an animation
 * event, and the skeletal effects through OnAnyComplete, which passes the owner to a callback that
 * despawns or destroys it. Missing skeletons, clips or skins are skipped, some with a logged
 * warning.
 */
#include "collect/BoardEffects.h"

#include <string>

#include "engine/Debug.h"
#include "engine/Skeleton.h"
#include "foundation/PoolMaster.h"
#include "level/LevelManager.h"
#include "level/UIHeadManager.h"

void SelfKillEffect::OnEnable() {
    engine::Ref<engine::Transform> self(&transform());
    timer_ = engine::Tweens::DelayedCall(delayTime, [self] {
        if (engine::Transform* t = self.get()) PoolMaster::GetInstance().DespawnItem(t);
    });
}

void SelfKillEffect::OnDisable() {
    // A copy handed out again schedules afresh; the old timer must not cut the new use short.
    timer_.Kill();
}

void AutoKillEffect::Start() {
    engine::Destroy(gameObject(), 1.0f);
}

void AnimEventDestroy::CompleteCallBack() {
    // The action runs while the object is still active; deactivation comes after it.
    if (callBackAction) callBackAction();
    gameObject().SetActive(false);
}

void AnimEventDestroy::ShowEffect() {
    LevelManager* lm = LevelManager::Instance.get();
    if (UIHeadManager* head = lm ? lm->m_UIHeadManager.get() : nullptr)
        head->gameObject().SendMessage("ShowEffect");
}

void DonutFly::SetDonutColor(int color) {
    // Colour 0 maps to sprite 0 and 61..66 to 1..6, so 63 picks sprite 3. Other colours keep the
    // current sprite and log a warning.
    int k = -1;
    if (color == 0)
        k = 0;
    else if (color >= 61 && color <= 66)
        k = color - 60;
    if (k < 0) {
        engine::Debug::LogWarning("DonutFly: no sprite for colour " + std::to_string(color));
        return;
    }
    if (engine::SpriteRenderer* sr = SprDonut.get())
        sr->sprite = _sprites[static_cast<std::size_t>(k)];
}

namespace {
// Calls `onDone` on the first completion of any animation of the skeleton, once per listener.
template <class Fn>
void OnAnyComplete(engine::SkeletonAnimation* sk, engine::Component& owner, Fn onDone) {
    if (!sk) return;
    // The listener holds a reference and tests it, because the owner may be gone by the time an
    // animation completes.
    engine::Ref<engine::Component> self(&owner);
    sk->state().Complete.AddListener([self, onDone](engine::TrackEntry&) {
        if (engine::Component* c = self.get()) onDone(*c);
    });
}
} // namespace

void AnimationEffect_Pool::Start() {
    OnAnyComplete(_animation.get(), *this, [](engine::Component& c) {
        PoolMaster::GetInstance().DespawnItem(&c.transform());
    });
}

void Aux_SkeletalFx::Start() {
    if (!_ani)
        _ani = engine::Ref<engine::SkeletonAnimation>(
            gameObject().GetComponent<engine::SkeletonAnimation>());
    OnAnyComplete(_ani.get(), *this, [](engine::Component& c) { engine::Destroy(c.gameObject()); });
}

void DragonEggEffect::Start() {
    if (!m_Aniamtion)
        m_Aniamtion = engine::Ref<engine::SkeletonAnimation>(
            gameObject().GetComponent<engine::SkeletonAnimation>());
    OnAnyComplete(m_Aniamtion.get(), *this,
                  [](engine::Component& c) { engine::Destroy(c.gameObject()); });
}

void BombEffectManager::Start() {
    if (!m_Anim)
        m_Anim = engine::Ref<engine::SkeletonAnimation>(
            gameObject().GetComponent<engine::SkeletonAnimation>());
    // Only the looping idle clip is queued here; the destroying listener waits for BombOut, since
    // a completed idle loop would otherwise end the effect.
    if (engine::SkeletonAnimation* sk = m_Anim.get();
        sk && sk->valid() && sk->skeletonData->FindAnimation("xiangzi_BZ_XH"))
        sk->state().AddAnimation(0, "xiangzi_BZ_XH", true, 0);
}

void BombEffectManager::BombOut() {
    engine::SkeletonAnimation* sk = m_Anim.get();
    if (!sk || !sk->valid() || !sk->skeletonData->FindAnimation("xiangzi_BZ_TC")) return;
    sk->state().SetAnimation(0, "xiangzi_BZ_TC", false);
    // A repeated call restarts the out clip but must not add a second listener, which would
    // destroy the object twice.
    if (out_) return;
    out_ = true;
    OnAnyComplete(sk, *this, [](engine::Component& c) { engine::Destroy(c.gameObject()); });
}

void FlyMacaroonEffect::SetColor(int colorID) {
    engine::SkeletonAnimation* sk = beanAnim.get();
    if (!sk || !sk->valid()) return;
    // Skin names run one ahead of the colour: 1 gives "2", 2 gives "3", and all other values fall
    // back to "1".
    const char* skin = colorID == 1 ? "2" : colorID == 2 ? "3" : "1";
    if (sk->skeletonData->HasSkin(skin))
        sk->skeleton().SetSkin(skin);
    else
        engine::Debug::LogWarning(std::string("FlyMacaroonEffect: no skin ") + skin);
}
