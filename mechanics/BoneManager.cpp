/*
 * Works out which cells a bone covers, draws the edges of the cookie floor over it and, on
 * collection, flies the bone to its goal slot. InitBone binds the shared record, while the board's
 * squares stay the source of truth: the sprites and CanCollectBone both read SquareState_Down
 * afresh on each call. CollectBoneCookie starts a chain in which a first burst leads to FlyBone,
 * whose callback counts the goal. The bone's game object is listed in the board's flyItems at the
 * start of the flight and is taken off once the goal is counted.
 */
#include "mechanics/BoneManager.h"

#include <algorithm>

#include "board/M_GamePlay.h"
#include "board/SquareManager.h"
#include "engine/Random.h"
#include "engine/Skeleton.h"
#include "engine/Tween.h"
#include "foundation/enums/M_SquareState.h"
#include "foundation/pools/PoolMaster.h"
#include "foundation/sound/LevelSounds.h"
#include "foundation/tuning/M_Functions.h"
#include "rules/LevelRules.h"

using engine::Ref;
using engine::Vector2;
using engine::Vector3;

namespace {

void Sound(const std::string& name) {
    if (LevelSounds* s = LevelSounds::Instance()) s->PlayAudio(name);
}

// Entries are matched by object address and every match goes, so a piece that is not listed does
// no harm.
void RemoveFlying(M_GamePlay* gp, const engine::GameObject* piece) {
    if (!gp) return;
    auto& fly = gp->flyItems;
    fly.erase(
        std::remove_if(fly.begin(), fly.end(), [piece](const auto& r) { return r.get() == piece; }),
        fly.end());
}

} // namespace

// Columns are the outer loop and rows the inner one: a Bone6_Row at (2, 3) gives (2,3), (2,4),
// (3,3), (3,4), (4,3), (4,4). Nothing is clipped to the board here; bIsBoneCookie turns away cells
// outside it.
std::vector<Vector2> BoneManager::Cells(M_ItemType kind, int X, int Y) {
    int w = 0, h = 0;
    switch (kind) {
    case M_ItemType::Bone2_Row:
        w = 2, h = 1;
        break;
    case M_ItemType::Bone2_Col:
        w = 1, h = 2;
        break;
    case M_ItemType::Bone4:
        w = 2, h = 2;
        break;
    case M_ItemType::Bone6_Row:
        w = 3, h = 2;
        break;
    case M_ItemType::Bone6_Col:
        w = 2, h = 3;
        break;
    case M_ItemType::Bone8_Row:
        w = 4, h = 2;
        break;
    case M_ItemType::Bone8_Col:
        w = 2, h = 4;
        break;
    default:
        break;
    }
    std::vector<Vector2> out;
    for (int x = X; x < X + w; ++x)
        for (int y = Y; y < Y + h; ++y)
            out.emplace_back(static_cast<float>(x), static_cast<float>(y));
    return out;
}

// Eleven drawings serve sixteen neighbour patterns because left and right twins share one, flipped
// by an x scale of -1. Right and up covered gives {1, 1}; left and up covered gives {1, -1}.
BoneManager::Cover BoneManager::CoverPiece(bool L, bool R, bool U, bool D) {
    const float m = L && !R ? -1.0f : 1.0f;
    if (L && R) {
        if (U && D) return {-1, 1.0f};
        if (U) return {4, 1.0f};
        if (D) return {3, 1.0f};
        return {9, 1.0f};
    }
    if (L || R) {
        if (U && D) return {2, m};
        if (U) return {1, m};
        if (D) return {0, m};
        return {7, m};
    }
    if (U && D) return {8, 1.0f};
    if (U) return {6, 1.0f};
    if (D) return {5, 1.0f};
    return {10, 1.0f};
}

// m_gamePlay has to be set before this call, or the refresh at the end returns without drawing. A
// null record leaves the manager empty, a state the other methods test for.
void BoneManager::InitBone(std::shared_ptr<BoneItem> oneBone) {
    m_curBoneItem = std::move(oneBone);
    if (!m_curBoneItem) return;
    // The dug-out bone's flight reads its skeleton file now, with the level, rather than at the
    // first dig in play (it stays read for the program).
    engine::SkeletonData::Load("LevelRes/Skeletons/BoneFly");
    // A kind of 93 shows m_Bones[2]. A kind outside the list shows no picture, but the cover
    // sprites are still refreshed.
    const int k = static_cast<int>(m_curBoneItem->boneType) - 91;
    if (k >= 0 && k < static_cast<int>(m_Bones.size())) {
        if (engine::GameObject* b = m_Bones[static_cast<std::size_t>(k)].get()) {
            b->SetActive(true);
            m_FlyBone = b;
        }
    }
    RefreshBoneCookieSprites();
}

// Membership in this bone is tested as well as the floor, so cookie floor over a neighbouring bone
// does not merge with this one's edges. Cells off the board count as uncovered, which gives the
// bone an edge piece there.
bool BoneManager::bIsBoneCookie(int x, int y) const {
    if (x < 0 || x > 8 || y < 0 || y > 8 || !m_curBoneItem) return false;
    const auto& cells = m_curBoneItem->OccupyPos;
    if (std::none_of(cells.begin(), cells.end(), [&](const Vector2& c) {
            return static_cast<int>(c.x) == x && static_cast<int>(c.y) == y;
        }))
        return false;
    const M_GamePlay* gp = m_gamePlay.get();
    const SquareManager* sq = gp ? gp->SquareAt(x, y) : nullptr;
    return sq && (sq->SquareState_Down == M_SquareState::BoneCookie1 ||
                  sq->SquareState_Down == M_SquareState::BoneCookie2);
}

bool BoneManager::CanCollectBone() const {
    if (!m_curBoneItem) return false;
    // Either cookie state on a single cell is enough to block the bone. A record with no cells
    // passes, since none_of is true for an empty list.
    return std::none_of(m_curBoneItem->OccupyPos.begin(), m_curBoneItem->OccupyPos.end(),
                        [this](const Vector2& c) {
                            return bIsBoneCookie(static_cast<int>(c.x), static_cast<int>(c.y));
                        });
}

// Redraws all cells of the bone, because clearing one changes the edges of its neighbours; call it
// after SquareState_Down has changed. In a two-cell row the left cell starts with piece 7 and the
// right one with piece 7 mirrored; once the left is cleared, the right one gets piece 10.
void BoneManager::RefreshBoneCookieSprites() {
    const M_GamePlay* gp = m_gamePlay.get();
    if (!m_curBoneItem || !gp) return;
    for (const Vector2& c : m_curBoneItem->OccupyPos) {
        const int x = static_cast<int>(c.x), y = static_cast<int>(c.y);
        SquareManager* sq = gp->SquareAt(x, y);
        engine::SpriteRenderer* r = sq ? sq->m_lowerSpriteRender2.get() : nullptr;
        if (!r) continue;
        const Cover cover = CoverPiece(bIsBoneCookie(x - 1, y), bIsBoneCookie(x + 1, y),
                                       bIsBoneCookie(x, y + 1), bIsBoneCookie(x, y - 1));
        if (cover.piece >= 0)
            r->sprite = m_BonesCookieSprite[static_cast<std::size_t>(cover.piece)];
        r->transform().localScale = Vector3(cover.mirror, 1, 1);
    }
}

// CanCollectBone is not asked here, so the caller must have done it.
void BoneManager::CollectBoneCookie() {
    LevelRules* lm = LevelRules::Instance.get();
    M_GamePlay* gp = m_gamePlay.get();
    if (!lm || !gp || !m_curBoneItem) return;
    collectIndex = lm->checkCollectionColor(M_ItemColor::Color_BoneCookie);
    engine::GameObject* view = &gameObject();
    if (std::none_of(gp->flyItems.begin(), gp->flyItems.end(),
                     [view](const auto& r) { return r.get() == view; }))
        gp->flyItems.emplace_back(view);
    // An index other than 1, 2 or 3 leaves targetPos as it was.
    if (collectIndex == 1) targetPos = lm->m_CollectionPos1;
    if (collectIndex == 2) targetPos = lm->m_CollectionPos2;
    if (collectIndex == 3) targetPos = lm->m_CollectionPos3;
    Sound(M_Functions::M_AudioName::SpecialItemDrop_Start);
    // One random factor stretches both tweens alike. With r = 1 the move takes 0.5 and the turn
    // 0.7, so FlyBone, started by the turn, finds the move already over.
    const float r = engine::Random::Range(0.8f, 1.2f);

    engine::Transform* fly =
        PoolMaster::GetInstance().SpawnItem(PoolType::BoneFly, transform().position(), Vector3{});
    // The buried view is only switched off, not destroyed, because the flight's callbacks still
    // reach this component and its collectIndex.
    CleanBoneCookie();
    if (!fly) { // nothing to fly: the bone counts where it lies
        M_GamePlay::CountGoal(lm, collectIndex, 1);
        RemoveFlying(gp, view);
        return;
    }
    m_BoneFlyAni = fly;
    fly->localScale = m_curBoneItem->OccupyPos.size() == 2 ? Vector3(1, 1, 1) : Vector3(1, 1.5f, 1);
    if (auto* sk = fly->gameObject().GetComponent<engine::SkeletonAnimation>(); sk && sk->valid()) {
        sk->state().SetAnimation(0, "gutou_RC", false).timeScale =
            engine::Random::Range(0.85f, 1.15f);
    }
    const float a = static_cast<float>(engine::Random::Range(-100, 100));
    const float b = static_cast<float>(engine::Random::Range(-100, 100));
    const float c = static_cast<float>(engine::Random::Range(-10, 10));
    engine::Tweens::Move(*fly, Vector3(a, b, 0), r * 0.5f)
        .SetEase(engine::Ease::OutCubic)
        .SetLink(gameObject());
    Ref<BoneManager> self(this);
    engine::Tweens::Rotate(*fly, Vector3(0, 0, c), r * 0.7f, engine::RotateMode::Fast)
        .SetEase(engine::Ease::OutSine)
        .SetLink(gameObject())
        .OnComplete([self] {
            if (BoneManager* m = self.get()) m->FlyBone();
        });
}

void BoneManager::FlyBone() {
    engine::Transform* fly = m_BoneFlyAni.get();
    if (!fly) return;
    const Vector3 p0 = fly->position();
    const Vector3 p2(targetPos.x, targetPos.y, 0);
    // A waypoint at 80% of the way: from (0, 0) to (10, 5) it is (8, 4). It lies on the straight
    // line to the target, so it does not bend the path.
    const Vector3 p1 = p0 * 0.2f + p2 * 0.8f;
    PoolMaster& pool = PoolMaster::GetInstance();
    engine::Transform* trail = pool.SpawnItem(PoolType::fx_binggan_tuowei, p0, Vector3{});
    pool.SetFollowTarget(trail, fly, false);
    if (auto* sk = fly->gameObject().GetComponent<engine::SkeletonAnimation>(); sk && sk->valid())
        sk->state().SetAnimation(0, "gutou_XH", true);
    // Runs for the same 1.0 as the path, so the bone reaches scale 0.4 as it lands.
    engine::Tweens::Scale(*fly, 0.4f, 1.0f).SetEase(m_Curve_Scale).SetLink(gameObject());
    Ref<BoneManager> self(this);
    Ref<engine::Transform> flyRef(fly), trailRef(trail);
    engine::Tweens::Path(*fly, {p1, p2}, 1.0f, engine::PathType::Linear, engine::PathMode::Full3D,
                         10)
        .SetEase(m_Curve_Move)
        .SetLink(gameObject())
        .OnComplete([self, flyRef, trailRef] {
            BoneManager* m = self.get();
            if (!m) return;
            // The goal is counted before the entry leaves flyItems, so at no moment is the bone
            // neither counted nor in flight.
            M_GamePlay::CountGoal(LevelRules::Instance.get(), m->collectIndex, 1);
            Sound(M_Functions::M_AudioName::SpecialItemDrop_End);
            RemoveFlying(m->m_gamePlay.get(), &m->gameObject());
            PoolMaster& p = PoolMaster::GetInstance();
            if (engine::Transform* t = trailRef.get()) p.DespawnItem(t);
            if (engine::Transform* f = flyRef.get()) p.DespawnItem(f);
        });
}

void BoneManager::CleanBoneCookie() {
    gameObject().SetActive(false);
}
