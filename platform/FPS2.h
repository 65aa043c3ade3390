#pragma once

// A frame-rate label: "FPS:" and the frames per second over the last half second, two
// decimals, in the text of its object.

#include <string>

#include "engine/Object.h"

namespace engine {
class Text;
} // namespace engine

class FPS2 : public engine::Component {
public:
    float f_UpdateInterval = 0.5f;
    float f_LastInterval = 0;
    int i_Frames = 0;
    float f_Fps = 0;
    engine::Ref<engine::Text> m_text;

    void Start() override;
    void Update() override;
};
