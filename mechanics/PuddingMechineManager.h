#pragma once
// Stand-in of the pudding machine: bound to the square under a floor transform. The level
// mechanics replace it.

#include "engine/Object.h"

class PuddingMechineManager : public engine::Component {
public:
    engine::Transform* floor = nullptr; // valid while the square lives (it is our parent)
    void Init(engine::Transform* floorTransform) { floor = floorTransform; }
    void PlayGeneratePuddingAnim() {}
};
