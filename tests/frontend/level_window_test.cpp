// A shipped level in the window's drawing and under the mouse: the board drawn offscreen
// shows each candy's colour where the item grid holds it, and a mouse drag in the window
// swaps two candies (a match counts a move; a swap without one moves back).
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "board/ItemManager.h"
#include "ui/LevelScene.h"
#include "board/M_GamePlay.h"
#include "engine/Camera.h"
#include "engine/Debug.h"
#include "engine/Engine.h"
#include "engine/Object.h"
#include "engine/Prefs.h"
#include "engine/Random.h"
#include "engine/Scene.h"
#include "engine/Transform.h"
#include "frontend/Look.h"
#include "frontend/Window.h"
#include "level/LevelManager.h"
#include "level_open.h"
#include "offscreen.h"
#include "ui/LevelSceneUi.h"

using engine::Vector2;
using engine::Vector3;
using frontend_test::Near;
using frontend_test::Offscreen;
using frontend_test::OpenLevel;
using frontend_test::Rgb;
using frontend_test::Str;
using frontend_test::ToRgb;

namespace {

bool Playing() {
    const M_GamePlay* gp = M_GamePlay::Instance.get();
    const LevelManager* lm = LevelManager::Instance.get();
    return gp && lm && lm->isLevelLoaded && gp->m_gameState() == M_GameState::playing &&
           gp->ItemAt(4, 4) != nullptr;
}

// A plain candy's colour code, 0 for anything else.
int Colour(const M_GamePlay& gp, int x, int y) {
    if (x < 0 || y < 0 || x > 8 || y > 8) return 0;
    const ItemManager* im = gp.ItemAt(x, y);
    if (!im || im->ItemType != M_ItemType::Normal) return 0;
    const int c = static_cast<int>(im->m_Color);
    return c >= 1 && c <= 6 ? c : 0;
}

// Whether swapping a and b lines up three of a colour through either cell.
bool SwapMatches(const M_GamePlay& gp, Vector2 a, Vector2 b) {
    const int ax = static_cast<int>(a.x), ay = static_cast<int>(a.y);
    const int bx = static_cast<int>(b.x), by = static_cast<int>(b.y);
    auto at = [&](int x, int y) {
        if (x == ax && y == ay) return Colour(gp, bx, by);
        if (x == bx && y == by) return Colour(gp, ax, ay);
        return Colour(gp, x, y);
    };
    auto runThrough = [&](int x, int y) {
        const int c = at(x, y);
        if (c == 0) return false;
        int h = 1, v = 1;
        for (int i = x - 1; i >= 0 && at(i, y) == c; --i)
            ++h;
        for (int i = x + 1; i <= 8 && at(i, y) == c; ++i)
            ++h;
        for (int j = y - 1; j >= 0 && at(x, j) == c; --j)
            ++v;
        for (int j = y + 1; j <= 8 && at(x, j) == c; ++j)
            ++v;
        return h >= 3 || v >= 3;
    };
    return runThrough(ax, ay) || runThrough(bx, by);
}

// A pair of side-by-side plain candies of two colours whose swap does or does not match.
bool FindSwap(const M_GamePlay& gp, bool matching, Vector2& a, Vector2& b) {
    for (int y = 1; y < 8; ++y)
        for (int x = 1; x < 7; ++x) {
            const int c = Colour(gp, x, y), d = Colour(gp, x + 1, y);
            if (c == 0 || d == 0 || c == d) continue;
            a = Vector2{static_cast<float>(x), static_cast<float>(y)};
            b = Vector2{static_cast<float>(x + 1), static_cast<float>(y)};
            if (SwapMatches(gp, a, b) == matching) return true;
        }
    return false;
}

// Where a cell's candy is on the engine's screen (bottom-left origin).
Vector2 CellOnScreen(const M_GamePlay& gp, int x, int y) {
    const ItemManager* im = gp.ItemAt(x, y);
    const Vector3 world = im->transform().position();
    const Vector3 s = engine::Camera::main()->WorldToScreenPoint(world);
    return Vector2{s.x, s.y};
}

TEST(LevelBoard, ShippedLevelCellsShowTheCandyColoursOfTheItemGrid) {
    OpenLevel(1);
    int frames = 0;
    while (!Playing() && frames < 600) {
        engine::Engine::Tick(1.0f / 60.0f);
        ++frames;
    }
    ASSERT_TRUE(Playing()) << "level 1 did not settle into play";
    for (int i = 0; i < 30; ++i) // a few more frames: nothing moves on a settled board
        engine::Engine::Tick(1.0f / 60.0f);
    const M_GamePlay& gp = *M_GamePlay::Instance.get();

    Offscreen out;
    ASSERT_TRUE(out.ok());
    out.Draw();
    const char* png = std::getenv("FIZZLEPOP_FRONTEND_LEVEL_PNG");
    EXPECT_TRUE(out.WritePng(frontend_test::OutPng(png, "frontend_level.png")));

    int checked = 0;
    for (int x = 0; x < 9; ++x)
        for (int y = 0; y < 9; ++y) {
            const int c = Colour(gp, x, y);
            if (c == 0) continue;
            // A little below the centre, clear of the picture's highlight.
            const Vector2 p = CellOnScreen(gp, x, y) + Vector2{0, -gp.UnitScale * 0.06f};
            const Rgb want = ToRgb(frontend::CandyColor(c));
            const Rgb got = out.At(p);
            EXPECT_TRUE(Near(got, want))
                << "cell " << x << "," << y << " colour " << c << " shows " << Str(got);
            ++checked;
        }
    EXPECT_GT(checked, 60) << "a plain level's board is mostly plain candies";
    // The top bar's moves counter is written out above the board.
    const LevelManager& lm = *LevelManager::Instance.get();
    EXPECT_GT(lm.StepLeft, 0);
    EXPECT_GT(out.Count(Vector2{60, 1660}, Vector2{320, 1840}, Rgb{255, 255, 255}), 200)
        << "no moves counter drawn";
    engine::Engine::Reset();
}

// Drives a mouse drag through SDL's event queue once the board is in play, then waits for
// the board to settle and records what became of the two cells.
class DragDriver : public engine::Component {
public:
    bool matching = true;
    bool started = false, done = false;
    int stepsBefore = 0, stepsAfter = 0;
    int colourA = 0, colourB = 0;           // before the drag
    int colourAAfter = 0, colourBAfter = 0; // once the board settled again
    bool leftPlaying = false;
    Vector2 a, b;

    void Update() override {
        M_GamePlay* gp = M_GamePlay::Instance.get();
        LevelManager* lm = LevelManager::Instance.get();
        if (!gp || !lm) return;
        if (!started) {
            if (!Playing() || ++settled_ < 20) return;
            if (!FindSwap(*gp, matching, a, b)) {
                done = true;
                engine::Engine::RequestQuit(3);
                return;
            }
            started = true;
            stepsBefore = lm->StepLeft;
            colourA = Colour(*gp, static_cast<int>(a.x), static_cast<int>(a.y));
            colourB = Colour(*gp, static_cast<int>(b.x), static_cast<int>(b.y));
            from_ = CellOnScreen(*gp, static_cast<int>(a.x), static_cast<int>(a.y));
            to_ = CellOnScreen(*gp, static_cast<int>(b.x), static_cast<int>(b.y));
            Push(SDL_MOUSEBUTTONDOWN, from_);
            frame_ = 0;
            return;
        }
        ++frame_;
        if (frame_ == 3) Push(SDL_MOUSEMOTION, from_ + (to_ - from_) * 0.5f);
        if (frame_ == 6) Push(SDL_MOUSEMOTION, to_);
        if (frame_ == 9) Push(SDL_MOUSEBUTTONUP, to_);
        if (frame_ > 9 && gp->m_gameState() != M_GameState::playing) leftPlaying = true;
        // Settled: back in play with nothing running, a good while after the release.
        if (frame_ > 90 && Playing() && gp->explosionCount() <= 0) {
            stepsAfter = lm->StepLeft;
            colourAAfter = Colour(*gp, static_cast<int>(a.x), static_cast<int>(a.y));
            colourBAfter = Colour(*gp, static_cast<int>(b.x), static_cast<int>(b.y));
            done = true;
            engine::Engine::RequestQuit(0);
        }
    }

private:
    // A layout point (engine screen, bottom-left origin) as a window event.
    static void Push(Uint32 type, Vector2 screen) {
        SDL_Window* w = nullptr;
        for (Uint32 id = 1; id < 64 && !w; ++id)
            w = SDL_GetWindowFromID(id);
        if (!w) return;
        SDL_Renderer* r = SDL_GetRenderer(w);
        int wx = 0, wy = 0;
        const float lx = screen.x, ly = static_cast<float>(engine::Screen::height()) - screen.y;
        if (r) {
            SDL_RenderLogicalToWindow(r, lx, ly, &wx, &wy);
        } else {
            wx = static_cast<int>(lx);
            wy = static_cast<int>(ly);
        }
        SDL_Event e{};
        e.type = type;
        if (type == SDL_MOUSEMOTION) {
            e.motion.windowID = SDL_GetWindowID(w);
            e.motion.x = wx;
            e.motion.y = wy;
            e.motion.state = SDL_BUTTON_LMASK;
        } else {
            e.button.windowID = SDL_GetWindowID(w);
            e.button.button = SDL_BUTTON_LEFT;
            e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
            e.button.clicks = 1;
            e.button.x = wx;
            e.button.y = wy;
        }
        SDL_PushEvent(&e);
    }

    int settled_ = 0;
    int frame_ = 0;
    Vector2 from_, to_;
};

TEST(LevelWindow, MouseDragSwapsTwoCandies) {
    frontend_test::UseOffscreenVideoWithoutDisplay();
    struct Case {
        bool matching;
        const char* what;
    };
    for (const Case c :
         {Case{true, "a swap that matches"}, Case{false, "a swap without a match"}}) {
        SCOPED_TRACE(c.what);
        OpenLevel(1);
        auto& driver = engine::GameObject::Create("Driver").AddComponent<DragDriver>();
        driver.matching = c.matching;
        frontend::WindowOptions opt;
        opt.frames = 1200; // a safety stop; the driver quits once the board settled
        const int rc = frontend::RunWindow(opt);
        ASSERT_TRUE(driver.done) << "the board never settled after the drag";
        ASSERT_EQ(rc, 0) << "no such pair on the board";
        EXPECT_TRUE(driver.leftPlaying) << "the drag started no turn";
        if (c.matching) {
            EXPECT_EQ(driver.stepsAfter, driver.stepsBefore - 1) << "the move was not counted";
        } else {
            EXPECT_EQ(driver.stepsAfter, driver.stepsBefore);
            EXPECT_EQ(driver.colourAAfter, driver.colourA) << "the candies did not move back";
            EXPECT_EQ(driver.colourBAfter, driver.colourB);
        }
        engine::Engine::Reset();
    }
}

} // namespace
