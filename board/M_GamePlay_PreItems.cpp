// Pre-level gifts and the energy activity's rewards: before the first move, the gifts the
// level-start pop-up granted fly in from below the board and each replaces a random plain
// candy; then either play starts or the menu's gift board hands out the activity's rewards.
#include <cmath>
#include <string>

#include "board/BoardSignals.h"
#include "board/Cells.h"
#include "board/ItemManager.h"
#include "board/M_GamePlay.h"
#include "board/MoveEffectManager.h"
#include "collect/MultyExPlosionEffect.h"
#include "engine/Debug.h"
#include "engine/Random.h"
#include "engine/Render.h"
#include "engine/Tween.h"
#include "foundation/helpers/Common_Expand.h"
#include "foundation/pools/PoolMaster.h"
#include "foundation/saved/M_GameData.h"
#include "rules/LevelRules.h"
#include "match/MarchManager.h"

using engine::GameObject;
using engine::Vector2;
using engine::Vector3;

namespace {

// The values index m_PreItemUse and m_kPreItemInPos, and _PreItemsIn loops from the first to the
// last, so they must stay consecutive.
enum GiftIndex { kColumnGift = 1, kCrossGift = 2, kFiveGift = 3 };

using cells::RoundHalfAway;

// The template of gift i in the candy's colour.
const engine::Template* GiftTemplate(const M_GamePlay& gp, int i, M_ItemColor colour) {
    // The column gift starts from the plain candy of the same colour, whose template index is one
    // below the colour value. A list that is too short gives null, and the caller then skips the
    // gift.
    switch (i) {
    case kColumnGift: {
        LevelRules* lm = LevelRules::Instance.get();
        return lm ? lm->CertainItem(static_cast<int>(colour) - 1) : nullptr;
    }
    case kCrossGift:
        return gp.m_MultyItems.size() > 3 ? gp.m_MultyItems[3] : nullptr;
    case kFiveGift:
        return gp.m_MultyItems.size() > 1 ? gp.m_MultyItems[1] : nullptr;
    default:
        return nullptr;
    }
}

// Turns a fresh copy of the template into gift i: the plain candy becomes a column special,
// the cross special takes the candy's colour, the five-match candy stays as made.
void DressGift(GameObject* go, int i, M_ItemColor colour) {
    // Applied twice per gift, to the flying copy and to the piece created on landing, so that both
    // look the same.
    ItemManager* im = go ? go->GetComponent<ItemManager>() : nullptr;
    if (!im) return;
    if (i == kColumnGift) {
        im->SetItemType(M_ItemType::FourMarch_Column);
        if (im->m_newSprChange.size() > 1)
            if (engine::SpriteRenderer* r = im->m_spriteRenderer.get())
                r->sprite = im->m_newSprChange[1];
    } else if (i == kCrossGift) {
        // The colour is set first because setSprite is given no colour of its own.
        im->m_Color = colour;
        im->setSprite();
    }
}

} // namespace

engine::Routine M_GamePlay::_PreItemsIn() {
    if (MarchManager* mm = MarchManager::Instance.get())
        mm->refreshNormalItemList(M_ItemColor::Color_Null);
    for (int i = kColumnGift; i <= kFiveGift; ++i) {
        if (!M_GameData::m_PreItemUse[static_cast<std::size_t>(i)]) continue;
        MarchManager* mm = MarchManager::Instance.get();
        const Vector2 cell = mm ? mm->FindANormalItem(true) : M_Functions::Pos_Unavailable;
        // Stored even when no cell was found, so an entry from an earlier level does not remain.
        m_kPreItemInPos[static_cast<std::size_t>(i)] = cell;
        if (cell == M_Functions::Pos_Unavailable) {
            engine::Debug::Log("没有合适位置预置元件！");
            continue;
        }
        // These cells are already grid indices from 0 to 8 and need no shift by 4.
        const int x = RoundHalfAway(cell.x), y = RoundHalfAway(cell.y);
        engine::Ref<GameObject> candy = ItemPool[x][y];
        const ItemManager* candyItem = candy ? candy->GetComponent<ItemManager>() : nullptr;
        const M_ItemColor colour = candyItem ? candyItem->m_Color : M_ItemColor::Color_Null;
        const engine::Template* templ = GiftTemplate(*this, i, colour);
        if (!templ) {
            engine::Debug::LogError("board: no template for pre-level gift " + std::to_string(i));
            continue;
        }
        GameObject* copy = CreatePreFlyItem(templ);
        DressGift(copy, i, colour);
        co_await engine::NextFrame{};
        // The candy is remembered before the flight, so the landing removes that very object
        // although a gift has been created for its cell. Its position is read before the removal
        // because the smoke effect needs it afterwards. If the candy has died meanwhile, the gift
        // still appears.
        BeginPreFlyItem(copy, x, y, i, [this, templ, i, colour, x, y, candy] {
            GameObject* gift = CreateANewItemInStart(templ, x, y, 0, true, true);
            DressGift(gift, i, colour);
            GameObject* old = candy.get();
            if (!old) return;
            const Vector3 at = old->transform().position();
            if (MoveEffectManager* me = MoveEffectManager::Instance.get())
                me->removeItem(old, Vector2(static_cast<float>(x), static_cast<float>(y)));
            PoolMaster::GetInstance().SpawnItem(PoolType::fx_yuanjian_yan, at, Vector3{});
        });
    }
    // Long enough for the last flight: gift 3 starts after 0.3 s and flies at most 0.6 s, so it
    // lands within 0.9 s. The wait also runs when no gift was granted.
    co_await engine::WaitForSeconds{1.0f};
    if (M_GameData::GetIsHaveMapsActivtyEnergyReward() && M_GameData::IsNewLevel()) {
        // A listener reports through this reference that it will hand out the rewards; it stays
        // false when nobody answers.
        bool offered = false;
        BoardSignals::activeGiftsDue().Invoke(offered);
        m_gameState(M_GameState::waitToOfferGift);
        // No gift board in the scene: nothing would hand the board back.
        if (!offered) OfferGiftEnd();
    } else {
        waitTime = 0;
        m_gameState(M_GameState::waitToPlay);
    }
}

// Builds the copy away from the board, where it waits until BeginPreFlyItem places it at its start
// point. It becomes a child of the board here, so the local positions set later are board
// positions.
GameObject* M_GamePlay::CreatePreFlyItem(const engine::Template* templ) {
    if (!templ) return nullptr;
    GameObject& copy = engine::Instantiate(*templ, Vector3{-1000, 1000, 0}, Vector3{});
    if (engine::Transform* item = copy.transform().Find("Item")) {
        if (auto* sr = item->gameObject().GetComponent<engine::SpriteRenderer>())
            sr->sortingOrder = 200;
        else if (auto* mr = item->gameObject().GetComponent<engine::MeshRenderer>())
            mr->sortingOrder = 200;
    }
    copy.transform().SetParent(&transform());
    return &copy;
}

// Flies the copy to cell (i, j) and then calls end. Without a copy, end runs at once, so the gift
// still reaches the board.
void M_GamePlay::BeginPreFlyItem(GameObject* copy, int i, int j, int index,
                                 std::function<void()> end) {
    if (!copy) {
        if (end) end();
        return;
    }
    const float duration = engine::Random::Range(0.4f, 0.6f);
    const float s = engine::Random::Range(5.5f, 7.5f);
    // Staggers the gifts: 1, 2 and 3 start after 0.1, 0.2 and 0.3 s.
    const float delay = static_cast<float>(index) * 0.1f;
    const int a = engine::Random::Range(0, 200);

    engine::Transform& t = copy->transform();
    t.localScale = Vector3{s, s, s};
    engine::Tweens::Scale(t, 1.0f, duration).SetEase(engine::Ease::InCubic).SetDelay(delay);
    const float fa = static_cast<float>(a);
    // Even gifts come from the right and odd ones from the left, both from below. With a = 100 the
    // start is (1300, -1800) or (-1300, -1800).
    t.localPosition =
        index % 2 == 0 ? Vector3{fa + 1200, fa - 1900, -100} : Vector3{-fa - 1200, fa - 1900, -100};

    PoolMaster& pools = PoolMaster::GetInstance();
    // Spawned only after the copy has its start position, since the trail takes its place from
    // there.
    if (engine::Transform* trail =
            pools.SpawnItem(PoolType::fx_yuanjian_fly, t.position(), Vector3{})) {
        trail->localScale = Vector3{s, s, s};
        pools.SetFollowTarget(trail, &t, false);
        engine::Tweens::Scale(*trail, 1.0f, duration)
            .SetEase(engine::Ease::InCubic)
            .SetDelay(delay);
        // The trail outlives the flight by 0.2 s; a reference lets the delayed call notice when it
        // has already gone.
        engine::Ref<GameObject> trailRef(&trail->gameObject());
        Common_Expand::delayCall(
            this,
            [trailRef] {
                if (GameObject* go = trailRef.get())
                    PoolMaster::GetInstance().DespawnItem(&go->transform());
            },
            delay + duration + 0.2f);
    }

    engine::Ref<GameObject> copyRef(copy);
    // Turns grid indices into board positions around the centre cell: i = 6 gives 2 * UnitScale.
    // The depth stays at -100 for the whole flight.
    const Vector3 target{(static_cast<float>(i) - 4) * UnitScale,
                         (static_cast<float>(j) - 4) * UnitScale, -100};
    engine::Tweens::LocalMove(t, target, duration)
        .SetEase(engine::Ease::OutCubic)
        .SetDelay(delay)
        .OnComplete([this, copyRef, end = std::move(end)] {
            // The copy is destroyed before end creates the real piece, so the gift is not shown
            // twice.
            if (GameObject* go = copyRef.get()) engine::Destroy(*go);
            _havePreItem = false;
            if (end) end();
        });
}

// Gives out one activity reward. Each path leads to OfferGiftEnd, because the board stays in its
// gift state until that has run.
void M_GamePlay::SetActivityPreItem(ActivityRewardType type, Vector2 cell, int colour, int isRow) {
    LevelRules* lm = LevelRules::Instance.get();
    if (type == ActivityRewardType::Step) {
        if (lm) lm->AddSteps(3);
        // A list of moves alone must still hand the board back.
        OfferGiftEnd();
        return;
    }
    const int x = RoundHalfAway(cell.x), y = RoundHalfAway(cell.y);
    if (!cells::InBounds(x, y)) {
        engine::Debug::LogError("board: activity reward cell off the board");
        OfferGiftEnd();
        return;
    }
    // Taken before the new piece is created, so the delayed removal below still refers to the old
    // candy.
    engine::Ref<GameObject> candy = ItemPool[x][y];
    if (GameObject* old = candy.get()) {
        if (engine::Transform* fx = PoolMaster::GetInstance().SpawnItem(
                PoolType::MultyExplosionEffect, old->transform().position(), Vector3{}))
            if (auto* effect = fx->gameObject().GetComponent<MultyExPlosionEffect>())
                effect->setAnimation("YZ_RC", false);
    }
    const engine::Template* templ = nullptr;
    switch (type) {
    case ActivityRewardType::PreItemFive:
        templ = m_MultyItems.size() > 1 ? m_MultyItems[1] : nullptr;
        break;
    case ActivityRewardType::PreItemCross:
        templ = m_MultyItems.size() > 3 ? m_MultyItems[3] : nullptr;
        break;
    case ActivityRewardType::PreItemCol:
        // The colour counts from 0 here, unlike in GiftTemplate, so it is used as the template
        // index directly. The cross gift adds 1 to get the matching item colour: 2 becomes colour
        // value 3.
        templ = lm ? lm->CertainItem(colour) : nullptr;
        break;
    default:
        break;
    }
    if (GameObject* gift = templ ? CreateANewItemInStart(templ, x, y, 0, true, true) : nullptr) {
        if (ItemManager* im = gift->GetComponent<ItemManager>()) {
            if (type == ActivityRewardType::PreItemCross) {
                im->m_Color = static_cast<M_ItemColor>(colour + 1);
                im->setSprite();
            } else if (type == ActivityRewardType::PreItemCol) {
                im->ItemType =
                    isRow == 1 ? M_ItemType::FourMarch_Row : M_ItemType::FourMarch_Column;
                // Sprite 0 is the row look and 1 the column look. The size test covers both.
                const std::size_t look = isRow == 1 ? 0 : 1;
                if (im->m_newSprChange.size() > 1)
                    if (engine::SpriteRenderer* r = im->m_spriteRenderer.get())
                        r->sprite = im->m_newSprChange[look];
            }
        }
    } else {
        engine::Debug::LogError("board: no template for activity reward " + EnumName(type));
    }
    // The old candy stays for 0.2 s under the effect. OfferGiftEnd then adds its own 0.2 s, so
    // GiftEndCallback follows about 0.4 s after the reward was placed.
    Common_Expand::delayCall(
        this,
        [this, candy, x, y] {
            if (GameObject* old = candy.get())
                if (MoveEffectManager* me = MoveEffectManager::Instance.get())
                    me->removeItem(old, Vector2(static_cast<float>(x), static_cast<float>(y)));
            OfferGiftEnd();
        },
        0.2f);
}

void M_GamePlay::OfferGiftEnd() {
    Common_Expand::delayCall(
        this, [this] { GiftEndCallback(); }, 0.2f);
}
