// The pool library's example components, each run once on its own object.
#include <gtest/gtest.h>

#include <string>

#include "engine/Debug.h"
#include "engine/Engine.h"
#include "engine/Object.h"
#include "engine/Prefs.h"
#include "engine/Resources.h"
#include "engine/Scene.h"
#include "foundation/helpers/FlowTaskManager.h"
#include "foundation/pools/PoolExamples.h"
#include "foundation/pools/PoolGroupDict.h"
#include "foundation/pools/PoolManager.h"
#include "level/LevelSession.h"
#include "support/Frames.h"
#include "ui/LevelSceneUi.h"
#include "ui/TitleScene.h"

using testkit::Seconds;

using namespace PoolManagerExampleFiles;

namespace {

// Pool groups are static state, so they are reset on both sides of each test. TearDown resets them
// before the engine, while the objects the pools refer to still exist.
class PoolExamples : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Engine::Reset();
        engine::Prefs::OpenInMemory();
        Orvane::PoolManager::ResetForTests();
    }
    void TearDown() override {
        Orvane::PoolManager::ResetForTests();
        engine::Engine::Reset();
    }
    // The returned transform belongs to the template asset, not to a live copy. Its
    // TestPrefabEvent is what writes the OnSpawned and OnDespawned lines searched for in the log.
    static engine::Transform& Prefab() {
        engine::Resources::RegisterTemplate("Tests/PoolExample/Cube", [](engine::GameObject& root) {
            root.AddComponent<TestPrefabEvent>();
        });
        return engine::Resources::LoadTemplate("Tests/PoolExample/Cube")->asset().transform();
    }
};

} // namespace

TEST_F(PoolExamples, EachExampleRunsItsScenario) {
    // Capturing starts before the components exist and lasts for the whole test, so a line written
    // in any phase can be found later.
    engine::Debug::Capture log;
    auto& items = engine::GameObject::Create("Items").AddComponent<ItemExample>();
    auto& prefabs = engine::GameObject::Create("Prefabs").AddComponent<PrefabExample>();
    prefabs.prefab = &Prefab();
    auto& war = engine::GameObject::Create("War").AddComponent<WarGroupExample>();
    // Both examples spawn from one template but through different groups, so destroying the war
    // group leaves the other example running.
    war.prefab = prefabs.prefab;
    auto& classes = engine::GameObject::Create("Classes").AddComponent<ClassExample>();

    Seconds(0.1f);
    EXPECT_EQ(items.status, "Init");
    EXPECT_EQ(items.count, 3); // preloaded over two frames
    EXPECT_EQ(items.despawned, 3);

    Seconds(8.0f); // the common examples' fourth spawn
    // Spawns are numbered from 0, so status 3 goes with four instances out.
    EXPECT_EQ(items.status, "Spawn 3");
    EXPECT_EQ(items.spawned, 4);
    EXPECT_EQ(items.list.size(), 4u);
    // Index 2 is the third spawn, at (2, 2, 2). The current text describes the latest spawn, index
    // 3, hence (3.0, 3.0, 3.0) below.
    EXPECT_EQ(items.list[2]->pos, engine::Vector3(2, 2, 2)); // the spawn's argument
    EXPECT_NE(items.current.find("[Item] id="), std::string::npos);
    EXPECT_NE(items.current.find(",  pos=(3.0, 3.0, 3.0)"), std::string::npos) << items.current;
    EXPECT_EQ(prefabs.spawned, 4);
    EXPECT_EQ(prefabs.list[1]->position(), engine::Vector3(0, 0, 1.5f)); // forward × 1.5
    EXPECT_TRUE(log.Contains("-----Spawn 0----", engine::Debug::Level::Log));
    EXPECT_TRUE(log.Contains("[Spawn] 0, [Item] id=", engine::Debug::Level::Log));
    EXPECT_TRUE(log.Contains("POnSpawned [Item]", engine::Debug::Level::Log));
    EXPECT_TRUE(log.Contains("TestPrefabEvent.OnSpawned() ", engine::Debug::Level::Log));

    // The war group cycles faster, in its own group, until it is destroyed.
    ASSERT_NE(war.group(), nullptr);
    EXPECT_EQ(war.group()->groupName, "WarPoolGroup");
    EXPECT_TRUE(Orvane::PoolManager::groups().ContainsKey("WarPoolGroup"));
    war.DestoryGroup();
    EXPECT_EQ(war.group(), nullptr);
    EXPECT_FALSE(Orvane::PoolManager::groups().ContainsKey("WarPoolGroup"));
    // The status is copied after the group is gone. Had the scenario gone on, three more seconds
    // of its fast cycle would have changed it.
    const std::string warStatus = war.status;
    Seconds(3.0f);
    EXPECT_EQ(war.status, warStatus); // its scenario stopped with the group

    Seconds(12.0f); // 23 s: the common examples return their instances, last first
    EXPECT_TRUE(log.Contains("-----Despawn 1----", engine::Debug::Level::Log));
    // Last first means that returning index 6 leaves indices 0 to 5 out, so the status number and
    // the spawned count are both 6.
    EXPECT_EQ(items.status, "Despawn 6");
    EXPECT_EQ(items.spawned, 6);
    EXPECT_TRUE(log.Contains("POnDespawned [Item]", engine::Debug::Level::Log));
    EXPECT_TRUE(log.Contains("TestPrefabEvent.OnDespawned() ", engine::Debug::Level::Log));

    // The data assets' culling test runs once: 10 out, 10 back, then it ends.
    Seconds(10.0f);
    EXPECT_TRUE(log.Contains("-----Spawn----", engine::Debug::Level::Log));
    EXPECT_TRUE(log.Contains("-----Despawn----", engine::Debug::Level::Log));
    // The same numbering at its end: once index 0 is back, nothing is left out.
    EXPECT_EQ(classes.status, "Despawn 0");
    EXPECT_EQ(classes.spawned, 0);
    EXPECT_NE(classes.current.find("[UnitData] id="), std::string::npos);
}

TEST(PoolExamplesInPlay, AShippedLevelPlaysToItsEndWithoutThem) {
    // The examples, the XML reader and the flow sequencer are linked into this program; the
    // level's scene holds none of them and its play ends as it does anywhere else.
    auto examples = [] {
        return engine::GameObject::FindObjectsOfType<ItemExample>(true).size() +
               engine::GameObject::FindObjectsOfType<PrefabExample>(true).size() +
               engine::GameObject::FindObjectsOfType<WarGroupExample>(true).size() +
               engine::GameObject::FindObjectsOfType<ClassExample>(true).size() +
               engine::GameObject::FindObjectsOfType<TestPrefabEvent>(true).size() +
               engine::GameObject::FindObjectsOfType<FlowTaskManager>(true).size();
    };
    std::size_t seen = 0;
    LevelSession s({.level = 1, .seed = 1});
    // Step returns false when the play is over. The scene is searched at every 60th frame only,
    // since each search covers six component types.
    for (long frame = 0; s.Step(); ++frame)
        if (frame % 60 == 0) seen += examples();
    // The play can end between two samples, so the final scene is counted as well.
    seen += examples();
    EXPECT_EQ(seen, 0u);
    // Either result will do, as this test is about reaching an end. Any other end fails and prints
    // its name.
    const PlayEnd end = s.Outcome().end;
    EXPECT_TRUE(end == PlayEnd::Won || end == PlayEnd::Lost) << PlayEndName(end);
}

TEST_F(PoolExamples, TheShippedScenesHoldNone) {
    TitleScene::Register();
    LevelSceneUi::Register();
    // Without this check an empty scene list would let the loop below pass having looked at
    // nothing.
    ASSERT_GE(engine::SceneManager::sceneCountInBuildSettings(), 2);
    for (int index = 0; index < engine::SceneManager::sceneCountInBuildSettings(); ++index) {
        SCOPED_TRACE(index);
        engine::SceneManager::LoadScene(index);
        // Gives each scene time to start up, so that components added in its first frames are also
        // found.
        Seconds(0.5f);
        EXPECT_TRUE(engine::GameObject::FindObjectsOfType<ItemExample>(true).empty());
        EXPECT_TRUE(engine::GameObject::FindObjectsOfType<PrefabExample>(true).empty());
        EXPECT_TRUE(engine::GameObject::FindObjectsOfType<WarGroupExample>(true).empty());
        EXPECT_TRUE(engine::GameObject::FindObjectsOfType<ClassExample>(true).empty());
        EXPECT_TRUE(engine::GameObject::FindObjectsOfType<TestPrefabEvent>(true).empty());
    }
}
