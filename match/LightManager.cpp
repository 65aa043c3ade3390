/*
 * Plays one bolt and turns its skeleton events into board changes. setAnimation stores the index
 * and the target and then starts the animation, whose "launch" event passes both to the board.
 */
#include "match/LightManager.h"

#include "board/M_GamePlay.h"
#include "collect/SkeletonPlay.h"
#include "engine/Random.h"
#include "engine/Skeleton.h"
#include "foundation/sound/LevelSounds.h"

void LightManager::Start() {
    Bind();
}

void LightManager::Bind() {
    BindSkeleton(
        *this, m_animation, bound_,
        [](LightManager& me, engine::TrackEntry&) { engine::Destroy(me.gameObject()); },
        [](LightManager& me, engine::TrackEntry&, const engine::SkeletonEvent& ev) {
            if (ev.name != "launch") return;
            if (M_GamePlay* gp = M_GamePlay::Instance.get())
                gp->resetFiveMarchExplosionItems(me.index, me.m_LightingTargetPos, true);
            if (LevelSounds* s = LevelSounds::Instance())
                s->PlayAudio("Explosion", true, "explosion", 3.0f);
        });
}

void LightManager::setAnimation(int n, engine::Vector2 m_targetPos, bool) {
    // Stored before the animation starts, because the launch listener reads them.
    index = n;
    m_LightingTargetPos = m_targetPos;
    // Covers a call that comes before Start has run.
    Bind();
    engine::SkeletonAnimation* sk = m_animation.get();
    if (!sk || !sk->valid() || !sk->skeletonData->FindAnimation("jiesuan_shandian")) return;
    engine::TrackEntry& e = sk->state().SetAnimation(1, "jiesuan_shandian", false);
    // Gives a scale of 0.45 to 0.55, so a 0.6 s animation lasts about 1.1 to 1.3 s.
    e.timeScale = 0.5f * engine::Random::Range(0.9f, 1.1f);
}
