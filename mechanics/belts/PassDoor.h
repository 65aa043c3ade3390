#pragma once

// The view of one portal door: an entrance (blue) or an exit (red) with its looping
// animation and the short animation played when an item goes through.

#include "engine/Math.h"
#include "engine/Object.h"
#include "rules/PassDoorPair.h"

namespace engine {
class SkeletonAnimation;
}

class PassDoor : public engine::Component {
public:
    engine::Ref<engine::GameObject> _goIn;
    engine::Ref<engine::GameObject> _goOut;
    engine::Ref<engine::GameObject> _particalIn_loop;
    engine::Ref<engine::GameObject> _particalOut_loop;
    engine::Ref<engine::GameObject> _particalIn_start;
    engine::Ref<engine::GameObject> _particalOut_start;
    PassDoorID _wayID = PassDoorID::In;

    // The skeletons of the entrance and the exit (track 0).
    engine::Ref<engine::SkeletonAnimation> _aniIn;
    engine::Ref<engine::SkeletonAnimation> _aniOut;

    void Awake() override;
    void SetPassDoor(PassDoorID id, engine::Vector2 localPos);
    void DoActiveIn();
    void DoActiveOut();
};
