/*
 * Builds three effect templates in code and hands them to the board. RegisterAll files each under
 * its resource path, and Assign looks up the same paths and stores the results in the board's
 * fields, so RegisterAll has to run first for these templates to be found.
 */
#include "match/ComboTemplates.h"

#include <memory>
#include <string>
#include <vector>

#include "board/M_GamePlay.h"
#include "collect/MultyExPlosionEffect.h"
#include "engine/Render.h"
#include "engine/Resources.h"
#include "engine/Skeleton.h"

namespace ComboTemplates {
namespace {

// A skeleton of one-shot or looping animations with their events (seconds).
engine::SkeletonDataRef Skeleton(std::string name, std::vector<engine::SkeletonAnimationInfo> a) {
    return engine::SkeletonData::Make(std::move(name), std::move(a));
}

void Effect(const char* path, engine::SkeletonDataRef skeleton) {
    // The builder keeps its own copy of the skeleton reference, since it may run after this
    // function has returned.
    engine::Resources::RegisterTemplate(path, [skeleton](engine::GameObject& root) {
        root.AddComponent<engine::MeshRenderer>();
        root.AddComponent<engine::SkeletonAnimation>().skeletonData = skeleton;
        root.AddComponent<MultyExPlosionEffect>();
    });
}

} // namespace

void RegisterAll() {
    Effect(kLightning, Skeleton("Lightning", {{"5_putong_xunhuan", 0.5f, {}}}));
    Effect(kLightningHarvest,
           Skeleton("LightningHarvest", {{"jiesuan_shandian", 0.6f, {{"launch", 0.25f}}}}));
    Effect(kHarvestFx, Skeleton("HarvestFx", {{"BOSS_JX", 0.6f, {}}}));
}

void Assign(M_GamePlay& gp) {
    gp.m_lightning = engine::Resources::FindTemplate(kLightning);
    gp.m_LightningHarvest = engine::Resources::FindTemplate(kLightningHarvest);
    gp.m_harvestFx = engine::Resources::FindTemplate(kHarvestFx);
}

} // namespace ComboTemplates
