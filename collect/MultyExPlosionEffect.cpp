#include "collect/MultyExPlosionEffect.h"

#include "collect/SkeletonPlay.h"
#include "engine/Random.h"
#include "engine/Skeleton.h"
#include "foundation/sound/LevelSounds.h"
#include "foundation/tuning/M_Functions.h"
#include "foundation/pools/PoolMaster.h"

void MultyExPlosionEffect::Awake() {
    Bind();
}

void MultyExPlosionEffect::Bind() {
    if (bound_) return;
    if (!m_animation)
        m_animation = engine::Ref<engine::SkeletonAnimation>(
            gameObject().GetComponentInChildren<engine::SkeletonAnimation>(true));
    engine::SkeletonAnimation* sk = m_animation.get();
    if (!sk || !sk->valid()) return;
    bound_ = true;
    engine::Ref<MultyExPlosionEffect> self(this);
    sk->state().Complete.AddListener([self](engine::TrackEntry& e) {
        MultyExPlosionEffect* me = self.get();
        if (!me) return;
        const std::string& name = e.animation().name;
        if (name == "L_ruchang") {
            me->Play("L_xunhuan", true, 1);
        } else if (name == "lie_ruchang") {
            me->Play("lie_xunhuan", true, 1);
        } else if (me->gameObject().name.rfind("MultyExplosionEffect", 0) == 0) {
            PoolMaster::GetInstance().DespawnItem(&me->transform());
        } else {
            engine::Destroy(me->gameObject());
        }
    });
    sk->state().Event.AddListener([self](engine::TrackEntry&, const engine::SkeletonEvent& ev) {
        MultyExPlosionEffect* me = self.get();
        if (!me) return;
        if (ev.name == "launch") {
            if (me->isReset) return;
            me->isReset = true;
            // The five-match items of combination `index` are reset toward the target by the
            // board once its five-match sequence provides that step.
            LevelSounds::Instance()->PlayAudio("Explosion", true, "explosion", 3.0f);
        } else if (ev.name == "zhen") {
            M_Functions::ShakeCamera(0);
        } else if (ev.name == "zhen_big") {
            M_Functions::ShakeCamera(1);
        }
    });
}

void MultyExPlosionEffect::Play(const std::string& name, bool loop, float timeScale) {
    Bind();
    engine::SkeletonAnimation* sk = m_animation.get();
    if (!sk) return;
    if (PlayOnTrack0(*sk, name, loop)) {
        sk->state().GetCurrent(0)->timeScale = timeScale;
        return;
    }
    // A one-shot the skeleton lacks would never complete: the effect would stay over the
    // board for good (and its pooled instance never come back). It ends as a played one does.
    if (loop) return;
    if (gameObject().name.rfind("MultyExplosionEffect", 0) == 0)
        PoolMaster::GetInstance().DespawnItem(&transform());
    else
        engine::Destroy(gameObject());
}

void MultyExPlosionEffect::setAnimation(const std::string& m_action, bool isLoop) {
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
    Play(isHarvest ? "BOSS_JX" : "jiesuan_shandian", false, engine::Random::Range(0.9f, 1.1f));
}
