/*
 * Stacks skeletal animations on rising tracks and passes their events on to the board.
 * setAnimation stores cell, colour and combination code before playing, because the
 * "yuanjian_tiao" event hands them to FiveMarchShine later. It then plays on track n and raises n,
 * so n - 1 is the newest track, which Hint inspects.
 */
#include "collect/MultyExPlosionEffect_5.h"

#include <string_view>

#include "board/M_GamePlay.h"
#include "collect/SkeletonPlay.h"
#include "engine/Skeleton.h"
#include "foundation/tuning/M_Functions.h"

void MultyExPlosionEffect_5::Awake() {
    Bind();
}

void MultyExPlosionEffect_5::Bind() {
    BindSkeleton(
        *this, m_animation, bound_,
        [](MultyExPlosionEffect_5& me, engine::TrackEntry& e) {
            const std::string& name = e.animation().name;
            // Any name starting with "5_baozha" ends the special, except the exact name
            // "5_baozha_xunhuan". Destroying the parent takes this view with it.
            if (name.rfind("5_baozha", 0) == 0 && name != "5_baozha_xunhuan") {
                if (engine::Transform* parent = me.transform().parent())
                    engine::Destroy(parent->gameObject());
            }
        },
        [](MultyExPlosionEffect_5& me, engine::TrackEntry&, const engine::SkeletonEvent& ev) {
            if (ev.name == "yuanjian_tiao")
                if (M_GamePlay* gp = me.m_gamePlay.get())
                    gp->FiveMarchShine(me.m_pos, me.color, me.marchIndex);
            if (ev.name == "zhen_big") M_Functions::ShakeCamera(1);
        });
}

void MultyExPlosionEffect_5::setAnimation(const std::string& m_action, bool loop, int x, int y,
                                          M_ItemColor m_color, int index) {
    color = m_color;
    marchIndex = index;
    m_pos = engine::Vector2(static_cast<float>(x), static_cast<float>(y));
    Bind();
    engine::SkeletonAnimation* sk = m_animation.get();
    // A missing animation returns before n is raised, so no track number is skipped.
    if (!sk || !sk->valid() || !sk->skeletonData->FindAnimation(m_action)) return;
    sk->state().SetAnimation(n, m_action, loop);
    ++n;
}

bool MultyExPlosionEffect_5::Hint() {
    Bind();
    engine::SkeletonAnimation* sk = m_animation.get();
    if (!sk || !sk->valid()) return false;
    // With n at 3 this looks at track 2. While "hint_5" still plays there the call returns false,
    // so hints cannot pile up.
    if (const engine::TrackEntry* cur = sk->state().GetCurrent(n - 1))
        if (cur->animation().name != "5_xunhuan") return false;
    if (!sk->skeletonData->FindAnimation("hint_5") || !sk->skeletonData->FindAnimation("5_xunhuan"))
        return false;
    sk->state().SetAnimation(n, "hint_5", false);
    // Queued behind the hint on the same track, so the idle loop returns by itself and a later
    // Hint can pass the check.
    sk->state().AddAnimation(n, "5_xunhuan", true, 0);
    ++n;
    return true;
}
