/*
 * Runs an ice bear: tiles of ice over a bear that is set free when the last one breaks.
 * InitIceBear picks tiles, renderers and skeleton by shape and enters the tiles in the board's
 * ItemPool. CleanIce breaks one tile per hit and has UpdateSprite redraw the edges of the broken
 * cells. After the last tile it either destroys the bear or sends it through CollectIceBear,
 * state_End and FlyIceBear to its goal. One tile index links currentIces, currentSide,
 * currentAngle and the item's OccupyPos, so these must keep the same order.
 */
#include "mechanics/IceBearManager.h"

#include <algorithm>

#include "activities/ZQ_TaskManager.h"
#include "board/M_GamePlay.h"
#include "board/SquareManager.h"
#include "engine/Random.h"
#include "engine/Skeleton.h"
#include "engine/Tween.h"
#include "foundation/enums/M_ItemColor.h"
#include "foundation/pools/PoolMaster.h"
#include "foundation/sound/LevelSounds.h"
#include "foundation/tuning/M_Functions.h"
#include "rules/LevelRules.h"

using engine::Vector2;
using engine::Vector3;

namespace {

void Sound(const std::string& name) {
    if (LevelSounds* s = LevelSounds::Instance()) s->PlayAudio(name);
}

// Cells are kept as float vectors but compared as whole numbers, so a fraction makes no
// difference.
bool SameCell(Vector2 a, Vector2 b) {
    return static_cast<int>(a.x) == static_cast<int>(b.x) &&
           static_cast<int>(a.y) == static_cast<int>(b.y);
}

// An empty sprite clears the picture, and the flip is reset on each call unless asked for.
void Show(engine::SpriteRenderer* r, const engine::SpriteRef& sprite, bool flip = false) {
    if (!r) return;
    r->sprite = sprite;
    r->flipX = flip;
}

} // namespace

// For the big bear, tile i lies at column i % 2 and row i / 2 from (x, y), so tile 3 is (x + 1, y
// + 1). BigColIceBearSprite finds neighbours by this numbering. Other item types give an empty
// list.
std::vector<Vector2> IceBearManager::Shape(M_ItemType kind, int x, int y) {
    auto c = [](int a, int b) { return Vector2{static_cast<float>(a), static_cast<float>(b)}; };
    switch (kind) {
    case M_ItemType::Big_Col_IceBear:
        return {c(x, y), c(x + 1, y), c(x, y + 1), c(x + 1, y + 1), c(x, y + 2), c(x + 1, y + 2)};
    case M_ItemType::Small_Row_IceBear:
        return {c(x, y), c(x + 1, y)};
    case M_ItemType::Small_Col_IceBear:
        return {c(x, y), c(x, y + 1)};
    default:
        return {};
    }
}

// An index outside the list gives an empty sprite, so a short sprite list leaves a blank and is
// not read past its end.
engine::SpriteRef IceBearManager::Ice(int index) const {
    return index >= 0 && index < static_cast<int>(iceBearSprite.size())
               ? iceBearSprite[static_cast<std::size_t>(index)]
               : engine::SpriteRef{};
}

void IceBearManager::InitIceBear(std::shared_ptr<IceBearItem> item) {
    // The item must not be null, as it is read on the next line.
    m_iceBear = std::move(item);
    const M_ItemType kind = m_iceBear->IceBearType;
    auto renderer = [](const std::vector<engine::Ref<engine::SpriteRenderer>>& v, std::size_t i) {
        return i < v.size() ? v[i].get() : nullptr;
    };
    // The renderers lie on the six cells of the big shape; a small row bear uses big cells 0
    // and 1, a small column bear big cells 0 and 2.
    std::vector<std::size_t> cells;
    std::size_t shown = 0;
    switch (kind) {
    case M_ItemType::Big_Col_IceBear: {
        surplusIceNum = 6;
        currentIces = bigColIces;
        // Entry k is the sprite index for tile k: tile 0 shows picture 3, tile 4 picture 1.
        static constexpr int kImages[6] = {3, 4, 5, 6, 1, 2};
        for (std::size_t k = 0; k < 6; ++k)
            Show(renderer(mainSprite, k), Ice(kImages[k]));
        cells = {0, 1, 2, 3, 4, 5};
        shown = 0;
        animHead = "D_";
        break;
    }
    case M_ItemType::Small_Row_IceBear:
        surplusIceNum = 2;
        currentIces = smallRowIces;
        Show(renderer(mainSprite, 0), Ice(27));
        Show(renderer(mainSprite, 1), Ice(28));
        cells = {0, 1};
        shown = 1;
        animHead = "X_";
        break;
    case M_ItemType::Small_Col_IceBear:
        surplusIceNum = 2;
        currentIces = smallColIces;
        Show(renderer(mainSprite, 0), Ice(31));
        // The upper tile uses renderer 2 because big cell 2 lies right above cell 0; renderer 1
        // would be the cell beside it.
        Show(renderer(mainSprite, 2), Ice(30));
        cells = {0, 2};
        shown = 2;
        animHead = "X_";
        break;
    default:
        return;
    }
    currentSide.clear();
    currentAngle.clear();
    // A missing renderer is still added as an empty entry. This keeps entry i in step with tile i,
    // and Show skips it.
    for (std::size_t k : cells) {
        currentSide.emplace_back(renderer(unactiveSide, k));
        currentAngle.emplace_back(renderer(unactiveAngle, k));
    }
    // Only this shape's tiles and skeleton are shown.
    auto all = [&](const std::vector<engine::Ref<engine::GameObject>>& v, bool on) {
        for (const auto& g : v)
            if (g) g->SetActive(on);
    };
    all(bigColIces, false);
    all(smallRowIces, false);
    all(smallColIces, false);
    // Must follow the three calls that hide, because currentIces is a copy of one of those lists.
    all(currentIces, true);
    // The skeletons are ordered by shape: 0 for the big bear, 1 for the small row, 2 for the small
    // column.
    for (std::size_t k = 0; k < bears.size(); ++k)
        if (engine::GameObject* b = bears[k].get()) b->SetActive(k == shown);
    if (shown < bears.size())
        if (engine::GameObject* b = bears[shown].get())
            bearAnimation = engine::Ref<engine::SkeletonAnimation>(
                b->GetComponent<engine::SkeletonAnimation>());

    // Each tile is the item of its cell: a broken cell is an empty slot.
    if (M_GamePlay* gp = m_gamePlay.get()) {
        for (std::size_t i = 0; i < currentIces.size() && i < m_iceBear->OccupyPos.size(); ++i) {
            const int x = static_cast<int>(m_iceBear->OccupyPos[i].x);
            const int y = static_cast<int>(m_iceBear->OccupyPos[i].y);
            engine::GameObject* tile = currentIces[i].get();
            // A cell off the board is skipped, which keeps the write to ItemPool within its
            // bounds.
            if (!tile || !cells::InBounds(x, y)) continue;
            gp->ItemPool[x][y] = engine::Ref<engine::GameObject>(tile);
            M_Functions::SetItemLayer(tile, y);
        }
    }
    if (engine::SkeletonAnimation* sk = bearAnimation.get()) {
        engine::Ref<IceBearManager> self(this);
        // The skeleton and the listener id are kept together so that OnDestroy removes the
        // listener from the same skeleton it was added to.
        listened_ = bearAnimation;
        completeId_ = sk->state().Complete.AddListener([self](engine::TrackEntry& e) {
            if (IceBearManager* m = self.get()) m->state_End(e);
        });
    }
}

// The tile's own active flag is the only record of its ice, so switching a tile on or off
// elsewhere also changes which edges are drawn and which hits count.
bool IceBearManager::Iced(int i) const {
    if (i < 0 || i >= static_cast<int>(currentIces.size())) return false;
    const engine::GameObject* tile = currentIces[static_cast<std::size_t>(i)].get();
    return tile && tile->activeSelf();
}

bool IceBearManager::CleanIce(Vector2 centerPos) {
    // Once the count is 0, further hits stop here, so the bear cannot be collected twice.
    if (surplusIceNum <= 0 || !m_iceBear) return false;
    const auto& shape = m_iceBear->OccupyPos;
    for (int i = 0; i < static_cast<int>(shape.size()); ++i) {
        // A hit outside the shape or on a broken cell matches no tile: the count stays as it is,
        // and the call returns false.
        if (!SameCell(shape[static_cast<std::size_t>(i)], centerPos) || !Iced(i)) continue;
        engine::GameObject* tile = currentIces[static_cast<std::size_t>(i)].get();
        tile->SetActive(false);
        const bool known = std::any_of(unactivePosDic.begin(), unactivePosDic.end(),
                                       [&](const auto& e) { return SameCell(e.first, centerPos); });
        // Cell and tile index are stored as a pair, one per broken cell, and UpdateSprite walks
        // this list.
        if (!known) unactivePosDic.emplace_back(shape[static_cast<std::size_t>(i)], i);
        PoolMaster::GetInstance().SpawnItem(PoolType::IceBlockBreak, tile->transform().position(),
                                            {});
        --surplusIceNum;
        break;
    }
    // True is returned only for the hit that breaks the last tile; until then only the edges
    // change.
    if (surplusIceNum > 0) {
        UpdateSprite();
        return false;
    }
    M_GamePlay* gp = m_gamePlay.get();
    // The squares under the whole shape are cleaned together, and only after the last tile has
    // broken.
    for (const Vector2& c : shape)
        if (SquareManager* sq =
                gp ? gp->SquareAt(static_cast<int>(c.x), static_cast<int>(c.y)) : nullptr)
            sq->cleanBlock();
    LevelRules* lm = LevelRules::Instance.get();
    // From 1 up this is the goal slot to fly to and count in. Below 1, also when there are no
    // rules, the bear is destroyed without a flight.
    collectIndex = lm ? lm->checkCollectionColor(M_ItemColor::Color_IceBear) : 0;
    if (engine::GameObject* sides = sidesObj.get()) sides->SetActive(false);
    if (collectIndex < 1)
        engine::Destroy(gameObject());
    else
        CollectIceBear();
    return true;
}

void IceBearManager::UpdateSprite() {
    if (!m_iceBear) return;
    const M_ItemType kind = m_iceBear->IceBearType;
    // All broken cells are redrawn, not just the newest, because a fresh gap also changes the
    // edges of its broken neighbours.
    for (const auto& [cell, i] : unactivePosDic) {
        if (i < 0 || i >= static_cast<int>(currentSide.size())) continue;
        // Cleared first, since the shape methods draw only where ice is left nearby and an old
        // edge would otherwise stay.
        Show(currentSide[static_cast<std::size_t>(i)].get(), {});
        if (kind == M_ItemType::Big_Col_IceBear)
            Show(currentAngle[static_cast<std::size_t>(i)].get(), {});
        switch (kind) {
        case M_ItemType::Big_Col_IceBear:
            BigColIceBearSprite(cell, i);
            break;
        case M_ItemType::Small_Row_IceBear:
            SmallRowIceBearSprite(cell, i);
            break;
        case M_ItemType::Small_Col_IceBear:
            SmallColIceBearSprite(cell, i);
            break;
        default:
            break;
        }
    }
}

void IceBearManager::SmallRowIceBearSprite(Vector2, int i) {
    // The partner is the other cell of the row; the left cell is tile 0.
    if (Iced(1 - i)) Show(currentSide[static_cast<std::size_t>(i)].get(), Ice(29), i == 0);
}

void IceBearManager::SmallColIceBearSprite(Vector2, int i) {
    // Tile 0 is the lower cell, its partner above; tile 1 the upper one, its partner below.
    if (Iced(1 - i)) Show(currentSide[static_cast<std::size_t>(i)].get(), Ice(i == 0 ? 33 : 32));
}

void IceBearManager::BigColIceBearSprite(Vector2, int i) {
    enum State { Iced_, Broken, None };
    // None means outside tiles 0 to 5, so above the top row or below the bottom one; Broken is a
    // tile of the shape without ice.
    auto state = [&](int t) { return t < 0 || t > 5 ? None : Iced(t) ? Iced_ : Broken; };
    const bool left = i % 2 == 0;
    // i ^ 1 swaps the columns within a row, and a step of 2 changes the row. Tile 4 has 5 beside
    // it, 2 below and None above.
    const State h = state(i ^ 1), u = state(i + 2), d = state(i - 2);
    engine::SpriteRenderer* side = currentSide[static_cast<std::size_t>(i)].get();
    engine::SpriteRenderer* corner = currentAngle[static_cast<std::size_t>(i)].get();
    // both picks a separate picture for each column, while mirrored uses one picture and flips it
    // for the left column.
    auto both = [&](int l, int r) { Show(side, Ice(left ? l : r)); };
    auto mirrored = [&](int n) { Show(side, Ice(n), left); };
    // With ice beside the cell, the picture also depends on the cells above and below. If tile 0
    // is broken while 1 and 2 are iced, h and u are Iced_ and d is None, so picture 11 is shown
    // flipped. The last branch is a top tile with a broken one below.
    if (h == Iced_) {
        if (u == Iced_ && d == Iced_)
            both(9, 10);
        else if (u == Iced_)
            mirrored(11);
        else if (u == Broken && d == Iced_)
            mirrored(8);
        else if (u == None && d == Iced_)
            mirrored(7);
        else if (u == Broken && d == Broken)
            mirrored(13);
        else if (u == Broken)
            mirrored(14);
        else
            mirrored(12);
        return;
    }
    // Without ice beside the cell, Broken and None count the same: only ice above or below calls
    // for an edge.
    if (u == Iced_ && d == Iced_) {
        both(19, 20);
    } else if (u == Iced_) {
        both(17, 18);
    } else if (d == Iced_) {
        both(15, 16);
    } else {
        // No ice beside, above or below: a corner toward each diagonal cell still iced.
        const int hc = i ^ 1;
        // The diagonal cells are the ones above and below the neighbour. For tile 2, hc is 3 and
        // the diagonals are 5 and 1; for tile 0 the lower one is -1, which counts as not iced.
        const bool above = state(hc + 2) == Iced_, below = state(hc - 2) == Iced_;
        const int n = above && below ? (left ? 26 : 25)
                      : above        ? (left ? 22 : 21)
                      : below        ? (left ? 24 : 23)
                                     : -1;
        // With no ice on either diagonal n is -1, and the corner stays empty as UpdateSprite left
        // it.
        if (n >= 0) Show(corner, Ice(n));
    }
}

// The list holds the tiles of the shape whether broken or not, and is empty before InitIceBear has
// set the item.
std::vector<engine::Ref<engine::GameObject>> IceBearManager::GetIceBearBlocks() const {
    if (!m_iceBear) return {};
    switch (m_iceBear->IceBearType) {
    case M_ItemType::Big_Col_IceBear:
        return bigColIces;
    case M_ItemType::Small_Row_IceBear:
        return smallRowIces;
    case M_ItemType::Small_Col_IceBear:
        return smallColIces;
    default:
        return {};
    }
}

void IceBearManager::CollectIceBear() {
    Sound(M_Functions::M_AudioName::Item_cookieGhost_collect);
    M_GamePlay* gp = m_gamePlay.get();
    if (gp) {
        engine::GameObject* self = &gameObject();
        // Listed at most once; the entry is removed when the flight ends or the bear is destroyed.
        if (std::none_of(gp->flyItems.begin(), gp->flyItems.end(),
                         [self](const auto& r) { return r.get() == self; }))
            gp->flyItems.emplace_back(self);
    }
    if (LevelRules* lm = LevelRules::Instance.get())
        targetPos = collectIndex == 3   ? lm->m_CollectionPos3
                    : collectIndex == 2 ? lm->m_CollectionPos2
                                        : lm->m_CollectionPos1;
    engine::SkeletonAnimation* sk = bearAnimation.get();
    // The flight normally starts when the "RC" animation completes. If the skeleton lacks it, that
    // event would never come, so the bear flies at once.
    if (!sk || !sk->valid() || !sk->skeletonData->FindAnimation(animHead + "RC")) {
        FlyIceBear(); // no jump to wait for
        return;
    }
    if (auto* mr = sk->gameObject().GetComponent<engine::MeshRenderer>()) mr->sortingOrder = 260;
    const float r = engine::Random::Range(0.8f, 1.2f);
    sk->state().SetAnimation(0, animHead + "RC", false).timeScale =
        engine::Random::Range(0.85f, 1.15f);
    const float a = static_cast<float>(engine::Random::Range(-100, 100));
    const float b = static_cast<float>(engine::Random::Range(-100, 100));
    // The skeleton's transform is moved, not the root's, while the tweens are linked to the root
    // object.
    engine::Transform& t = sk->transform();
    engine::Tweens::Move(t, {a, b, 0.0f}, 0.5f * r)
        .SetEase(engine::Ease::OutCubic)
        .SetLink(gameObject());
    const float c = static_cast<float>(engine::Random::Range(-10, 10));
    engine::Tweens::Rotate(t, {0.0f, 0.0f, c}, 0.7f * r)
        .SetEase(engine::Ease::OutSine)
        .SetLink(gameObject());
}

void IceBearManager::state_End(engine::TrackEntry& entry) {
    const std::string& name = entry.animationName();
    // Other animations on this skeleton report here too; only the end of the jump may start the
    // flight, or the goal would be counted more than once.
    if (name != "D_RC" && name != "X_RC") return;
    if (engine::SkeletonAnimation* sk = bearAnimation.get())
        sk->state().SetAnimation(0, animHead + "FEI", true);
    FlyIceBear();
}

void IceBearManager::FlyIceBear() {
    ZQ_TaskManager::GetInstance().AddData(ZQ_TaskDataType::Collect_Item_Key, 1);
    engine::SkeletonAnimation* sk = bearAnimation.get();
    // Without a skeleton the root itself makes the flight, so the goal is still counted.
    engine::Transform& t = sk ? sk->transform() : transform();
    const Vector3 start = t.position();
    const Vector3 end{targetPos.x, targetPos.y, 0.0f};
    // One fifth of the start plus four fifths of the end: from y = 100 to y = 600 the middle point
    // is at 500, on the straight line between them.
    const Vector3 mid = start * 0.2f + end * 0.8f;
    engine::Ref<IceBearManager> self(this);
    engine::Tweens::Path(t, {start, mid, end}, 1.0f, engine::PathType::Linear,
                         engine::PathMode::Full3D, 10)
        .SetEase(m_Curve_Move)
        .SetLink(gameObject())
        .OnComplete([self] {
            // The bear may be gone by the time the path ends, so the Ref is checked before the
            // goal is counted.
            IceBearManager* m = self.get();
            if (!m) return;
            M_GamePlay::CountGoal(LevelRules::Instance.get(), m->collectIndex, 1);
            Sound(M_Functions::M_AudioName::SpecialItemDrop_End);
            // Taken out here already, so the board's list does not depend on when the destruction
            // runs. The second call from OnDestroy then finds nothing to erase.
            m->RemoveFromFlyItems();
            engine::Destroy(m->gameObject());
        });
    engine::Tweens::Scale(t, 0.4f, 1.0f).SetEase(m_Curve_Scale).SetLink(gameObject());
    engine::Tweens::Rotate(t, {0.0f, 0.0f, 0.0f}, 1.0f)
        .SetEase(engine::Ease::InBack)
        .SetLink(gameObject());
}

void IceBearManager::RemoveFromFlyItems() {
    M_GamePlay* gp = m_gamePlay.get();
    if (!gp) return;
    engine::GameObject* self = &gameObject();
    auto& fly = gp->flyItems;
    fly.erase(
        std::remove_if(fly.begin(), fly.end(), [self](const auto& r) { return r.get() == self; }),
        fly.end());
}

void IceBearManager::OnDestroy() {
    // The skeleton may already be gone, so the listener is removed only if the Ref still gives
    // one.
    if (engine::SkeletonAnimation* sk = listened_.get())
        sk->state().Complete.RemoveListener(completeId_);
    listened_ = {};
    RemoveFromFlyItems(); // a bear gone with its level leaves no wait behind
}
