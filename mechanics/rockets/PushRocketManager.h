#pragma once

// The view of one push rocket: the rocket picture of its direction with its count and its
// skeleton, the trail, the flight and the charge effects.

#include <array>
#include <string>

#include "engine/Object.h"

namespace engine {
class SkeletonAnimation;
class TextMesh;
} // namespace engine

class PushRocketManager : public engine::Component {
public:
    // [0] pointing up, [1] pointing down, [2] sideways.
    std::array<engine::Ref<engine::GameObject>, 3> rocketObjs;
    engine::Ref<engine::GameObject> pushRocketEffect; // the trail, turned to the direction
    engine::Ref<engine::GameObject> effectRun;        // flight particles
    engine::Ref<engine::GameObject> effectStart;      // charge particles
    engine::Ref<engine::GameObject> curRocket;
    engine::Ref<engine::TextMesh> numText;
    engine::Ref<engine::SkeletonAnimation> rocketAnim;
    int forward = 0;
    bool mIsLunach = false; // charged
    int mRocketColorIndex = 0;

    void SetRocket(int forward);
    void SetNumText(int num);
    void SetAnim(const std::string& animName, bool isLoop);
    void AnimActive();
    void AlphaGone(float time);
    void Disappear();
};
