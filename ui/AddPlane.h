#pragma once
// The particle effect that aims its collisions at the level's plane and goes back to its pool
// five seconds after it woke.

#include <vector>

#include "engine/Object.h"

namespace engine {
class ParticleSystem;
}

class AddPlane : public engine::Component {
public:
    std::vector<engine::Ref<engine::ParticleSystem>> particleArray;
    void Awake() override;
    void OnEnable() override;
    void despawn();

private:
    void aim();
    bool awake_ = false;
};
