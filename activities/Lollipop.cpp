/*
 * Places a lollipop in a given state at once, or animates it into a new one with tweens, a legacy
 * animation clip and a pooled glow. InitLollipop stores the sprites that ChangeState needs later,
 * so it has to run first. ChangeState sets the new state immediately and lets delayed calls do the
 * rest; these are linked to the lollipop and check that it still exists. The glow is borrowed from
 * PoolMaster, follows the lollipop while it is active, and goes back on completion or destruction.
 */
#include "activities/Lollipop.h"

#include <cmath>

#include "engine/Animation.h"
#include "engine/Transform.h"
#include "engine/Tween.h"
#include "engine/Ui.h"
#include "foundation/pools/PoolMaster.h"

namespace {

engine::SpriteRef Wrapper(const LollipopSprite& s, std::size_t i) {
    // A colour with too few wrappers gives a null sprite instead of reading past the list.
    return i < s.Warppers.size() ? s.Warppers[i] : nullptr;
}

} // namespace

void Lollipop::InitLollipop(const LollipopSprite& sprites, LollipopState newState) {
    m_sprites = sprites;
    state = newState;
    if (engine::Image* img = Img_warppe.get()) {
        // Only a locked lollipop shows wrapper 0; active and complete ones both show wrapper 1.
        img->sprite = Wrapper(m_sprites, newState == LollipopState::Lock ? 0 : 1);
        if (img->sprite) img->SetNativeSize();
    }
    if (newState == LollipopState::Active) ShowEffect();
}

void Lollipop::PlayClip(const char* name) {
    engine::Animation* a = anim.get();
    // An unknown clip leaves the current one running. A known one is stopped and rewound first, so
    // that it starts from its beginning even when repeated.
    if (!a || !a->GetState(name)) return;
    a->Stop();
    a->Rewind(name);
    a->Play(name);
}

int Lollipop::ChangeState(LollipopState newState, const ActiveLollipopTrans& endTrans,
                          float duration, std::function<void()> callBack, int forward) {
    engine::Transform& t = transform();
    const engine::Vector3 end{endTrans.Position.x, endTrans.Position.y, 0};
    engine::Ref<Lollipop> self(this);
    switch (newState) {
    case LollipopState::Complete: {
        state = newState;
        // The angle is brought into 0 to 360 before the side is chosen: 390 becomes 30 and goes
        // left, -30 becomes 330 and goes right.
        float z = std::fmod(t.localEulerAngles.z, 360.0f);
        if (z < 0) z += 360.0f;
        const bool left = z < 180.0f;
        // The path swings past the goal and back: for an end at (100, 0), a left jump passes (300,
        // 80) before it settles.
        const engine::Vector3 over = end + engine::Vector3{left ? 200.0f : -200.0f, 80, 0};
        engine::Tweens::LocalPath(t, {over, end}, duration, engine::PathType::CatmullRom,
                                  engine::PathMode::Full3D, 10)
            .SetLink(*this);
        engine::Tweens::LocalRotate(t, {0, 0, endTrans.Rot_Z}, duration).SetLink(*this);
        engine::Tweens::Scale(t, 0.9f, duration).SetLink(*this);
        HideEffect();
        PlayClip(left ? kCompleteLeft : kCompleteRight);
        // With a duration of 1 s, the stick grows from 0.45 to 0.65 s and the callback runs at
        // 0.45 s, while the jump lasts the full second. If the lollipop is destroyed earlier, the
        // callback does not run.
        engine::Tweens::DelayedCall(0.45f * duration, [self, duration, callBack] {
            Lollipop* l = self.get();
            if (!l) return;
            if (engine::RectTransform* stick = l->rect_Bar.get())
                engine::Tweens::SizeDelta(*stick, {50, 450}, 0.2f * duration).SetLink(*l);
            if (callBack) callBack();
        }).SetLink(*this);
        // The answer fits the `forward` argument of an Active change, where 1 selects the left
        // clip.
        return left ? 1 : -1;
    }
    case LollipopState::Active: {
        state = newState;
        PlayClip(forward == 1 ? kActiveLeft : kActiveRight);
        if (engine::RectTransform* stick = rect_Bar.get())
            engine::Tweens::SizeDelta(*stick, {50, 320}, 0.5f * duration).SetLink(*this);
        // With a duration of 1 s, the stick shrinks until 0.5 s, the burst, the glow and the move
        // start at 0.85 s, the opened wrapper appears at 1 s and the move ends at 1.85 s.
        engine::Tweens::DelayedCall(0.85f * duration, [self, end, endTrans, duration, callBack] {
            Lollipop* l = self.get();
            if (!l) return;
            if (engine::Image* img = l->Img_warppe.get(); img && PoolMaster::Exists()) {
                PoolMaster::RegisterEffectTemplates();
                PoolMaster::GetInstance().SpawnItem(PoolType::DeliciousCandyActive,
                                                    img->transform().position(), {});
            }
            engine::Tweens::LocalMove(l->transform(), end, duration).SetLink(*l);
            engine::Tweens::LocalRotate(l->transform(), {0, 0, endTrans.Rot_Z}, duration)
                .SetLink(*l);
            l->ShowEffect();
            if (callBack) callBack();
        }).SetLink(*this);
        engine::Tweens::DelayedCall(duration, [self] {
            Lollipop* l = self.get();
            if (!l) return;
            if (engine::Image* img = l->Img_warppe.get()) img->sprite = Wrapper(l->m_sprites, 1);
        }).SetLink(*this);
        return forward;
    }
    // Locking is not animated, and `state` keeps its old value; InitLollipop is the way to set a
    // lock.
    case LollipopState::Lock:
        break;
    }
    return forward;
}

void Lollipop::ShowEffect() {
    // A glow already showing is kept, so repeated calls do not stack a second one.
    if (loopEffect && loopEffect->gameObject().activeInHierarchy()) return;
    PoolMaster::RegisterEffectTemplates();
    PoolMaster& pool = PoolMaster::GetInstance();
    engine::Transform* fx =
        pool.SpawnItem(PoolType::effects_dajitutexiao_03, transform().position(), {});
    if (!fx) return;
    pool.SetFollowTarget(fx, &transform(), false);
    loopEffect = fx;
}

void Lollipop::HideEffect() {
    if (engine::Transform* fx = loopEffect.get())
        if (PoolMaster::Exists()) PoolMaster::GetInstance().DespawnItem(fx);
    loopEffect = nullptr;
}

void Lollipop::OnDestroy() {
    HideEffect();
}
