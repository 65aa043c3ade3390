// The college skill's two clearing-layer actions: blessing a candy (its power, shown by a
// badge, counts several times when it is cleared) and replacing a candy by one of a colour.
#include <cmath>
#include <string>

#include "board/CornerManager.h"
#include "board/ItemManager.h"
#include "board/ItemTemplates.h"
#include "board/M_GamePlay.h"
#include "board/MoveEffectManager.h"
#include "collect/MultyExPlosionEffect.h"
#include "engine/Debug.h"
#include "engine/Random.h"
#include "engine/Render.h"
#include "engine/Resources.h"
#include "engine/Transform.h"
#include "foundation/pools/PoolMaster.h"
#include "foundation/sound/LevelSounds.h"
#include "foundation/tuning/M_Functions.h"
#include "rules/LevelRules.h"

using engine::Vector2;
using engine::Vector3;

// The drawn power b reaches the candy by one of two ways, never both: through a new badge, or
// straight through tryChangePower.
void MoveEffectManager::Bless(Vector2 pos) {
    M_GamePlay* gp = m_gamePlay.get();
    if (!gp) return;
    // Rounding, not truncation, picks the cell: 3.9999 gives 4, where a plain cast would give 3.
    const Vector2 cell{std::nearbyint(pos.x), std::nearbyint(pos.y)};
    ItemManager* im = gp->ItemAt(static_cast<int>(cell.x), static_cast<int>(cell.y));
    if (!im) return;
    if (engine::Transform* t = PoolMaster::GetInstance().SpawnItem(
            PoolType::MultyExplosionEffect, im->transform().position(), Vector3::zero()))
        if (auto* fx = t->gameObject().GetComponent<MultyExPlosionEffect>())
            fx->setAnimation("zhufu_ruchang", false);
    const int b = engine::Random::Range(2, 5);
    const engine::Template* corner =
        m_Corner ? m_Corner : engine::Resources::FindTemplate(ItemTemplates::kCorner);
    bool badged = false;
    // Only a candy of power 1 gets a badge; one with a higher power takes b directly below.
    if (im->m_Power == 1 && corner) {
        engine::GameObject& badge = engine::Instantiate(*corner, Vector3{}, Vector3{}, nullptr);
        if (auto* cm = badge.GetComponent<CornerManager>()) {
            cm->setCorner(&im->gameObject(), b);
            badged = true;
        } else {
            // A copy without a CornerManager cannot serve as a badge; badged stays false, so the
            // power is still raised below.
            engine::Destroy(badge);
        }
    }
    if (!badged) im->tryChangePower(b);
    if (LevelSounds* s = LevelSounds::Instance()) s->PlayAudio("Skill_Bless");
    StartCoroutine(
        ItemEntrance(engine::Ref<engine::GameObject>(&im->gameObject()), cell, 0, false));
}

// Works in the order remove, create, place, register, and then plays the entrance on the new
// candy.
void MoveEffectManager::ChangeItem(Vector2 pos, M_ItemColor m_color) {
    M_GamePlay* gp = m_gamePlay.get();
    LevelRules* lm = LevelRules::Instance.get();
    if (!gp || !lm) return;
    const int x = static_cast<int>(std::nearbyint(pos.x)),
              y = static_cast<int>(std::nearbyint(pos.y));
    // Must come before ItemPool is indexed, as the position is the caller's.
    if (!cells::InBounds(x, y)) return;
    const Vector2 cell{static_cast<float>(x), static_cast<float>(y)};
    // The third argument depends on the column: 5 and up pass -1, columns up to 4 pass 1.
    if (engine::GameObject* old = gp->ItemPool[x][y].get())
        removeItem(old, cell, x > 4 ? -1 : 1, false, false, true);
    else
        engine::Debug::Log("ChangeItem: no item at (" + std::to_string(x) + ", " +
                           std::to_string(y) + ")");
    // Colours count from 1 and m_Items from 0, so colour 1 takes entry 0; colour 0 gives -1 and
    // ends in the error below.
    const int index = static_cast<int>(m_color) - 1;
    const engine::Template* t =
        index >= 0 && index < static_cast<int>(lm->m_Items.size()) ? lm->m_Items[index] : nullptr;
    if (!t) {
        engine::Debug::LogError("ChangeItem: no candy template for colour " +
                                std::to_string(static_cast<int>(m_color)));
        return;
    }
    // Column 4, row 4 is the origin of the grid: with a UnitScale of 160, column 6 lies 320 to the
    // right of the offset.
    const Vector3 world{(x - 4) * UnitScale + M_Functions::GamePosOffsetV3.x,
                        (y - 4) * UnitScale + M_Functions::GamePosOffsetV3.y,
                        M_Functions::GamePosOffsetV3.z};
    engine::GameObject& go = engine::Instantiate(*t, world, Vector3::zero());
    if (engine::Transform* sprite = go.transform().Find("Item"))
        if (auto* r = sprite->gameObject().GetComponent<engine::SpriteRenderer>())
            r->sortingOrder = 100;
    go.transform().SetParent(&gp->transform(), true);
    // Set after the parent, since it is relative to the board. The depth follows the row: row 0
    // gets -9 and row 8 gets -1.
    go.transform().localPosition =
        Vector3{(x - 4) * UnitScale, (y - 4) * UnitScale, static_cast<float>(y - 9)};
    // The item's own coordinates must agree with its place in ItemPool.
    if (ItemManager* im = go.GetComponent<ItemManager>()) {
        im->X = x;
        im->Y = y;
    }
    // The cell already holds the new candy when its entrance starts.
    gp->ItemPool[x][y] = &go;
    StartCoroutine(ItemEntrance(engine::Ref<engine::GameObject>(&go), cell, 0, false));
}

// Visits each cell and touches only items of power 2 or more, so plain candies stay as they are;
// BombBox items are left out whatever their power.
void M_GamePlay::ChangeBlessPowers(bool backToOne) {
    for (int x = 0; x < cells::kSize; ++x)
        for (int y = 0; y < cells::kSize; ++y)
            if (ItemManager* im = ItemAt(x, y);
                im && im->m_Power >= 2 && im->ItemType != M_ItemType::BombBox) {
                if (backToOne)
                    im->TryCleanPower();
                else
                    im->tryChangePower(-1);
            }
}
