/*
 * Exercises object pools from a single prefab pool up to PoolMaster, which spawns by kind. A
 * typical test configures a PrefabPool over a registered template, hands it to the common group
 * with CreatePool, then spawns and despawns through the group and reads the pool's counts and the
 * Recorder on the instance. Preloading over time, delayed despawns and culling move on only while
 * a test steps frames. The groups are static and shared with PoolMaster, so the fixture resets
 * them around each test.
 */
#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "board/ItemManager.h"
#include "collect/MultyExPlosionEffect.h"
#include "engine/Audio.h"
#include "engine/Debug.h"
#include "engine/Engine.h"
#include "engine/Particles.h"
#include "engine/Prefs.h"
#include "engine/Render.h"
#include "engine/Resources.h"
#include "foundation/pools/ObjectPool.h"
#include "foundation/pools/PoolManager.h"
#include "foundation/pools/PoolMaster.h"
#include "foundation/pools/PrefabPool.h"
#include "foundation/pools/ScriptableObjectPool.h"
#include "foundation/tweens/FollowTarget.h"
#include "support/Frames.h"

using testkit::Frames;
using testkit::Seconds;

using Orvane::PoolManager;
using Orvane::PrefabPool;

namespace {

// Counts the pool messages its object receives.
class Recorder : public engine::Component {
public:
    int spawned = 0;
    int despawned = 0;
    int args = 0;
    std::string nameAwake, nameAtArg; // the object's name as these callbacks saw it
    void Awake() override {
        nameAwake = gameObject().name;
        // The handlers are registered on waking, so each copy counts its own messages.
        RegisterMessage("OnSpawned", [this](const engine::MessageArg&) { ++spawned; });
        RegisterMessage("OnDespawned", [this](const engine::MessageArg&) { ++despawned; });
        RegisterMessage("SetArg", [this](const engine::MessageArg&) {
            ++args;
            nameAtArg = gameObject().name;
            // The arguments are not taken from the message but from static state of PrefabPool, so
            // they have to be read while the message is being delivered.
            lastArgCount = static_cast<int>(PrefabPool::messageArgs.size());
        });
    }
    // Stays -1 until SetArg arrives, which tells no message apart from a message with no
    // arguments.
    int lastArgCount = -1;
};

// Gives each test an engine, preferences and pool groups of its own. The groups are reset before
// the engine in TearDown, while their instances still exist.
class PoolTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Engine::Reset();
        engine::Prefs::OpenInMemory();
        PoolManager::ResetForTests();
    }
    void TearDown() override {
        PoolManager::ResetForTests();
        engine::Engine::Reset();
    }

    // The path contains the name, so pools with different names get different templates.
    static engine::Transform& Template(const std::string& name) {
        const std::string path = "Tests/Pool/" + name;
        engine::Resources::RegisterTemplate(
            path, [](engine::GameObject& root) { root.AddComponent<Recorder>(); });
        return engine::Resources::LoadTemplate(path)->asset().transform();
    }
    // With preloading off the total starts at 0 and grows only by spawning. Tests change the
    // settings before CreatePool, because that call already acts on them, for example by
    // preloading.
    static std::shared_ptr<PrefabPool> Pool(const std::string& name) {
        auto pool = std::make_shared<PrefabPool>(Template(name));
        pool->logMessages = false;
        pool->preloadAmount = 0;
        return pool;
    }
    // Looked up anew at each call, since a test may destroy the common group; common() then gives
    // a new, empty one.
    static Orvane::PoolGroup& Group() { return PoolManager::groups().common(); }
};

TEST_F(PoolTest, CapWithFifoRecyclesTheOldestSpawnedInstance) {
    auto pool = Pool("Fx");
    pool->limitInstances = true;
    pool->limitAmount = 5;
    pool->limitFIFO = true;
    Group().CreatePool(pool);
    std::vector<engine::Transform*> spawned;
    for (int i = 0; i < 5; ++i) {
        spawned.push_back(Group().Spawn(pool->prefab->gameObject().transform()));
    }
    auto* oldest = spawned.front()->gameObject().GetComponent<Recorder>();
    ASSERT_NE(oldest, nullptr);
    // Five are out and the cap is 5, so the first one spawned is despawned and handed out again.
    // Its Recorder sees that despawn, and both counts stay at 5.
    engine::Transform* sixth = Group().Spawn(*pool->prefab);
    EXPECT_EQ(sixth, spawned.front());
    EXPECT_EQ(oldest->despawned, 1);
    EXPECT_TRUE(sixth->gameObject().activeSelf());
    EXPECT_EQ(pool->totalCount(), 5);
    EXPECT_EQ(pool->spawnedCount(), 5);
}

TEST_F(PoolTest, CapWithoutFifoRefusesTheSpawn) {
    auto pool = Pool("Fx");
    pool->limitInstances = true;
    pool->limitAmount = 5;
    // Pool() switched logging off, and the refusal is reported only as a log line.
    pool->logMessages = true;
    Group().CreatePool(pool);
    for (int i = 0; i < 5; ++i) {
        ASSERT_NE(Group().Spawn(*pool->prefab), nullptr);
    }
    engine::Debug::Capture capture;
    // Without FIFO the full pool leaves its five instances alone and gives null, so callers of a
    // capped pool must be ready for null.
    EXPECT_EQ(Group().Spawn(*pool->prefab), nullptr);
    EXPECT_TRUE(capture.Contains("实例对象数量达到上限，不能创建新实例。(Returning null)",
                                 engine::Debug::Level::Log));
    EXPECT_EQ(pool->totalCount(), 5);
}

TEST_F(PoolTest, IdleInstancesAreReusedLongestIdleFirst) {
    auto pool = Pool("Fx");
    Group().CreatePool(pool);
    engine::Transform* a = Group().Spawn(*pool->prefab);
    engine::Transform* b = Group().Spawn(*pool->prefab);
    // The idle instances form a queue. b goes back first and so comes out first, although a was
    // spawned before it.
    Group().Despawn(b);
    Group().Despawn(a);
    EXPECT_FALSE(b->gameObject().activeSelf());
    EXPECT_EQ(Group().Spawn(*pool->prefab), b);
    EXPECT_EQ(Group().Spawn(*pool->prefab), a);
    EXPECT_EQ(pool->totalCount(), 2);
}

TEST_F(PoolTest, PreloadOverTimeMakesOneInstancePerFrame) {
    auto pool = Pool("Fx");
    pool->preloadAmount = 3;
    pool->preloadTime = true;
    pool->preloadFrames = 2;
    Group().CreatePool(pool);
    // Preloading over time makes nothing inside CreatePool itself; the first instance comes with
    // the next frame.
    EXPECT_EQ(pool->totalCount(), 0);
    std::vector<int> totals;
    for (int i = 0; i < 4; ++i) {
        Frames(1);
        totals.push_back(pool->totalCount());
    }
    // Three instances over two frames still come singly: 1, 2, 3. The fourth frame shows that it
    // stops there.
    EXPECT_EQ(totals, (std::vector<int>{1, 2, 3, 3}));
    EXPECT_EQ(pool->despawnedCount(), 3);
    for (const auto& inst : pool->despawned()) {
        EXPECT_FALSE(inst->gameObject().activeSelf());
    }
}

TEST_F(PoolTest, PreloadOverTimeWithFewerInstancesThanFramesClampsTheFrames) {
    auto pool = Pool("Fx");
    pool->preloadAmount = 1;
    pool->preloadTime = true;
    pool->preloadFrames = 2;
    engine::Debug::Capture capture;
    Group().CreatePool(pool);
    EXPECT_TRUE(capture.Contains(
        "每帧预实例数量大于总预实例数量，不合理！ preloadFrames=2, preloadAmount=1",
        engine::Debug::Level::Warning));
    // One instance cannot be spread over two frames, so the pool lowers its own setting from 2 to
    // 1 and then preloads normally.
    EXPECT_EQ(pool->preloadFrames, 1);
    Frames(3);
    EXPECT_EQ(pool->totalCount(), 1);
}

// A frame count of zero or below turns preloading over time off, whatever preloadAmount says.
// Nothing is made at once in its place.
TEST_F(PoolTest, PreloadOverTimeWithoutFramesCreatesNothing) {
    for (int frames : {0, -1}) {
        PoolManager::ResetForTests();
        // The negation gives the names Fx0 and Fx1, so the two rounds do not share a template.
        auto pool = Pool("Fx" + std::to_string(-frames));
        pool->preloadAmount = 3;
        pool->preloadTime = true;
        pool->preloadFrames = frames;
        Group().CreatePool(pool);
        Frames(5);
        EXPECT_EQ(pool->totalCount(), 0) << "preloadFrames " << frames;
    }
}

TEST_F(PoolTest, PreloadingTwiceIsRefused) {
    auto pool = Pool("Fx");
    pool->preloadAmount = 2;
    Group().CreatePool(pool);
    EXPECT_EQ(pool->totalCount(), 2);
    engine::Debug::Capture capture;
    // CreatePool has already preloaded two. The second request is only logged; otherwise the total
    // would reach 4.
    pool->PreloadInstances();
    EXPECT_TRUE(capture.Contains("已经预实例化过，你不能预实例化两次.", engine::Debug::Level::Log));
    EXPECT_EQ(pool->totalCount(), 2);
}

// Nine idle instances with cullAbove 5 leave a surplus of four. At two per pass and one pass every
// 2 seconds, the total goes from 9 to 7 to 5.
TEST_F(PoolTest, CullingDestroysSurplusIdleInstancesInPasses) {
    auto pool = Pool("Fx");
    pool->cullDespawned = true;
    pool->cullAbove = 5;
    pool->cullMaxPerPass = 2;
    pool->cullDelay = 2;
    Group().CreatePool(pool);
    std::vector<engine::Transform*> all;
    for (int i = 0; i < 9; ++i) {
        all.push_back(Group().Spawn(*pool->prefab));
    }
    for (auto* t : all) {
        Group().Despawn(t);
    }
    // Culling counts as active as soon as the surplus is idle, though nothing is destroyed before
    // the first delay has passed.
    EXPECT_TRUE(pool->cullingActive);
    Seconds(1.9f);
    EXPECT_EQ(pool->totalCount(), 9);
    Seconds(0.2f);
    EXPECT_EQ(pool->totalCount(), 7);
    Seconds(2.0f);
    EXPECT_EQ(pool->totalCount(), 5);
    // About 4.1 seconds in, the surplus is gone but culling is still on. It ends only after a
    // further delay, at the pass that finds nothing to destroy.
    EXPECT_TRUE(pool->cullingActive);
    Seconds(2.0f);
    EXPECT_FALSE(pool->cullingActive);
    EXPECT_EQ(pool->totalCount(), 5);
}

TEST_F(PoolTest, DespawnErrorsLeaveThePoolUnchanged) {
    auto pool = Pool("Score_Show");
    Group().CreatePool(pool);
    engine::Transform* inst = Group().Spawn(*pool->prefab);
    Group().Despawn(inst);
    engine::Debug::Capture capture;
    // The second despawn must not queue the instance twice, or two later spawns would hand out the
    // same object.
    Group().Despawn(inst);
    EXPECT_TRUE(capture.ContainsError("SpawnPool CommonPoolGroup: Score_Show001 has already been "
                                      "despawned. You cannot despawn something more than once!"));
    EXPECT_EQ(pool->despawnedCount(), 1);

    engine::GameObject& stranger = engine::GameObject::Create("Stranger");
    Group().Despawn(&stranger.transform());
    EXPECT_TRUE(
        capture.ContainsError("SpawnPool CommonPoolGroup: Stranger not found in SpawnPool"));

    // Null is taken for an instance that has already been destroyed, so it gives a log line and no
    // error.
    Group().Despawn(nullptr);
    EXPECT_TRUE(capture.Contains("已经被删除了", engine::Debug::Level::Log));
}

TEST_F(PoolTest, DespawnReturnsAnInstanceToTheFirstPoolThatHoldsIt) {
    auto first = Pool("First");
    auto second = Pool("Second");
    Group().CreatePool(first);
    Group().CreatePool(second);
    // One pool's own instance goes back to it, with later pools around.
    engine::Transform* own = Group().Spawn(*second->prefab);
    Group().Despawn(own);
    EXPECT_TRUE(second->IsDespawnedHere(own));
    EXPECT_EQ(first->totalCount(), 0);
    // An instance taken into a second pool by hand is returned to the first of the group's
    // pools that holds it, though it was spawned from the later one.
    engine::Transform* shared = Group().Spawn(*second->prefab);
    ASSERT_EQ(shared, own);
    // Add picks the pool by the name of its template. From here on both pools list the instance as
    // spawned.
    Group().Add(*shared, std::string(first->prefabGO()->name), false, false);
    Group().Despawn(shared);
    EXPECT_TRUE(first->IsDespawnedHere(shared));
    // Despawn stops at the first pool that holds the instance, so the second pool's record is left
    // as it was.
    EXPECT_TRUE(second->IsSpawnedHere(shared));
    // Idle in the first pool: a second despawn is refused, as for any idle instance.
    engine::Debug::Capture capture;
    Group().Despawn(shared);
    EXPECT_TRUE(capture.ContainsError("has already been despawned"));
    EXPECT_TRUE(second->IsSpawnedHere(shared));
}

// The number is the pool's total counted with the new instance, padded to three digits: the first
// copy is 001.
TEST_F(PoolTest, InstancesAreNumberedByTheTotalAtCreation) {
    auto pool = Pool("Score_Show");
    Group().CreatePool(pool);
    std::vector<std::string> names;
    for (int i = 0; i < 3; ++i) {
        engine::GameObject& go = Group().Spawn(*pool->prefab)->gameObject();
        names.emplace_back(go.name);
        // The copy is numbered only once it has woken and taken its arguments.
        const Recorder* r = go.GetComponent<Recorder>();
        ASSERT_NE(r, nullptr);
        EXPECT_EQ(r->nameAwake, "Score_Show(Clone)");
        EXPECT_EQ(r->nameAtArg, "Score_Show(Clone)");
    }
    EXPECT_EQ(names, (std::vector<std::string>{"Score_Show001", "Score_Show002", "Score_Show003"}));
    EXPECT_EQ(pool->parent->gameObject().name, "Score_ShowPool");
    // Three digits are a minimum width, so longer numbers are kept whole.
    EXPECT_EQ(Orvane::PoolNumber(1234), "1234");
}

TEST_F(PoolTest, IdleInstanceDestroyedOutsideThePoolIsDropped) {
    auto pool = Pool("Fx");
    Group().CreatePool(pool);
    engine::Transform* a = Group().Spawn(*pool->prefab);
    engine::Transform* b = Group().Spawn(*pool->prefab);
    Group().Despawn(a);
    Group().Despawn(b);
    // a was returned first and is therefore next in the queue. Destroying it directly leaves the
    // pool with a dead entry.
    engine::DestroyImmediate(a->gameObject());
    engine::Debug::Capture capture;
    // Spawn reports the dead entry, drops it and goes on to b, so the total falls from 2 to 1.
    EXPECT_EQ(Group().Spawn(*pool->prefab), b);
    EXPECT_TRUE(capture.ContainsError("确定你没有自己销毁实例对象!"));
    EXPECT_EQ(pool->totalCount(), 1);
    engine::Transform* c = Group().Spawn(*pool->prefab);
    ASSERT_NE(c, nullptr);
    // b is out and nothing is idle, so a new instance has to be made.
    EXPECT_NE(c, b);
    EXPECT_EQ(pool->spawnedCount(), 2);
    EXPECT_EQ(pool->despawnedCount(), 0);
}

TEST_F(PoolTest, GroupSpawnsNotifyAndDespawnAllReturnsInOrder) {
    auto pool = Pool("Fx");
    Group().CreatePool(pool);
    std::vector<engine::Transform*> three;
    for (int i = 0; i < 3; ++i) {
        three.push_back(Group().Spawn(*pool->prefab, engine::Vector3(1, 2, 3), engine::Vector3()));
    }
    auto* rec = three[0]->gameObject().GetComponent<Recorder>();
    EXPECT_EQ(rec->spawned, 1);
    // Returns the instances in spawn order, which makes three[0] the head of the idle queue for
    // the next spawn.
    Group().DespawnAll();
    EXPECT_EQ(pool->despawnedCount(), 3);
    EXPECT_EQ(rec->despawned, 1);
    EXPECT_TRUE(Group().spawnedList().empty());
    // Reused in the order they were returned.
    EXPECT_EQ(Group().Spawn(*pool->prefab), three[0]);
    EXPECT_EQ(rec->lastArgCount, 2); // position and rotation
}

// Turning an instance off cancels its pending despawn. It then stays on the spawned list, so code
// that deactivates a pooled object must despawn it some other way.
TEST_F(PoolTest, DelayedDespawnOfADeactivatedInstanceNeverHappens) {
    auto pool = Pool("Fx");
    Group().CreatePool(pool);
    engine::Transform* a = Group().Spawn(*pool->prefab);
    engine::Transform* b = Group().Spawn(*pool->prefab);
    Group().Despawn(a, 0.5f);
    Group().Despawn(b, 0.5f);
    b->gameObject().SetActive(false);
    // Twice the delay, so b is not merely late.
    Seconds(1.0f);
    EXPECT_FALSE(Group().IsSpawned(*a));
    EXPECT_TRUE(Group().IsSpawned(*b));
}

// A delay of NaN or infinity could never run out and would keep the instance spawned for good. The
// delay is reported as an error and treated as none.
TEST_F(PoolTest, DespawnDelayThatIsNotFiniteIsRefusedAndTheInstanceReturnsAtOnce) {
    auto pool = Pool("Fx");
    Group().CreatePool(pool);
    for (float bad :
         {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity()}) {
        SCOPED_TRACE(bad);
        engine::Transform* a = Group().Spawn(*pool->prefab);
        engine::Debug::Capture log;
        Group().Despawn(a, bad);
        // No frame is stepped before this check, so the return happens inside the call.
        EXPECT_FALSE(Group().IsSpawned(*a));
        EXPECT_TRUE(log.ContainsError("despawn delay"));
    }
}

// Spawning from an AudioSource or ParticleSystem template gives back that component and ties the
// instance's return to the end of its playback.
TEST_F(PoolTest, AudioAndParticleSpawnsReturnThemselves) {
    engine::AudioClip::Register("Tests/Pool/Click");
    engine::Resources::RegisterTemplate("Tests/Pool/Sfx", [](engine::GameObject& root) {
        root.AddComponent<engine::AudioSource>().clip = engine::AudioClip::Load("Tests/Pool/Click");
    });
    auto& sfxTemplate = *engine::Resources::LoadTemplate("Tests/Pool/Sfx")
                             ->asset()
                             .GetComponent<engine::AudioSource>();
    engine::AudioSource* sfx = Group().Spawn(sfxTemplate, {}, {});
    ASSERT_NE(sfx, nullptr);
    EXPECT_TRUE(sfx->isPlaying());
    Frames(2);
    EXPECT_TRUE(Group().IsSpawned(sfx->transform()));
    // The group notices that the source has stopped by the next frame; nobody calls Despawn.
    sfx->Stop();
    Frames(1);
    EXPECT_FALSE(Group().IsSpawned(sfx->transform()));

    engine::Resources::RegisterTemplate("Tests/Pool/Sparks", [](engine::GameObject& root) {
        auto& ps = root.AddComponent<engine::ParticleSystem>();
        // A looping system would never finish. Here emission lasts 0.5 seconds and a particle
        // lives 0.5 seconds, so all are gone after about 1 second: still spawned at 0.5, returned
        // by 2.0.
        ps.main.loop = false;
        ps.main.duration = 0.5f;
        ps.main.startLifetime = 0.5f;
    });
    auto& sparksTemplate = *engine::Resources::LoadTemplate("Tests/Pool/Sparks")
                                ->asset()
                                .GetComponent<engine::ParticleSystem>();
    engine::ParticleSystem* sparks = Group().Spawn(sparksTemplate, {}, {});
    ASSERT_NE(sparks, nullptr);
    Seconds(0.5f);
    EXPECT_TRUE(Group().IsSpawned(sparks->transform()));
    Seconds(1.5f);
    EXPECT_FALSE(Group().IsSpawned(sparks->transform()));
}

TEST_F(PoolTest, GroupDictionaryRegistration) {
    auto& dict = PoolManager::groups();
    Orvane::PoolGroup& common = dict.common();
    EXPECT_TRUE(dict.ContainsKey("CommonPoolGroup"));
    engine::Debug::Capture capture;
    // A duplicate name is an error, yet a group object may still come back. The dictionary keeps
    // the first group under that name, so the result of Create is not always the registered one.
    auto duplicate = dict.Create("CommonPoolGroup");
    EXPECT_TRUE(capture.ContainsError("已经存在groupName=CommonPoolGroup的PoolGroup"));
    EXPECT_NE(dict["CommonPoolGroup"], duplicate.get());
    EXPECT_EQ(dict["CommonPoolGroup"], &common);
    // Unlike a standard map, the lookup adds no entry for a missing key; it reports an error and
    // gives null.
    EXPECT_EQ(dict["Nope"], nullptr);
    EXPECT_TRUE(capture.ContainsError("A PoolGroup with the name 'Nope' not found. "));

    int created = 0;
    // The callback is registered by name before the group exists. The token identifies it for
    // removal.
    const int token = dict.AddOnCreatedDelegate("Later", [&](Orvane::PoolGroup&) { ++created; });
    dict.Create("Later");
    EXPECT_EQ(created, 1);
    EXPECT_TRUE(dict.RemoveOnCreatedDelegate("Later", token));
    EXPECT_FALSE(dict.RemoveOnCreatedDelegate("Unknown", token));

    // Destroying the common group removes its instances and holders; the next use is empty.
    auto pool = Pool("Fx");
    common.CreatePool(pool);
    // Ref turns false once its object is destroyed, which a raw pointer could not show.
    engine::Ref<engine::Transform> inst = common.Spawn(*pool->prefab);
    engine::Ref<engine::Transform> holder = pool->parent;
    EXPECT_TRUE(dict.Destroy("CommonPoolGroup"));
    // Destruction is complete only after a frame, so the references are tested after stepping one.
    Frames(1);
    EXPECT_FALSE(inst);
    EXPECT_FALSE(holder);
    EXPECT_TRUE(dict.common().prefabPools().empty());
    EXPECT_FALSE(dict.Destroy("Nope"));
}

// ---- plain object pools ----------------------------------------------------------------------

class Item : public Orvane::IPoolItem {
public:
    const std::string& PName() const override { return name_; }
    void PName(const std::string& name) override { name_ = name; }
    void PDestruct() override { ++destructs; }
    void POnSpawned(Orvane::AbstractObjectPool&) override { ++spawns; }
    void POnDespawned(Orvane::AbstractObjectPool&) override { ++despawns; }
    void PSetActive(bool on) override { active = on; }
    void PSetArg(Orvane::PoolArgs args) override { argCount = static_cast<int>(args.size()); }
    std::string name_ = "item";
    int destructs = 0, spawns = 0, despawns = 0, argCount = -1;
    bool active = false;
};

// Has no IPoolItem base, so its pool can only keep and hand out the object, without names,
// activation or callbacks.
struct Plain {
    int value = 0;
};

TEST_F(PoolTest, PlainPoolsUseTheItemInterfaceWhenThereIsOne) {
    Orvane::PoolGroup& group = Group();
    const std::array<Orvane::PoolArg, 1> args{Orvane::PoolArg(7)};
    std::shared_ptr<Item> item = group.Spawn<Item>(args);
    ASSERT_NE(item, nullptr);
    // The pool reads the item's name, here "item", and writes it back with the number added.
    EXPECT_EQ(item->PName(), "item001");
    EXPECT_TRUE(item->active);
    EXPECT_EQ(item->spawns, 1);
    EXPECT_EQ(item->argCount, 1);
    group.Despawn<Item>(item);
    EXPECT_FALSE(item->active);
    EXPECT_EQ(item->despawns, 1);
    EXPECT_EQ(group.GetPool<Item>()->totalCount(), 1);

    std::shared_ptr<Plain> plain = group.Spawn<Plain>();
    ASSERT_NE(plain, nullptr);
    EXPECT_FALSE(group.GetPool<Plain>()->IsImplementIPoolItem());
    group.Destroy();
    // The item is idle at this point and is still destructed, exactly once. The test's own
    // shared_ptr keeps it readable afterwards.
    EXPECT_EQ(item->destructs, 1);
}

// The pool numbers assets through this name member.
struct UnitData {
    std::string name = "Unit";
};

TEST_F(PoolTest, DataAssetPoolsNumberTheAssetName) {
    auto pool = std::make_shared<Orvane::ScriptableObjectPool<UnitData>>();
    pool->preloadAmount = 2;
    pool->logMessages = false;
    Group().CreatePool<UnitData>(pool);
    // This preload is immediate: both assets are idle as soon as CreatePool returns, in the order
    // they were made.
    EXPECT_EQ(pool->despawnedCount(), 2);
    EXPECT_EQ(pool->despawned().front()->name, "Unit001");
    EXPECT_EQ(pool->despawned().back()->name, "Unit002");
}

// ---- the pool master -----------------------------------------------------------------------

class PoolMasterTest : public PoolTest {};

TEST_F(PoolMasterTest, PreloadsItsKindsOnePerFrame) {
    PoolMaster& master = PoolMaster::GetInstance();
    EXPECT_EQ(master.m_PoolList.size(), PoolMaster::PreloadTable().size());
    // A fixed count, to be changed together with the preload table.
    EXPECT_EQ(PoolMaster::PreloadTable().size(), 49u);
    // Thirty instances at one per frame fit into 31 frames.
    Frames(31);
    auto pool = Group().GetPool(*master.m_PoolList.at("FX_bomb_jiugongge"));
    ASSERT_NE(pool, nullptr);
    EXPECT_EQ(pool->totalCount(), 30);
    EXPECT_EQ(pool->parent->gameObject().name, "FX_bomb_jiugonggePool");
}

TEST_F(PoolMasterTest, WithoutPreloadAPoolMakesAnInstanceWhenOneIsAskedFor) {
    // The preload switch is static and would carry over into later tests. The destructor turns it
    // on again even when a failed ASSERT leaves the test early.
    struct Restore {
        ~Restore() { PoolMaster::SetPreload(true); }
    } restore;
    // Set before GetInstance, which fills the pool list.
    PoolMaster::SetPreload(false);
    PoolMaster& master = PoolMaster::GetInstance();
    EXPECT_EQ(master.m_PoolList.size(), PoolMaster::PreloadTable().size());
    Frames(31);
    auto pool = Group().GetPool(*master.m_PoolList.at("FX_bomb_jiugongge"));
    ASSERT_NE(pool, nullptr);
    // The pool is registered as usual but stays empty after the same 31 frames; only the spawn
    // below makes an instance.
    EXPECT_EQ(pool->totalCount(), 0);
    engine::Transform* fx = master.SpawnItem(PoolType::FX_bomb_jiugongge, {}, {});
    ASSERT_NE(fx, nullptr);
    EXPECT_EQ(fx->gameObject().name, "FX_bomb_jiugongge001");
    EXPECT_EQ(pool->totalCount(), 1);
}

TEST_F(PoolMasterTest, NullGivesNoneSilently) {
    PoolMaster& master = PoolMaster::GetInstance();
    engine::Debug::Capture capture;
    // Null is a valid request for nothing, so it gives null without a log line.
    EXPECT_EQ(master.SpawnItem(PoolType::Null, engine::Vector3(), engine::Vector3()), nullptr);
    EXPECT_TRUE(capture.lines().empty());
}

TEST_F(PoolMasterTest, FirstSpawnOfANewKindMakesItsPool) {
    PoolMaster& master = PoolMaster::GetInstance();
    engine::Debug::Capture capture;
    engine::Transform* fx = master.SpawnItem(PoolType::FireWork, engine::Vector3(3, 4, 0), {});
    ASSERT_NE(fx, nullptr);
    EXPECT_EQ(fx->position(), engine::Vector3(3, 4, 0));
    EXPECT_TRUE(capture.Contains("对象池新生成：FireWork", engine::Debug::Level::Log));
    // Cleared so that the next check sees only the second spawn, which must find the pool the
    // first one made.
    capture.Clear();
    ASSERT_NE(master.SpawnItem(PoolType::FireWork, engine::Vector3(), {}), nullptr);
    EXPECT_FALSE(capture.Contains("对象池新生成：", engine::Debug::Level::Log));
}

TEST_F(PoolMasterTest, KindSpecificPreparation) {
    PoolMaster& master = PoolMaster::GetInstance();
    Frames(30);
    engine::Transform* blast = master.SpawnItem(PoolType::MultyExplosionEffect, {}, {});
    ASSERT_NE(blast, nullptr);
    // PoolMaster prepares certain kinds itself as it spawns them: this one gets its scale, sorting
    // order and reset flag.
    EXPECT_EQ(blast->localScale, engine::Vector3(1, 1, 0));
    EXPECT_EQ(blast->gameObject().GetComponent<engine::MeshRenderer>()->sortingOrder, 220);
    EXPECT_FALSE(blast->gameObject().GetComponent<MultyExPlosionEffect>()->isReset);

    engine::Transform* score = master.SpawnItem(PoolType::Score_Show, {}, {});
    ASSERT_NE(score, nullptr);
    auto pool = Group().GetPool(*master.m_PoolList.at("Score_Show"));
    EXPECT_TRUE(pool->IsSpawnedHere(score));
    // The score returns to its pool by itself: still out at 1.4 seconds, back by 1.6.
    Seconds(1.4f);
    EXPECT_TRUE(pool->IsSpawnedHere(score));
    Seconds(0.2f);
    EXPECT_TRUE(pool->IsDespawnedHere(score));
}

TEST_F(PoolMasterTest, SpawnsFromTheCommonGroupOfTheMomentAfterItIsRemade) {
    PoolMaster& master = PoolMaster::GetInstance();
    engine::Transform* before = master.SpawnItem(PoolType::ItemDeadEffect, {}, {});
    ASSERT_NE(before, nullptr);
    // The group goes (and its pools with it) while the pool master stays; the new group
    // gets another pool first, so the kind's pool sits elsewhere in its list.
    PoolManager::ResetForTests();
    auto other = Pool("Other");
    Group().CreatePool(other);
    // The first round has to make the kind's pool again in the new group; the second must find
    // that pool and not another. With no despawn between them, the totals are 1 and 2.
    for (int i = 0; i < 2; ++i) {
        engine::Transform* fx = master.SpawnItem(PoolType::ItemDeadEffect, {}, {});
        ASSERT_NE(fx, nullptr);
        auto pool = Group().GetPool(*master.m_PoolList.at("ItemDeadEffect"));
        ASSERT_NE(pool, nullptr);
        EXPECT_TRUE(pool->IsSpawnedHere(fx));
        EXPECT_EQ(pool->totalCount(), i + 1);
        EXPECT_EQ(other->totalCount(), 0);
    }
}

TEST_F(PoolMasterTest, ASpawnReportsEveryPoolBeforeItsOwnWhoseTemplateIsGone) {
    PoolMaster& master = PoolMaster::GetInstance();
    ASSERT_NE(master.SpawnItem(PoolType::ItemDeadEffect, {}, {}), nullptr);
    PoolManager::ResetForTests();
    auto lost = Pool("Lost");
    Group().CreatePool(lost);
    // Leaves the pool registered without its template. It was added before the kind's own pool, so
    // each search passes over it.
    engine::DestroyImmediate(lost->prefab->gameObject());
    // The error comes again at every spawn, not just the first, and the spawn itself still
    // succeeds. A new capture per round keeps the rounds apart.
    for (int i = 0; i < 3; ++i) {
        engine::Debug::Capture capture;
        ASSERT_NE(master.SpawnItem(PoolType::ItemDeadEffect, {}, {}), nullptr);
        EXPECT_TRUE(capture.Contains("SpawnPool CommonPoolGroup: PrefabPool.prefabGO is null",
                                     engine::Debug::Level::Error));
    }
}

TEST_F(PoolMasterTest, ReusedPooledCandyIsAPlainIdleCandyAgain) {
    PoolMaster& master = PoolMaster::GetInstance();
    engine::Transform* candy = master.SpawnItem(PoolType::Item_R, {}, {});
    ASSERT_NE(candy, nullptr);
    auto* item = candy->gameObject().GetComponent<ItemManager>();
    ASSERT_NE(item, nullptr);
    EXPECT_TRUE(candy->gameObject().CompareTag("Items"));
    // Stands for any state that play leaves on a candy. The same object comes back with power 1,
    // so that state does not reach its next use.
    item->m_Power = 4;
    master.DespawnItem(candy);
    EXPECT_EQ(master.SpawnItem(PoolType::Item_R, {}, {}), candy);
    EXPECT_EQ(item->m_Power, 1);
}

TEST_F(PoolMasterTest, DespawnUnderAHiddenParentIsIgnored) {
    PoolMaster& master = PoolMaster::GetInstance();
    engine::Transform* fx = master.SpawnItem(PoolType::FireWork, {}, {});
    engine::GameObject& panel = engine::GameObject::Create("Panel");
    fx->SetParent(&panel.transform(), true);
    // Hides fx through its parent while its own active flag stays on. DespawnItem then does
    // nothing and reports nothing, so a caller must despawn effects before hiding the panel that
    // holds them.
    panel.SetActive(false);
    engine::Debug::Capture capture;
    master.DespawnItem(fx);
    EXPECT_TRUE(capture.lines().empty());
    EXPECT_TRUE(Group().IsSpawned(*fx));
}

TEST_F(PoolMasterTest, FollowTargetKeepsOneFollowerAndAddsDepthEachTime) {
    PoolMaster& master = PoolMaster::GetInstance();
    engine::Transform* fx = master.SpawnItem(PoolType::FireWork, engine::Vector3(1, 0, 0), {});
    engine::GameObject& target = engine::GameObject::Create("Target");
    master.SetFollowTarget(fx, &target.transform(), false);
    Frames(1); // the follower now sits 0.2 nearer
    master.SetFollowTarget(fx, &target.transform(), false);
    EXPECT_EQ(fx->gameObject().GetComponents<FollowTarget>().size(), 1u);
    auto* follow = fx->gameObject().GetComponent<FollowTarget>();
    // The first call stores the offset (1, 0, 0) moved 0.2 nearer, and the frame puts fx at z
    // -0.2. The second call measures from there and takes off another 0.2, giving -0.4.
    EXPECT_EQ(follow->offsetPos, engine::Vector3(1, 0, -0.4f));
    target.transform().SetPosition(engine::Vector3(5, 5, 0));
    Frames(1);
    // Target position plus offset: (5, 5, 0) + (1, 0, -0.4).
    EXPECT_EQ(fx->position(), engine::Vector3(6, 5, -0.4f));
    master.DespawnItem(fx);
    // Left enabled, the follower would go on moving the instance after its return to the pool.
    EXPECT_FALSE(follow->enabled());
}

TEST_F(PoolMasterTest, FollowerOfALostTargetStaysUntilItIsGivenANewOne) {
    PoolMaster& master = PoolMaster::GetInstance();
    engine::Transform* fx = master.SpawnItem(PoolType::FireWork, engine::Vector3(1, 0, 0), {});
    engine::GameObject& lost = engine::GameObject::Create("Lost");
    master.SetFollowTarget(fx, &lost.transform(), false);
    Frames(1);
    EXPECT_EQ(fx->position(), engine::Vector3(1, 0, -0.2f));
    engine::Destroy(lost);
    Frames(3);
    // Without a target the follower leaves fx where it last stood.
    EXPECT_EQ(fx->position(), engine::Vector3(1, 0, -0.2f));
    engine::GameObject& next = engine::GameObject::Create("Next");
    next.transform().SetPosition(engine::Vector3(5, 5, 0));
    // The offset is measured anew: (1, 0, -0.2) - (5, 5, 0) is (-4, -5, -0.2), and the added depth
    // makes z -0.4. With the target moved to (6, 5, 0), fx lands on (2, 0, -0.4).
    master.SetFollowTarget(fx, &next.transform(), false);
    next.transform().SetPosition(engine::Vector3(6, 5, 0));
    Frames(1);
    EXPECT_EQ(fx->position(), engine::Vector3(2, 0, -0.4f));
}

} // namespace
