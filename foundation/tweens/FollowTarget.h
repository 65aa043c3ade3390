#pragma once

#include "engine/Math.h"
#include "engine/Object.h"

// Keeps a pooled effect at a fixed world offset from a moving transform.
class FollowTarget : public engine::Component {
public:
    engine::Ref<engine::Transform> m_transform;
    engine::Ref<engine::Transform> target;
    engine::Vector3 offsetPos{};
    bool isRotate = false;

    void Awake() override;
    void Update() override;
    // Starts or restarts following; each call adds -0.2 on z to the offset the positions give.
    // The only way to give a target: a follower without one rests until this wakes it.
    void SetTarget(engine::Transform* newTarget, bool isFollewRotate);
};
