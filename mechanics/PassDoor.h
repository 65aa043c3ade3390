#pragma once

// The view of one portal door: an entrance (blue) or an exit (red) with its looping
// animation and the short animation played when an item goes through.

#include "engine/Math.h"
#include "engine/Object.h"
#include "level/PassDoorPair.h"

#include <string>

class PassDoor : public engine::Component {
public:
    engine::Ref<engine::GameObject> _goIn;
    engine::Ref<engine::GameObject> _goOut;
    engine::Ref<engine::GameObject> _particalIn_loop;
    engine::Ref<engine::GameObject> _particalOut_loop;
    engine::Ref<engine::GameObject> _particalIn_start;
    engine::Ref<engine::GameObject> _particalOut_start;
    PassDoorID _wayID = PassDoorID::In;

    // Animations on track 0 of the entrance and the exit (names of the door's skeleton).
    std::string inAnimation;
    std::string outAnimation;
    bool inLoop = false;
    bool outLoop = false;
    std::string inQueued; // looped again once the short animation is over
    std::string outQueued;

    void Awake() override;
    void SetPassDoor(PassDoorID id, engine::Vector2 localPos);
    void DoActiveIn();
    void DoActiveOut();
};
