// Item removal: how a cleared candy or special candy leaves the board, its death effect, the
// relive queue and the small utilities of the clearing.
#include <cmath>
#include <string>
#include <string_view>
#include <utility>

#include "activities/ZQ_TaskManager.h"
#include "board/Cells.h"
#include "board/ItemManager.h"
#include "board/M_GamePlay.h"
#include "board/MoveEffectManager.h"
#include "board/SquareManager.h"
#include "rules/Collections.h"
#include "engine/Debug.h"
#include "engine/Render.h"
#include "engine/Skeleton.h"
#include "engine/Tween.h"
#include "foundation/helpers/Common_Expand.h"
#include "foundation/pools/PoolMaster.h"
#include "foundation/sound/LevelSounds.h"
#include "foundation/tuning/M_Functions.h"
#include "rules/LevelRules.h"
#include "mechanics/rockets/PushRocketManager.h"
#include "mechanics/rockets/ChargedRockets.h"

using engine::Vector2;

namespace {

using cells::Round;

// Shared by the extend areas and the push rockets. Iced candies are ruled out first, whatever
// their type, and other specials, such as the square one, never lower a need.
bool CountsForAreas(const ItemManager& im) {
    if (im.isIcing) return false;
    switch (im.ItemType) {
    case M_ItemType::Normal:
    case M_ItemType::CrossMarch:
    case M_ItemType::FourMarch_Row:
    case M_ItemType::FourMarch_Column:
        return true;
    default:
        return false;
    }
}

// Null means the colour has no effect of its own, and PlayItemDeath then stops before asking the
// pool.
PoolType DeathEffectOf(M_ItemColor c) {
    switch (c) {
    case M_ItemColor::Color_G:
        return PoolType::FX_bomb_green;
    case M_ItemColor::Color_Y:
        return PoolType::FX_bomb_yellow;
    case M_ItemColor::Color_B:
        return PoolType::FX_bomb_blue;
    case M_ItemColor::Color_R:
        return PoolType::FX_bomb_red;
    case M_ItemColor::Color_V:
        return PoolType::FX_bomb_violet;
    case M_ItemColor::Color_O:
        return PoolType::FX_bomb_orange;
    case M_ItemColor::Color_Bless:
        return PoolType::FX_bomb_red;
    case M_ItemColor::Color_specail_Scoreched:
        return PoolType::IceBreak;
    default:
        return PoolType::Null;
    }
}

// The extend area's bomb view takes a piece or refreshes its number; without a view on the
// board nothing receives the message.
void TellBomb(const LevelRules& lm, int area, std::string_view what,
              const engine::MessageArg& arg = {}) {
    // An area of -1 means that no area took the piece, so the index is tested before it is
    // converted to an unsigned type.
    if (area < 0 || area >= static_cast<int>(lm.extendBomb.size())) return;
    if (engine::GameObject* bomb = lm.extendBomb[static_cast<std::size_t>(area)].get())
        bomb->SendMessage(what, arg);
}

// Slots count from 1 to 3. Any other number is reported as not full.
bool SlotFull(const LevelRules& lm, int slot) {
    return (slot == 1 && lm.isCollection1Full) || (slot == 2 && lm.isCollection2Full) ||
           (slot == 3 && lm.isCollection3Full);
}

} // namespace

// The side follows the column: column 6 gives -1, column 4 gives 1. Both are nonzero, so this form
// leaves the goal panel open to the item.
void MoveEffectManager::removeItem(engine::GameObject* m_item, Vector2 cell) {
    removeItem(m_item, cell, cell.x > 4 ? -1 : 1, false, false, true);
}

// Passing 0 for towards keeps the item away from the goal slots, while extend areas and rockets
// can still take it.
void MoveEffectManager::removeItem(engine::GameObject* m_item, Vector2 cell, int towards) {
    removeItem(m_item, cell, towards, false, false, true);
}

// The unnamed flag has no effect; the call ends up the same as the three-argument form.
void MoveEffectManager::removeItem(engine::GameObject* m_item, Vector2 cell, int towards, bool) {
    removeItem(m_item, cell, towards, false, false, true);
}

// Works in two stages. First the item is counted for areas, rockets, tasks and score; then the
// lock decides whether it stays or leaves. The counts therefore also run for an item that its lock
// keeps on the board. A leaving item goes to the first taker in the order goal slot, extend area,
// push rocket, and otherwise plays its death.
void MoveEffectManager::removeItem(engine::GameObject* m_item, Vector2 c, int towards, bool,
                                   bool isMultyExplosion, bool isCheckSquare) {
    ItemManager* im = m_item && m_item->alive() ? m_item->GetComponent<ItemManager>() : nullptr;
    if (!im) {
        engine::Debug::Log((m_item && m_item->alive() ? m_item->name : std::string()) + "@(" +
                           std::to_string(c.x) + ", " + std::to_string(c.y) + ")");
        return;
    }
    M_GamePlay* gp = M_GamePlay::Instance.get();
    LevelRules* lm = LevelRules::Instance.get();
    const bool harvest = gp && gp->isHarvest;
    if (gp) gp->Jam_OnRemoveItem(m_item, c);

    // Extend areas: the first area of the colour that still needs pieces.
    int e = -1;
    if (lm && lm->isMod_Extend && CountsForAreas(*im) && !lm->extendVectorDic.empty()) {
        // Colour and need are parallel lists, so the loop stops at the end of the shorter one.
        for (std::size_t i = 0; i < lm->extendNeedColor.size() && i < lm->extendNeedNum.size();
             ++i) {
            if (lm->extendNeedColor[i] != im->m_Color || lm->extendNeedNum[i] <= 0 ||
                !lm->ExtendAreaHasCells(i))
                continue;
            --lm->extendNeedNum[i];
            TellBomb(*lm, static_cast<int>(i), "CollectItem", 1);
            // Areas with no need left are skipped above, so an area enters this list once, on the
            // step from 1 to 0.
            if (lm->extendNeedNum[i] < 1) lm->canOpenIndex.push_back(static_cast<int>(i));
            e = static_cast<int>(i);
            break;
        }
    }
    // Push rockets: the first rocket of the colour whose own cell is not locked.
    int rocket = -1;
    if (lm && gp && lm->isMod_PushRocket && CountsForAreas(*im) && !lm->PushRocketInfoDic.empty()) {
        for (PushRocketInfo& rec : lm->PushRocketInfoDic) {
            if (!rec.pushObj || rec.needColor != im->m_Color) continue;
            // The lock examined is the one on the candy's own cell, im->X and im->Y. While that
            // cell is locked, no record is charged and the rocket index stays -1.
            if (SquareManager* sq = gp->SquareAt(im->X, im->Y); sq && sq->isLock) continue;
            --rec.needNum;
            ChargedRockets* rockets = gp->FindMechanic<ChargedRockets>();
            // The rocket is armed on the exact step to zero, and the search by address keeps one
            // record from being listed twice.
            if (rec.needNum == 0) {
                auto& act = rockets->activePushRockets;
                if (std::none_of(act.begin(), act.end(),
                                 [&](const auto& r) { return r.get() == &rec; })) {
                    // This shared pointer has an empty owner: it points at the record without
                    // keeping it alive. The record belongs to PushRocketInfoDic and must stay at
                    // its address for as long as the rocket is listed as active.
                    act.push_back(std::shared_ptr<PushRocketInfo>(std::shared_ptr<void>{}, &rec));
                    if (PushRocketManager* view = rec.m_Manager.get()) view->SetAnim("cf", true);
                }
            }
            // The lower the row number, the longer the wait: y = 0 gives 1.75 s and y = 8 about
            // 1.57 s. The maximum keeps the longest wait when several candies charge rockets
            // together.
            rockets->m_IsWaitForRocketFX =
                std::max(rockets->m_IsWaitForRocketFX, (c.y / -9.0f + 1.0f) * 0.2f + 1.55f);
            rocket = rec.pushIndex;
            break;
        }
    }
    // Task counts (nothing counts during the bonus phase).
    if (im->ItemType == M_ItemType::Normal && !harvest) {
        ZQ_TaskManager& tm = ZQ_TaskManager::GetInstance();
        // An iced candy counts as ice cream only; it adds neither to its colour nor to the total.
        if (im->isIcing) {
            tm.AddData(ZQ_TaskDataType::Collect_IceCream, 1, false);
        } else if (const int col = static_cast<int>(im->m_Color); col >= 1 && col <= 7) {
            // The colour's number is used directly as the task type, so the task types 1 to 7 must
            // stay in step with the colours.
            tm.AddData(static_cast<ZQ_TaskDataType>(col), 1, false);
            tm.AddData(ZQ_TaskDataType::Collect_Item_All, 1, false);
        }
    }
    if (isMultyExplosion && lm) {
        const engine::Vector3 w = m_item->transform().position();
        lm->addScore(100, {w.x, w.y}, 0.2f, Common_Expand::getScoreColor(m_item));
    }
    // Set before the lock is asked, and taken back to stay below if the lock absorbs the hit.
    im->AnimState = M_ItemAnimState::dead;

    if (tryCleanLock(c)) {
        // The lock took the hit: the item stays.
        const int x = static_cast<int>(c.x), y = static_cast<int>(c.y);
        // The pool entry is written again, so the item keeps its cell even if that was emptied
        // before this call.
        if (gp && cells::InBounds(x, y)) gp->ItemPool[x][y] = m_item;
        im->AnimState = M_ItemAnimState::stay;
        im->StopFiveMarchDance();
        if (engine::Transform* child = m_item->transform().Find("MultyItems(Clone)"))
            engine::Destroy(child->gameObject());
    } else if (im->ItemType == M_ItemType::SquareMarch) {
        // The square special does not die here. It flies off to a target, and its routine destroys
        // it after landing.
        StartASquareMarch(m_item, c);
    } else {
        im->waitFlying(true);
        engine::Transform& t = m_item->transform();
        t.localPosition.z -= 20;
        t.localScale = {1, 1, 1};
        // The lock is asked first: an open lock closes even while the combo sound is off.
        if (!Common_Expand::isTimeLock("Audio_Combo", 0.15f) && m_PlayDefaultAudio) {
            // The pitch step never falls below 1, also when there is no board or no running combo.
            const int combo = gp && gp->soundCombo >= 2 ? gp->soundCombo : 1;
            if (LevelSounds* s = LevelSounds::Instance())
                s->PlayAudio("combo", true, "combo", static_cast<float>(combo));
        }
        if (lm && !harvest &&
            static_cast<int>(im->m_Color) == static_cast<int>(lm->m_CollegeCollection))
            lm->CollectBless(im->m_Power);
        // The goal slot that takes the item, if any.
        int g = 0;
        // g holds a colour code, not a slot number, and 0 means that no goal wants the item.
        // Nothing is sought when towards is 0, during harvest or on a level without collecting.
        if (towards != 0 && !harvest && lm && lm->isMod_Collect) {
            const int k = static_cast<int>(im->m_Color);
            // Slot numbers start at 1 and the array at 0, hence the shift.
            auto slotHolds = [&](int s, int code) {
                return static_cast<int>(lm->m_Collections[static_cast<std::size_t>(s - 1)]) == code;
            };
            // An iced candy tries the ice-cream goal first. If no open slot holds that goal, it
            // can still count by its colour below.
            if (im->isIcing) {
                for (int s = 1; s <= 3 && g == 0; ++s)
                    if (slotHolds(s, static_cast<int>(M_ItemColor::Color_IceCream)) &&
                        !SlotFull(*lm, s))
                        g = static_cast<int>(M_ItemColor::Color_IceCream);
            }
            // The ice-cream goal counts iced candies only: an ice cream itself, whose colour is
            // that goal's code, is no piece of it (a booster's clear takes it off its cell, and
            // its hit makes it anew).
            if (g == 0 && k != static_cast<int>(M_ItemColor::Color_IceCream)) {
                for (int s = 1; s <= 3 && g == 0; ++s)
                    if (slotHolds(s, k) && !SlotFull(*lm, s)) g = k;
                // The codes 54 to 59 share the goal written as 54. A candy of code 57 therefore
                // matches a slot holding 54, and g keeps 57 for the slot lookup that follows.
                if (g == 0 && k >= 54 && k <= 59 &&
                    (slotHolds(1, 54) || slotHolds(2, 54) || slotHolds(3, 54)))
                    g = k;
            }
        }
        // g is only ever set while lm exists, so lm needs no further test once g is nonzero.
        const int slot = g != 0 ? lm->checkCollectionColor(static_cast<M_ItemColor>(g)) : 0;
        if (g != 0) {
            if (slot >= 1) CollectItem(m_item, c, 0, slot, false);
            // The item flies to the goal panel and not to the area, but the area's need was
            // already lowered above, so its number has to be redrawn.
            if (e >= 0 && lm->isMod_Extend && !harvest) TellBomb(*lm, e, "RefreshText");
        } else if (e >= 0 && lm && lm->isMod_Extend && !harvest) {
            CollectExtendItem(m_item, e, false);
        } else if (rocket >= 0 && lm && lm->isMod_PushRocket && !harvest) {
            CollectPushRocketItem(m_item, rocket, false);
        } else {
            PlayItemDeath(*m_item);
        }
    }
    // Also reached when the lock kept the item, so the square is checked in both cases.
    if (isCheckSquare) checkSquare(c);
}

void MoveEffectManager::PlayItemDeath(engine::GameObject& m_item) {
    ShineItem(&m_item, 0.5f, 0.2f, Curve_Shine_ItemDead, 0);
    // The tween and the delayed call finish after this method returns, so both hold Refs and do
    // nothing if their object has already gone.
    engine::Ref<engine::GameObject> ref(&m_item);
    engine::Tweens::Scale(m_item.transform(), 0.0f, 0.01f)
        .SetEase(Curve_ItemDead_Scale)
        .OnComplete([ref] {
            if (engine::GameObject* go = ref.get()) engine::Destroy(*go);
        });
    ItemManager* im = m_item.GetComponent<ItemManager>();
    const PoolType kind = DeathEffectOf(im ? im->m_Color : M_ItemColor::Color_Null);
    if (kind == PoolType::Null) return;
    const engine::Vector3 w = m_item.transform().position();
    engine::Transform* fx = PoolMaster::GetInstance().SpawnItem(
        kind, w, {0, static_cast<float>(M_Functions::RandomInt(2) * 180), 0});
    if (!fx) return;
    engine::Ref<engine::Transform> fxRef(fx);
    Common_Expand::delayCall(
        this,
        [fxRef] {
            if (engine::Transform* t = fxRef.get()) PoolMaster::GetInstance().DespawnItem(t);
        },
        1.8f);
}

// Values strictly between -1 and 9 count as inside, so -0.5 and 8.9 are not yet out, while exactly
// -1 or 9 is.
bool MoveEffectManager::checkOutEdge(Vector2 position) {
    return position.x <= -1 || position.x >= 9 || position.y >= 9 || position.y <= -1;
}

// Writes the flag directly and leaves the mute count alone, so a later BeginDefaultAudioMute or
// EndDefaultAudioMute can override it.
void MoveEffectManager::SetPlayDefaultAudio(bool isPlay) {
    m_PlayDefaultAudio = isPlay;
}

// Mutes nest. After two begins and one end the sound is still off; it returns with the second end.
void MoveEffectManager::BeginDefaultAudioMute() {
    ++m_defaultAudioMutes;
    m_PlayDefaultAudio = false;
}

void MoveEffectManager::EndDefaultAudioMute() {
    // An end without a begin leaves the count at 0 instead of driving it negative, which would
    // upset later pairs.
    if (m_defaultAudioMutes > 0) --m_defaultAudioMutes;
    if (m_defaultAudioMutes == 0) m_PlayDefaultAudio = true;
}

engine::Routine MoveEffectManager::destroyItem(engine::Ref<engine::GameObject> m_item,
                                               float destroyTime, float visableRatio) {
    // The ratio splits the time into a visible part and a fading part. With destroyTime 1 and
    // ratio 0.6, the item stays as it is for 0.6 s, fades over 0.36 s and is destroyed at 1 s. It
    // may vanish during either wait, so the Ref is read again each time.
    co_await engine::WaitForSeconds{destroyTime * visableRatio};
    if (engine::GameObject* go = m_item.get()) {
        if (engine::Transform* child = go->transform().Find("Item"))
            if (auto* r = child->gameObject().GetComponent<engine::SpriteRenderer>())
                engine::Tweens::Fade(*r, 0.0f, destroyTime * (1 - visableRatio) * 0.9f)
                    .SetEase(engine::Ease::InQuart);
    }
    co_await engine::WaitForSeconds{destroyTime * (1 - visableRatio)};
    if (engine::GameObject* go = m_item.get()) engine::Destroy(*go);
}

void MoveEffectManager::initDeadEffect() {
    StartCoroutine(initDeadEffectSteps());
}

engine::Routine MoveEffectManager::initDeadEffectSteps() {
    engine::Transform* fx =
        PoolMaster::GetInstance().SpawnItem(PoolType::ItemDeadEffect, {0, 2000, 0}, {0, 0, 0});
    engine::Ref<engine::Transform> fxRef(fx);
    static const char* const kNames[] = {"siwang_lan",  "siwang_lv", "siwang_cheng",
                                         "siwang_hong", "siwang_zi", "siwang_huang",
                                         "siwang_huang"};
    // One animation per frame on a single pooled effect placed far off at y 2000. Seven names in
    // two rounds, the second with a 2 added to the name, take 14 frames before the effect goes
    // back to the pool.
    for (int round = 0; round < 2; ++round) {
        for (const char* n : kNames) {
            if (engine::Transform* t = fxRef.get())
                if (auto* sk = t->gameObject().GetComponentInChildren<engine::SkeletonAnimation>())
                    sk->state().SetAnimation(0, round == 0 ? std::string(n) : std::string(n) + "2",
                                             false);
            co_await engine::NextFrame{};
        }
    }
    if (engine::Transform* t = fxRef.get()) PoolMaster::GetInstance().DespawnItem(t);
}

void MoveEffectManager::ReliveStep() {
    if (m_ReLiveStones.empty()) return;
    M_GamePlay* gp = M_GamePlay::Instance.get();
    // The index moves on after each removal, so one frame hands back every other copy.
    for (std::size_t i = 0; i < m_ReLiveStones.size(); ++i) {
        m_stone = m_ReLiveStones[i];
        if (engine::GameObject* copy = m_stone.get()) {
            const engine::Vector3 lp = copy->transform().localPosition;
            // Turns a local position into a cell: the origin is cell (4, 4), and -4 * UnitScale
            // gives 0.
            m_pos = lp / UnitScale + engine::Vector3{4, 4, 4};
            const int x = Round(m_pos.x), y = Round(m_pos.y);
            // The copy acts only if its cell is still empty. If something else stands there, the
            // copy is destroyed without a hit.
            if (gp && cells::InBounds(x, y) && !gp->ItemPool[x][y]) {
                // The copy has to stand in the pool while checkCleanBlock runs, so that the hit
                // finds a blocker in the cell. It is destroyed right afterwards.
                gp->ItemPool[x][y] = copy;
                const ItemManager* im = copy->GetComponent<ItemManager>();
                m_pair = {Vector2{m_pos.x, m_pos.y}, im ? static_cast<int>(im->ItemType) : 0,
                          im ? static_cast<int>(im->m_Color) : 0};
                m_posArry.clear();
                m_posArry.push_back(m_pair);
                checkCleanBlock(m_posArry, {m_pos.x, m_pos.y}, false, false);
            }
            engine::Destroy(*copy);
        }
        // Erasing moves the next copy into slot i while the loop steps on. Of A, B, C and D, this
        // call handles A and C, and B and D wait for a later call.
        m_ReLiveStones.erase(m_ReLiveStones.begin() + static_cast<std::ptrdiff_t>(i));
    }
}
