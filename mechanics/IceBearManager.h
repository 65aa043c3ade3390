#pragma once

// Ice bears: a bear frozen under one ice tile per cell of its shape (big 2 x 3, small row
// 2 x 1, small column 1 x 2). Each hit breaks the tile of its cell and the border of the ice
// left is redrawn; the last tile frees the bear, which vanishes or, with an ice-bear goal,
// jumps out ("RC"), flies to its goal slot ("FEI") and counts one there.

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/Curve.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/PooledVector.h"
#include "engine/Render.h"
#include "foundation/enums/M_ItemType.h"

namespace engine {
class SkeletonAnimation;
class TrackEntry;
} // namespace engine

class M_GamePlay;

class IceBearManager;

// One bear on the board (M_GamePlay::m_IceBear).
struct IceBearItem {
    engine::Ref<engine::GameObject> IceBear_Go;
    int IceBear_PosX = 0, IceBear_PosY = 0; // the lower-left cell
    engine::Ref<IceBearManager> m_Manager;
    std::vector<engine::Vector2> OccupyPos; // the shape, in tile order
    M_ItemType IceBearType = M_ItemType::Big_Col_IceBear;
};

class IceBearManager : public engine::Component {
public:
    // The board the bear lies on, given when it is made.
    engine::Ref<M_GamePlay> m_gamePlay;
    // The cells of a bear of `kind` whose lower-left cell is (x, y), in tile order; empty for
    // another kind.
    static std::vector<engine::Vector2> Shape(M_ItemType kind, int x, int y);

    // Editor data of the bear template.
    std::vector<engine::Ref<engine::GameObject>> bears; // big, small row, small column
    std::vector<engine::Ref<engine::GameObject>> bigColIces, smallRowIces, smallColIces;
    engine::AnimationCurve m_Curve_Scale = engine::AnimationCurve::Linear(0, 0, 1, 1);
    engine::AnimationCurve m_Curve_Move = engine::AnimationCurve::Linear(0, 0, 1, 1);
    engine::Ref<engine::GameObject> sidesObj;
    std::vector<engine::SpriteRef> iceBearSprite;
    std::vector<engine::Ref<engine::SpriteRenderer>> unactiveSide, unactiveAngle, mainSprite;

    // State.
    engine::PooledVector<std::pair<engine::Vector2, int>> unactivePosDic; // broken cells, in order
    int surplusIceNum = 0;
    int collectIndex = 0;
    std::string animHead;
    engine::Vector2 targetPos{0, 0};
    std::vector<engine::Ref<engine::GameObject>> currentIces;
    std::vector<engine::Ref<engine::SpriteRenderer>> currentSide, currentAngle;
    std::shared_ptr<IceBearItem> m_iceBear;
    engine::Ref<engine::SkeletonAnimation> bearAnimation;

    void InitIceBear(std::shared_ptr<IceBearItem> item);
    // A hit on `centerPos`: breaks its tile; true when that freed the bear.
    bool CleanIce(engine::Vector2 centerPos);
    void UpdateSprite();
    // The tiles of this bear's shape (none for another kind).
    std::vector<engine::Ref<engine::GameObject>> GetIceBearBlocks() const;

    void OnDestroy() override;

private:
    void BigColIceBearSprite(engine::Vector2 cell, int i);
    void SmallRowIceBearSprite(engine::Vector2 cell, int i);
    void SmallColIceBearSprite(engine::Vector2 cell, int i);
    void CollectIceBear();
    void FlyIceBear();
    void state_End(engine::TrackEntry& entry);
    void RemoveFromFlyItems();
    bool Iced(int i) const;
    engine::SpriteRef Ice(int index) const;
    int completeId_ = 0;
    engine::Ref<engine::SkeletonAnimation> listened_;
};
