// The chapter map with the shipped tuning: its two chapters hold every shipped level, none
// folded back; visited again and again in one run, its decoration pools (the sea floor, the
// fish group and its fish) keep spawning from the templates they were made from.
#include <gtest/gtest.h>

#include <string>

#include "engine/Debug.h"
#include "engine/Engine.h"
#include "engine/Object.h"
#include "engine/Prefs.h"
#include "engine/Random.h"
#include "engine/Scene.h"
#include "engine/Transform.h"
#include "engine/Ui.h"
#include "foundation/saved/M_GameData.h"
#include "foundation/tuning/M_Functions.h"
#include "foundation/tuning/Vals.h"
#include "map/MapScene.h"
#include "map/Map_BgCloud.h"
#include "map/Map_BtnLevel.h"
#include "map/MapsManager.h"
#include "level/LevelSession.h"
#include "map/Map_Mid_Items.h"
#include "map/Map_Sources.h"
#include "support/SceneFixture.h"
#include "foundation/pools/PoolMaster.h"
#include "ui/LevelScene.h"
#include "ui/LevelSceneUi.h"
#include "ui/TitleScene.h"

namespace {

class MapRevisit : public MapFixture {
protected:
    void SetUp() override {
        MapFixture::SetUp();
        engine::Debug::SetEnabled(true);
        engine::Random::InitState(3);
        engine::SceneManager::Register(5, "Elsewhere", [] {});
    }
    void TearDown() override {
        engine::Debug::SetEnabled(false);
        MapFixture::TearDown();
    }
    static void Seconds(float s) {
        for (int i = 0; i < static_cast<int>(s * 60.0f); ++i)
            engine::Engine::Tick(1.0f / 60.0f);
    }
};

TEST_F(MapRevisit, TheChaptersShowEveryShippedLevelOnce) {
    Vals::ClearCache(); // the shipped tuning
    const int shipped = static_cast<int>(LevelSession::ShippedLevels().size());
    engine::Prefs::SetInt(M_Functions::LastLevel, shipped);
    int next = 1;
    for (int map = 0; map < static_cast<int>(Vals::Inst()._LevelCountPerMap.size()); ++map) {
        SCOPED_TRACE(map);
        M_GameData::GameMapID(map);
        engine::SceneManager::LoadScene(MapScene::kName);
        Seconds(0.1f);
        MapsManager& m = *MapsManager::_inst;
        for (const auto& t : m._btnLevelTransList) {
            ASSERT_TRUE(t);
            const Map_BtnLevel* b = t->gameObject().GetComponent<Map_BtnLevel>();
            ASSERT_NE(b, nullptr);
            EXPECT_EQ(b->rwIndex() + 1, next) << "a level shown again, or one left out";
            ++next;
        }
    }
    EXPECT_EQ(next - 1, shipped) << "the last chapter ends on the last shipped level";
}

TEST_F(MapRevisit, DecorationPoolsSurviveLeavingAndEnteringTheMap) {
    engine::Prefs::SetInt(M_Functions::LastLevel, 3);
    M_GameData::GameMapID(0); // the sea chapter: a sea floor and a fish group
    for (int visit = 1; visit <= 3; ++visit) {
        SCOPED_TRACE("visit " + std::to_string(visit));
        engine::Debug::Capture log;
        engine::SceneManager::LoadScene(MapScene::kName);
        Seconds(3.0f);
        for (const auto& line : log.lines()) {
            EXPECT_EQ(line.text.find("prefabGO is null"), std::string::npos) << line.text;
            EXPECT_EQ(line.text.find("duplicate template"), std::string::npos) << line.text;
            EXPECT_EQ(line.text.find("prefab is null"), std::string::npos) << line.text;
        }
        int swimming = 0;
        for (fish* f : engine::GameObject::FindObjectsOfType<fish>())
            if (f && f->gameObject().activeInHierarchy()) ++swimming;
        EXPECT_GT(swimming, 0) << "the fish group swims on every visit";
        // Leave the map for another scene, as a level's Play does.
        engine::SceneManager::LoadScene("Elsewhere");
        Seconds(0.5f);
    }
}

template <typename T> int Active() {
    int n = 0;
    for (T* c : engine::GameObject::FindObjectsOfType<T>())
        if (c && c->gameObject().activeInHierarchy()) ++n;
    return n;
}

// A level played before the map was ever shown (the title's play for a new player, a restart)
// makes the pool master first; the map still gets its own decoration, in every chapter kind.
TEST_F(MapRevisit, TheMapAfterALevelHasItsFishDustAndClouds) {
    Chapters({5, 5, 5});
    engine::Prefs::SetInt(M_Functions::LastLevel, 15);
    engine::Prefs::SetInt("MapLevel", 1);
    engine::SceneManager::LoadScene(LevelScene::kName);
    Seconds(1.0f);
    ASSERT_TRUE(PoolMaster::Exists()) << "the level made the pool master";
    struct Case {
        int map;
        const char* kind;
    };
    for (const Case c : {Case{0, "sea"}, Case{1, "island"}, Case{2, "sky"}}) {
        SCOPED_TRACE(c.kind);
        M_GameData::GameMapID(c.map);
        engine::SceneManager::LoadScene(MapScene::kName);
        Seconds(3.0f);
        EXPECT_EQ(Active<map2_fish>() > 0 && Active<fish>() > 0, c.map == 0);
        EXPECT_EQ(Active<map1_cloud>() > 0 && Active<cloud>() > 0, c.map == 1);
        EXPECT_EQ(Active<map1_bottom_cloud>() > 0, c.map == 1);
        EXPECT_EQ(Active<map3_dust>() > 0 && Active<dust>() > 0, c.map == 2);
        engine::SceneManager::LoadScene("Elsewhere");
        Seconds(0.5f);
    }
}

} // namespace
