// fizzlepop: the game's executable. Runs the registered scenes in a window when one can be
// shown (builds with the window), else headless at a fixed step.
//
// Exit status: 0 after the requested frames (or an orderly quit), 2 for a bad command line,
// 1 when there is nothing to run or another copy of the game is using the data folder.
//
// The data folder is locked for the process's whole life (Prefs::HoldFolder): a second copy
// on the same folder would keep its own picture of the saved values and undo the other's.
#include <cstdio>
#include <string>

#include "app/CommandLine.h"
#include "app/HeadlessRun.h"
#include "app/SaveNotice.h"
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
#include "app/WindowLoader.h"
#include "frontend/WindowModule.h"
#endif

namespace {

// Another copy holds the folder: said on standard error, and in a message box when the
// game would open its window.
int RefuseBusyFolder(const app::CommandLine& c, const std::string& message) {
    std::fprintf(stderr, "fizzlepop: %s\n", message.c_str());
#ifdef FIZZLEPOP_HAS_WINDOW
    if (!c.headless && c.run != app::CommandLine::Run::Levels) {
        const frontend::WindowModule* window = app::LoadWindowModule(nullptr);
        if (window && window->displayAvailable()) window->showMessage("Fizzlepop", message);
    }
#else
    (void)c;
#endif
    return 1;
}

} // namespace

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
    std::string busy;
    // A level played to its end by the board's automatic step (saving only with a folder).
    if (c.run == app::CommandLine::Run::Levels) {
        if (!c.dataDir.empty() && !engine::Prefs::HoldFolder(c.dataDir, &busy))
            return RefuseBusyFolder(c, busy);
        return app::RunLevels(c);
    }
    if (!c.dataDir.empty()) engine::Application::SetDataDir(c.dataDir);
    if (!engine::Prefs::HoldFolder(engine::Application::persistentDataPath(), &busy))
        return RefuseBusyFolder(c, busy);
    const long frames = c.frames;
    // --log: the game's own log to standard error, held on over the title's debug switch.
    if (c.log) {
        engine::Debug::HoldEnabled(true);
        engine::Debug::SetAllToStderr(true);
    }

    // The title, the chapter map and the level scene with its interface.
    TitleScene::Register();
    MapScene::Register();
    LevelSceneUi::Register();
    if (engine::SceneManager::sceneCountInBuildSettings() == 0) {
        std::fprintf(stderr, "fizzlepop: no scenes are registered; nothing to run\n");
        return 1;
    }
    // Saved preferences; an unreadable file is kept aside and reported by the store itself.
    const engine::PrefsOpenReport opened = engine::Prefs::OpenDefault();
    if (opened.folderInUse) return RefuseBusyFolder(c, opened.error);
#ifdef FIZZLEPOP_HAS_WINDOW
    if (!c.headless) {
        // The window's libraries are loaded only now, with the window module.
        std::string why;
        const frontend::WindowModule* window = app::LoadWindowModule(&why);
        if (!window) {
            std::fprintf(stderr, "fizzlepop: the window cannot be opened: %s\n", why.c_str());
            return 1;
        }
        if (window->displayAvailable()) {
            app::ShowSaveProblemsAsToasts();
            // A player at the window buys and watches videos: the desktop store and video say
            // yes unless told otherwise.
            if (!engine::Settings::Find("store_answer"))
                engine::Settings::Set("store_answer", "ok");
            if (!engine::Settings::Find("video_answer"))
                engine::Settings::Set("video_answer", "ok");
            engine::SceneManager::LoadScene(0);
            frontend::WindowOptions options;
            if (c.framesGiven) options.frames = frames;
            options.screenshot = c.screenshot;
            return window->runWindow(options);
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
