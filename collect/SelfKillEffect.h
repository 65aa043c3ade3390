#pragma once

#include "engine/Object.h"
#include "engine/Tween.h"

// Returns to the effect pool `delayTime` seconds after each activation.
class SelfKillEffect : public engine::Component {
public:
    float delayTime = 1.8f;
    void OnEnable() override;
    void OnDisable() override;

private:
    engine::Tween timer_;
};
