#pragma once
// The set-ups of the tests that play the game's scenes.
//
// SceneFixture: a fresh engine with saved values in memory and the game's log off, the title,
// map and level scenes registered; the engine reset again at the end. A test seeds the random,
// marks tutorials as seen and writes its own saved values after SceneFixture::SetUp().
//
// MapFixture: as SceneFixture, with the tuning values kept and given back at the end, and the
// map's item table loaded afresh (the game's own table again at the end). EmptySources() puts
// an empty table in its place, so no level waits for a tag's icon; Chapters() sizes the map.

#include <gtest/gtest.h>

#include <numeric>
#include <string>
#include <utility>
#include <vector>

#include "engine/Debug.h"
#include "engine/Engine.h"
#include "engine/Object.h"
#include "engine/Prefs.h"
#include "engine/Resources.h"
#include "engine/Scene.h"
#include "foundation/tuning/Vals.h"
#include "map/MapScene.h"
#include "map/Map_Sources.h"
#include "support/Frames.h"
#include "ui/LevelSceneUi.h"
#include "ui/TitleScene.h"

class SceneFixture : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Engine::Reset();
        engine::Debug::SetEnabled(false);
        engine::Prefs::OpenInMemory();
        TitleScene::Register();
        MapScene::Register();
        LevelSceneUi::Register();
    }
    void TearDown() override { engine::Engine::Reset(); }

    // The tutorials of levels 1 to `last` count as seen.
    static void GuidesSeen(int last) {
        for (int level = 1; level <= last; ++level)
            engine::Prefs::SetInt("guide_" + std::to_string(level), 1);
    }
    static std::string Scene() { return engine::SceneManager::GetActiveScene().name; }
    // Frames until another scene of that name is active (a fresh load is waited for even when
    // it is of the scene already active); false after `seconds` of game time.
    static bool ReachScene(const std::string& name, float seconds = 8) {
        const int from = engine::SceneManager::GetActiveScene().handle;
        return testkit::FramesUntil(
            [&] {
                return engine::SceneManager::GetActiveScene().handle != from && Scene() == name;
            },
            static_cast<int>(seconds * 60));
    }
};

class MapFixture : public SceneFixture {
protected:
    void SetUp() override {
        SceneFixture::SetUp();
        saved_ = Vals::Inst();
        Map_Sources::ResetForTests();
    }
    void TearDown() override {
        Vals::Inst() = saved_;
        Map_Sources::RegisterTemplate();
        Map_Sources::ResetForTests();
        SceneFixture::TearDown();
    }

    // An empty item table in place of the game's.
    static void EmptySources() {
        engine::Resources::RegisterTemplate(
            Map_Sources::TemplatePath,
            [](engine::GameObject& root) { root.AddComponent<Map_Sources>(); });
        Map_Sources::ResetForTests();
    }
    // Chapters of these sizes; the game's level count their sum.
    static void Chapters(std::vector<int> levels) {
        Vals::Inst()._totalLevelCount = std::accumulate(levels.begin(), levels.end(), 0);
        Vals::Inst()._LevelCountPerMap = std::move(levels);
    }

    Vals saved_;
};
