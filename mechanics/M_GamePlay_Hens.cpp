// Hens' eggs, the lamps' end-of-turn step and the magic bottle's board clear.
#include <algorithm>
#include <bitset>
#include <cmath>

#include "board/Cells.h"
#include "board/ItemManager.h"
#include "board/M_GamePlay.h"
#include "board/SquareManager.h"
#include "engine/Debug.h"
#include "engine/Skeleton.h"
#include "rules/LevelRules.h"
#include "mechanics/StoneManager.h"

using engine::GameObject;
using engine::Vector2;
using engine::Vector3;

namespace {
using cells::RoundHalfAway;
} // namespace

// ---- eggs --------------------------------------------------------------------------------------

void M_GamePlay::BearEgg(Vector3 newEggPos) {
    // Turns a board position into cell coordinates with the centre at 4: an x of 2 * UnitScale
    // becomes 6.
    const Vector3 v = newEggPos / UnitScale + Vector3(4, 4, 4);
    const int x = RoundHalfAway(v.x), y = RoundHalfAway(v.y);
    const engine::Template* egg = m_SpecialItems.size() > 1 ? m_SpecialItems[1] : nullptr;
    // Both tests come before any change, so a failed call leaves the square and the pool as they
    // were. A position off the board is dropped without a log entry.
    if (!cells::InBounds(x, y) || !egg) {
        if (!egg) engine::Debug::LogError("no dragon egg template");
        return;
    }
    if (SquareManager* sq = SquareAt(x, y)) sq->setState_Upper(M_SquareState::Normal);
    if (!m_transform) m_transform = &transform();
    GameObject& go = engine::Instantiate(*egg, m_transform);
    // Uses the unrounded v, so the egg appears exactly where it was asked for, while the pool and
    // X/Y take the rounded cell. The depth follows the row.
    go.transform().localPosition = Vector3((v.x - 4) * UnitScale, (v.y - 4) * UnitScale, v.y - 9);
    if (ItemManager* im = go.GetComponent<ItemManager>()) {
        im->X = x;
        im->Y = y;
    }
    ItemPool[x][y] = &go;
    BoardChanged();
    if (LevelRules* lm = LevelRules::Instance.get()) lm->isMod_Dragon = true;
}

// ---- lamps -------------------------------------------------------------------------------------

bool M_GamePlay::GetAllLampState() {
    // A lamp no longer on the board (gone with a board-wide clear) no longer holds the others.
    LampList.erase(std::remove_if(LampList.begin(), LampList.end(),
                                  [](const engine::Ref<StoneManager>& l) { return !l; }),
                   LampList.end());
    // Without this, an empty list would pass the loop and count as all lamps lit.
    if (LampList.empty()) return false;
    // The references were just filtered, so each one can be used here without a null test. One
    // lamp that is off, disabled or no longer tagged "Items" is enough to answer false.
    for (const auto& lamp : LampList) {
        const StoneManager* s = lamp.get();
        const ItemManager* im = s->gameObject().GetComponent<ItemManager>();
        if (!s->isLampOn || !im || !im->enabled() || s->gameObject().tag != "Items") return false;
    }
    return true;
}

void M_GamePlay::ClearLamp() {
    for (const auto& lamp : LampList) {
        StoneManager* s = lamp.get();
        if (!s) continue;
        const Vector3 lp = s->transform().localPosition;
        // The cell comes from where the lamp stands, the inverse of the placement formula: -4 *
        // UnitScale gives 0.
        const int x = RoundHalfAway(lp.x / UnitScale + 4), y = RoundHalfAway(lp.y / UnitScale + 4);
        if (cells::InBounds(x, y)) {
            // The pool entry and the square are released before the lamp clears itself, so the
            // cell already reads as empty by then.
            ItemPool[x][y] = {};
            if (SquareManager* sq = SquareAt(x, y)) sq->setState_Upper(M_SquareState::Normal);
        }
        s->ClearBlock();
    }
    // With the list empty, GetAllLampState answers false until new lamps are added.
    LampList.clear();
    BoardChanged();
}

// ---- magic bottle ------------------------------------------------------------------------------

void M_GamePlay::magicBottleClean() {
    if (LevelRules* lm = LevelRules::Instance.get()) lm->m_MagicBottleInGame -= 1;
    // One more running clear, until the clear that follows starts the count from 0.
    ExplosionHold::RaiseUntilTurnStart(*this);
    // One bit per cell, indexed x * 9 + y, for cells that a running clear already covers. Cells
    // added by the loop below needn't be marked, since each is visited once.
    std::bitset<81> taken;
    auto mark = [&taken](Vector2 c) {
        const int x = RoundHalfAway(c.x), y = RoundHalfAway(c.y);
        if (cells::InBounds(x, y)) taken.set(static_cast<std::size_t>(x * 9 + y));
    };
    for (const Vector2& c : m_MultyExplosionMarch)
        mark(c);
    for (const Vector2& c : m_wholeMarch)
        mark(c);
    for (int x = 0; x < cells::kSize; ++x) {
        for (int y = 0; y < cells::kSize; ++y) {
            GameObject* go = ItemPool[x][y].get();
            if (!go || taken.test(static_cast<std::size_t>(x * 9 + y))) continue;
            // An object can already be queued although its cell isn't marked; this keeps it from
            // entering m_CleanItems twice.
            if (std::any_of(m_CleanItems.begin(), m_CleanItems.end(),
                            [go](const auto& r) { return r.get() == go; }))
                continue;
            m_wholeMarch.emplace_back(static_cast<float>(x), static_cast<float>(y));
            m_CleanItems.emplace_back(go);
            const ItemManager* im = go->GetComponent<ItemManager>();
            const int type = im ? static_cast<int>(im->ItemType) : -1;
            // Only item types 0 to 5 get a bolt. Other objects, and those without an ItemManager
            // (-1), are still queued for the clear by the lines above.
            if (type < 0 || type > 5 || !m_lightning) continue;
            GameObject& bolt = engine::Instantiate(*m_lightning, &go->transform());
            bolt.transform().localPosition = Vector3(0, 0, 0);
            // The loop animation starts only if the skeleton is valid and has it; otherwise the
            // bolt stays as instantiated.
            if (auto* sk = bolt.GetComponentInChildren<engine::SkeletonAnimation>(true);
                sk && sk->valid() && sk->skeletonData->FindAnimation("5_putong_xunhuan"))
                sk->state().SetAnimation(1, "5_putong_xunhuan", true);
        }
    }
}
