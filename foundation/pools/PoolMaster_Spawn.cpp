// Kind-specific preparation of pooled instances.
#include "board/ItemManager.h"
#include "collect/IceCreamBlastEffect.h"
#include "collect/MultyExPlosionEffect.h"
#include "engine/Render.h"
#include "foundation/pools/PoolMaster.h"
#include "level/ScoreShowManager.h"
#include "mechanics/DragonBearManager.h"

// Prepares an instance by kind, looking up the component that does the work and passing over it
// when absent. Kinds not listed are left unchanged.
void PoolMaster::PrepareKnownKind(PoolType m_type, engine::Transform& inst) {
    engine::GameObject& go = inst.gameObject();
    switch (m_type) {
    case PoolType::Score_Show:
        if (auto* score = go.GetComponent<ScoreShowManager>()) {
            score->ShowScore();
        }
        break;
    case PoolType::MultyExplosionEffect:
        if (auto* effect = go.GetComponent<MultyExPlosionEffect>()) {
            effect->ResetPoolItem();
        }
        if (auto* mesh = go.GetComponent<engine::MeshRenderer>()) {
            mesh->sortingOrder = 220;
        }
        // Stands outside the component checks, so the scale is set even on an instance that has
        // neither the effect nor the mesh renderer.
        inst.localScale = engine::Vector3(1, 1, 0); // z 0, as the effect was authored
        break;
    // These seven kinds share one reset through ItemManager.
    case PoolType::Item_G:
    case PoolType::Item_Y:
    case PoolType::Item_B:
    case PoolType::Item_R:
    case PoolType::Item_V:
    case PoolType::Item_O:
    case PoolType::Item_Bless:
        if (auto* item = go.GetComponent<ItemManager>()) {
            item->ResetNormalItem();
        }
        break;
    default:
        break;
    }
}

// The two kinds handled here do not occur in PrepareKnownKind, so an instance passed to both
// functions is prepared by at most one of them.
void PoolMaster::PrepareAnyKind(PoolType m_type, engine::Transform& inst) {
    engine::GameObject& go = inst.gameObject();
    if (m_type == PoolType::IceCreamBlast) {
        if (auto* blast = go.GetComponent<IceCreamBlastEffect>()) {
            blast->InitBlastEffect();
        }
    } else if (m_type == PoolType::EggBorn) {
        if (auto* bear = go.GetComponent<DragonBearManager>()) {
            bear->InitBearEffect();
        }
    }
}
