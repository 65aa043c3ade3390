/*
 * Opens an SDL window and runs the engine in it, one tick and one drawn frame per pass of the loop
 * in RunWindow. SDL events pass through HandleEvent, which turns them into engine input and
 * application notices before the tick, so game code sees them in that same frame. Start-up goes
 * video, font library, window, renderer, scene; a failed step prints its reason and returns 1, and
 * the Sdl guard releases whatever had been started. A release that arrives in the frame of its own
 * press waits in a queue for the next frame.
 */
#include "frontend/Window.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "engine/Camera.h"
#include "engine/Engine.h"
#include "engine/Input.h"
#include "engine/Time.h"
#include "frontend/Png.h"
#include "frontend/SceneRenderer.h"

namespace frontend {

bool DisplayAvailable() {
    // A variable that is set but empty counts as unset, hence the test of the first character.
    // Without either one the answer comes from really starting SDL's video, which also covers
    // platforms that use neither variable.
    const char* x = std::getenv("DISPLAY");
    const char* w = std::getenv("WAYLAND_DISPLAY");
    if ((x && *x) || (w && *w)) return true;
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return false;
    // SDL counts subsystem starts, so this undoes just the probe's own start and leaves video
    // running for anyone who already had it.
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return true;
}

bool ShowMessage(const std::string& title, const std::string& text) {
    // With no parent window the box works before RunWindow has opened anything, and the call
    // blocks until the player closes it.
    return SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, title.c_str(), text.c_str(), nullptr) ==
           0;
}

engine::Vector2 LogicalToScreen(float x, float y) {
    // Only y flips: on a screen 1920 high, a click at y = 1900, near the bottom edge, becomes 20.
    return engine::Vector2{x, static_cast<float>(engine::Screen::height()) - y};
}

namespace {

// Owns the SDL objects of one RunWindow call. Each flag or pointer is set only after its step
// succeeded, so an early return undoes exactly what was done, in reverse order: the renderer goes
// before its window, and the video subsystem last.
struct Sdl {
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    bool video = false, ttf = false;
    ~Sdl() {
        if (renderer) SDL_DestroyRenderer(renderer);
        if (window) SDL_DestroyWindow(window);
        if (ttf) TTF_Quit();
        if (video) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
};

int Fail(const std::string& what) {
    std::fprintf(stderr, "fizzlepop: %s\n", what.c_str());
    return 1;
}

void HandleEvent(const SDL_Event& e, bool& closed) {
    using engine::Input;
    switch (e.type) {
    case SDL_QUIT:
        closed = true;
        break;
    case SDL_MOUSEBUTTONDOWN:
        if (e.button.button == SDL_BUTTON_LEFT)
            Input::FeedPointerDown(
                LogicalToScreen(static_cast<float>(e.button.x), static_cast<float>(e.button.y)));
        break;
    case SDL_MOUSEBUTTONUP:
        if (e.button.button == SDL_BUTTON_LEFT)
            Input::FeedPointerUp(
                LogicalToScreen(static_cast<float>(e.button.x), static_cast<float>(e.button.y)));
        break;
    case SDL_MOUSEMOTION:
        Input::FeedPointerMove(
            LogicalToScreen(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)));
        break;
    case SDL_MOUSEWHEEL:
        // Wheel values are distances rather than positions, so they skip LogicalToScreen; the
        // precise fields keep the fractions of smooth scrolling.
        Input::FeedScroll(engine::Vector2{e.wheel.preciseX, e.wheel.preciseY});
        break;
    case SDL_KEYDOWN:
    case SDL_KEYUP:
        // Key repeat sends further key-down events while a key is held; dropping them gives the
        // engine one down and one up per press.
        if (e.key.repeat == 0 &&
            (e.key.keysym.sym == SDLK_ESCAPE || e.key.keysym.sym == SDLK_AC_BACK)) {
            if (e.type == SDL_KEYDOWN)
                Input::FeedKeyDown(engine::KeyCode::Escape);
            else
                Input::FeedKeyUp(engine::KeyCode::Escape);
        }
        break;
    case SDL_WINDOWEVENT:
        switch (e.window.event) {
        case SDL_WINDOWEVENT_FOCUS_GAINED:
            engine::Engine::NotifyApplicationFocus(true);
            break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
            engine::Engine::NotifyApplicationFocus(false);
            break;
        case SDL_WINDOWEVENT_MINIMIZED:
            engine::Engine::NotifyApplicationPause(true);
            break;
        case SDL_WINDOWEVENT_RESTORED:
            engine::Engine::NotifyApplicationPause(false);
            break;
        default:
            break;
        }
        break;
    default:
        break;
    }
}

bool IsPress(const SDL_Event& e) {
    return e.type == SDL_MOUSEBUTTONDOWN && e.button.button == SDL_BUTTON_LEFT;
}
bool IsRelease(const SDL_Event& e) {
    return e.type == SDL_MOUSEBUTTONUP && e.button.button == SDL_BUTTON_LEFT;
}

} // namespace

int RunWindow(const WindowOptions& options) {
    // Declared before the scene, so it is destroyed after it: the scene's renderer and the font
    // library are still alive while the scene is torn down.
    Sdl sdl;
    // Touch screens already send mouse events; do not count them twice.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "1");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
        return Fail(std::string("cannot start the display: ") + SDL_GetError());
    sdl.video = true;
    if (TTF_Init() != 0)
        return Fail(std::string("cannot start the font library: ") + TTF_GetError());
    sdl.ttf = true;

    const int W = engine::Screen::width(), H = engine::Screen::height();
    // The reference shape at up to 90% of the desktop's height.
    int winH = H / 2, winW = W / 2;
    SDL_Rect usable;
    // Integer arithmetic keeps the layout's shape. For a 1080x1920 layout, a usable area 1040 high
    // gives a height of 936 and a width of 526; if that area is only 500 wide, the width becomes
    // 450 and the height 800.
    if (SDL_GetDisplayUsableBounds(0, &usable) == 0 && usable.h > 0) {
        winH = std::min(H, usable.h * 9 / 10);
        winW = winH * W / H;
        if (winW > usable.w) {
            winW = usable.w * 9 / 10;
            winH = winW * H / W;
        }
    }
    sdl.window = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED,
                                  SDL_WINDOWPOS_CENTERED, std::max(winW, 90), std::max(winH, 160),
                                  SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!sdl.window) return Fail(std::string("cannot open the window: ") + SDL_GetError());
    sdl.renderer =
        SDL_CreateRenderer(sdl.window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    // Software drawing is the fallback where no accelerated renderer can be made; it has no vsync
    // request, so the delay at the end of the loop paces it.
    if (!sdl.renderer) sdl.renderer = SDL_CreateRenderer(sdl.window, -1, SDL_RENDERER_SOFTWARE);
    if (!sdl.renderer) return Fail(std::string("cannot draw in the window: ") + SDL_GetError());
    // Letterboxes the layout into the window and maps mouse events back to it.
    SDL_RenderSetLogicalSize(sdl.renderer, W, H);

    SceneRenderer scene(sdl.renderer);
    if (!scene.hasFont()) return Fail(scene.error());

    const Uint64 freq = SDL_GetPerformanceFrequency();
    Uint64 last = SDL_GetPerformanceCounter();
    long ran = 0;
    bool closed = false;
    std::vector<std::uint8_t> pixels;
    std::vector<SDL_Event> held; // events kept for the next frame, in order
    while (!closed && !engine::Engine::quitRequested() &&
           (options.frames < 0 || ran < options.frames)) {
        // A press is held for at least one frame, as a finger on a phone always is: a fast or
        // scripted click brings its release in the frame of its own press, and then the
        // release and whatever follows it wait for the next frame. Game code that reads
        // "released this frame and not pressed in it" would otherwise never see that click.
        SDL_Event e;
        bool pressedThisFrame = false;
        // Each handled event is erased from the front, so i stays 0. Press, release, press,
        // release in one poll are spread over three frames: press; release and press; release.
        for (std::size_t i = 0; i < held.size();) {
            e = held[i];
            if (IsRelease(e) && pressedThisFrame) break;
            pressedThisFrame |= IsPress(e);
            HandleEvent(e, closed);
            held.erase(held.begin() + static_cast<std::ptrdiff_t>(i));
        }
        while (SDL_PollEvent(&e)) {
            // Once one event is held, all later ones queue behind it, even a close request,
            // because overtaking would change their order.
            if (!held.empty() || (IsRelease(e) && pressedThisFrame)) {
                held.push_back(e);
                continue;
            }
            pressedThisFrame |= IsPress(e);
            HandleEvent(e, closed);
        }
        // The quit notice goes out before leaving, and no further tick or drawing follows it.
        if (closed) {
            engine::Engine::NotifyApplicationQuit();
            break;
        }
        const Uint64 now = SDL_GetPerformanceCounter();
        // A stall (a dragged window, a debugger) is not played back as one long step.
        const float dt = std::min(0.1f, static_cast<float>(now - last) / static_cast<float>(freq));
        last = now;
        // The first tick gets a fixed 1/60 second, since the time measured so far is start-up
        // rather than play.
        engine::Engine::Tick(ran == 0 ? 1.0f / 60.0f : dt);
        ++ran;

        int ow = 0, oh = 0;
        SDL_GetRendererOutputSize(sdl.renderer, &ow, &oh);
        // The smaller ratio is the one the letterboxed layout really gets: an output of 540x1200
        // for 1080x1920 gives min(0.5, 0.625) = 0.5. The output size is in real pixels, which on
        // high-density displays exceeds the window size.
        scene.SetOutputScale(std::min(static_cast<float>(ow) / W, static_cast<float>(oh) / H));
        scene.Draw();
        const bool lastFrame = options.frames >= 0 && ran >= options.frames;
        // The pixels are read before presenting, because the back buffer's content is not
        // dependable afterwards. ran is already incremented, so with frames = 1 the first pass is
        // the last frame.
        if (!options.screenshot.empty() && (lastFrame || engine::Engine::quitRequested())) {
            int pw = 0, ph = 0;
            std::string err;
            if (!ReadPixels(sdl.renderer, pixels, pw, ph) ||
                !WritePng(options.screenshot, pixels, pw, ph, &err))
                std::fprintf(stderr, "fizzlepop: screenshot not written: %s\n",
                             err.empty() ? SDL_GetError() : err.c_str());
        }
        SDL_RenderPresent(sdl.renderer);

        // 60 frames per second unless the game asks for another rate.
        const int fps = engine::Time::targetFrameRate() > 0 ? engine::Time::targetFrameRate() : 60;
        const double budget = 1.0 / fps;
        const double spent =
            static_cast<double>(SDL_GetPerformanceCounter() - now) / static_cast<double>(freq);
        // Time spent waiting for vsync counts as spent, so the two waits do not add up. At 30
        // frames per second with 10 ms spent, the delay is 23 ms, the fraction being dropped.
        if (spent < budget) SDL_Delay(static_cast<Uint32>((budget - spent) * 1000.0));
    }
    std::printf("fizzlepop: window closed after %ld frames\n", ran);
    return engine::Engine::quitRequested() ? engine::Engine::exitCode() : 0;
}

} // namespace frontend
