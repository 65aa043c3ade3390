// The square special's flight: its launch from a cleared cell, the curve it flies to its
// target, and its landing (a hit, a carried combination blast, or a new target when the cell
// turned out empty), then the hand-over to the refill.
#include <cmath>
#include <string>

#include "board/Cells.h"
#include "board/ItemManager.h"
#include "board/M_GamePlay.h"
#include "board/MoveEffectManager.h"
#include "board/SquareManager.h"
#include "collect/MultyExPlosionEffect.h"
#include "engine/Debug.h"
#include "engine/Random.h"
#include "engine/Render.h"
#include "engine/Skeleton.h"
#include "engine/Tween.h"
#include "foundation/pools/PoolMaster.h"
#include "foundation/sound/LevelSounds.h"
#include "foundation/tuning/Vals.h"
#include "rules/LevelRules.h"
#include "match/MarchManager.h"

using engine::Vector2;
using engine::Vector3;

namespace {

using cells::Round;

// The comparison is exact, so the marker must be passed along without any arithmetic on it.
bool IsNoCell(Vector2 c) {
    return c.x == M_Functions::Pos_NoCell.x && c.y == M_Functions::Pos_NoCell.y;
}

using cells::ItemOf;

// Translates the carried kind n of a flight: 1 is the cross, 2 the column, 3 the row. A plain
// flight has n = 0 and must not come here, since it would be read as a row.
M_ItemType KindOf(int n) {
    return n == 1   ? M_ItemType::CrossMarch
           : n == 2 ? M_ItemType::FourMarch_Column
                    : M_ItemType::FourMarch_Row;
}

// Also sets the pace of the rest: each of the three turns takes a third of it, and the shrink on
// landing lasts 0.05 times it, 0.1 s.
constexpr float kFlightTime = 2.0f;

} // namespace

void MoveEffectManager::StartASquareMarch(engine::GameObject* m_item, Vector2 cell) {
    MarchManager* mm = MarchManager::Instance.get();
    M_GamePlay* gp = M_GamePlay::Instance.get();
    // A missing manager is treated like a search without result, so both leave through the same
    // exit.
    const Vector2 t = mm ? mm->FindSquareMarchTarget(0) : M_Functions::Pos_NoCell;
    if (!gp || IsNoCell(t)) {
        if (m_item && m_item->alive()) engine::Destroy(*m_item);
        return;
    }
    StartCoroutine(
        squareMarchEffect(engine::Ref<engine::GameObject>(m_item), t, 0, ExplosionHold(*gp)));
    tryCleanLock(cell);
    const int x = Round(cell.x), y = Round(cell.y);
    // The cell is cleared only if it still holds this special; another item placed there is left
    // alone.
    if (cells::InBounds(x, y) && gp->ItemPool[x][y].get() == m_item) gp->ItemPool[x][y] = {};
}

// One flight from launch to landing. t is the target cell and n the carried kind, with 0 for a
// plain hit. After the flight there are four outcomes: a boss hit, a new flight when the target
// has gone, a carried blast, or a plain hit chosen by the target's type.
engine::Routine MoveEffectManager::squareMarchEffect(engine::Ref<engine::GameObject> m_item,
                                                     Vector2 t, int n, ExplosionHold hold) {
    M_GamePlay* gp = M_GamePlay::Instance.get();
    engine::GameObject* m = m_item.get();
    if (!gp || !m) co_return; // the hold gives its unit back
    if (ItemManager* im = ItemOf(m)) im->waitFlying(true);

    // A curve that swings out up to two cells toward the target's side before it turns in.
    const Vector3 p0 = m->transform().localPosition;
    const Vector2 tp = gp->IndexToPixel(t);
    const Vector3 p3{tp.x, tp.y, p0.z};
    const Vector3 v = p3 - p0;
    const float r1 = engine::Random::Range(0.2f, 1.0f);
    const float r2 = engine::Random::Range(0.2f, 1.0f);
    // A difference of zero counts as positive, so a target straight above or below still gets a
    // sideways swing, to the right.
    const float sx = v.x < 0 ? -1.f : 1.f, sy = v.y < 0 ? -1.f : 1.f;
    // Each axis swings out by 0.4 to 2 cells. For a target to the left and above, p1 lies left of
    // and above the start; p2 then moves on by a fifth of the whole distance.
    const Vector3 p1 = p0 + Vector3{sx * 2 * UnitScale * r2, sy * 2 * UnitScale * r1, 0};
    const Vector3 p2 = p1 + v * 0.2f;
    const std::vector<Vector3> path{p0, p1, p2, p3};

    if (n >= 1 && n <= 3)
        if (ItemManager* im = ItemOf(m)) {
            if (engine::SpriteRenderer* r = im->m_spriteRenderer.get()) {
                r->sortingOrder = 101;
                const auto& list = Vals::Inst().getBatSprCfg(im->m_Color)._sprList;
                // The sprite list runs opposite to n: 1 uses entry 2, 2 uses entry 1 and 3 uses
                // entry 0. A list that is too short leaves the sprite as it is.
                const std::size_t k = n == 1 ? 2 : n == 2 ? 1 : 0;
                if (im->m_batSprChange && list.size() > k)
                    r->sprite = engine::Sprite::Create(list[k]);
            }
        }
    // The start point is left out here because the tween begins at the item's present position.
    // The list called path keeps it for working out the headings.
    engine::Tweens::LocalPath(m->transform(), {p1, p2, p3}, kFlightTime,
                              engine::PathType::CatmullRom, engine::PathMode::Full3D, 10)
        .SetEase(engine::Ease::InSine)
        .SetLink(*m);
    // The flight itself does not hold the turn; what it sets off when it lands does.
    hold.Release();
    for (int i = 0; i < 3; ++i) {
        if (!m_item) co_return;
        const Vector3 d = path[static_cast<std::size_t>(i) + 1] - path[static_cast<std::size_t>(i)];
        // The 90 degrees are taken off because the unrotated item points up: a segment straight up
        // gives 0, one to the right gives -90.
        const float a = std::atan2(d.y, d.x) * 180.f / 3.14159265f - 90.f;
        engine::Tweens::Rotate(m_item->transform(), {0, 0, a}, kFlightTime / 3).SetLink(*m_item);
        co_await engine::WaitForSeconds{kFlightTime / 3};
    }
    co_await engine::NextFrame{};
    // The item can be destroyed during any of the waits, so the Ref is tested again before it is
    // used.
    if (!m_item) co_return;

    LevelRules* lm = LevelRules::Instance.get();
    MarchManager* mm = MarchManager::Instance.get();
    // Two seconds have passed since the launch, so the board is looked up again instead of
    // trusting the earlier pointer.
    gp = M_GamePlay::Instance.get();
    if (!gp || !mm) co_return;
    const int x = Round(t.x), y = Round(t.y);
    // Compared without rounding, so a flight counts as a boss hit only if its target is exactly
    // the stored centre.
    const bool boss = lm && lm->isModBoss && t.x == gp->m_BossCenter.x && t.y == gp->m_BossCenter.y;

    if (boss) {
        bool blasted = false;
        if (n >= 1 && n <= 3 && lm && cells::InBounds(x, y))
            if (const engine::Template* tpl = lm->RandomItem(false)) {
                engine::GameObject& go = engine::Instantiate(*tpl, &gp->transform());
                go.transform().localPosition = Vector3{tp.x, tp.y, 0};
                gp->ItemPool[x][y] = &go;
                if (ItemManager* im = go.GetComponent<ItemManager>()) {
                    im->X = x;
                    im->Y = y;
                    im->ItemType = KindOf(n);
                }
                // The row uses the same entry animation as the column and is turned by 90 degrees
                // to lie flat.
                if (n == 3) go.transform().localEulerAngles = Vector3{0, 0, 90};
                if (!gp->m_MultyItems.empty() && gp->m_MultyItems[0]) {
                    engine::GameObject& look =
                        engine::Instantiate(*gp->m_MultyItems[0], &go.transform());
                    look.transform().localPosition = Vector3{0, 0, -0.5f};
                    if (auto* sk = look.GetComponentInChildren<engine::SkeletonAnimation>(true))
                        if (sk->valid()) {
                            const char* anim = n == 1 ? "L_ruchang" : "lie_ruchang";
                            if (sk->skeletonData->FindAnimation(anim))
                                sk->state().SetAnimation(0, anim, false);
                        }
                }
                const MarchManager::BlastPair r = mm->checkMultyExplosion(&go, t);
                gp->doMultyExplosion(r, ExplosionHold(*gp));
                blasted = true;
            }
        co_await LandingEffect(m_item, !blasted);
        // This comes to 0.51 s. With the 0.1 s of the landing shrink, 0.61 s pass between
        // touchdown and the end step.
        co_await engine::WaitForSeconds{0.66f - 0.05f - 0.05f * kFlightTime};
        SquareMarchEndStep();
        co_return;
    }

    engine::GameObject* target = cells::InBounds(x, y) ? gp->ItemPool[x][y].get() : nullptr;
    ItemManager* ti = ItemOf(target);
    // The target may have been cleared or replaced while the special was in the air. An empty cell
    // or a Specail item is no valid landing.
    if (!ti || ti->ItemType == M_ItemType::Specail) {
        const Vector2 t2 = mm->FindSquareMarchTarget(0);
        if (IsNoCell(t2)) {
            engine::Destroy(*m_item);
        } else {
            // The new flight starts from where the item is now, keeps its carried kind and takes a
            // fresh hold, since this routine released its own. It also runs its own end step, so
            // none is made here.
            StartCoroutine(squareMarchEffect(m_item, t2, n, ExplosionHold(*gp)));
        }
        co_return;
    }

    SquareManager* sq = gp->SquareAt(x, y);
    const M_SquareState main = sq ? sq->SquareState : M_SquareState::Normal;
    engine::Ref<engine::GameObject> relive;
    // A carried blast overwrites the target's type below, which would lose the blocker's own hit.
    // A copy made before that change goes into the queue, from which ReliveStep delivers the hit
    // later.
    if ((ti->ItemType == M_ItemType::Stone && main != M_SquareState::Block1) ||
        ti->ItemType == M_ItemType::SantaGift ||
        (ti->ItemType == M_ItemType::Book && main != M_SquareState::Book1)) {
        engine::GameObject& copy = engine::Instantiate(*target, target->transform().parent());
        copy.transform().localPosition = target->transform().localPosition;
        copy.transform().localEulerAngles = target->transform().localEulerAngles;
        relive = engine::Ref<engine::GameObject>(&copy);
        m_ReLiveStones.push_back(relive);
    }

    const bool locked = sq && sq->SquareState_Top == M_SquareState::Lock1;
    if (n >= 1 && n <= 3) {
        // Under a rope the candy keeps its kind: the blast is read with the carried kind and
        // the rope takes the candy's hit, so no second item is ever made for the cell.
        const M_ItemType before = ti->ItemType;
        ti->ItemType = KindOf(n);
        // Block1 can only have been read from an existing square, so sq needs no null test here.
        if (!locked && main == M_SquareState::Block1) sq->SquareState = M_SquareState::Normal;
        std::vector<Vector2> none;
        const MarchManager::BlastPair r = mm->checkMultyExplosion(target, t, none, false, true);
        if (locked) ti->ItemType = before;
        gp->doMultyExplosion(r, ExplosionHold(*gp));
    } else if (n == 0) {
        switch (ti->ItemType) {
        case M_ItemType::Normal:
            // The lock is asked first and uses up the hit if it holds; only an unlocked candy is
            // removed and its cell emptied.
            if (!tryCleanLock(t)) {
                removeItem(target, t);
                if (gp->ItemPool[x][y].get() == target) gp->ItemPool[x][y] = {};
            }
            break;
        case M_ItemType::Stone:
        case M_ItemType::BombBox:
        case M_ItemType::Book:
        case M_ItemType::SantaGift: {
            // The blocker takes its hit directly below, so the queued copy is withdrawn first.
            // Left in the queue, it could bring a second hit through ReliveStep.
            if (engine::GameObject* c = relive.get()) {
                std::erase_if(m_ReLiveStones, [c](const engine::Ref<engine::GameObject>& r) {
                    return r.get() == c;
                });
                engine::Destroy(*c);
            }
            checkCleanBlock(
                {{t, static_cast<int>(ti->ItemType), static_cast<int>(M_ItemColor::Color_Null)}}, t,
                false, false);
            break;
        }
        default:
            // A dragon, or any other item under a lock, gets no blast of its own; the hit only
            // works on the lock. The remaining specials are set off where they stand.
            if (ti->ItemType == M_ItemType::Dragon || locked) {
                tryCleanLock(t);
            } else {
                const MarchManager::BlastPair r = mm->checkMultyExplosion(target, t);
                if (!r.empty()) {
                    gp->doMultyExplosion(r, ExplosionHold(*gp));
                }
            }
            break;
        }
    }
    co_await LandingEffect(m_item, false);
    SquareMarchEndStep();
}

// The landing puff, the special shrinking away and its count for the goal panel.
engine::Routine MoveEffectManager::LandingEffect(engine::Ref<engine::GameObject> m_item,
                                                 bool hurtSound) {
    engine::GameObject* m = m_item.get();
    if (!m) co_return;
    if (engine::Transform* fx = PoolMaster::GetInstance().SpawnItem(
            PoolType::MultyExplosionEffect, m->transform().position(), Vector3{0, 0, 90})) {
        if (auto* r = fx->gameObject().GetComponent<engine::MeshRenderer>()) r->sortingOrder = 200;
        if (auto* e = fx->gameObject().GetComponent<MultyExPlosionEffect>())
            e->setAnimation("BF", false);
    }
    if (hurtSound)
        if (LevelSounds* s = LevelSounds::Instance()) s->PlayAudio("BOSS_Hurt");
    const float t = 0.05f * kFlightTime;
    engine::Tweens::Scale(m->transform(), Vector3{0.2f, 0.2f, 0.2f}, t).SetLink(*m);
    if (ItemManager* im = ItemOf(m))
        if (engine::SpriteRenderer* r = im->m_spriteRenderer.get())
            engine::Tweens::Fade(*r, 0.2f, t).SetEase(engine::Ease::Linear).SetLink(*m);
    co_await engine::WaitForSeconds{t};
    // The object may have gone during the shrink, so it is fetched again before its colour and
    // power are read.
    m = m_item.get();
    if (!m) co_return;
    if (ItemManager* im = ItemOf(m)) {
        LevelRules* lm = LevelRules::Instance.get();
        const int colour = static_cast<int>(im->m_Color);
        // Colour codes start at 1 and the templates at 0, so colour 3 uses index 2. A colour below
        // 1 has no template and nothing is counted.
        const engine::Template* tpl = lm && colour >= 1 ? lm->CertainItem(colour - 1) : nullptr;
        const engine::Vector3 lp = m->transform().localPosition;
        // The cell comes from the place where the item actually is, not from its target, and stays
        // unrounded.
        const Vector2 cell{lp.x / UnitScale + 4, lp.y / UnitScale + 4};
        // Only the power above 1 is passed on: a special of power 3 passes 2.
        if (tpl) CreateAndCollectItem(tpl, cell, 1, 0, im->m_Power - 1, im->isIcing);
    }
    engine::Destroy(*m);
}

// Decides whether this landing starts the refill. While the board just waits, it does so only if
// m_wholeMarch is empty; in the two play states it always does. In the two checking states a match
// still on the board takes precedence. In any other state the landing changes nothing.
void MoveEffectManager::SquareMarchEndStep() {
    M_GamePlay* gp = M_GamePlay::Instance.get();
    if (!gp) return;
    bool handOver = false;
    switch (gp->gameState()) {
    case M_GameState::justWait:
        handOver = gp->m_wholeMarch.empty();
        break;
    case M_GameState::playing:
    case M_GameState::waitToPlay:
        handOver = true;
        break;
    case M_GameState::checkAndChange:
    case M_GameState::waitToCheck: {
        MarchManager* mm = MarchManager::Instance.get();
        // Without a manager no match can be found, so the refill goes ahead.
        handOver = !(mm && mm->checkMatch(false));
        break;
    }
    default:
        break;
    }
    if (!handOver) return;
    gp->isSquareMarchCheck = true;
    gp->isCheckedPlaying = false;
    gp->gameState(M_GameState::waitToCreateNew);
}
