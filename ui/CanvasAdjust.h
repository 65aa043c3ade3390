#pragma once
// Fitting the 1080x1920 portrait layout to the device's screen (each acts once, when it
// starts), and two small display helpers: a scrolling texture and a spinning loading image.

#include <string>

#include "engine/Math.h"
#include "engine/Object.h"

namespace engine {
class Canvas;
class RectTransform;
class SpriteRenderer;
class Transform;
} // namespace engine

// Screen-space canvas through the interface camera; its "Scaler" shrinks on screens less than
// twice as tall as wide.
class CanvasAdjust : public engine::Component {
public:
    engine::Ref<engine::Canvas> m_camvas;
    engine::Ref<engine::Transform> m_Scaler;
    void Start() override;
};

// The same camera choice; "Scaler" is sized to the screen's height on a 1536-wide layout.
class CanvasAdjust2 : public engine::Component {
public:
    engine::Ref<engine::Canvas> m_camvas;
    engine::Ref<engine::RectTransform> m_Scaler;
    void Start() override;
};

// A world-space canvas drawn by the main camera.
class CanvasAdjust3 : public engine::Component {
public:
    engine::Ref<engine::Canvas> m_camvas;
    void Start() override;
};

// Shrinks its own object as CanvasAdjust shrinks "Scaler".
class CanvasAdjust4 : public engine::Component {
public:
    void Start() override;
};

// Stretches a full-screen dimmer to the screen's shape.
class Curtain : public engine::Component {
public:
    void Start() override;
};

class ScrollHelper : public engine::Component {
public:
    engine::Ref<engine::SpriteRenderer> renderer;
    int materialIndex = 0;
    std::string textureName = "_MainTex";
    engine::Vector2 uvAnimationRate{1, 0};
    engine::Vector2 uvOffset{0, 0};
    void LateUpdate() override;
};

// Turns clockwise, 270 degrees a second.
class LoadingImg : public engine::Component {
public:
    void Update() override;
};
