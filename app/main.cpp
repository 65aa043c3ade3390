// fizzlepop: the game's executable. Runs the registered scenes in a window when one can be
// shown (builds with the window), else headless at a fixed step.
//
// Exit status: 0 after the requested frames (or an orderly quit), 2 for a bad command line,
// 1 when there is nothing to run.
#include <cstdio>
#include <string>

#include "app/CommandLine.h"
#include "app/HeadlessRun.h"
#include "engine/App.h"
#include "engine/Debug.h"
#include "engine/Engine.h"
#include "engine/Prefs.h"
#include "engine/Resources.h"
#include "engine/Scene.h"
#include "engine/Time.h"
#include "map/MapScene.h"
#include "ui/LevelSceneUi.h"
#include "ui/TitleScene.h"
#ifdef FIZZLEPOP_HAS_WINDOW
#include "frontend/Window.h"
#endif

int main(int argc, char** argv) {
    const app::ParsedCommandLine parsed = app::Parse(argc, argv);
    if (!parsed.ok) {
        std::fprintf(stderr, "fizzlepop: %s\n%s", parsed.error.c_str(), app::Usage());
        return 2;
    }
    const app::CommandLine& c = parsed.line;
    if (c.run == app::CommandLine::Run::Help) {
        std::fputs(app::Usage(), stdout);
        return 0;
    }
    if (!c.res.empty()) engine::Resources::SetRoot(c.res);
    // A level played to its end by the board's automatic step.
    if (c.run == app::CommandLine::Run::Levels) return app::RunLevels(c);
    if (!c.dataDir.empty()) engine::Application::SetDataDir(c.dataDir);
    const long frames = c.frames;

    // The title, the chapter map and the level scene with its interface.
    TitleScene::Register();
    MapScene::Register();
    LevelSceneUi::Register();
    if (engine::SceneManager::sceneCountInBuildSettings() == 0) {
        std::fprintf(stderr, "fizzlepop: no scenes are registered; nothing to run\n");
        return 1;
    }
    // Saved preferences; an unreadable file is kept aside and reported by the store itself.
    engine::Prefs::OpenDefault();
#ifdef FIZZLEPOP_HAS_WINDOW
    if (!c.headless) {
        if (frontend::DisplayAvailable()) {
            // A player at the window buys and watches videos: the desktop store and video say
            // yes unless told otherwise.
            if (!engine::Settings::Find("store_answer"))
                engine::Settings::Set("store_answer", "ok");
            if (!engine::Settings::Find("video_answer"))
                engine::Settings::Set("video_answer", "ok");
            engine::SceneManager::LoadScene(0);
            frontend::WindowOptions window;
            if (c.framesGiven) window.frames = frames;
            window.screenshot = c.screenshot;
            return frontend::RunWindow(window);
        }
        std::fprintf(stderr, "fizzlepop: no display found; running headless\n");
    }
#endif
    engine::SceneManager::LoadScene(0);
    long ran = 0;
    while (ran < frames && !engine::Engine::quitRequested()) {
        engine::Engine::Tick(1.0f / 60.0f);
        ++ran;
    }
    std::printf("fizzlepop: ran %ld frames (%.3f s) in scene '%s'\n", ran,
                engine::Time::timeAsDouble(), engine::SceneManager::GetActiveScene().name.c_str());
    return engine::Engine::quitRequested() ? engine::Engine::exitCode() : 0;
}
