#pragma once
// Cameras and the screen.
//
// Screen: the size in pixels and the safe area come from configuration: the environment
// (FIZZLEPOP_SCREEN="1080x1920", FIZZLEPOP_SAFE_AREA="x,y,w,h") when the program starts and at
// every engine reset, or Screen::Configure (a command line, a test); 1080 x 1920 with the
// whole screen safe by default. Screen coordinates have (0, 0) at the bottom left.
//
// Camera: orthographic by default. orthographicSize is half the view height in world units;
// the view is centred on the camera's world position (its rotation is ignored). Screen z maps
// to world z as distance in front of the camera (world z = camera z + screen z).
// Camera::main() is the first enabled camera on an active object tagged "MainCamera".
#include <vector>

#include "engine/Object.h"
#include "engine/Uncopied.h"

namespace engine {

class Screen {
public:
    static int width();
    static int height();
    static Rect safeArea();
    static float dpi();
    // Sets the size (values below 1 are refused with an error) and the safe area (clipped to
    // the screen; an empty one means the whole screen).
    static void Configure(int width, int height, Rect safeArea = Rect{});
    static void SetSafeArea(Rect safeArea);
    static void Reset(); // back to the configured size (default 1080 x 1920, all safe)
};

class Camera : public Component {
public:
    bool orthographic = true;
    float orthographicSize = 5.0f;
    float fieldOfView = 60.0f;
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.0f;
    float depth = 0.0f;
    int cullingMask = -1;
    Color backgroundColor{0.19f, 0.30f, 0.47f, 0.0f};
    Rect rect{0, 0, 1, 1}; // viewport, 0..1 of the screen

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    static Camera* main();
    static const std::vector<Camera*>& allCameras();
    static int allCamerasCount() { return static_cast<int>(allCameras().size()); }

    float aspect() const;
    int pixelWidth() const;
    int pixelHeight() const;
    Vector3 ScreenToWorldPoint(Vector3 screen) const;
    Vector3 WorldToScreenPoint(Vector3 world) const;
    Vector3 ScreenToViewportPoint(Vector3 screen) const;
    Vector3 ViewportToScreenPoint(Vector3 viewport) const;
    Vector3 ViewportToWorldPoint(Vector3 viewport) const;
    Vector3 WorldToViewportPoint(Vector3 world) const;

private:
    detail::Uncopied<bool> registered_; // a copy registers itself when enabled
};

} // namespace engine
