#pragma once
// The square special's view on a child of its board item: holds the skeleton frozen until
// the flight, follows a take-off animation with its flying loop, and passes touches on to the
// board as a candy's view does.

#include <string>

#include "engine/Object.h"

namespace engine {
class SkeletonAnimation;
class TrackEntry;
} // namespace engine

class Item_SquareMarchManager : public engine::Component {
public:
    engine::Ref<engine::SkeletonAnimation> m_animation;

    void Start() override;
    void state_End(engine::TrackEntry& entry);
    void StartFly();
    void setAnimation(const std::string& m_action);
    void OnMouseDown() override;
    void OnMouseUp() override;
};
