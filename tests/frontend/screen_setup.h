#pragma once
// The set-up the drawing tests share: a fresh engine and screen seen by a main camera at one
// world unit per screen pixel, and a plain cover over the whole screen for pop-up drawing.
#include <algorithm>

#include "engine/Camera.h"
#include "engine/Engine.h"
#include "engine/Object.h"
#include "engine/Transform.h"
#include "engine/Ui.h"
#include "foundation/widgets/WidgetKit.h"
#include "offscreen.h"

namespace frontend_test {

// The dark blue of the cover and of a camera background that matches it.
inline constexpr engine::Color kCoverColor{0, 0, 0.5f, 1};

// A fresh engine and screen with the "Main Camera" in front of the world's origin.
inline engine::Camera& FreshScreen() {
    UseOffscreenVideoWithoutDisplay();
    engine::Engine::Reset();
    engine::Screen::Reset();
    auto& camGo = engine::GameObject::Create("Main Camera");
    camGo.tag = "MainCamera";
    camGo.transform().localPosition = engine::Vector3{0, 0, -10};
    auto& cam = camGo.AddComponent<engine::Camera>();
    cam.orthographicSize = 960; // one world unit per screen pixel
    return cam;
}

// A canvas over a plain cover of the whole screen, in kCoverColor.
inline engine::Transform& ScreenCover() {
    engine::GameObject& canvas = WidgetKit::MakeCanvas("Canvas", 0);
    return WidgetKit::MakePanel(canvas.transform(), "Cover", {0, 0}, {1080, 1920}, kCoverColor)
        .transform();
}

// A screen box (bottom-left origin, pixels of the 1080x1920 screen) of an interface object:
// its rectangle's corners, turned as it is turned.
struct ScreenBox {
    float x0, y0, x1, y1;
    ScreenBox Inset(float d) const { return ScreenBox{x0 + d, y0 + d, x1 - d, y1 - d}; }
    bool Holds(float x, float y) const { return x >= x0 && x < x1 && y >= y0 && y < y1; }
    bool Meets(const ScreenBox& o) const {
        return x0 < o.x1 && o.x0 < x1 && y0 < o.y1 && o.y0 < y1;
    }
};
inline ScreenBox BoxOf(const engine::GameObject& go) {
    const auto& rt = static_cast<const engine::RectTransform&>(go.transform());
    const engine::Rect r = rt.rect();
    ScreenBox b{1e9f, 1e9f, -1e9f, -1e9f};
    for (float x : {r.xMin(), r.xMax()})
        for (float y : {r.yMin(), r.yMax()}) {
            const engine::Vector3 p = rt.TransformPoint({x, y, 0});
            b = ScreenBox{std::min(b.x0, p.x + 540), std::min(b.y0, p.y + 960),
                          std::max(b.x1, p.x + 540), std::max(b.y1, p.y + 960)};
        }
    return b;
}

} // namespace frontend_test
