#pragma once
// The chapter map run in the window on SDL's offscreen video driver (or a real display),
// driven by a script that feeds the mouse and keys once a frame as a player would.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <vector>
#include <string>

#include "engine/App.h"
#include "engine/Debug.h"
#include "engine/Engine.h"
#include "engine/Input.h"
#include "engine/Object.h"
#include "engine/Prefs.h"
#include "engine/Random.h"
#include "engine/Scene.h"
#include "engine/Ui.h"
#include "foundation/saved/M_GameData.h"
#include "foundation/tuning/M_Functions.h"
#include "foundation/tuning/Vals.h"
#include "frontend/Window.h"
#include "map/MapScene.h"
#include "offscreen.h"
#include "ui/LevelSceneUi.h"
#include "ui/TitleScene.h"

namespace frontend_test {

// Runs a script once a frame; taps press and release the mouse over two frames.
class Driver : public engine::Component {
public:
    std::function<bool(Driver&)> step; // true: quit now
    int frame = 0;
    void Tap(engine::Vector2 at) {
        engine::Input::FeedPointerDown(at);
        releaseAt_ = frame + 2;
        at_ = at;
    }
    // The back key, pressed now and let go next frame.
    void Back() {
        engine::Input::FeedKeyDown(engine::KeyCode::Escape);
        keyUpAt_ = frame + 1;
    }
    void Update() override {
        ++frame;
        if (frame == releaseAt_) engine::Input::FeedPointerUp(at_);
        if (frame == keyUpAt_) engine::Input::FeedKeyUp(engine::KeyCode::Escape);
        if (step && step(*this)) engine::Engine::RequestQuit(0);
    }

private:
    engine::Vector2 at_;
    int releaseAt_ = -1;
    int keyUpAt_ = -1;
};

// A script of steps taken in turn, one a frame at most: each returns true when it is done.
using Step = std::function<bool(Driver&)>;
inline Step Script(std::vector<Step> steps) {
    auto at = std::make_shared<std::size_t>(0);
    return [steps = std::move(steps), at](Driver& d) {
        if (*at >= steps.size()) return true;
        if (steps[*at](d)) ++*at;
        return *at >= steps.size();
    };
}
inline Step Wait(int frames) {
    auto left = std::make_shared<int>(frames);
    return [left](Driver&) { return --*left <= 0; };
}
// Waits for a condition, at most `frames` frames (then the step gives up and the test's
// checks tell what was missing).
inline Step Until(std::function<bool()> done, int frames = 300) {
    auto left = std::make_shared<int>(frames);
    return [done = std::move(done), left](Driver&) { return done() || --*left <= 0; };
}
// Taps the centre of an active object found by a path of names, when it is there.
inline Step TapOn(std::function<engine::GameObject*()> find, engine::Vector2 offset = {}) {
    return [find = std::move(find), offset](Driver& d) {
        engine::GameObject* go = find();
        if (!go || !go->activeInHierarchy()) return false;
        d.Tap(ScreenOf(*go) + offset);
        return true;
    };
}
inline engine::GameObject* Named(const std::string& path) {
    return engine::GameObject::Find(path);
}

class MapWindow : public ::testing::Test {
public:
    void SetUp() override {
        frontend_test::UseOffscreenVideoWithoutDisplay();
        engine::Engine::Reset();
        engine::Debug::SetEnabled(false);
        engine::Screen::Reset();
        engine::Prefs::OpenInMemory();
        engine::Random::InitState(5);
        engine::Settings::Set("store_answer", "ok");
        M_GameData::IsPrivacyProvided(true);
        // Nothing of the map's pop-up chain over the map: no daily bonus, no daily VIP offer,
        // and today's activities drawn already (none starts and opens its pop-up).
        Vals::ClearCache();
        Vals::Inst()._dailyBonusStartLevel = 9999;
        M_GameData::ShowVipTimeInDay(M_Functions::GetTodaysDate());
        M_GameData::SetRefreshActivityDay(
            M_GameData::DayNumber(M_Functions::GetTimeStampToInt64()));
        TitleScene::Register();
        MapScene::Register();
        LevelSceneUi::Register();
    }
    void TearDown() override {
        engine::Settings::Unset("store_answer");
        M_Functions::isShopOpen = false;
        engine::Engine::Reset();
        Vals::ClearCache();
    }
    // Loads the map, runs the script in the window and writes the last frame.
    Driver& Run(std::function<bool(Driver&)> step, const char* pngSetting, const char* pngDefault,
                const std::string& scene = MapScene::kName) {
        engine::SceneManager::LoadScene(scene);
        engine::GameObject& go = engine::GameObject::Create("Driver");
        engine::DontDestroyOnLoad(go);
        Driver& d = go.AddComponent<Driver>();
        d.step = std::move(step);
        frontend::WindowOptions opt;
        opt.frames = 1200; // a safety stop; the script quits
        const char* png = std::getenv(pngSetting);
        opt.screenshot = OutPng(png, pngDefault);
        std::filesystem::remove(opt.screenshot);
        EXPECT_EQ(frontend::RunWindow(opt), 0);
        EXPECT_LT(d.frame, 1200) << "the script never finished";
        EXPECT_TRUE(std::filesystem::exists(opt.screenshot));
        return d;
    }
};

} // namespace frontend_test
