#pragma once
// The set-up the drawing tests share: a fresh engine and screen seen by a main camera at one
// world unit per screen pixel, and a plain cover over the whole screen for pop-up drawing.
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

} // namespace frontend_test
