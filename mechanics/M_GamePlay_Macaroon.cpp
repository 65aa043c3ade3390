// Macaroon plates and the colour-wheel bomb's whole-board clear on the board controller.
#include <algorithm>
#include <cmath>
#include <memory>

#include "board/BoardSignals.h"
#include "board/ItemManager.h"
#include "board/M_GamePlay.h"
#include "board/MoveEffectManager.h"
#include "board/SquareManager.h"
#include "engine/Random.h"
#include "engine/Tween.h"
#include "foundation/helpers/Common_Expand.h"
#include "mechanics/ColorBombManager.h"
#include "mechanics/MacaroonManager.h"
#include "activities/ZQ_TaskManager.h"

using engine::GameObject;
using engine::Ref;
using engine::Vector2;
using engine::Vector3;

namespace {

// Linear search by vector equality. The lists hold whole cell coordinates, so a position has to be
// on the grid to match.
bool Contains(const std::vector<Vector2>& list, Vector2 p) {
    return std::find(list.begin(), list.end(), p) != list.end();
}

} // namespace

// ---- macaroon plates ---------------------------------------------------------------------------

void M_GamePlay::CheckMacaroonClean(const MoveEffectManager::CheckList& Pairs, Vector2 centerPos,
                                    bool isColorBomb) {
    // A call outside the colour bomb starts with an empty record. With isColorBomb the record
    // carries over from call to call, so several bomb calls whose pairs touch the same plate take
    // just one cake from it.
    if (!checkedMacaroon.empty() && !isColorBomb) checkedMacaroon.clear();
    // A copy: a plate that empties leaves the list.
    const engine::PooledVector<std::shared_ptr<MacaroonItem>> plates(m_Macaroons.begin(),
                                                                     m_Macaroons.end());
    for (auto it = plates.rbegin(); it != plates.rend(); ++it) {
        const std::shared_ptr<MacaroonItem>& plate = *it;
        if (!plate) continue;
        if (isColorBomb && std::find(checkedMacaroon.begin(), checkedMacaroon.end(), plate) !=
                               checkedMacaroon.end())
            continue;
        // Empty Pairs means no filter: each plate reached here loses one cake, wherever it lies,
        // and is not recorded.
        if (!Pairs.empty()) {
            // One shared cell is enough, and several pairs on the same plate still take a single
            // cake.
            const bool hit = std::any_of(Pairs.begin(), Pairs.end(), [&](const auto& e) {
                return Contains(plate->Destroy_PosList, e.cell);
            });
            if (!hit) continue;
            if (isColorBomb) checkedMacaroon.push_back(plate);
        }
        CleanMacaroonOnce(plate, centerPos);
    }
}

// Takes one cake and, once none is left, finishes the plate: reports it to the task, frees its
// squares and drops it from m_Macaroons. With LeftCount 3, two calls return at the count test and
// the third does the finishing. The reference must not point at an element of m_Macaroons, since
// the erase below shifts those; CheckMacaroonClean passes one from its copy.
void M_GamePlay::CleanMacaroonOnce(const std::shared_ptr<MacaroonItem>& macaroon,
                                   Vector2 centerPos) {
    if (!macaroon) return;
    // The manager lowers LeftCount itself, before CleanMacaroon returns, so the count must not be
    // lowered here a second time.
    if (MacaroonManager* m = macaroon->m_Manager.get())
        m->CleanMacaroon(centerPos);
    else if (macaroon->LeftCount > 0)
        --macaroon->LeftCount; // a plate without its view still counts down
    if (macaroon->LeftCount > 0) return;
    ZQ_TaskManager::GetInstance().AddData(ZQ_TaskDataType::Collect_Macaroon, 1);
    // The stored position is the low corner of a 2x2 block: (3,4) frees (3,4), (4,4), (3,5) and
    // (4,5). The squares are freed at once, even while the plate's animation is still waiting.
    const int x = macaroon->Macaroon_PosX, y = macaroon->Macaroon_PosY;
    for (auto [dx, dy] : {std::pair{0, 0}, std::pair{1, 0}, std::pair{0, 1}, std::pair{1, 1}})
        if (SquareManager* sq = SquareAt(x + dx, y + dy)) sq->setState_Upper(M_SquareState::Normal);
    m_Macaroons.erase(std::remove(m_Macaroons.begin(), m_Macaroons.end(), macaroon),
                      m_Macaroons.end());
}

// ---- the colour-wheel bomb's clear -------------------------------------------------------------

void M_GamePlay::ColorBombStart(Vector2 Pos) {
    Jam_OnColorBombStart(Pos);
    // Pos is likewise the low corner of the bomb's 2x2 block, whose four squares go back to Normal
    // before the board is scanned.
    const int x0 = static_cast<int>(std::lround(Pos.x)), y0 = static_cast<int>(std::lround(Pos.y));
    for (auto [dx, dy] : {std::pair{0, 0}, std::pair{1, 0}, std::pair{0, 1}, std::pair{1, 1}})
        if (SquareManager* sq = SquareAt(x0 + dx, y0 + dy))
            sq->setState_Upper(M_SquareState::Normal);
    // Shared by all the delayed steps, which keep it alive. It starts with the blocker squares
    // found in the scan; the first step to reach its clean hands them over and empties the list.
    auto hits = engine::MakePooledShared<MoveEffectManager::CheckList>();
    struct Entry {
        Vector2 cell;
        Ref<GameObject> item;
        float distance;
    };
    engine::PooledVector<Entry> entries; // the block pools keep its room for the next bomb
    for (int y = 0; y < cells::kSize; ++y)
        for (int x = 0; x < cells::kSize; ++x) {
            const Vector2 cell{static_cast<float>(x), static_cast<float>(y)};
            GameObject* item = ItemPool[x][y].get();
            const bool taken =
                item && !Contains(m_MultyExplosionMarch, cell) && !Contains(m_wholeMarch, cell);
            // Covers empty cells and cells another clear has already claimed. Such a cell gets no
            // step of its own, so a blocker square there is recorded with its square state in
            // place of an item type.
            if (!taken) {
                const SquareManager* sq = SquareAt(x, y);
                if (sq && (sq->SquareState == M_SquareState::TataGum ||
                           sq->SquareState == M_SquareState::Macaroon))
                    hits->push_back({cell, static_cast<int>(sq->SquareState), 0});
                continue;
            }
            m_wholeMarch.push_back(cell);
            // Measured from the middle of the 2x2 block. For Pos (3,3) and cell (6,7), d is
            // (-2.5,-3.5) and the distance about 4.3, which gives a delay of about 0.31 to 0.38
            // below.
            const Vector2 d = Vector2(x0 + 0.5f, y0 + 0.5f) - cell;
            entries.push_back({cell, Ref<GameObject>(item), std::sqrt(d.x * d.x + d.y * d.y)});
        }
    if (MoveEffectManager* m = MoveEffectManager::Instance.get()) {
        if (m->m_wholeCheckedPos) m->m_wholeCheckedPos->clear();
        m->m_CleanedLocks.clear();
    }
    float latest = 0.0f;
    for (const Entry& e : entries) {
        const float delay = engine::Random::Range(0.9f, 1.1f) * e.distance * 0.08f;
        latest = std::max(latest, delay);
        const Vector2 cell = e.cell;
        const Ref<GameObject> item = e.item;
        // The item is held as a Ref, because another clear may destroy it before its step runs.
        Common_Expand::delayCall(
            this, [this, cell, item, Pos, hits] { ColorBombCellStep(cell, item, Pos, hits); },
            delay);
    }
    // A step runs its clean at most 0.56 after it starts, so 0.6 past the latest start lets the
    // last clean run first.
    Common_Expand::delayCall(
        this, [this] { ColorBombOver(); }, latest + 0.6f);
}

void M_GamePlay::ColorBombCellStep(Vector2 cell, const Ref<GameObject>& itemRef, Vector2 Pos,
                                   const std::shared_ptr<MoveEffectManager::CheckList>& hits) {
    GameObject* item = itemRef.get();
    ItemManager* im = item ? item->GetComponent<ItemManager>() : nullptr;
    if (!im) return;
    // Read before the cleaning, which may remove the item; the delayed clean still needs both
    // values.
    const M_ItemType type = im->ItemType;
    const M_ItemColor colour = im->m_Color;
    DoAColorBombClean(cell, itemRef);
    CheckBombColorClean(std::span(&cell, 1), colour);
    // Fetched again, since the two calls above may have destroyed the object.
    item = itemRef.get();
    if (!item) return;
    // Gives 0.3 to 0.56. ColorBombStart's closing wait of 0.6 has to stay above this range.
    const float t = engine::Random::Range(0.75f, 1.4f) * 0.4f;
    if (type != M_ItemType::IceBlock) {
        Vector2 dir = cell - Pos;
        const float len = std::sqrt(dir.x * dir.x + dir.y * dir.y);
        // An item exactly at Pos has no direction, so it is punched straight up by 40; one at
        // (6,3) with Pos (3,3) gets (80,40).
        if (len > 0) dir = dir * (1.0f / len);
        engine::Tweens::PunchPosition(item->transform(), Vector3(dir.x * 80, dir.y * 80 + 40, 0), t,
                                      1, 1)
            .SetEase(engine::Ease::OutQuart)
            .SetLink(*item);
        engine::Tweens::Scale(item->transform(), 1.6f, t)
            .SetEase(engine::Ease::OutSine)
            .SetLink(*item);
    }
    Common_Expand::delayCall(
        this,
        [cell, itemRef, Pos, hits, type, colour, t] {
            // Avoids listing a cell twice. As the list is emptied after each clean, later steps
            // pass on just their own cell.
            const bool listed = std::any_of(hits->begin(), hits->end(),
                                            [&](const auto& e) { return e.cell == cell; });
            if (!listed) hits->push_back({cell, static_cast<int>(type), static_cast<int>(colour)});
            if (MoveEffectManager* m = MoveEffectManager::Instance.get())
                m->checkCleanBlock(*hits, Pos, true, false);
            hits->clear();
            if (GameObject* g = itemRef.get())
                engine::Tweens::Scale(g->transform(), 1.0f, 0.8f * t)
                    .SetEase(engine::Ease::InSine)
                    .SetLink(*g);
        },
        t);
}

void M_GamePlay::DoAColorBombClean(Vector2 cell, const Ref<GameObject>& itemRef) {
    GameObject* item = itemRef.get();
    ItemManager* im = item ? item->GetComponent<ItemManager>() : nullptr;
    // Types above 5 are left alone here and are handled only by the delayed checkCleanBlock in
    // ColorBombCellStep.
    if (!im || static_cast<int>(im->ItemType) > 5) return;
    BoardSignals::comboMade().Invoke();
    MoveEffectManager* m = MoveEffectManager::Instance.get();
    // The combo has already been signalled, so a cell whose lock takes the hit still counts, but
    // its item stays.
    if (!m || m->tryCleanLock(cell)) return;
    m->removeItem(item, cell, cell.x > 4.5f ? -1 : 1, false, true, true);
    // Plain and special candies alike leave the grid: no cell keeps a removed item.
    const int x = static_cast<int>(std::lround(cell.x)), y = static_cast<int>(std::lround(cell.y));
    // Emptied only if the slot still holds this item, so a different one placed there meanwhile is
    // kept.
    if (cells::InBounds(x, y) && ItemPool[x][y].get() == item) ItemPool[x][y] = {};
}

void M_GamePlay::ColorBombOver() {
    m_gameState(M_GameState::waitToCreateNew);
    waitTime = 0;
    isDoMagicBottleChean = false;
    m_CleanItems.clear();
}
