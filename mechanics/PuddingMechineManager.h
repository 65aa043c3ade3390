#pragma once
// Stand-in of the pudding machine: bound to the square under a floor transform.

#include "engine/Object.h"
#include "engine/StandIn.h"

class PuddingMechineManager : public engine::Component {
public:
    engine::Transform* floor = nullptr; // valid while the square lives (it is our parent)
    void Init(engine::Transform* floorTransform) {
        STAND_IN("PuddingMechineManager.Init");
        floor = floorTransform;
    }
    void PlayGeneratePuddingAnim() { STAND_IN("PuddingMechineManager.PlayGeneratePuddingAnim"); }
};
