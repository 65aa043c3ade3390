/*
 * Places a chocolate machine's view beside its line and plays its production effects, while
 * StoneMakerInfo supplies the step along that line. initMaker has to run first, as it sets the
 * skeleton, position and effect type. During production, CreateStone calls CanMake, DoMake and
 * EndEffect in turn for each block.
 */
#include "mechanics/stonemaker/StoneMakerManager.h"

#include "board/Cells.h"
#include "engine/Debug.h"
#include "engine/Particles.h"
#include "foundation/pools/PoolMaster.h"
#include "foundation/sound/LevelSounds.h"
#include "foundation/tuning/M_Functions.h"
#include "rules/StoneMakerInfo.h"

// The step is worked out on the first call and kept, so a later change of forward has no effect.
// An unknown direction is logged once and gives a zero step, which CheckStoneMaker treats as
// having no line.
engine::Vector2Int StoneMakerInfo::Vec_Forward() {
    if (!vecKnown_) {
        vecKnown_ = true;
        if (const auto step = cells::DirectionStep(forward)) {
            _vec_Forward = *step;
        } else {
            engine::Debug::LogError("未知的巧克力机方向！");
            _vec_Forward = {0, 0};
        }
    }
    return _vec_Forward;
}

void StoneMakerManager::initMaker(std::shared_ptr<StoneMakerInfo> info) {
    m_MakerInfo = std::move(info);
    if (!m_MakerInfo) return;
    StoneMakerInfo& m = *m_MakerInfo;
    if (engine::SkeletonAnimation* a = _makerAnim.get()) {
        if (m.forward >= 0 && m.forward < 5 && skeletonDatas[static_cast<std::size_t>(m.forward)]) {
            a->skeletonData = skeletonDatas[static_cast<std::size_t>(m.forward)];
            a->Initialize(true);
        }
    }
    // The machine stands one cell behind its start cell, against its direction: start (4, 0) with
    // direction 1 gives (4, -1), placed at x 0, y -800, z -10.5.
    engine::Vector2Int p{m.StartPos.x, m.StartPos.y};
    switch (m.forward) {
    case 1:
        p.y -= 1, m_EffectType = PoolType::fx_qiakeli_xia;
        break;
    case 2:
        p.y += 1, m_EffectType = PoolType::fx_qiakeli_shang;
        break;
    case 3:
        p.x += 1, m_EffectType = PoolType::fx_qiakeli_you;
        break;
    case 4:
        p.x -= 1, m_EffectType = PoolType::fx_qiakeli_zuo;
        break;
    default:
        engine::Debug::LogError("巧克力机方向错误");
        m_EffectType = PoolType::fx_qiakeli_shang;
        break;
    }
    transform().localPosition =
        engine::Vector3((p.x - 4) * 160.0f, (p.y - 4) * 160.0f, static_cast<float>(p.y) - 9.5f);
    transform().localScale = engine::Vector3(1, 1, 1);
}

// Takes a block off the count as it answers, so call it once per block made.
bool StoneMakerManager::CanMake() {
    if (_productCount <= 0) return false;
    --_productCount;
    return true;
}

void StoneMakerManager::DoMake() {
    m_EffectTran = PoolMaster::GetInstance().SpawnItem(
        m_EffectType, transform().position() + m_EffectGenerateOffset, engine::Vector3{});
    if (LevelSounds* s = LevelSounds::Instance())
        s->PlayAudio(M_Functions::M_AudioName::Item_chocolateMachine_create);
    if (engine::SkeletonAnimation* a = _makerAnim.get(); a && a->valid()) {
        // "end" cuts off the running clip, and "generate" is queued to follow it.
        a->state().SetAnimation(0, "end", false);
        a->state().AddAnimation(0, "generate", false, 0);
    }
}

void StoneMakerManager::EndEffect() {
    // Stops new particles only; those already in the air finish.
    if (engine::Transform* fx = m_EffectTran.get())
        if (auto* ps = fx->gameObject().GetComponent<engine::ParticleSystem>())
            ps->Stop(true, engine::ParticleSystem::StopBehavior::StopEmitting);
}

void StoneMakerManager::EndMake() {
    if (engine::SkeletonAnimation* a = _makerAnim.get(); a && a->valid())
        a->state().SetAnimation(0, "end", false);
}
