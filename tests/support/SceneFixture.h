#pragma once
// The set-ups of the tests that play the game's scenes.
//
// SceneFixture: a fresh engine with saved values in memory and the game's log off, the title,
// map and level scenes registered; the engine reset again at the end. A test seeds the random,
// marks tutorials as seen and writes its own saved values after SceneFixture::SetUp().
//
// MapFixture: as SceneFixture, with the tuning values kept and given back at the end, the
// map's item table loaded afresh (the game's own table again at the end) and no activity
// configured (the shipped configuration loads again at the end), whatever an earlier test
// left behind; a test that plays activities sets its own configuration. EmptySources() puts
// an empty table in its place, so no level waits for a tag's icon; Chapters() sizes the map.
// FixedStart() fixes the day and the random draws, QuietMap() keeps the map's own offers out
// of the way and OpenMapAt() loads the map at the newest level.

#include <gtest/gtest.h>

#include <numeric>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "activities/Activity_Config.h"
#include "engine/Clock.h"
#include "engine/Debug.h"
#include "engine/Engine.h"
#include "engine/Object.h"
#include "engine/Prefs.h"
#include "engine/Random.h"
#include "engine/Resources.h"
#include "engine/Scene.h"
#include "foundation/saved/M_GameData.h"
#include "foundation/tuning/M_Functions.h"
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
        M_GameData::ResetRuntimeValues();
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
    static std::string Scene() { return testkit::ActiveScene(); }
    static bool ReachScene(const std::string& name, float seconds = 8) {
        return testkit::ReachScene(name, seconds);
    }
};

class MapFixture : public SceneFixture {
protected:
    void SetUp() override {
        SceneFixture::SetUp();
        // A test that calls SetUp() again for each of its cases keeps the tuning of before
        // its first case, not what its cases changed.
        if (!saved_) saved_ = Vals::Inst();
        Map_Sources::ResetForTests();
        Activity_Config::Inst().SetGroups({});
    }
    void TearDown() override {
        Activity_Config::ResetInstance();
        if (saved_) Vals::Inst() = *saved_;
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
    // Noon of 10 March 2026 on a set clock, the random seeded, no run-time values left over.
    static void FixedStart(int seed) {
        M_GameData::ResetRuntimeValues();
        engine::Random::InitState(seed);
        engine::Clock::Set(engine::Clock::FromDate(2026, 3, 10, 12, 0, 0));
    }
    // Chapters of these sizes with an empty item table; the first-visit gifts and the piggy
    // bank from the start, the daily bonus and VIP offers only from level `offersFrom`.
    static void QuietMap(std::vector<int> chapters, int offersFrom) {
        Chapters(std::move(chapters));
        Vals::Inst()._giftStartLevel = 0;
        Vals::Inst()._giftGoldLevel = 0;
        Vals::Inst()._goldenPigLevel = 0;
        Vals::Inst()._dailyBonusStartLevel = offersFrom;
        Vals::Inst()._VIPStartLevel = offersFrom;
        EmptySources();
    }
    // The map scene loaded with `level` the newest level and the one shown (no frame run yet).
    static void OpenMapAt(int level) {
        engine::Prefs::SetInt(M_Functions::LastLevel, level);
        engine::Prefs::SetInt("MapLevel", level);
        M_GameData::GameMapID(M_GameData::GetMapIdFromMapLevel(level) - 1);
        engine::SceneManager::LoadScene(MapScene::kName);
    }

    std::optional<Vals> saved_;
};
