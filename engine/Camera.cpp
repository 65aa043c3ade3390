/*
 * Keeps one process-wide screen size with its safe area and a list of enabled cameras, and
 * converts points between screen, viewport and world space. Cameras enter the list when enabled
 * and leave it when disabled or destroyed. Conversions go through viewport coordinates, where 0..1
 * spans the camera's rect, so the screen-to-world calls just chain two steps. Pixel sizes are read
 * from the current screen on each call, so a new screen size takes effect at once.
 */
#include "engine/Camera.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "engine/Debug.h"
#include "engine/EngineHooks.h"

namespace engine {
namespace {

struct ScreenState {
    int width = 1080;
    int height = 1920;
    Rect safe{0, 0, 1080, 1920};
};
std::vector<Camera*> g_cameras;

// Each edge is clamped by itself, so a rectangle hanging over the screen is cut, not shifted: x
// -20 with width 1120 on a 1080 wide screen becomes 0..1080.
Rect ClipSafe(const ScreenState& sc, Rect r) {
    const float w = static_cast<float>(sc.width), h = static_cast<float>(sc.height);
    if (r.width <= 0 || r.height <= 0) return {0, 0, w, h};
    const float x0 = std::clamp(r.xMin(), 0.0f, w), y0 = std::clamp(r.yMin(), 0.0f, h);
    const float x1 = std::clamp(r.xMax(), 0.0f, w), y1 = std::clamp(r.yMax(), 0.0f, h);
    return Rect::MinMaxRect(x0, y0, x1, y1);
}

// The configured screen: FIZZLEPOP_SCREEN="1080x1920" and FIZZLEPOP_SAFE_AREA="x,y,w,h"
// (pixels); unset or malformed values keep the defaults (a malformed one is logged).
ScreenState FromEnvironment() {
    ScreenState sc;
    if (const char* v = std::getenv("FIZZLEPOP_SCREEN"); v && *v) {
        int w = 0, h = 0;
        char tail = 0;
        // The trailing %c catches leftover text: "1080x1920" converts two items, while
        // "1080x1920p" converts three and is refused.
        if (std::sscanf(v, "%dx%d%c", &w, &h, &tail) == 2 && w > 0 && h > 0 && w <= 16384 &&
            h <= 16384) {
            sc.width = w;
            sc.height = h;
        } else {
            Debug::LogError(std::string("FIZZLEPOP_SCREEN: \"") + v + "\" is not WIDTHxHEIGHT");
        }
    }
    // Follows the final size, so a screen set without a safe area is wholly safe; the safe area
    // below is clipped to that size too.
    sc.safe = Rect(0, 0, static_cast<float>(sc.width), static_cast<float>(sc.height));
    if (const char* v = std::getenv("FIZZLEPOP_SAFE_AREA"); v && *v) {
        float x = 0, y = 0, w = 0, h = 0;
        char tail = 0;
        if (std::sscanf(v, "%f,%f,%f,%f%c", &x, &y, &w, &h, &tail) == 4 && w > 0 && h > 0)
            sc.safe = ClipSafe(sc, Rect(x, y, w, h));
        else
            Debug::LogError(std::string("FIZZLEPOP_SAFE_AREA: \"") + v + "\" is not x,y,w,h");
    }
    return sc;
}

ScreenState& Sc() {
    // The environment is read on the first use of the screen and again on Screen::Reset.
    static ScreenState sc = FromEnvironment();
    return sc;
}

void RemoveCamera(Camera* c) {
    std::erase(g_cameras, c);
}

} // namespace

int Screen::width() {
    return Sc().width;
}
int Screen::height() {
    return Sc().height;
}
Rect Screen::safeArea() {
    return Sc().safe;
}
float Screen::dpi() {
    return 160.0f;
}

void Screen::Configure(int width, int height, Rect safeArea) {
    if (width < 1 || height < 1) {
        Debug::LogError("Screen: size " + std::to_string(width) + "x" + std::to_string(height) +
                        " refused");
        return;
    }
    Sc().width = width;
    Sc().height = height;
    // The new size must be stored first, because ClipSafe clips against it.
    Sc().safe = ClipSafe(Sc(), safeArea);
}
void Screen::SetSafeArea(Rect safeArea) {
    Sc().safe = ClipSafe(Sc(), safeArea);
}
void Screen::Reset() {
    Sc() = FromEnvironment();
}

namespace detail {
void ResetCameras() {
    g_cameras.clear();
}
} // namespace detail

void Camera::OnEnable() {
    detail::InstallEngineHooks();
    // The flag keeps a camera enabled twice from being listed twice.
    if (!registered_) g_cameras.push_back(this);
    registered_ = true;
}
void Camera::OnDisable() {
    if (registered_) RemoveCamera(this);
    registered_ = false;
}
void Camera::OnDestroy() {
    OnDisable();
}

Camera* Camera::main() {
    // The list is in order of enabling, so among several matching cameras the one enabled earliest
    // wins.
    for (Camera* c : g_cameras)
        if (c->alive() && c->isActiveAndEnabled() && c->gameObject().CompareTag("MainCamera"))
            return c;
    return nullptr;
}
const std::vector<Camera*>& Camera::allCameras() {
    return g_cameras;
}

int Camera::pixelWidth() const {
    // Fractions are cut off, and the minimum of 1 keeps aspect() and ScreenToViewportPoint from
    // dividing by zero when the rect is empty.
    return std::max(1, static_cast<int>(rect.width * Screen::width()));
}
int Camera::pixelHeight() const {
    return std::max(1, static_cast<int>(rect.height * Screen::height()));
}
float Camera::aspect() const {
    return static_cast<float>(pixelWidth()) / pixelHeight();
}

Vector3 Camera::ScreenToViewportPoint(Vector3 s) const {
    return {(s.x - rect.x * Screen::width()) / pixelWidth(),
            (s.y - rect.y * Screen::height()) / pixelHeight(), s.z};
}
Vector3 Camera::ViewportToScreenPoint(Vector3 v) const {
    return {v.x * pixelWidth() + rect.x * Screen::width(),
            v.y * pixelHeight() + rect.y * Screen::height(), v.z};
}
Vector3 Camera::ViewportToWorldPoint(Vector3 v) const {
    const Vector3 c = transform().position();
    // In perspective the half height grows with the distance v.z, held at nearClipPlane or more.
    // With orthographicSize 5 on a full 1080 x 1920 view, aspect is 0.5625 and halfW 2.8125, so
    // viewport x 1 lies 2.8125 right of the camera.
    const float halfH =
        orthographic ? orthographicSize
                     : std::max(v.z, nearClipPlane) * std::tan(fieldOfView * 0.5f * Mathf::Deg2Rad);
    const float halfW = halfH * aspect();
    return {c.x + (v.x * 2 - 1) * halfW, c.y + (v.y * 2 - 1) * halfH, c.z + v.z};
}
Vector3 Camera::WorldToViewportPoint(Vector3 w) const {
    const Vector3 c = transform().position();
    const float dz = w.z - c.z;
    // Must use the same half height as ViewportToWorldPoint, with dz in place of v.z, or the two
    // would stop being inverses.
    const float halfH =
        orthographic ? orthographicSize
                     : std::max(dz, nearClipPlane) * std::tan(fieldOfView * 0.5f * Mathf::Deg2Rad);
    const float halfW = halfH * aspect();
    return {((w.x - c.x) / halfW + 1) * 0.5f, ((w.y - c.y) / halfH + 1) * 0.5f, dz};
}
Vector3 Camera::ScreenToWorldPoint(Vector3 s) const {
    return ViewportToWorldPoint(ScreenToViewportPoint(s));
}
Vector3 Camera::WorldToScreenPoint(Vector3 w) const {
    return ViewportToScreenPoint(WorldToViewportPoint(w));
}

} // namespace engine
