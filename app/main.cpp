// fizzlepop: the game's executable. Runs the registered scenes in a window when one can be
// shown (builds with the window), else headless at a fixed step.
//
// Exit status: 0 after the requested frames (or an orderly quit), 2 for a bad command line,
// 1 when there is nothing to run.
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>

#include "app/HeadlessRun.h"
#include "engine/App.h"
#include "engine/Debug.h"
#include "engine/Engine.h"
#include "engine/Prefs.h"
#include "engine/Resources.h"
#include "engine/Scene.h"
#include "engine/Time.h"
#include "ui/LevelSceneUi.h"
#include "ui/TitleScene.h"
#ifdef FIZZLEPOP_HAS_WINDOW
#include "frontend/Window.h"
#endif

namespace {

constexpr const char* kUsage =
    "usage: fizzlepop [--headless] [--frames N | --seconds S] [--res DIR] [--data-dir DIR]\n"
    "                 [--help]\n"
    "       fizzlepop --headless --level N [--seed S] [--levels A-B]  (--level --help)\n"
    "  --headless    run without a window at a fixed 1/60 s step\n"
    "  --frames N    stop after N frames (default 600)\n"
    "  --seconds S   stop after S seconds of game time\n"
    "  --res DIR     read built-in resources from DIR instead of LevelRes/\n"
    "  --data-dir DIR  keep saved data in DIR (default $FIZZLEPOP_DATA, else\n"
    "                the user's data folder/fizzlepop)\n"
#ifdef FIZZLEPOP_HAS_WINDOW
    "  --screenshot FILE  in the window, write the last frame drawn to FILE (PNG)\n"
    "  Without --headless the game opens a window when a display is present; --frames\n"
    "  and --seconds then stop it early. The title's Play opens the level of the saved\n"
    "  progress; the mouse is the finger, Escape the back key.\n"
#endif
    ;

bool ParseInt(std::string_view text, long& out) {
    auto [p, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && p == text.data() + text.size();
}

int Usage(const std::string& problem) {
    std::fprintf(stderr, "fizzlepop: %s\n%s", problem.c_str(), kUsage);
    return 2;
}

} // namespace

int main(int argc, char** argv) {
    // A level played to its end by the board's automatic step has its own command line.
    if (headless::WantsLevelRun(argc, argv)) return headless::RunCli(argc, argv);
    constexpr float kStep = 1.0f / 60.0f;
    long frames = 600;
    bool framesGiven = false, secondsGiven = false;
    bool headlessAsked = false;
#ifdef FIZZLEPOP_HAS_WINDOW
    std::string screenshot;
#endif
    for (int i = 1; i < argc; ++i) {
        std::string_view arg = argv[i];
        auto value = [&](std::string_view& out) {
            if (i + 1 >= argc) return false;
            out = argv[++i];
            return true;
        };
        std::string_view v;
        if (arg == "--help" || arg == "-h") {
            std::fputs(kUsage, stdout);
            return 0;
        } else if (arg == "--headless") {
            headlessAsked = true;
#ifdef FIZZLEPOP_HAS_WINDOW
        } else if (arg == "--screenshot") {
            if (!value(v) || v.empty()) return Usage("--screenshot needs a file name");
            screenshot = std::string(v);
#endif
        } else if (arg == "--frames") {
            if (!value(v) || !ParseInt(v, frames) || frames < 0) {
                return Usage("--frames needs a whole number of frames (0 or more)");
            }
            framesGiven = true;
        } else if (arg == "--seconds") {
            if (!value(v)) return Usage("--seconds needs a number of seconds");
            std::string s(v);
            char* end = nullptr;
            double seconds = std::strtod(s.c_str(), &end);
            if (end != s.c_str() + s.size() || !std::isfinite(seconds) || seconds < 0) {
                return Usage("--seconds needs a number of seconds (0 or more)");
            }
            frames = std::lround(std::ceil(seconds / kStep - 1e-6));
            secondsGiven = true;
        } else if (arg == "--res") {
            if (!value(v) || v.empty()) return Usage("--res needs a folder");
            engine::Resources::SetRoot(std::string(v));
        } else if (arg == "--data-dir") {
            if (!value(v) || v.empty()) return Usage("--data-dir needs a folder");
            engine::Application::SetDataDir(std::string(v));
        } else {
            return Usage("unknown option '" + std::string(arg) + "'");
        }
    }
    if (framesGiven && secondsGiven) return Usage("give --frames or --seconds, not both");

    // The title (Play opens the level of the saved progress) and the level scene with its
    // interface; the map scene is not part of the game yet.
    TitleScene::Register();
    LevelSceneUi::Register();
    if (engine::SceneManager::sceneCountInBuildSettings() == 0) {
        std::fprintf(stderr, "fizzlepop: no scenes are registered; nothing to run\n");
        return 1;
    }
    // Saved preferences; an unreadable file is kept aside and reported by the store itself.
    engine::Prefs::OpenDefault();
#ifdef FIZZLEPOP_HAS_WINDOW
    if (!headlessAsked) {
        if (frontend::DisplayAvailable()) {
            engine::SceneManager::LoadScene(0);
            frontend::WindowOptions window;
            if (framesGiven || secondsGiven) window.frames = frames;
            window.screenshot = screenshot;
            return frontend::RunWindow(window);
        }
        std::fprintf(stderr, "fizzlepop: no display found; running headless\n");
    }
#endif
    (void)headlessAsked;
    engine::SceneManager::LoadScene(0);
    long ran = 0;
    while (ran < frames && !engine::Engine::quitRequested()) {
        engine::Engine::Tick(kStep);
        ++ran;
    }
    std::printf("fizzlepop: ran %ld frames (%.3f s) in scene '%s'\n", ran,
                engine::Time::timeAsDouble(), engine::SceneManager::GetActiveScene().name.c_str());
    return engine::Engine::quitRequested() ? engine::Engine::exitCode() : 0;
}
