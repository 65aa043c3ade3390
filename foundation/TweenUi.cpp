// Interface tweens: canvas-group alpha and the colour of graphics.
#include "engine/Ui.h"
#include "foundation/TweenAlpha_uGui.h"
#include "foundation/TweenColor_uGui.h"

namespace CommonCode {

// ---- TweenAlpha_uGui ----------------------------------------------------------------------------

void TweenAlpha_uGui::onAwake() {
    // May find no CanvasGroup; onUpdate then does nothing.
    _canvas = GetComponent<engine::CanvasGroup>();
}

void TweenAlpha_uGui::Start() {
    _dis = _to - _from;
    if (_preUpdate) {
        onUpdate();
    }
}

void TweenAlpha_uGui::onUpdate() {
    if (_canvas) {
        _canvas->alpha = _from + _dis * curvePercent();
    }
}

// ---- TweenColor_uGui ----------------------------------------------------------------------------

void TweenColor_uGui::onAwake() {
    // Emptied first so that a repeated call cannot list a graphic twice. Graphics added under the
    // object later are not tinted, as the list is built only here.
    _compList.clear();
    for (engine::Graphic* g : GetComponentsInChildren<engine::Graphic>(false)) {
        _compList.emplace_back(g);
    }
    // With nothing to colour, the component turns itself off.
    if (_compList.empty()) {
        SetEnabled(false);
    }
}

void TweenColor_uGui::Start() {
    _dis = engine::Color(_to.r - _from.r, _to.g - _from.g, _to.b - _from.b, _to.a - _from.a);
    if (_preUpdate) {
        onUpdate();
    }
}

void TweenColor_uGui::onUpdate() {
    const float p = curvePercent();
    // Alpha is blended like the other channels: from 1 to 0 at p = 0.25 it is 0.75. The listed
    // graphics all get this one colour in place of their own.
    const engine::Color c(_from.r + _dis.r * p, _from.g + _dis.g * p, _from.b + _dis.b * p,
                          _from.a + _dis.a * p);
    for (auto& g : _compList) {
        if (g) {
            g->color = c;
        }
    }
}

} // namespace CommonCode
