// Special-candy blasts: running blast entries (effects, score, sound, task count), their
// resolution into removals, chained blasts and layer hits, the release of the running-clears
// count, colour-wheel bomb slices and the line effects.
//
// Count protocol: the caller of doMultyExplosion hands it the hold it runs under (one unit of
// explosionCount), given back when the runner returns; each blast it starts holds one more unit
// until its removals are handled.
#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

#include "activities/ZQ_TaskManager.h"
#include "board/BoardSignals.h"
#include "board/Cells.h"
#include "board/ItemManager.h"
#include "board/M_GamePlay.h"
#include "board/MoveEffectManager.h"
#include "board/SquareManager.h"
#include "collect/MultyExPlosionEffect.h"
#include "collect/MultyExPlosionEffect_5.h"
#include "engine/Debug.h"
#include "engine/Render.h"
#include "engine/Skeleton.h"
#include "foundation/helpers/Common_Expand.h"
#include "foundation/pools/PoolMaster.h"
#include "foundation/sound/LevelSounds.h"
#include "foundation/tuning/M_Functions.h"
#include "rules/LevelRules.h"
#include "match/MarchManager.h"
#include "mechanics/ColorBombManager.h"

using engine::Vector2;
using engine::Vector3;

namespace {

using cells::Contains;
using cells::ItemOf;
using cells::Round;

void SpawnBlastEffect(Vector3 pos, float rotZ, float scale, const std::string& anim) {
    engine::Transform* t = PoolMaster::GetInstance().SpawnItem(PoolType::MultyExplosionEffect, pos,
                                                               Vector3{0, 0, rotZ});
    // Without an effect object the blast goes on unseen; neither the count nor the removals depend
    // on it.
    if (!t) return;
    if (scale != 1.f) t->localScale = t->localScale * scale;
    if (auto* fx = t->gameObject().GetComponent<MultyExPlosionEffect>())
        fx->setAnimation(anim, false);
}

void AddCombo() {
    BoardSignals::comboMade().Invoke();
}

} // namespace

// The five-match's view plays its blast in the chosen colour; the animation's
// "yuanjian_tiao" event starts the shine and its end takes the special away. A special
// without a view that can play it would hold the board for good: its shine starts at once
// and the special goes.
void M_GamePlay::PlayFiveMarchBlast(engine::GameObject& item, Vector2 c0, M_ItemColor fc,
                                    const std::string& anim, int code) {
    MultyExPlosionEffect_5* view = nullptr;
    if (engine::Transform* t = item.transform().Find("Item"))
        view = t->gameObject().GetComponent<MultyExPlosionEffect_5>();
    // Having the animation is not enough: it must also carry the event, since on this path nothing
    // else here starts the shine.
    bool plays = false;
    if (view) {
        engine::SkeletonAnimation* sk = view->m_animation.get();
        // The view may not have its skeleton reference yet, so the item's children are searched,
        // inactive ones included.
        if (!sk) sk = item.GetComponentInChildren<engine::SkeletonAnimation>(true);
        const engine::SkeletonAnimationInfo* info =
            sk && sk->valid() ? sk->skeletonData->FindAnimation(anim) : nullptr;
        if (info)
            for (const engine::SkeletonEvent& ev : info->events)
                if (ev.name == "yuanjian_tiao") plays = true;
    }
    if (plays) {
        // The view gets its board before the animation starts, so it is in place when the
        // animation's events arrive.
        view->m_gamePlay = this;
        view->setAnimation(anim, false, Round(c0.x), Round(c0.y), fc, code);
        if (auto* r = view->gameObject().GetComponent<engine::MeshRenderer>()) ++r->sortingOrder;
        return;
    }
    FiveMarchShine(c0, fc, code);
    engine::Destroy(item);
}

// Items are looked up by object key, not by cell, so a special that has moved to another cell is
// still recognised. The const_cast only serves to build the reference; the item is not changed.
bool M_GamePlay::HasExploded(const engine::GameObject* item) const {
    if (!item) return false;
    const engine::Ref<engine::GameObject> r(const_cast<engine::GameObject*>(item));
    return m_ExploedItems.count(r.key()) != 0;
}

// ---- B. running blasts ----------------------------------------------------------------------

void M_GamePlay::doMultyExplosion(ExplosionHold hold) {
    doMultyExplosion(BlastList(m_MultyExplosionList), std::move(hold));
}

void M_GamePlay::doMultyExplosion(const BlastList& list, const std::vector<Vector2>&,
                                  ExplosionHold hold) {
    doMultyExplosion(list, std::move(hold));
}

void M_GamePlay::doMultyExplosion(const blast::Pair& pair, ExplosionHold hold) {
    // An empty pair becomes an empty list instead of an early return, so the runner still receives
    // the hold and gives the unit back. Of a pair that is not empty, the first list is the one
    // run.
    doMultyExplosion(pair.empty() ? BlastList{} : pair[0], std::move(hold));
}

void M_GamePlay::doMultyExplosion(const BlastList& listIn, ExplosionHold callerHold) {
    // A copy: the entries' own steps refill the shared lists.
    const BlastList list = listIn;
    // An entry holds its cell at [0], its code in the x of [1] and the covered cells from [2] on:
    // {(3,4), (2,0), (3,0), (3,1)} is code 2 at cell (3,4), covering (3,0) and (3,1).
    LevelRules* lm = LevelRules::Instance.get();
    // Runs from the last entry to the first; testing before the decrement lets the unsigned index
    // stop cleanly after 0.
    for (std::size_t n = list.size(); n-- > 0;) {
        const BlastEntry& entry = list[n];
        if (entry.size() < 2) continue;
        const int x = Round(entry[0].x), y = Round(entry[0].y);
        if (!cells::InBounds(x, y)) continue;
        engine::GameObject* go = ItemPool[x][y].get();
        ItemManager* im = ItemOf(go);
        // A special reached by several blasts goes off once, as long as its key stays in
        // m_ExploedItems.
        if (!im || HasExploded(go)) continue;
        SquareManager* sq = SquareAt(x, y);
        // An item under a Lock1 top is not recorded, so HasExploded stays false for it and a later
        // entry can set it off again.
        if (!(sq && sq->SquareState_Top == M_SquareState::Lock1))
            m_ExploedItems.insert(engine::Ref<engine::GameObject>(go).key());

        const Vector2 cell{static_cast<float>(x), static_cast<float>(y)};
        // Cell (4,4) is the origin: cell (6,3) gives (2,-1) times UnitScale, before the board's
        // offset is added.
        const Vector2 b = (cell - Vector2{4, 4}) * UnitScale;
        const Vector3 fxPos = Vector3{b.x, b.y, -0.01f * UnitScale} + M_Functions::GamePosOffsetV3;
        const Vector2 scorePos = b + M_Functions::GamePosOffset;
        const M_ItemColor colour = im->m_Color;
        const int code = Round(entry[1].x);

        // A sound of -1 means none, since 0 is a sound number in use.
        int score = 0, sound = -1, tasks = 0;
        auto wave = [&](float power, float time, int range, bool scaled) {
            // m_moveTerms is a shared buffer; without the clear, the terms of an earlier blast
            // would be applied again.
            m_moveTerms.clear();
            AddMoveTerms(cell, power, time, range, scaled);
            if (MoveEffectManager* me = MoveEffectManager::Instance.get())
                me->Explosion(m_moveTerms, code);
        };
        switch (code) {
        // No effect is spawned for code 0 here: a five-match plays its blast from
        // PlayFiveMarchBlast when the entry is resolved.
        case 0:
            sound = 4;
            tasks = 1;
            break;
        case 1:
            SpawnBlastEffect(fxPos, 0, 1, GetAnimationName(colour, AnimationType::BaoZha_Cross));
            PoolMaster::GetInstance().SpawnItem(PoolType::FX_bomb_jiugongge, fxPos, {});
            wave(1.2f, 1.5f, 3, false);
            score = 600;
            sound = 1;
            tasks = 1;
            // Crosses going off together sound and count once per 0.25 s.
            if (Common_Expand::isTimeLock("Explosion_Cross", 0.25f)) sound = -1, tasks = 0;
            break;
        case 2:
        case 3:
            // Both codes share one animation, turned by 90 degrees for code 3; code 1022 below
            // plays it in both directions.
            SpawnBlastEffect(fxPos, code == 3 ? 90.f : 0.f, 1,
                             GetAnimationName(colour, AnimationType::BaoZha_Lie));
            PoolMaster::GetInstance().SpawnItem(GetEffectPoolType(colour, code), fxPos, {});
            wave(1, 1.5f, 3, false);
            sound = 0;
            tasks = 1;
            break;
        case 1000:
            SpawnBlastEffect(fxPos, 0, 1, GetAnimationName(colour, AnimationType::BaoZha_5));
            sound = 4;
            tasks = 2;
            break;
        case 1011:
            SpawnBlastEffect(fxPos, 0, 2, GetAnimationName(colour, AnimationType::BaoZha_Cross));
            wave(2, 1.5f, 5, true);
            score = 1500;
            sound = 1;
            tasks = 2;
            break;
        case 1012:
            SpawnBlastEffect(fxPos, 0, 1, GetAnimationName(colour, AnimationType::BaoZha_Lie_X3));
            SpawnBlastEffect(fxPos, 90, 1, GetAnimationName(colour, AnimationType::BaoZha_Lie_X3));
            wave(1.5f, 1.5f, 3, true);
            sound = 1;
            tasks = 2;
            break;
        case 1022:
            SpawnBlastEffect(fxPos, 0, 1, GetAnimationName(colour, AnimationType::BaoZha_Lie));
            SpawnBlastEffect(fxPos, 90, 1, GetAnimationName(colour, AnimationType::BaoZha_Lie));
            wave(1.2f, 1.5f, 2, true);
            sound = 0;
            tasks = 2;
            break;
        case 1050:
            if (m_lightning) {
                engine::GameObject& l =
                    engine::Instantiate(*m_lightning, fxPos, Vector3{}, nullptr);
                if (auto* fx = l.GetComponent<MultyExPlosionEffect>())
                    fx->setAnimation(GetAnimationName(colour, AnimationType::BaoZha_5), false);
            }
            sound = 4;
            tasks = 1;
            break;
        // A code without a case has no show, score or sound, but its covered cells are still
        // resolved below.
        default:
            break;
        }
        if (score > 0 && lm) lm->addScore(score, scorePos, 0.2f, Common_Expand::getScoreColor(go));
        if (sound >= 0)
            if (LevelSounds* s = LevelSounds::Instance())
                s->PlayAudio("Explosion", true, "explosion", static_cast<float>(sound));
        // Blasts set off while isHarvest is set do not count towards the tasks.
        if (tasks > 0 && !isHarvest)
            ZQ_TaskManager::GetInstance().AddData(ZQ_TaskDataType::Collect_Item_Multy, tasks);

        // Shared because a hold cannot be copied, while the callbacks of steps C and D have to
        // pass it on. If a callback is dropped unrun, the last owner's end still releases the
        // unit.
        auto hold = engine::MakePooledShared<ExplosionHold>(*this); // released by step D
        // A reference instead of the bare pointer, since the item may be destroyed before the
        // delayed call runs; step C then sees null.
        const engine::Ref<engine::GameObject> ref(go);
        // The entry alone is kept (its cell, code and covered cells are read back from it), so
        // the call's captures stay in the callback's own room.
        Common_Expand::delayCall(
            this,
            [this, ref, entry = BlastEntry(entry), hold]() mutable {
                // Out of the callback first: the blast may start delayed calls of its own.
                const BlastEntry e = std::move(entry);
                const Vector2 c{static_cast<float>(Round(e[0].x)),
                                static_cast<float>(Round(e[0].y))};
                const int k = Round(e[1].x);
                // The span skips the cell and the code and points into e, which lives until this
                // call returns. Step C therefore copies whatever its own delayed calls need.
                doMultyExplosionInList(0.01f, ref, c, std::span(e).subspan(2), k == 0, k, hold);
            },
            0.01f);
        // Runs at once, while the entry's own cells are resolved only in the delayed call above.
        MechanicsBlast(entry);
    }
    // Given back only after the loop, when each started blast has its own unit, so the count
    // cannot drop to 0 in between: from 1, two blasts raise it to 3 and this leaves 2. If no entry
    // started, the unit simply goes back here.
    callerHold.Release();
}

// ---- C. resolution --------------------------------------------------------------------------

void M_GamePlay::doMultyExplosionInList(float, engine::Ref<engine::GameObject> m_item0, Vector2 c0,
                                        std::span<const Vector2> covered, bool isFive, int index,
                                        std::shared_ptr<ExplosionHold> hold) {
    // Sum and number of the cells taken here; step D turns them into the centre from which the
    // removals spread.
    Vector2 sum{0, 0};
    int n = 0;
    RemoveList removes;
    MoveEffectManager::CheckList checks;
    MarchManager* mm = MarchManager::Instance.get();
    const int x0 = Round(c0.x), y0 = Round(c0.y);
    engine::GameObject* item0 = m_item0.get();

    // A source cell listed in m_ItemPoint_All skips this branch and keeps its place in ItemPool.
    // Its item is then removed only if the covered cells include it, at the item0 test in the loop
    // below.
    if (!Contains(m_ItemPoint_All, c0) && item0) {
        ItemManager* im0 = ItemOf(item0);
        if (im0 && im0->ItemType == M_ItemType::FiveMarch) {
            const M_ItemColor fc = GetFiveMarchColor();
            // No candy left outside this turn's clears: the five-match has no colour to take
            // and no targets (colourless pieces are never its targets); it plays the look of
            // the five-match itself.
            const bool colourless = fc == M_ItemColor::Color_Null;
            for (int x = 0; x < cells::kSize && !colourless; ++x)
                for (int y = 0; y < cells::kSize; ++y) {
                    ItemManager* ci = ItemAt(x, y);
                    const Vector2 c{static_cast<float>(x), static_cast<float>(y)};
                    // Cells already in one of the two lists belong to other clears and are not
                    // taken as targets again.
                    if (ci && ci->m_Color == fc && !Contains(m_wholeMarch, c) &&
                        !Contains(m_MultyExplosionMarch, c))
                        m_FiveMarchMultyExploList.push_back(c);
                }
            // The shine gives this unit back.
            if (!m_FiveMarchMultyExploList.empty() && FiveMarchIndex != 1000)
                m_FiveShineHolds.push_back({c0, engine::MakePooledShared<ExplosionHold>(*this)});
            if (engine::Debug::enabled())
                engine::Debug::Log("@@@@@@@@@@ 爆炸数增加一个 五消！！！！  " +
                                   std::to_string(index) + " / " +
                                   std::to_string(m_FiveMarchMultyExploList.size()) + "@" +
                                   std::to_string(FiveMarchIndex));
            // Set before the blast plays, because PlayFiveMarchBlast may start the shine within
            // the call.
            m_FiveMarchColor = fc;
            PlayFiveMarchBlast(*item0, c0, fc,
                               GetAnimationName(colourless ? M_ItemColor::Color_Multy : fc,
                                                AnimationType::BaoZha_5));
        } else {
            // Other specials go through the normal removal; a five-match is left out, since
            // PlayFiveMarchBlast sees to its end.
            removes.push_back({m_item0, c0});
        }
        sum += c0;
        ++n;
        // The cell is emptied now although the object goes later. If the covered cells include the
        // source, the loop below finds no item there and cannot count or remove it twice.
        if (cells::InBounds(x0, y0)) ItemPool[x0][y0] = {};
        AddCombo();
    }

    // Added only after the five-match has chosen its targets, so this blast's own covered cells do
    // not shut out targets through this list.
    for (const Vector2& c : covered)
        if (!Contains(m_wholeMarch, c)) m_wholeMarch.push_back(c);
    // Clearing the shared lists does not disturb the running blasts: the runner works on a copy,
    // and the covered cells come from the callback's own entry.
    m_MultyExplosionMarch.clear();
    m_MultyExplosionList.clear();

    for (const Vector2& c : covered) {
        const int x = Round(c.x), y = Round(c.y);
        if (!cells::InBounds(x, y)) continue;
        engine::GameObject* go = ItemPool[x][y].get();
        ItemManager* im = ItemOf(go);
        if (im) {
            // Type and colour are noted while the item is still in its cell; step D may run 0.9 s
            // later, when the cell has long been emptied.
            checks.push_back({c, static_cast<int>(im->ItemType), static_cast<int>(im->m_Color)});
            // Only item types numbered up to 5 can clear a slice of a colour-wheel bomb.
            if (static_cast<int>(im->ItemType) <= 5)
                CheckBombColorClean(std::span(&c, 1), im->m_Color);
        } else if (SquareManager* sq = SquareAt(x, y)) {
            // A cell without an item still reaches the block check when its square is in one of
            // these states. The state's number then takes the place of the item type, with 0 as
            // the colour.
            switch (sq->SquareState) {
            case M_SquareState::BossBlock:
            case M_SquareState::Macaroon:
            case M_SquareState::TataGum:
            case M_SquareState::Big_Col_IceBear:
            case M_SquareState::Small_Row_IceBear:
            case M_SquareState::Small_Col_IceBear:
                checks.push_back({c, static_cast<int>(sq->SquareState), 0});
                break;
            default:
                break;
            }
        }
        if (!im) continue;
        // The source is not checked for a blast again, which would make it chain to itself.
        if (go == item0) {
            if (Contains(m_ItemPoint_All, c)) removes.push_back({m_item0, c});
            continue;
        }
        MarchManager::BlastPair r;
        if (mm) r = mm->checkMultyExplosion(go, c);
        // An empty result means the item sets off no blast, so it is removed as a plain one,
        // unless its cell is in m_ItemPoint_All; such a cell is left as it is.
        if (r.empty()) {
            if (!Contains(m_ItemPoint_All, c)) {
                removes.push_back({engine::Ref<engine::GameObject>(go), c});
                sum += c;
                ++n;
                // Emptied at once, so that another blast covering this cell before the delayed
                // removal does not take the same item again.
                ItemPool[x][y] = {};
                AddCombo();
            }
        } else {
            // Chains: the nearer special goes off first; a five-match waits 0.2 s more.
            auto chain = engine::MakePooledShared<ExplosionHold>(*this);
            // A special four cells away goes off after 0.225 s, a five-match at that distance
            // after 0.425 s. The chain's own unit keeps the count up during the wait and then
            // moves into the runner, which gives it back.
            float d = Vector2::Distance(c0, c) * 0.05625f;
            if (im->ItemType == M_ItemType::FiveMarch) d += 0.2f;
            Common_Expand::delayCall(
                this, [this, r = std::move(r), chain] { doMultyExplosion(r, std::move(*chain)); },
                d);
        }
    }

    if (isFive) {
        // A five-match's removals wait 0.9 s. The lists move into the callback because this call's
        // locals are gone by then, and the hold goes along so that the count stays up meanwhile.
        Common_Expand::delayCall(
            this,
            [this, n, sum, removes = std::move(removes), checks = std::move(checks), index, hold] {
                doMultyExplosionInList_Part2(n, sum, removes, checks, index, hold);
            },
            0.9f);
    } else {
        doMultyExplosionInList_Part2(n, sum, removes, checks, index, hold);
    }
}

// ---- D. removal and release -----------------------------------------------------------------

void M_GamePlay::doMultyExplosionInList_Part2(int posCount, Vector2 centerPos,
                                              std::span<const RemovePair> m_removePairs,
                                              const MoveEffectManager::CheckList& m_checkPairs,
                                              int index, std::shared_ptr<ExplosionHold> blastHold) {
    // Cells (3,4) and (5,4) arrive as the sum (8,8) with a count of 2 and give the centre (4,4).
    // With one cell the sum is already the centre, and with none it stays (0,0), which also avoids
    // a division by zero.
    const Vector2 centre = posCount > 1 ? centerPos / static_cast<float>(posCount) : centerPos;
    // Crosses and cross-and-cross scored their blast already.
    const bool scoreEach = index != 1 && index != 1011;
    // The sign depends on the side of the board: a centre at x = 5 gives -1, one at x = 4 gives 1.
    const int towards = centre.x > 4.5f ? -1 : 1;
    const bool lineCode =
        index == 1 || index == 2 || index == 3 || index == 1011 || index == 1012 || index == 1022;
    // The delay after which the blast's unit is given back; it stays 0 when there is nothing to
    // remove.
    float hold = 0;
    for (const RemovePair& rp : m_removePairs) {
        ItemManager* im = ItemOf(rp.item.get());
        if (isFiveMarchMultyExplosion && im && im->ItemType == M_ItemType::FiveMarch) {
            engine::Debug::Log("《《《《《《《《《《《《《《又一个五消消除！！");
            // Its view's blast starts a shine of every colour; it is not removed.
            PlayFiveMarchBlast(*rp.item.get(), {0, 0}, M_ItemColor::Color_Multy,
                               std::string("5_baozha") + "_huang");
            continue;
        }
        // Removals spread outwards at 0.125 s per cell: two cells from the centre means 0.25 s for
        // the codes listed above and 0.45 s for the others.
        float d = Vector2::Distance(rp.cell, centre) * 0.125f;
        if (!lineCode) d += 0.2f;
        SquareManager* sq = SquareAt(Round(rp.cell.x), Round(rp.cell.y));
        if (sq && sq->isLock) {
            // A locked square's removal pushes the release past itself: a delay of 0.25 s makes it
            // 0.26 s, so the count cannot drop before that item is handled.
            if (d > hold) hold = d + 0.01f;
        } else if (hold < 0.1f && d > hold) {
            // Other removals raise the delay to 0.1 s at most: one due at 0.45 s leaves it at 0.1
            // s, so the count may fall while such items are still waiting. A longer delay set by a
            // locked square is kept.
            hold = std::min(d, 0.1f);
        }
        // Copied out of the span, whose storage may be gone when the delayed call runs.
        const engine::Ref<engine::GameObject> item = rp.item;
        const Vector2 cell = rp.cell;
        Common_Expand::delayCall(
            this,
            [item, cell, towards, scoreEach] {
                MoveEffectManager* me = MoveEffectManager::Instance.get();
                // The item is tested again here because it may have been destroyed during the
                // delay.
                if (me && item) me->removeItem(item.get(), cell, towards, false, scoreEach, true);
            },
            d);
    }
    // Runs once per blast and without the removals' delay, on the types and states noted in step
    // C.
    if (MoveEffectManager* me = MoveEffectManager::Instance.get())
        me->checkCleanBlock(m_checkPairs, centre, false, false);
    // The count is held until the last locked item is handled, else about 0.1 s at most.
    Common_Expand::delayCall(
        this,
        [blastHold] {
            // An explicit release gives the unit back now, even if another copy of the pointer is
            // still alive; a later release or the destructor then does nothing.
            if (blastHold) blastHold->Release();
        },
        hold);
}

// ---- F. colour-wheel bomb slices ---------------------------------------------------------------

void M_GamePlay::CheckBombColorClean(std::span<const Vector2> poses, M_ItemColor color) {
    // No colour clears no slice: Color_Null marks the slices already cleared.
    if (color == M_ItemColor::Color_Null) return;
    // A copy: the bomb's view may change the lists.
    const engine::PooledVector<std::shared_ptr<ColorBombItem>> bombs(m_ColorBombs.begin(),
                                                                     m_ColorBombs.end());
    for (const std::shared_ptr<ColorBombItem>& bomb : bombs) {
        if (!bomb) continue;
        // A bomb reacts only if at least one of the given cells is in its own Destroy_PosList.
        const bool inArea = std::any_of(poses.begin(), poses.end(), [&](const Vector2& p) {
            return Contains(bomb->Destroy_PosList, p);
        });
        if (!inArea) continue;
        for (std::size_t i = 0; i < bomb->ColorLefts.size(); ++i) {
            if (bomb->ColorLefts[i] != color) continue;
            // The slice is marked in place, so the indices of the others stay valid for the view.
            // With slices G, R, G a first green clear takes index 0 and the next one index 2,
            // lowering ColorCount by one each time.
            bomb->ColorLefts[i] = M_ItemColor::Color_Null;
            --bomb->ColorCount;
            const bool last = bomb->ColorCount < 1;
            if (last) {
                ZQ_TaskManager::GetInstance().AddData(ZQ_TaskDataType::Collect_Color_Bomb, 1);
                // The search keeps a bomb from being entered twice in the start list.
                if (std::find(m_BombStartList.begin(), m_BombStartList.end(), bomb) ==
                    m_BombStartList.end())
                    m_BombStartList.push_back(bomb);
            }
            // The bomb's data is already up to date here, so a bomb without a view still loses its
            // slice and can still be started.
            if (engine::GameObject* go = bomb->Bomb_Go.get())
                if (auto* view = go->GetComponent<ColorBombManager>())
                    view->CleanColor(static_cast<int>(i), last);
            break; // one slice per bomb and call
        }
    }
}

// ---- G. line effects -------------------------------------------------------------------------

PoolType M_GamePlay::GetEffectPoolType(M_ItemColor m_color, int index) {
    // Codes 2 and 3 each have their own set of effects. Color_Bless shares the red one, and a
    // colour without an effect falls back to yellow.
    if (index == 2) {
        switch (m_color) {
        case M_ItemColor::Color_G:
            return PoolType::FX_shu_green;
        case M_ItemColor::Color_Y:
            return PoolType::FX_shu_yellow;
        case M_ItemColor::Color_B:
            return PoolType::FX_shu_blue;
        case M_ItemColor::Color_R:
        case M_ItemColor::Color_Bless:
            return PoolType::FX_shu_red;
        case M_ItemColor::Color_V:
            return PoolType::FX_shu_violet;
        case M_ItemColor::Color_O:
            return PoolType::FX_shu_orange;
        default:
            return PoolType::FX_shu_yellow;
        }
    }
    if (index == 3) {
        switch (m_color) {
        case M_ItemColor::Color_G:
            return PoolType::FX_heng_green;
        case M_ItemColor::Color_Y:
            return PoolType::FX_heng_yellow;
        case M_ItemColor::Color_B:
            return PoolType::FX_heng_blue;
        case M_ItemColor::Color_R:
        case M_ItemColor::Color_Bless:
            return PoolType::FX_heng_red;
        case M_ItemColor::Color_V:
            return PoolType::FX_heng_violet;
        case M_ItemColor::Color_O:
            return PoolType::FX_heng_orange;
        default:
            return PoolType::FX_heng_yellow;
        }
    }
    // Reached only with a code other than 2 or 3; the runner above passes just those two.
    return PoolType::FX_heng_yellow;
}

// Drops the cells of the 5 by 5 square around m_pos: for (4,4), those with x and y from 2 to 6.
// The list is taken by value, so the caller's own stays as it was, and the remaining cells keep
// their order.
std::vector<Vector2> M_GamePlay::tryRemoveAround(std::vector<Vector2> m_targets, Vector2 m_pos) {
    for (int i = -2; i <= 2; ++i)
        for (int j = -2; j <= 2; ++j) {
            const Vector2 c{m_pos.x + i, m_pos.y + j};
            // The comparison is exact, so only targets a whole number of cells from m_pos can
            // match. One entry is erased per cell; a duplicate of it would stay.
            auto it = std::find_if(m_targets.begin(), m_targets.end(),
                                   [&](const Vector2& v) { return v.x == c.x && v.y == c.y; });
            if (it != m_targets.end()) m_targets.erase(it);
        }
    return m_targets;
}
