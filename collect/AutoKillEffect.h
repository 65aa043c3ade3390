#pragma once

#include "engine/Object.h"

// Destroys its object 1 s after it starts.
class AutoKillEffect : public engine::Component {
public:
    void Start() override;
};
