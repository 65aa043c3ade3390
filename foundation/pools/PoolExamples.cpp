// The pool library's example components. Sections: pooled example types, the shared scenario,
// the examples, the template's message logger.
#include "foundation/pools/PoolExamples.h"

#include <cstdio>
#include <functional>

#include "engine/Debug.h"
#include "foundation/pools/PoolGroupDict.h"
#include "foundation/pools/PoolManager.h"

using engine::Debug;
using engine::Routine;
using engine::WaitForSeconds;

namespace PoolManagerExampleFiles {

namespace {

std::string Text(const engine::Vector3& v) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "(%.1f, %.1f, %.1f)", static_cast<double>(v.x),
                  static_cast<double>(v.y), static_cast<double>(v.z));
    return buf;
}

Orvane::PoolGroup& Common() {
    return Orvane::PoolManager::groups().common();
}

// preloadAmount 3 over 2 frames at once, with or without the library's log lines.
void Configure(Orvane::AbstractObjectPool& pool, bool log) {
    pool.preloadAmount = 3;
    pool.preloadTime = true;
    pool.preloadFrames = 2;
    pool.preloadDelay = 0;
    pool.logMessages = log;
}

// A capped, culled pool: at most 5 kept idle, culled 2 at a time every 2 s.
void ConfigureCulling(Orvane::AbstractObjectPool& pool) {
    // SpawnInstance and SpawnNew ignore limitAmount and limitFIFO while this is false, so the
    // total can pass 5 and give culling a surplus to remove.
    pool.limitInstances = false;
    pool.limitAmount = 5;
    pool.limitFIFO = true;
    pool.cullDespawned = true;
    pool.cullAbove = 5;
    pool.cullDelay = 2;
    pool.cullMaxPerPass = 2;
}

// Waits in seconds, in the order Cycles uses them; step is the pause after each single spawn or
// despawn.
struct Timing {
    float startPause, step, afterSpawns, betweenCycles;
};
// One cycle takes about 10 + 5 + 10 + 2 = 27 seconds, so the 20 cycles and the opening pause last
// about 545 seconds. With kWarTiming a cycle takes about 6 seconds and the whole run about 121.
constexpr Timing kCommonTiming{5.0f, 1.0f, 5.0f, 2.0f};
constexpr Timing kWarTiming{1.0f, 0.2f, 1.0f, 1.0f};
constexpr int kCycles = 20;
constexpr int kPerCycle = 10;

// The cache test: 20 cycles of 10 spawns, one per step, then 10 despawns from the last. The
// spawn answers the instance's text form ("null" for none); despawn(i) returns the i-th.
Routine Cycles(ExampleBase& self, Timing t, const Orvane::AbstractObjectPool& pool,
               std::function<std::string(int)> spawn, std::function<void(int)> despawn,
               std::function<void()> clear) {
    // The component and the pool are held by reference across every wait, so both must outlive
    // this routine. The three callables are taken by value and live in the coroutine's own frame.
    self.status = "Init";
    co_await WaitForSeconds{t.startPause};
    for (int cycle = 0; cycle < kCycles; ++cycle) {
        Debug::Log("-----Spawn " + std::to_string(cycle) + "----");
        self.status = "Spawn ";
        for (int i = 0; i < kPerCycle; ++i) {
            const std::string made = spawn(i);
            Debug::Log("[Spawn] " + std::to_string(i) + ", " + made);
            Debug::Log(pool.ToString());
            self.status = "Spawn " + std::to_string(i);
            co_await WaitForSeconds{t.step};
        }
        co_await WaitForSeconds{t.afterSpawns};
        Debug::Log("-----Despawn 1----");
        // Going from the last index down returns the instances in the reverse of their spawn
        // order, so the pool's idle list ends up reversed as well.
        for (int i = kPerCycle - 1; i >= 0; --i) {
            despawn(i);
            Debug::Log(pool.ToString());
            self.status = "Despawn " + std::to_string(i);
            co_await WaitForSeconds{t.step};
        }
        // The spawn callables append to a list and despawn(i) indexes it from 0, so the list must
        // be empty before the next cycle or the indexes would point at old entries.
        clear();
        co_await WaitForSeconds{t.betweenCycles};
    }
}

} // namespace

// ---- pooled example types ------------------------------------------------------------------

std::int32_t Item::ID = 0;
// Each type has its own counter, so an Item and a UnitData can share an id. A reused instance
// keeps the id it got when constructed, which shows in the log whether a spawn made a new object.
std::int32_t UnitData::ID = 0;

std::string Item::ToString() const {
    return "[Item] id=" + std::to_string(id) + ", PName=" + pname_ + ",  pos=" + Text(pos);
}

// Only logs; the memory is released when the last shared_ptr to the item goes.
void Item::PDestruct() {
    Debug::Log("PDestruct " + ToString());
}

void Item::POnSpawned(Orvane::AbstractObjectPool&) {
    Debug::Log("POnSpawned " + ToString());
}

void Item::POnDespawned(Orvane::AbstractObjectPool&) {
    Debug::Log("POnDespawned " + ToString());
}

// The flag is not logged, so switching on and switching off write the same kind of line.
void Item::PSetActive(bool) {
    Debug::Log("PSetActive " + ToString());
}

void Item::PSetArg(Orvane::PoolArgs args) {
    // Without a Vector3 as the first argument, pos keeps its value, which for a reused item is the
    // position from its previous spawn.
    if (!args.empty())
        if (const auto* v = std::get_if<engine::Vector3>(&args[0])) pos = *v;
    Debug::Log("PSetArg " + ToString());
}

// ---- the examples --------------------------------------------------------------------------

void ItemExample::Start() {
    StartCoroutine(CacheTest());
}

Routine ItemExample::CacheTest() {
    // The member keeps the pool alive for the reference that Cycles holds. Until this line runs it
    // is null, which Refresh accepts.
    pool_ = std::make_shared<Orvane::ObjectPool<Item>>();
    Configure(*pool_, true);
    Common().CreatePool<Item>(pool_);
    co_await Cycles(
        *this, kCommonTiming, *pool_,
        [this](int i) {
            // PoolArgs is only a view of this local array, so it is valid just for the Spawn call
            // below. For i = 3 the position is (3, 3, 3).
            const Orvane::PoolArg arg[1] = {engine::Vector3(1, 1, 1) * static_cast<float>(i)};
            std::shared_ptr<Item> item = Common().Spawn<Item>(Orvane::PoolArgs(arg));
            // An empty result is stored too, so that list[i] stays the result of the i-th spawn.
            list.push_back(item);
            current = item ? item->ToString() : "null";
            return current;
        },
        [this](int i) { Common().Despawn<Item>(list[static_cast<std::size_t>(i)]); },
        [this] { list.clear(); });
}

void PrefabExample::Start() {
    StartCoroutine(Scenario(false));
}

Routine PrefabExample::CullingTest() {
    return Scenario(true);
}

Routine PrefabExample::Scenario(bool culling) {
    // Checked before the pool is built, because the PrefabPool constructor is given *prefab.
    if (!prefab) {
        Debug::LogError("PrefabExample: no prefab");
        co_return;
    }
    pool_ = std::make_shared<Orvane::PrefabPool>(*prefab);
    Configure(*pool_, true);
    // Sets none of the fields that Configure sets, so the preload settings stay as they were.
    if (culling) ConfigureCulling(*pool_);
    Common().CreatePool(pool_);
    co_await Cycles(
        *this, kCommonTiming, *pool_,
        [this](int i) {
            engine::Transform* t = Common().Spawn(*prefab);
            // Places the instances one unit apart along this object's forward direction, at 0.5,
            // 1.5 and so on up to 9.5, assuming forward has unit length.
            if (t) t->SetPosition(transform().forward() * (static_cast<float>(i) + 0.5f));
            list.emplace_back(t);
            current = t ? t->gameObject().name : "null";
            return current;
        },
        [this](int i) { Common().Despawn(list[static_cast<std::size_t>(i)].get()); },
        [this] { list.clear(); });
}

void ClassExample::Start() {
    StartCoroutine(CullingTest());
}

Routine ClassExample::CullingTest() {
    return Scenario("culling");
}

Routine ClassExample::CacheTest() {
    return Scenario("cache");
}

Routine ClassExample::LimitTest() {
    return Scenario("limit");
}

Routine ClassExample::Scenario(const char* what) {
    // As a std::string, the comparisons below go by content; on the bare pointer, == would compare
    // addresses.
    const std::string kind = what;
    pool_ = std::make_shared<Orvane::ScriptableObjectPool<UnitData>>();
    Configure(*pool_, true);
    if (kind == "culling") ConfigureCulling(*pool_);
    if (kind == "limit") {
        // By ObjectPool's FIFO rule, the sixth of the ten spawns takes back the instance in use
        // longest and can hand it out again, so list may hold one instance at two indexes.
        pool_->limitInstances = true;
        pool_->limitAmount = 5;
        pool_->limitFIFO = true;
    }
    Common().CreatePool<UnitData>(pool_);
    // The unused int gives this the signature Cycles expects, so the same lambda serves both the
    // cache test and the single pass below.
    auto spawn = [this](int) {
        std::shared_ptr<UnitData> d = Common().Spawn<UnitData>();
        list.push_back(d);
        current = d ? d->ToString() : "null";
        return current;
    };
    auto despawn = [this](int i) { Common().Despawn<UnitData>(list[static_cast<std::size_t>(i)]); };
    // Cycles has its own waits and clears the list itself, so nothing below may run after it.
    if (kind == "cache") {
        co_await Cycles(*this, kCommonTiming, *pool_, spawn, despawn, [this] { list.clear(); });
        co_return;
    }
    // The culling and limit tests: one pass, one spawn and one return per second.
    status = "Init";
    co_await WaitForSeconds{5.0f};
    Debug::Log("-----Spawn----");
    for (int i = 0; i < kPerCycle; ++i) {
        spawn(i);
        status = "Spawn " + std::to_string(i);
        co_await WaitForSeconds{1.0f};
    }
    co_await WaitForSeconds{2.0f};
    Debug::Log("-----Despawn----");
    // In the culling test the ten instances exceed cullAbove = 5, so the first return starts the
    // culling routine, and it removes idle instances while this loop is still returning others.
    for (int i = kPerCycle - 1; i >= 0; --i) {
        despawn(i);
        status = "Despawn " + std::to_string(i);
        co_await WaitForSeconds{1.0f};
    }
    list.clear();
}

} // namespace PoolManagerExampleFiles

void WarGroupExample::Start() {
    StartCoroutine(CacheTest());
}

Routine WarGroupExample::CacheTest() {
    if (!prefab) {
        engine::Debug::LogError("WarGroupExample: no prefab");
        co_return;
    }
    group_ = Orvane::PoolManager::groups().Create("WarPoolGroup");
    pool_ = std::make_shared<Orvane::PrefabPool>(*prefab);
    // Library log lines are off here, but Cycles still writes its own.
    PoolManagerExampleFiles::Configure(*pool_, false);
    group_->CreatePool(pool_);
    co_await PoolManagerExampleFiles::Cycles(
        *this, PoolManagerExampleFiles::kWarTiming, *pool_,
        [this](int i) {
            // The group pointer is tested because DestoryGroup resets it; without a group the
            // spawn counts as null.
            engine::Transform* t = group_ ? group_->Spawn(*prefab) : nullptr;
            if (t) t->SetPosition(transform().forward() * (static_cast<float>(i) + 0.5f));
            list.emplace_back(t);
            current = t ? t->gameObject().name : "null";
            return current;
        },
        [this](int i) {
            if (group_) group_->Despawn(list[static_cast<std::size_t>(i)].get());
        },
        [this] { list.clear(); });
}

void WarGroupExample::DestoryGroup() {
    // The routine must stop first: Cycles holds a reference to *pool_, and the resets below may
    // release that pool. Afterwards Refresh finds no pool and leaves the last counts on show.
    StopAllCoroutines();
    if (group_) group_->Destroy();
    group_.reset();
    pool_.reset();
}

void TestPrefabEvent::Awake() {
    // The message argument is ignored; the handlers read PrefabPool's static messageArgs and
    // messagePool instead, at the time the message arrives.
    RegisterMessage("SetArg", [this](const engine::MessageArg&) {
        engine::Debug::Log("TestPrefabEvent.SetArg() " + gameObject().name + " args.Length=" +
                           std::to_string(Orvane::PrefabPool::messageArgs.size()));
    });
    // Captures nothing and is copied into both handlers, so it stays usable after Awake returns.
    // It looks up the pool at each call, not at registration.
    auto poolName = [] {
        return Orvane::PrefabPool::messagePool
                   ? std::string(Orvane::PrefabPool::messagePool->name())
                   : std::string("null");
    };
    RegisterMessage("OnSpawned", [this, poolName](const engine::MessageArg&) {
        engine::Debug::Log("TestPrefabEvent.OnSpawned() " + gameObject().name +
                           "  pool=" + poolName());
    });
    RegisterMessage("OnDespawned", [this, poolName](const engine::MessageArg&) {
        engine::Debug::Log("TestPrefabEvent.OnDespawned() " + gameObject().name +
                           "  pool=" + poolName());
    });
}
