// Interface tweens: canvas-group alpha and the colour of graphics.
#include "engine/Ui.h"
#include "foundation/tweens/TweenAlpha_uGui.h"
#include "foundation/tweens/TweenColor_uGui.h"

namespace CommonCode {

// ---- TweenAlpha_uGui ----------------------------------------------------------------------------

void TweenAlpha_uGui::onAwake() {
    // Looked up once; without a canvas group on the object, updates write nothing.
    _canvas = GetComponent<engine::CanvasGroup>();
}

void TweenAlpha_uGui::Start() {
    // Fixed at start, so changing _to afterwards does not alter the range.
    _dis = _to - _from;
    PreUpdate();
}

void TweenAlpha_uGui::onUpdate() {
    if (_canvas) {
        // From 1 to 0.2 with a curve value of 0.5 gives 0.6.
        _canvas->alpha = _from + _dis * curvePercent();
    }
}

// ---- TweenColor_uGui ----------------------------------------------------------------------------

void TweenColor_uGui::onAwake() {
    // copyTo runs this step again on its target, so the list is emptied to avoid duplicates.
    _compList.clear();
    for (engine::Graphic* g : GetComponentsInChildren<engine::Graphic>(false)) {
        _compList.emplace_back(g);
    }
    if (_compList.empty()) {
        SetEnabled(false);
    }
}

void TweenColor_uGui::Start() {
    _dis = _to - _from;
    PreUpdate();
}

void TweenColor_uGui::onUpdate() {
    const engine::Color c = _from + _dis * curvePercent();
    for (auto& g : _compList) {
        // A graphic destroyed since the list was built is skipped.
        if (g) {
            g->color = c;
        }
    }
}

} // namespace CommonCode
