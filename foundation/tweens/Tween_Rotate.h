#pragma once

#include "engine/Object.h"

// Turns its object endlessly about z: one turn per timeOfCircle seconds.
class Tween_Rotate : public engine::Component {
public:
    float timeOfCircle = 1.0f;
    int LoopTimes = 0; // not used
    bool isClockwise = false;

    void SetSpeed(float time) { timeOfCircle = time; }
    void Start() override;
};
