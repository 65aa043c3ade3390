// The window's loop on SDL's offscreen video driver (or a real display when DISPLAY is set, as
// under xvfb-run): mouse events reach the engine as the finger in layout coordinates, Escape as
// the back key, the game's quit ends the loop with its code, and the last frame can be saved.
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "board/ItemTemplates.h"
#include "engine/Camera.h"
#include "engine/Engine.h"
#include "engine/Input.h"
#include "engine/Object.h"
#include "engine/Resources.h"
#include "engine/Scene.h"
#include "engine/Transform.h"
#include "engine/Ui.h"
#include "frontend/Window.h"
#include "offscreen.h"

using engine::Vector2;
using engine::Vector3;

namespace {

// Plays a mouse gesture into SDL's queue from inside the game's frames and records what the
// engine's input saw.
class Gesture : public engine::Component {
public:
    void Update() override {
        using engine::Input;
        SDL_Window* w = SDL_GetMouseFocus() ? SDL_GetMouseFocus() : SDL_GL_GetCurrentWindow();
        if (!w) w = SDL_GetWindowFromID(1);
        int ww = 0, wh = 0;
        if (w) SDL_GetWindowSize(w, &ww, &wh);
        ++frame;
        // A square window: the layout sits in the middle with bars left and right.
        if (frame == 1 && w) SDL_SetWindowSize(w, 600, 600);
        const int cx = ww / 2, cy = wh / 2;
        const int quarter = std::min(ww, wh * 1080 / 1920) / 4; // of the layout's width
        if (frame == 3) {
            Push(SDL_MOUSEBUTTONDOWN, cx, cy);
            widthAtPress = ww;
        }
        if (frame == 5) Push(SDL_MOUSEMOTION, cx + quarter, cy);
        if (frame == 7) Push(SDL_MOUSEBUTTONUP, cx + quarter, cy);
        // A click whose press and release arrive together, as a fast or scripted one does.
        if (frame == 9) {
            Push(SDL_MOUSEBUTTONDOWN, cx, cy);
            Push(SDL_MOUSEBUTTONUP, cx, cy);
        }
        if (frame == 12) PushKey(SDL_KEYDOWN);
        if (Input::GetMouseButtonDown(0) && Input::GetMouseButtonUp(0))
            pressAndReleaseInOneFrame = true;
        const Vector2 at{Input::mousePosition().x, Input::mousePosition().y};
        if (Input::GetMouseButtonDown(0)) (frame < 9 ? downAt : clickDownAt) = {at, frame};
        if (Input::GetMouseButton(0)) held = true;
        if (Input::GetMouseButtonUp(0)) (frame < 9 ? upAt : clickUpAt) = {at, frame};
        if (Input::GetKeyDown(engine::KeyCode::Escape)) {
            back = true;
            engine::Engine::RequestQuit(7);
        }
    }
    static void Push(Uint32 type, int x, int y) {
        SDL_Event e{};
        e.type = type;
        e.button.windowID = 1;
        if (type == SDL_MOUSEMOTION) {
            e.motion.x = x;
            e.motion.y = y;
            e.motion.state = SDL_BUTTON_LMASK;
        } else {
            e.button.button = SDL_BUTTON_LEFT;
            e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
            e.button.clicks = 1;
            e.button.x = x;
            e.button.y = y;
        }
        SDL_PushEvent(&e);
    }
    static void PushKey(Uint32 type) {
        SDL_Event e{};
        e.type = type;
        e.key.keysym.sym = SDLK_ESCAPE;
        e.key.keysym.scancode = SDL_SCANCODE_ESCAPE;
        e.key.state = SDL_PRESSED;
        SDL_PushEvent(&e);
    }

    int frame = 0;
    int widthAtPress = 0;
    bool held = false, back = false, pressAndReleaseInOneFrame = false;
    struct Seen {
        Vector2 at{-1, -1};
        int frame = -1;
    };
    Seen downAt, upAt, clickDownAt, clickUpAt;
};

Gesture* gGesture = nullptr;

void BuildScene() {
    auto& camGo = engine::GameObject::Create("Main Camera");
    camGo.tag = "MainCamera";
    camGo.transform().localPosition = Vector3{0, 0, -10};
    camGo.AddComponent<engine::Camera>().orthographicSize = 1300;
    ItemTemplates::RegisterAll();
    auto& board = engine::GameObject::Create("Board");
    const engine::Template* sq = engine::Resources::LoadTemplate(ItemTemplates::kSquare);
    for (int x = 0; x < 9; ++x)
        for (int y = 0; y < 9; ++y) {
            auto& s = engine::Instantiate(*sq, &board.transform());
            s.transform().localPosition = Vector3{(x - 4) * 160.0f, (y - 4) * 160.0f, 0};
            const engine::Template* c =
                engine::Resources::LoadTemplate(ItemTemplates::CandyPath(1 + (x + 2 * y) % 6));
            auto& item = engine::Instantiate(*c, &board.transform());
            item.transform().localPosition = Vector3{(x - 4) * 160.0f, (y - 4) * 160.0f, 0};
        }
    auto& canvasGo = engine::GameObject::Create("Canvas");
    canvasGo.AddComponent<engine::RectTransform>();
    canvasGo.AddComponent<engine::Canvas>();
    canvasGo.AddComponent<engine::CanvasScaler>();
    auto& textGo = engine::GameObject::Create("Moves", &canvasGo.transform());
    textGo.AddComponent<engine::RectTransform>();
    auto& rt = static_cast<engine::RectTransform&>(textGo.transform());
    rt.sizeDelta = Vector2{800, 160};
    rt.SetAnchoredPosition({0, 780});
    auto& text = textGo.AddComponent<engine::Text>();
    text.text = "Moves 25";
    text.fontSize = 90;
    text.alignment = engine::TextAnchor::MiddleCenter;
    gGesture = &engine::GameObject::Create("Gesture").AddComponent<Gesture>();
}

TEST(Window, MouseIsTheFingerEscapeIsBackAndQuitEndsTheLoop) {
    frontend_test::UseOffscreenVideoWithoutDisplay();
    engine::Engine::Reset();
    engine::Screen::Reset();
    engine::SceneManager::Register(0, "WindowTest", BuildScene);
    engine::SceneManager::LoadScene(0);
    ASSERT_NE(gGesture, nullptr);

    frontend::WindowOptions opt;
    opt.frames = 120; // a safety stop; the gesture quits first
    const char* png = std::getenv("FIZZLEPOP_FRONTEND_WINDOW_PNG");
    opt.screenshot = frontend_test::OutPng(png, "frontend_window.png");
    std::filesystem::remove(opt.screenshot);
    const int rc = frontend::RunWindow(opt);
    EXPECT_EQ(rc, 7) << "the game's quit code";
    EXPECT_TRUE(gGesture->back);
    EXPECT_TRUE(gGesture->held);
    // Layout coordinates, origin at the bottom left, after the window went square: the press
    // at the centre, the release a quarter of the layout's width to the right.
    EXPECT_EQ(gGesture->widthAtPress, 600);
    EXPECT_NEAR(gGesture->downAt.at.x, 540, 6);
    EXPECT_NEAR(gGesture->downAt.at.y, 960, 6);
    EXPECT_NEAR(gGesture->upAt.at.x, 810, 6);
    EXPECT_NEAR(gGesture->upAt.at.y, 960, 6);
    // The click fed at once is held for one frame, as a finger's would be.
    EXPECT_FALSE(gGesture->pressAndReleaseInOneFrame);
    EXPECT_GT(gGesture->clickDownAt.frame, 0);
    EXPECT_EQ(gGesture->clickUpAt.frame, gGesture->clickDownAt.frame + 1);
    EXPECT_TRUE(std::filesystem::exists(opt.screenshot));
    engine::Engine::Reset();
}

} // namespace
