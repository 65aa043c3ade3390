/*
 * Rebuilds a line each frame from the current world positions of four control points, so the curve
 * follows them as they move.
 */
#include "foundation/tweens/TripleBezier.h"

#include "engine/Render.h"
#include "foundation/tweens/TweenBezierPos.h"

void TripleBezier::Start() {
    if (!lineRenderer) {
        lineRenderer = GetComponent<engine::LineRenderer>();
    }
    if (lineRenderer) {
        lineRenderer->sortingLayerID = layerOrder;
    }
}

void TripleBezier::Update() {
    if (!lineRenderer || controlPoint.size() < 4) {
        return;
    }
    // One lost point, even beyond the four in use, skips the frame and leaves the last line
    // standing.
    for (const auto& p : controlPoint) {
        if (!p) {
            return;
        }
    }
    const engine::Vector3 a = controlPoint[0]->position();
    const engine::Vector3 b = controlPoint[1]->position();
    const engine::Vector3 c = controlPoint[2]->position();
    const engine::Vector3 d = controlPoint[3]->position();
    // The end points t = 0 and t = 1 are not drawn.
    for (int i = 1; i < _segmentNum; ++i) {
        // With _segmentNum 4, t takes 0.25, 0.5 and 0.75, giving three points.
        const float t = static_cast<float>(i) / static_cast<float>(_segmentNum);
        lineRenderer->SetPositionCount(i);
        lineRenderer->SetPosition(i - 1, CommonCode::TweenBezierPos::Bezier(t, a, b, c, d));
    }
}
