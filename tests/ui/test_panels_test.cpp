// The developers' level panels: typed levels, level jumps and test gold.
#include <gtest/gtest.h>

#include "engine/Debug.h"
#include "engine/Engine.h"
#include "engine/Prefs.h"
#include "engine/Scene.h"
#include "engine/Ui.h"
#include "foundation/saved/M_GameData.h"
#include "foundation/tuning/Vals.h"
#include "ui/LevelScene.h"
#include "ui/TestLvChange.h"
#include "ui/TestUI.h"

namespace {

// Starts each test from a reset engine and in-memory saves, with the map level and the last level
// both at 12. The level scene's loader is replaced by a counter, so a test can see that a load was
// asked for without building a level.
class TestPanels : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Engine::Reset();
        engine::Prefs::OpenInMemory();
        // The callback captures this fixture, so TearDown must register the real scene again
        // before the fixture goes.
        engine::SceneManager::Register(LevelScene::kBuildIndex, LevelScene::kName,
                                       [this] { ++levelLoads; });
        M_GameData::setMapLevel(12);
        M_GameData::setLastLevel(12);
    }
    void TearDown() override {
        engine::Engine::Reset();
        LevelScene::Register();
    }
    int levelLoads = 0;
};

TEST_F(TestPanels, TypedLevelIsTakenOnlyWhenItIsANumber) {
    engine::GameObject& go = engine::GameObject::Create("TestUI");
    TestUI& panel = go.AddComponent<TestUI>();
    auto& field = go.AddComponent<engine::InputField>();
    panel.TestLevel = &field;
    engine::Debug::Capture log;
    // Letters, nothing, digits with a letter after them, and a number too big for a 32-bit int.
    // Each must log an error quoting the text and leave both levels at 12.
    for (const char* bad : {"x", "", "12a", "99999999999"}) {
        field.SetText(bad);
        panel.ChangeTestLevel();
        EXPECT_TRUE(log.ContainsError(std::string("输入格式不对：[") + bad + "]")) << bad;
    }
    EXPECT_EQ(M_GameData::getMapLevel(false), 12);
    EXPECT_EQ(M_GameData::getLastLevel(), 12);

    field.SetText("45");
    panel.ChangeTestLevel();
    EXPECT_EQ(M_GameData::getMapLevel(false), 45);
    EXPECT_EQ(M_GameData::getLastLevel(), 45);
    EXPECT_EQ(M_GameData::GameMapID(), M_GameData::GetMapIdFromMapLevel(45));
    const int gold = M_GameData::GetPlayerGold();
    panel.TestGold();
    EXPECT_EQ(M_GameData::GetPlayerGold(), gold + 1000);

    // Typing a level and adding gold change saved values alone; the load comes with StartLevel.
    EXPECT_EQ(levelLoads, 0);
    panel.StartLevel(); // the panel's scene goes
    EXPECT_EQ(levelLoads, 1);
}

TEST_F(TestPanels, PanelShowsInTestModeOnly) {
    for (bool testMode : {false, true}) {
        Vals::Inst()._isTestMod = testMode;
        engine::GameObject& go = engine::GameObject::Create("TestUI");
        go.AddComponent<TestUI>();
        engine::Engine::Tick(1.0f / 60);
        EXPECT_EQ(go.activeSelf(), testMode);
    }
    // Vals is shared by the whole process and TearDown does not reset it, so the switch is put
    // back here.
    Vals::Inst()._isTestMod = false;
}

TEST_F(TestPanels, LevelJumpsMoveTheLevelAndItsChapter) {
    // Kept across the scene loads its jumps make.
    engine::GameObject& go = engine::GameObject::Create("TestLvChange");
    engine::DontDestroyOnLoad(go);
    TestLvChange& panel = go.AddComponent<TestLvChange>();
    M_GameData::setMapLevel(30);
    panel.GoToNextLv();
    EXPECT_EQ(M_GameData::getMapLevel(false), 31);
    EXPECT_EQ(M_GameData::getLastLevel(), 31);
    EXPECT_EQ(M_GameData::GameMapID(), 1);
    M_GameData::setMapLevel(1);
    panel.GoToLastLv(); // no level 0
    EXPECT_EQ(M_GameData::getMapLevel(false), 1);
    EXPECT_EQ(M_GameData::getLastLevel(), 31); // the last level only rises outside test mode
    EXPECT_EQ(M_GameData::GameMapID(), 0);
    // The refused jump below level 1 loads the scene too, hence 2 and not 1.
    EXPECT_EQ(levelLoads, 2); // each jump loads the level scene at once
}

} // namespace
