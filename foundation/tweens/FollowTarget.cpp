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
    offsetPos = m_transform->position() - newTarget->position() + engine::Vector3(0, 0, -0.2f);
}

void FollowTarget::Update() {
    if (!target || !m_transform) {
        return; // a lost target leaves the follower where it is
    }
    m_transform->SetPosition(target->position() + offsetPos);
    if (isRotate) {
        m_transform->localEulerAngles = target->localEulerAngles;
    }
}
