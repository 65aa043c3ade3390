#pragma once
// The joker of the map: leads a new player to the two gift levels and carries the day's gold
// chests. It hops from level button to level button and fades to each panel's colour.
#include <string_view>

#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/Routine.h"

class Map_BgCloud;
namespace engine {
class Canvas;
class SkeletonGraphic;
class SkeletonState;
class TrackEntry;
class Transform;
} // namespace engine

class Map_GiftJoker : public engine::Component {
public:
    static constexpr const char* SkeletonPath = "LevelRes/Skeletons/Joker";

    engine::Ref<engine::SkeletonGraphic> _ani;
    engine::Ref<engine::Transform> _trans;
    engine::Ref<engine::Canvas> _render; // its drawing order
    engine::Ref<Map_BgCloud> _lastStand;

    void Awake() override;
    engine::Transform& rTrans() { return transform(); }
    engine::SkeletonState* rState();
    void wLastStand(Map_BgCloud* panel);
    void wColor(float alpha);
    float alpha();
    void SetSortingOrder(int order);
    int SortingOrder() const;

    // Plays an animation on track 0 (a missing one is logged) and, when `then` is given,
    // queues it looping after it.
    engine::TrackEntry* Play(std::string_view name, bool loop, std::string_view then = {});
    // The length of one of its animations; 0 (logged) when the data lacks it.
    float Length(std::string_view name);

    // One hop onto a level button; scaleVal is not used.
    engine::Routine coJumpToPos(engine::Ref<engine::Transform> target, float duration,
                                float scaleVal, engine::Color fadeColor);
};
