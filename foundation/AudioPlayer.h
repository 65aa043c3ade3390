#pragma once

#include "engine/Audio.h"
#include "engine/Object.h"

// An audio source on a scene object: it stops when its object is disabled or destroyed.
class AudioPlayer : public engine::Component {
public:
    engine::AudioSource source;

    void OnDisable() override { source.Stop(); }
    void OnDestroy() override { source.Stop(); }
};
