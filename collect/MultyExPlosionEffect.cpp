/*
 * Plays one named skeletal animation over the board and turns its events into camera shakes and
 * cell conversions. A setAnimation call stores the target and goes through Play, which binds the
 * skeleton if needed; the animation's "launch" event then reaches Launch, and its completion
 * reaches End. The board reference, index and target must be in place before "launch" fires, since
 * Launch reads them at that moment. isReset ties the steps together: it lets one launch through
 * per use and is cleared when a pooled copy is reset.
 */
#include "collect/MultyExPlosionEffect.h"

#include "board/M_GamePlay.h"
#include "collect/SkeletonPlay.h"
#include "engine/Random.h"
#include "engine/Skeleton.h"
#include "foundation/sound/LevelSounds.h"
#include "foundation/tuning/M_Functions.h"
#include "foundation/pools/PoolMaster.h"

namespace {

// The constant exists for its initializer, which registers the pool kind during static
// initialization. The second function restores what a former use changed, including the launch
// guard, the draw order and the scale.
[[maybe_unused]] const bool kPooled = PoolMaster::RegisterKind(
    PoolType::MultyExplosionEffect,
    {[](engine::GameObject& root) {
         root.AddComponent<engine::MeshRenderer>();
         // Every blast, bless, skill and book animation the effect plays, by name.
         root.AddComponent<engine::SkeletonAnimation>().skeletonData =
             engine::SkeletonData::Load("LevelRes/Skeletons/MultyExplosionEffect");
         root.AddComponent<MultyExPlosionEffect>();
     },
     [](engine::Transform& inst) {
         engine::GameObject& go = inst.gameObject();
         if (auto* effect = go.GetComponent<MultyExPlosionEffect>()) effect->ResetPoolItem();
         if (auto* mesh = go.GetComponent<engine::MeshRenderer>()) mesh->sortingOrder = 220;
         inst.localScale = engine::Vector3(1, 1, 0); // z 0, as the effect was authored
     },
     {}});

} // namespace

void MultyExPlosionEffect::Awake() {
    Bind();
}

void MultyExPlosionEffect::Bind() {
    BindSkeleton(
        *this, m_animation, bound_,
        [](MultyExPlosionEffect& me, engine::TrackEntry& e) {
            const std::string& name = e.animation().name;
            // The two entrance animations pass on to their follow-up animation instead of ending
            // the effect; the completion of any other one leads to End.
            if (name == "L_ruchang") {
                me.Play("L_xunhuan", true, 1);
            } else if (name == "lie_ruchang") {
                me.Play("lie_xunhuan", true, 1);
            } else {
                me.End();
            }
        },
        [](MultyExPlosionEffect& me, engine::TrackEntry& e, const engine::SkeletonEvent& ev) {
            if (ev.name == "launch") {
                me.Launch(e.animation().name == "jiesuan_shandian");
            } else if (ev.name == "zhen") {
                M_Functions::ShakeCamera(0);
            } else if (ev.name == "zhen_big") {
                M_Functions::ShakeCamera(1);
            }
        });
}

// The first "launch" of this use converts the target cell of the five-match or bonus step.
void MultyExPlosionEffect::Launch(bool isLightning) {
    // The flag is raised before the board is called, so a second "launch" in the same use changes
    // no cell and plays no sound.
    if (isReset) return;
    isReset = true;
    if (M_GamePlay* gp = m_gamePlay.get()) {
        if (isLightning)
            gp->resetFiveMarchExplosionItems(index, m_LightingTargetPos, true);
        else
            gp->resetFiveMarchExplosionItems(index, m_LightingTargetPos);
    }
    if (LevelSounds* s = LevelSounds::Instance())
        s->PlayAudio("Explosion", true, "explosion", 3.0f);
}

void MultyExPlosionEffect::End() {
    // The object's name decides: one that begins with "MultyExplosionEffect" is a pool copy.
    // Renaming such a copy would get it destroyed instead of returned.
    if (gameObject().name.rfind("MultyExplosionEffect", 0) == 0)
        PoolMaster::GetInstance().DespawnItem(&transform());
    else
        engine::Destroy(gameObject());
}

bool MultyExPlosionEffect::Play(const std::string& name, bool loop, float timeScale) {
    Bind();
    engine::SkeletonAnimation* sk = m_animation.get();
    if (sk && PlayOnTrack0(*sk, name, loop)) {
        // The speed is set on the track entry just created, so it applies to this animation only
        // and not to the next one.
        sk->state().GetCurrent(0)->timeScale = timeScale;
        return true;
    }
    // A one-shot the skeleton lacks would never complete: the effect would stay over the
    // board for good (and its pooled instance never come back). It ends as a played one does.
    if (!loop) End();
    return false;
}

void MultyExPlosionEffect::setAnimation(const std::string& m_action, bool isLoop) {
    // The lightning runs at about half speed, from 0.45 to 0.55, so that bolts started together
    // drift apart; other animations run at 1.
    const float scale =
        m_action == "jiesuan_shandian" ? 0.5f * engine::Random::Range(0.9f, 1.1f) : 1.0f;
    Play(m_action, isLoop, scale);
}

void MultyExPlosionEffect::setAnimation(const std::string& m_action, engine::Vector2 m_targetPos,
                                        M_CollegeSkillIndex m_skill) {
    m_skillIndex = m_skill;
    m_LightingTargetPos = m_targetPos;
    const float scale =
        m_action == "jiesuan_shandian" ? 0.5f * engine::Random::Range(0.9f, 1.1f) : 1.0f;
    Play(m_action, false, scale);
}

void MultyExPlosionEffect::setAnimation(int n, engine::Vector2 m_targetPos, bool isHarvest) {
    index = n;
    m_LightingTargetPos = m_targetPos;
    M_GamePlay* gp = m_gamePlay.get();
    if (isHarvest) {
        // The harvest converts its cell right after starting the animation, without waiting for a
        // "launch" event, and leaves the cell alone while the harvest is being skipped.
        const bool skipping = gp && gp->isSkipHarvest;
        Play("BOSS_JX", false, engine::Random::Range(0.9f, 1.1f));
        if (!skipping && gp) gp->resetFiveMarchExplosionItems(n, m_targetPos, true);
        return;
    }
    // A bolt that cannot play its lightning converts its target at once: a conversion that
    // never came would keep the five-match waiting for good.
    const bool launches = HasEvent("jiesuan_shandian", "launch");
    // Play stands first in the condition, so the animation starts even when it has no "launch"
    // event; either failure then leads to the direct launch.
    if (!Play("jiesuan_shandian", false, engine::Random::Range(0.9f, 1.1f)) || !launches)
        Launch(true);
}

bool MultyExPlosionEffect::HasEvent(const std::string& animation, const std::string& event) {
    Bind();
    engine::SkeletonAnimation* sk = m_animation.get();
    const engine::SkeletonAnimationInfo* info =
        sk && sk->valid() ? sk->skeletonData->FindAnimation(animation) : nullptr;
    if (!info) return false;
    for (const engine::SkeletonEvent& ev : info->events)
        if (ev.name == event) return true;
    return false;
}
