// Built-in stand-in templates of the pooled kinds, one per kind under "LevelRes/Effects/".
// Each carries the components its kind's spawn preparation talks to.
#include "board/ItemTemplates.h"
#include "collect/IceCreamBlastEffect.h"
#include "collect/MultyExPlosionEffect.h"
#include "engine/Animation.h"
#include "engine/Render.h"
#include "engine/Resources.h"
#include "engine/Skeleton.h"
#include "foundation/pools/PoolMaster.h"
#include "level/ScoreShowManager.h"
#include "mechanics/DragonBearManager.h"

namespace {

// A skeleton with the named animations, one second each.
engine::SkeletonDataRef SkeletonWith(std::string name, std::vector<std::string> animations) {
    auto data = std::make_shared<engine::SkeletonData>();
    data->name = std::move(name);
    for (auto& a : animations) {
        data->animations.push_back(engine::SkeletonAnimationInfo{std::move(a), 1.0f, {}});
    }
    return data;
}

void BuildEffect(PoolType type, engine::GameObject& root) {
    switch (type) {
    case PoolType::Score_Show: {
        root.AddComponent<engine::Animation>().AddClip(
            engine::AnimationClip::Create("UI_Score", ScoreShowManager::ShowSeconds), "UI_Score");
        root.AddComponent<ScoreShowManager>();
        break;
    }
    case PoolType::MultyExplosionEffect:
        root.AddComponent<engine::MeshRenderer>();
        root.AddComponent<engine::SkeletonAnimation>().skeletonData =
            SkeletonWith("MultyExplosionEffect", {"idle", "launch"});
        root.AddComponent<MultyExPlosionEffect>();
        break;
    case PoolType::IceCreamBlast:
        root.AddComponent<engine::SkeletonAnimation>().skeletonData =
            SkeletonWith("IceCreamBlast", {"penshe"});
        root.AddComponent<IceCreamBlastEffect>();
        break;
    case PoolType::EggBorn:
        root.AddComponent<engine::SkeletonAnimation>().skeletonData =
            SkeletonWith("EggBorn", {"chufa"});
        root.AddComponent<DragonBearManager>();
        break;
    case PoolType::Item_G:
    case PoolType::Item_Y:
    case PoolType::Item_B:
    case PoolType::Item_R:
    case PoolType::Item_V:
    case PoolType::Item_O:
    case PoolType::Item_Bless:
        // A plain candy of colour 1 (Item_G) to 7 (Item_Bless), as the board builds its own.
        ItemTemplates::BuildClipItem(root, M_ItemType::Normal,
                                     static_cast<M_ItemColor>(static_cast<int>(type) -
                                                              static_cast<int>(PoolType::Item_G) +
                                                              1));
        break;
    default:
        root.AddComponent<engine::SpriteRenderer>();
        break;
    }
}

} // namespace

void PoolMaster::RegisterEffectTemplates() {
    for (int n = 1; n <= 261; ++n) {
        const auto type = static_cast<PoolType>(n);
        const std::string_view member = PoolTypeMemberName(type);
        if (member.empty()) {
            continue;
        }
        const std::string path = "LevelRes/Effects/" + std::string(member);
        // Data that registered a template of its own keeps it.
        if (engine::Resources::FindTemplate(path) != nullptr) {
            continue;
        }
        engine::Resources::RegisterTemplate(
            path, [type](engine::GameObject& root) { BuildEffect(type, root); });
    }
}
