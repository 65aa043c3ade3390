#pragma once
// Drawing into a pixel buffer with SDL's software renderer: the engine's 1080x1920 screen,
// pixel for pixel, read back for checks and written as a PNG for a person to look at.
#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/Camera.h"
#include "engine/Engine.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/Transform.h"
#include "frontend/Png.h"
#include "frontend/SceneRenderer.h"
#include "support/Frames.h"

namespace frontend_test {

// The window tests run on a real display when one is set (as under xvfb-run), else on SDL's
// offscreen video driver.
inline void UseOffscreenVideoWithoutDisplay() {
    const char* display = std::getenv("DISPLAY");
    if (!(display && *display)) setenv("SDL_VIDEODRIVER", "offscreen", 0);
}

using engine::Color;
using engine::Vector2;

// Where a window test writes a picture: the path a setting names, else a file of the given
// name under the build's test output (never the working directory).
inline std::string OutPng(const char* chosen, const std::string& name) {
    if (chosen && *chosen) return chosen;
#ifdef FIZZLEPOP_TEST_OUTPUT
    const std::filesystem::path dir = FIZZLEPOP_TEST_OUTPUT;
#else
    const std::filesystem::path dir = std::filesystem::temp_directory_path() / "fizzlepop-tests";
#endif
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    return (dir / name).string();
}

struct Rgb {
    int r = 0, g = 0, b = 0;
};

inline Rgb ToRgb(Color c) {
    return Rgb{static_cast<int>(std::lround(c.r * 255)), static_cast<int>(std::lround(c.g * 255)),
               static_cast<int>(std::lround(c.b * 255))};
}

inline bool Near(Rgb a, Rgb b, int tol = 6) {
    return std::abs(a.r - b.r) <= tol && std::abs(a.g - b.g) <= tol && std::abs(a.b - b.b) <= tol;
}

// The tests' frame step, under this folder's name.
using testkit::Frames;

// Screen point of an overlay object's centre (layout point + half the 1080x1920 screen).
inline Vector2 ScreenOf(const engine::GameObject& go) {
    const engine::Vector3 p = go.transform().position();
    return Vector2{p.x + 540, p.y + 960};
}

inline std::string Str(Rgb c) {
    return "(" + std::to_string(c.r) + "," + std::to_string(c.g) + "," + std::to_string(c.b) + ")";
}

// A software renderer over a 1080x1920 surface: the engine's screen, pixel for pixel.
class Offscreen {
public:
    // `scale`: output pixels per screen pixel, as in a window of another size (the screen is
    // letterboxed into it, and At() then reads output pixels).
    explicit Offscreen(float scale = 1.0f) {
        TTF_Init();
        const int w = engine::Screen::width(), h = engine::Screen::height();
        surface_ = SDL_CreateRGBSurfaceWithFormat(0, static_cast<int>(std::lround(w * scale)),
                                                  static_cast<int>(std::lround(h * scale)), 32,
                                                  SDL_PIXELFORMAT_RGBA32);
        renderer_ = surface_ ? SDL_CreateSoftwareRenderer(surface_) : nullptr;
        if (renderer_ && scale != 1.0f) SDL_RenderSetLogicalSize(renderer_, w, h);
        if (renderer_) scene_ = std::make_unique<frontend::SceneRenderer>(renderer_);
        if (scene_) scene_->SetOutputScale(scale);
    }
    // An output of its own size, `outW` x `outH` pixels, with the screen letterboxed into it as
    // a window of that shape shows it (a wide window gets bars at the sides). At() reads output
    // pixels.
    Offscreen(int outW, int outH) {
        TTF_Init();
        surface_ = SDL_CreateRGBSurfaceWithFormat(0, outW, outH, 32, SDL_PIXELFORMAT_RGBA32);
        renderer_ = surface_ ? SDL_CreateSoftwareRenderer(surface_) : nullptr;
        if (renderer_)
            SDL_RenderSetLogicalSize(renderer_, engine::Screen::width(), engine::Screen::height());
        if (renderer_) scene_ = std::make_unique<frontend::SceneRenderer>(renderer_);
        if (scene_)
            scene_->SetOutputScale(
                std::min(static_cast<float>(outW) / static_cast<float>(engine::Screen::width()),
                         static_cast<float>(outH) / static_cast<float>(engine::Screen::height())));
    }
    ~Offscreen() {
        scene_.reset();
        if (renderer_) SDL_DestroyRenderer(renderer_);
        if (surface_) SDL_FreeSurface(surface_);
        TTF_Quit();
    }
    bool ok() const { return scene_ != nullptr; }
    frontend::SceneRenderer& scene() { return *scene_; }

    void Draw() {
        scene_->Draw();
        SDL_RenderPresent(renderer_);
        frontend::ReadPixels(renderer_, pixels_, w_, h_);
    }
    // The pixel at engine screen coordinates (bottom-left origin).
    Rgb At(Vector2 screen) const {
        const int x = static_cast<int>(std::floor(screen.x));
        const int y = h_ - 1 - static_cast<int>(std::floor(screen.y));
        if (x < 0 || y < 0 || x >= w_ || y >= h_) return Rgb{-1, -1, -1};
        const size_t i =
            (static_cast<size_t>(y) * static_cast<size_t>(w_) + static_cast<size_t>(x)) * 4;
        return Rgb{pixels_[i], pixels_[i + 1], pixels_[i + 2]};
    }
    // Pixels inside a screen box whose colour is near `c`.
    int Count(Vector2 lo, Vector2 hi, Rgb c, int tol = 40) const {
        int n = 0;
        for (int y = static_cast<int>(lo.y); y < static_cast<int>(hi.y); ++y)
            for (int x = static_cast<int>(lo.x); x < static_cast<int>(hi.x); ++x)
                if (Near(At(Vector2{x + 0.5f, y + 0.5f}), c, tol)) ++n;
        return n;
    }
    bool WritePng(const std::string& path) const {
        return frontend::WritePng(path, pixels_, w_, h_);
    }

private:
    SDL_Surface* surface_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    std::unique_ptr<frontend::SceneRenderer> scene_;
    std::vector<std::uint8_t> pixels_;
    int w_ = 0, h_ = 0;
};

} // namespace frontend_test
