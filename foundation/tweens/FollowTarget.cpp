#include "foundation/tweens/FollowTarget.h"

void FollowTarget::Awake() {
    m_transform = &transform();
}

void FollowTarget::SetTarget(engine::Transform* newTarget, bool isFollewRotate) {
    if (newTarget == nullptr) {
        return;
    }
    if (!m_transform) {
        m_transform = &transform();
    }
    isRotate = isFollewRotate;
    target = newTarget;
    SetResting(false);
    offsetPos = m_transform->position() - newTarget->position() + engine::Vector3(0, 0, -0.2f);
}

void FollowTarget::Update() {
    if (!target || !m_transform) {
        // A lost target leaves the follower where it is. A destroyed object never comes back,
        // so the follower rests out of the frame loop until SetTarget gives it a new target
        // (most followers outlive their targets, and pooled effects are kept for good).
        SetResting(true);
        return;
    }
    m_transform->SetPosition(target->position() + offsetPos);
    if (isRotate) {
        m_transform->localEulerAngles = target->localEulerAngles;
    }
}
