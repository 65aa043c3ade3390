#pragma once

#include <vector>

#include "engine/Object.h"

namespace engine {
class LineRenderer;
}

// Draws the cubic Bezier through four control points as a line, every frame.
class TripleBezier : public engine::Component {
public:
    std::vector<engine::Ref<engine::Transform>> controlPoint;
    engine::Ref<engine::LineRenderer> lineRenderer;
    int layerOrder = 0;
    int _segmentNum = 5000;

    void Start() override;
    void Update() override;
};
