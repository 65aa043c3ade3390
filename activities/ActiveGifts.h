#pragma once
// The win-streak gift board of the level's menu: once the newest level's set-up is done and a
// reward step of the one-win streak is held, the board opens with one gift per reward of the
// step; each gift picks its target (a plain candy, or the moves counter) and, when the board's
// opening ends, flies there and becomes a special candy or three extra moves.
#include <vector>

#include "foundation/enums/ActivityReward.h"
#include "engine/Curve.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/Render.h"

namespace engine {
class Image;
class RectTransform;
class SkeletonGraphic;
class TrackEntry;
class Transform;
struct SkeletonEvent;
} // namespace engine

class Gift_A : public engine::Component {
public:
    ActivityRewardType _type = ActivityRewardType::Step;
    // Where the gift sits on the board and its tilt when n gifts show (entry n - 1).
    std::vector<engine::Vector2> poses;
    std::vector<int> rotations;
    engine::Ref<engine::RectTransform> rectTrans;
    engine::Ref<engine::Image> Img_Gift;
    engine::AnimationCurve Curve_Scale = engine::AnimationCurve::EaseInOut(0, 0, 1, 1);
    engine::Vector2 _finalPos{};
    engine::Vector2 itemPos{};
    // The cross gift's picture by colour; the line gift's two by colour (column, then row).
    std::vector<engine::SpriteRef> ColorSprites;
    int _colorID = 0;
    int isRow = 0;

    // Shows the gift on a board of `index` gifts and picks its target; false when no candy
    // was left for it (the gift is then gone and the offering ended).
    bool InitGift(int index);
    // Flies to the target and applies the gift there.
    void FlyToTarget();
};

class ActiveGifts : public engine::Component {
public:
    engine::Ref<engine::SkeletonGraphic> _Anim_giftBord;
    std::vector<engine::Ref<Gift_A>> _gifts;
    std::vector<engine::Ref<Gift_A>> _currentGifts;

    // The board's look under `parent` (hidden until it opens).
    static ActiveGifts& Build(engine::Transform& parent);

    void InitGifts();
    void State_Event(engine::TrackEntry& entry, const engine::SkeletonEvent& e);
    void State_End(engine::TrackEntry& entry);

private:
    // The end of the opening: the shown gifts leave the board and fly.
    void GiftsLeave();
};
