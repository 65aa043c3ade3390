// The five-match special set off by a blast: its colour, the colour shine that lights the
// board outward from it, converts its targets and blasts them, and the conversion of one
// target (shared with the swap combinations and the bonus phase).
//
// Count protocol: the blast that sets the five-match off parks one unit of explosionCount in
// m_FiveShineHolds (by its cell) when it has targets; the blast step of the shine from that
// cell gives the unit back. Each target's blast holds one more unit for 0.5 s.
#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

#include "board/Cells.h"
#include "board/ItemManager.h"
#include "board/M_GamePlay.h"
#include "board/MoveEffectManager.h"
#include "board/SquareManager.h"
#include "collect/MultyExPlosionEffect.h"
#include "engine/Debug.h"
#include "engine/Object.h"
#include "engine/Random.h"
#include "engine/Render.h"
#include "engine/Skeleton.h"
#include "foundation/enums/EnumInfo.h"
#include "foundation/helpers/Common_Expand.h"
#include "foundation/pools/PoolMaster.h"
#include "foundation/sound/LevelSounds.h"
#include "rules/LevelRules.h"
#include "match/MarchManager.h"

using engine::Vector2;
using engine::Vector3;

namespace {

using cells::Contains;
using cells::Round;

// Without a LevelSounds instance this does nothing, so the delayed callbacks can call it
// unchecked.
void ExplosionSound(float value) {
    if (LevelSounds* s = LevelSounds::Instance())
        s->PlayAudio("Explosion", true, "explosion", value);
}

using cells::ItemOf;

} // namespace

// Draws one colour from the level rules and returns it if a candy of that colour is on the board
// outside m_wholeMarch. Otherwise it picks at random among the colours 1..6 that the same scan
// met, so the result matches at least one remaining candy. Color_Null means the scan met none of
// them.
M_ItemColor M_GamePlay::GetFiveMarchColor() {
    LevelRules* lm = LevelRules::Instance.get();
    const int wanted = (lm ? lm->RandomItemColor() : 0) + 1;
    // The candy colours 1..6 met, in the order first met.
    std::array<M_ItemColor, 6> seen{};
    int seenCount = 0;
    for (int x = 0; x < cells::kSize; ++x)
        for (int y = 0; y < cells::kSize; ++y) {
            ItemManager* im = ItemAt(x, y);
            if (!im) continue;
            // Cells of the current match are left out, so a colour found only there is not chosen.
            if (Contains(m_wholeMarch, {static_cast<float>(x), static_cast<float>(y)})) continue;
            const int c = static_cast<int>(im->m_Color);
            if (c == wanted) return im->m_Color;
            // Each colour is noted once, so in the fallback draw a colour with twenty candies
            // weighs the same as one with a single candy. The range test also keeps seenCount
            // within the six places of `seen`.
            if (c >= 1 && c <= 6 &&
                std::find(seen.begin(), seen.begin() + seenCount, im->m_Color) ==
                    seen.begin() + seenCount)
                seen[static_cast<std::size_t>(seenCount++)] = im->m_Color;
        }
    if (seenCount == 0) return M_ItemColor::Color_Null;
    return seen[static_cast<std::size_t>(engine::Random::Range(0, seenCount))];
}

// Schedules the whole shine and returns at once; the work happens in delayed calls. With 4
// matching targets it takes 5 units off fiveMarchCount in all: one per target as it converts, and
// one at the end of the blast step. Index 1000 takes one more right here. A caller has to have
// counted the same number beforehand.
void M_GamePlay::FiveMarchShine(Vector2 pos, M_ItemColor m_color, int index) {
    MoveEffectManager* me = MoveEffectManager::Instance.get();
    if (index == 1000) --fiveMarchCount;
    if (me) me->checkSquare(pos);
    if (engine::Debug::enabled()) engine::Debug::Log("五消元件跳 @ " + EnumName(m_color));
    const bool every = m_color == M_ItemColor::Color_Multy;

    // Floor wave, and the shine's own check entries.
    auto entries = engine::MakePooledShared<MoveEffectManager::CheckList>();
    // The wave reaches a square after distance / 10 seconds, the same rule as for the targets, so
    // floor and candy light up together.
    for (int x = 0; x < cells::kSize; ++x)
        for (int y = 0; y < cells::kSize; ++y) {
            SquareManager* sq = SquareAt(x, y);
            if (!sq || sq->SquareState == M_SquareState::Empty) continue;
            const Vector2 c{static_cast<float>(x), static_cast<float>(y)};
            const engine::Ref<SquareManager> ref(sq);
            Common_Expand::delayCall(
                this,
                [ref, m_color] {
                    if (SquareManager* s = ref.get()) s->FloorShine(m_color);
                },
                Vector2::Distance(c, pos) / 10);
            if (every && sq->SquareState == M_SquareState::TataGum)
                entries->push_back({c, static_cast<int>(M_SquareState::TataGum), 0});
        }

    // Targets light up at distance / 10 s and convert.
    m_moveTerms.clear();
    // The longest delay of the targets. The blast step adds it to its own delays, so the cells
    // blast together and not one by one as they lit up.
    float last = 0;
    for (const Vector2& c : m_FiveMarchMultyExploList) {
        ItemManager* im = ItemAt(Round(c.x), Round(c.y));
        // Color_Multy takes every listed candy, any other colour just its own. A skipped cell
        // stays in the list and takes nothing off fiveMarchCount here.
        if (!im || (!every && im->m_Color != m_color)) continue;
        const float delay = Vector2::Distance(c, pos) / 10;
        last = std::max(last, delay);
        // Type and colour are noted before the conversion, so the later block check sees the candy
        // as it was when the shine began.
        entries->push_back({c, static_cast<int>(im->ItemType), static_cast<int>(im->m_Color)});
        AddMoveTerms(c, 1, 0.5f, 3, false);
        // The candy may be gone when the delay ends; the reference then reads as null and the
        // callback gives the unit back itself.
        const engine::Ref<engine::GameObject> noted(&im->gameObject());
        Common_Expand::delayCall(
            this,
            [this, noted, c, m_color, index] {
                ExplosionSound(3);
                engine::GameObject* go = noted.get();
                if (!go) {
                    // Its conversion will not come; the sequence must not wait for it.
                    --fiveMarchCount;
                    return;
                }
                if (engine::Transform* t = PoolMaster::GetInstance().SpawnItem(
                        PoolType::MultyExplosionEffect, go->transform().position(), Vector3{}))
                    if (auto* fx = t->gameObject().GetComponent<MultyExPlosionEffect>())
                        fx->setAnimation(GetAnimationName(m_color, AnimationType::BaoZha_5_Guang),
                                         false);
                resetFiveMarchExplosionItems(index, c);
                const int x = Round(c.x), y = Round(c.y);
                // Looked up again and not taken from `go`, because the conversion may have
                // destroyed that candy and made a cross in its place.
                if (ItemManager* now = ItemAt(x, y)) {
                    SquareManager* sq = SquareAt(x, y);
                    now->StartFiveMarchPunch(sq && sq->SquareState_Top == M_SquareState::Lock1);
                }
            },
            delay);
    }

    // At 1 s the blast step.
    Common_Expand::delayCall(
        this,
        [this, pos, m_color, index, entries, last] {
            FiveShineBlastStep(pos, m_color, index, *entries, last);
        },
        1.0f);
}

// Runs 1 s after the shine starts and sets the blast times from there. If the farthest target is 3
// cells away, `last` is 0.3: the sound comes at 1.35 s, the cells blast at 1.5 s, the block check
// follows at 1.55 s and the cells' holds go back at 2.0 s. Because `last` is added again, no blast
// comes before the last conversion, even when `last` is above 1.
void M_GamePlay::FiveShineBlastStep(Vector2 pos, M_ItemColor m_color, int,
                                    const MoveEffectManager::CheckList& entries, float last) {
    const bool every = m_color == M_ItemColor::Color_Multy;
    // The lambda keeps its own copy of the entries, since the shared list may be released before
    // this call runs.
    Common_Expand::delayCall(
        this,
        [entries, pos] {
            if (MoveEffectManager* me = MoveEffectManager::Instance.get())
                me->checkCleanBlock(entries, pos, false, true);
        },
        last + 0.25f);
    // Called ahead of the walk below, which erases cells from this list.
    Jam_OnFiveMarchShine(pos, m_color, m_FiveMarchMultyExploList);

    bool first = true;
    // Walked from the end, so erasing entry n does not move the entries still to be visited.
    for (std::size_t n = m_FiveMarchMultyExploList.size(); n-- > 0;) {
        const Vector2 c = m_FiveMarchMultyExploList[n];
        ItemManager* im = ItemAt(Round(c.x), Round(c.y));
        if (im) CheckBombColorClean(std::span(&c, 1), im->m_Color);
        // An empty cell or an item type above 5 leaves the list without a blast and without a
        // hold.
        if (!im || static_cast<int>(im->ItemType) > 5) {
            m_FiveMarchMultyExploList.erase(m_FiveMarchMultyExploList.begin() +
                                            static_cast<std::ptrdiff_t>(n));
            continue;
        }
        if (!every && im->m_Color != m_color) continue; // changed colour: stays listed
        // From the engine's block pools: a shine takes one for each cell it blasts.
        auto hold = std::allocate_shared<ExplosionHold>(
            engine::detail::PoolAllocator<ExplosionHold>{}, *this);
        // The sound and the line effect belong to the whole shine, so only the first blasting cell
        // schedules them, 0.15 s ahead of the blasts.
        if (first) {
            first = false;
            Common_Expand::delayCall(
                this,
                [this] {
                    ExplosionSound(2);
                    if (MoveEffectManager* me = MoveEffectManager::Instance.get())
                        me->FiveMarchExplosion(m_moveTerms);
                },
                last + 0.05f);
        }
        const engine::Ref<engine::GameObject> noted(&im->gameObject());
        Common_Expand::delayCall(
            this, [this, c, noted, hold] { FiveShineCellBlast(c, noted, hold); }, last + 0.2f);
        m_FiveMarchMultyExploList.erase(m_FiveMarchMultyExploList.begin() +
                                        static_cast<std::ptrdiff_t>(n));
    }
    --fiveMarchCount;
    // The unit of the five-match that started this shine (none when it had no targets, or
    // for a shine that a blast did not start).
    auto it =
        std::find_if(m_FiveShineHolds.begin(), m_FiveShineHolds.end(), [&](const FiveShineHold& f) {
            return f.cell.x == pos.x && f.cell.y == pos.y;
        });
    // The unit goes back only now, after the loop has taken a hold for each blasting cell.
    // Released earlier, explosionCount could reach 0 between the two and the refill would start
    // too soon. The hold is moved out first because erase ends the life of the entry. The cell is
    // compared exactly, so it must have been parked with the same coordinates as `pos`.
    if (it != m_FiveShineHolds.end()) {
        std::shared_ptr<ExplosionHold> h = std::move(it->hold);
        m_FiveShineHolds.erase(it);
        if (h) h->Release();
    }
}

// Works with two objects: `now` is what stands in the cell at this moment and decides whether a
// special goes off, while `noted` is the candy seen by the blast step and is the one removed.
void M_GamePlay::FiveShineCellBlast(Vector2 c, engine::Ref<engine::GameObject> noted,
                                    std::shared_ptr<ExplosionHold> hold) {
    const int x = Round(c.x), y = Round(c.y);
    MarchManager* mm = MarchManager::Instance.get();
    engine::GameObject* now = cells::InBounds(x, y) ? ItemPool[x][y].get() : nullptr;
    if (now && mm && !mm->checkMultyExplosion(now, c).empty()) {
        doMultyExplosion(ExplosionHold(*this));
    }
    MoveEffectManager* me = MoveEffectManager::Instance.get();
    ItemManager* im = ItemOf(noted.get());
    // tryCleanLock comes last in the test, so a lock is not touched when the noted candy is
    // already gone. If it reports true, the candy stays in its cell.
    if (im && me && !me->tryCleanLock(c)) {
        // Read before removeItem gets the candy, because the cell is cleared after that call.
        const bool plain = im->ItemType == M_ItemType::Normal;
        if (im->m_Color != M_ItemColor::Color_Multy)
            me->removeItem(noted.get(), c, c.x > 4 ? -1 : 1, true, true, true);
        // The cell is emptied only while it still holds the noted candy, so an item that has since
        // taken its place is kept.
        if (plain && cells::InBounds(x, y) && ItemPool[x][y] == noted) ItemPool[x][y] = {};
    }
    Common_Expand::delayCall(
        this, [hold] { hold->Release(); }, 0.5f);
}

// Converts the candy in one cell and returns what the cell holds afterwards, or null if it had no
// candy. The unit of fiveMarchCount is taken off before any check, so an empty cell cannot leave
// the sequence waiting.
engine::GameObject* M_GamePlay::resetFiveMarchExplosionItems(int index, Vector2 m_pos,
                                                             bool harvest) {
    --fiveMarchCount;
    const int x = Round(m_pos.x), y = Round(m_pos.y);
    engine::GameObject* go = cells::InBounds(x, y) ? ItemPool[x][y].get() : nullptr;
    ItemManager* im = ItemOf(go);
    if (!im) return nullptr;

    if (isToolFiveMarch && m_lightning) {
        engine::GameObject& fx =
            engine::Instantiate(*m_lightning, go->transform().position(), Vector3{}, nullptr);
        fx.name = "FiveEffect";
        fx.transform().SetParent(&go->transform(), true);
        if (auto* sk = fx.GetComponentInChildren<engine::SkeletonAnimation>(true))
            if (sk->valid() && sk->skeletonData->FindAnimation("5_putong_xunhuan"))
                sk->state().SetAnimation(1, "5_putong_xunhuan", true);
        im->StartFiveMarchDance();
    }

    // Specials keep their type; only a plain candy becomes a cross (1001, 1010) or a line special
    // (1002, 1020). With any other index it stays plain.
    if (im->ItemType == M_ItemType::Normal) {
        if (index == 1001 || index == 1010) {
            const M_ItemColor colour = harvest ? im->m_Color : m_FiveMarchColor;
            engine::GameObject* cross = CreateCrossItem(m_pos, colour);
            // The old candy is destroyed only once its cross exists; if none was made, it stays as
            // it is.
            if (cross) {
                engine::Destroy(*go);
                cross->transform().localScale = Vector3{1, 1, 1};
                if (harvest) {
                    if (MoveEffectManager* me = MoveEffectManager::Instance.get())
                        me->entrance(cross, m_pos, 0, false);
                    if (ItemManager* cim = ItemOf(cross)) cim->StartFiveMarchDance();
                    const engine::Ref<engine::GameObject> ref(cross);
                    Common_Expand::delayCall(
                        this,
                        [this, ref, x, y] {
                            // After 0.35 s the dance starts again, but only if this same cross is
                            // still in its cell.
                            if (ref && ItemPool[x][y] == ref)
                                if (ItemManager* c = ItemOf(ref.get())) c->StartFiveMarchDance();
                        },
                        0.35f);
                }
            }
        } else if (index == 1002 || index == 1020) {
            if (LevelSounds* s = LevelSounds::Instance())
                s->PlayAudio("MultyItemCreate", true, "multyitemcreate", 0);
            // The first conversion since the counter was 0 gives a column, the second a row, and
            // from the third on the direction is drawn at random.
            int k = FiveMarch2FourMarch;
            if (k > 1) k = engine::Random::Range(0, 2);
            ++FiveMarch2FourMarch;
            const bool row = k != 0;
            im->ItemType = row ? M_ItemType::FourMarch_Row : M_ItemType::FourMarch_Column;
            im->isIcing = false;
            const std::size_t look = row ? 0 : 1;
            if (im->m_newSprChange.size() > look && im->m_newSprChange[look])
                if (engine::SpriteRenderer* r = im->m_spriteRenderer.get())
                    r->sprite = im->m_newSprChange[look];
            if (!m_MultyItems.empty() && m_MultyItems[0]) {
                engine::GameObject& overlay =
                    engine::Instantiate(*m_MultyItems[0], &go->transform());
                overlay.transform().localPosition = Vector3{0, 0, -0.5f};
                overlay.transform().localEulerAngles = Vector3{0, 0, row ? 90.f : 0.f};
                engine::Destroy(overlay);
            }
        }
    }
    return cells::InBounds(x, y) ? ItemPool[x][y].get() : nullptr;
}

// Takes exactly one unit on either path. Starting from 5, an empty cell leaves 4; with an item the
// count goes to 4, back to 5, and the call below brings it to 4 again. Without the increment, that
// call would count the same target twice.
engine::GameObject* M_GamePlay::resetFiveMarchExplosionItems(int index, Vector2 m_pos) {
    --fiveMarchCount;
    const int x = Round(m_pos.x), y = Round(m_pos.y);
    if (!cells::InBounds(x, y) || !ItemPool[x][y]) return nullptr;
    ++fiveMarchCount;
    return resetFiveMarchExplosionItems(index, m_pos, false);
}
