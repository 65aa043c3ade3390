/*
 * Keeps a pool's instances in two ordered lists, in use and idle, and moves them between the two.
 * A spawn takes the instance at the front of the idle list, or makes one through SpawnNew when
 * none is left; a despawn puts it at the back. Subclasses change what happens to an instance
 * through the virtual item hooks, nameInstance and Instantiate, while ObjectPool does the list
 * handling. The settings are plain fields read at the moment of use and belong before
 * PreloadInstances, which may lower two of them. Timed work runs as routines started through
 * StartRoutine.
 */
#pragma once

// The generic pool: spawned and idle lists, cap with first-in-first-out recycling, preload
// at once or one instance per frame, culling of surplus idle instances over time.
//
// ObjectPool<T> keeps plain objects (handles are shared_ptr<T>); PrefabPool specialises it
// for scene-object instances of one template (handles are Ref<Transform>).

#include <algorithm>
#include <charconv>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "engine/Debug.h"
#include "engine/Object.h"
#include "engine/PooledVector.h"
#include "engine/Routine.h"
#include "engine/Time.h"
#include "foundation/pools/IPoolItem.h"

namespace Orvane {

class PoolGroup;

// Handle of a routine started for a pool (its owner and the engine's handle).
struct PoolRoutine {
    engine::Ref<engine::Component> owner;
    engine::RoutineHandle handle{};
};

class AbstractObjectPool {
public:
    virtual ~AbstractObjectPool() = default;

    // Null for a pool outside a group; StartRoutine then uses the pool manager. The pool does not
    // own its group.
    PoolGroup* poolGroup = nullptr;
    // The total that preloading works up to, counting instances that already exist.
    int preloadAmount = 1;
    bool preloadTime = false;
    // The number of groups a timed preload is divided into. PreloadOverTime waits a frame after
    // each instance, so 3 instances take three waits whether this is 1 or 3.
    int preloadFrames = 2;
    float preloadDelay = 0.0f;
    bool limitInstances = false;
    // SpawnNew compares this with in-use and idle instances together; the FIFO check in
    // SpawnInstance counts only those in use.
    int limitAmount = 100;
    bool limitFIFO = false;
    bool cullDespawned = false;
    // Compared with the total of both lists, although only idle instances are removed: 48 in use
    // and 5 idle make 53, so culling may remove 3.
    int cullAbove = 50;
    int cullDelay = 60;
    int cullMaxPerPass = 5;
    bool logMessages = true;

    const engine::ObjectName& name() const { return name_; }
    void name(std::string_view value) { name_ = value; }
    bool preloaded() const { return preloaded_; }

    virtual void SelfDestruct() {}
    virtual std::string ToString() const = 0;
    virtual int totalCount() const = 0;
    virtual void inspectorInstanceConstructor() = 0;
    virtual void PreloadInstances() = 0;

    // Runs a routine through the pool's group, or else on the pool manager.
    PoolRoutine StartRoutine(engine::Routine routine);

protected:
    void preloaded(bool value) { preloaded_ = value; }

private:
    engine::ObjectName name_; // its text in the engine's block pools, like an object's name
    bool preloaded_ = false;
};

// The pooled type's name with its namespaces ("engine.Transform").
std::string PoolTypeFullName(const std::type_info& type);

// "#000": at least three digits (as printf's "%03d"; every pooled instance is named with one).
inline std::string PoolNumber(int n) {
    // The longest int, -2147483648, takes 11 characters, so to_chars cannot run out of room and
    // its error code needs no check.
    char buf[16];
    const auto end = std::to_chars(buf, buf + sizeof buf, n).ptr;
    std::string digits(buf, end);
    // The zeros go after a minus sign: 7 gives 007, -5 gives -05, and 1234 stays as it is.
    if (digits.size() < 3) digits.insert(n < 0 ? 1 : 0, 3 - digits.size(), '0');
    return digits;
}

// What ObjectPool asks about a handle: its type, whether its instance is alive, and its text for
// the log. Alive only tests for null here, so a type whose instances can be destroyed while
// handles remain needs its own specialisation.
template <typename T> struct PoolHandleTraits {
    using Handle = std::shared_ptr<T>;
    static bool Alive(const Handle& h) { return h != nullptr; }
    static std::string Text(const Handle& h) {
        if constexpr (std::is_base_of_v<IPoolItem, T>) {
            return h ? h->PName() : std::string("null");
        } else {
            return h ? std::string(typeid(T).name()) : std::string("null");
        }
    }
};

// Membership tests are linear searches that compare handles, so the cost of a despawn grows with
// the number of instances. Nothing here locks, so calls on one pool must not overlap between
// threads.
template <typename T> class ObjectPool : public AbstractObjectPool {
public:
    using Handle = typename PoolHandleTraits<T>::Handle;

    ObjectPool() {
        // Worked out once per pooled type: the pool master makes some fifty pools a level.
        static const std::string kName = std::string("[ObjectPool]") + PoolTypeFullName(typeid(T));
        this->name(kName);
    }

    // Copies of the lists (allocate; the pool's own code uses the fields).
    std::vector<Handle> spawned() const { return {_spawned.begin(), _spawned.end()}; }
    std::vector<Handle> despawned() const { return {_despawned.begin(), _despawned.end()}; }
    int totalCount() const override {
        return static_cast<int>(_spawned.size() + _despawned.size());
    }
    int spawnedCount() const { return static_cast<int>(_spawned.size()); }
    int despawnedCount() const { return static_cast<int>(_despawned.size()); }
    // True from the despawn that starts CullDespawned until that routine ends, which keeps
    // DespawnInstance from starting a second one.
    bool cullingActive = false;

    std::string ToString() const override {
        return "[" + this->name() + ": spawned=" + std::to_string(_spawned.size()) +
               ", despawned=" + std::to_string(_despawned.size()) +
               ", totalCount=" + std::to_string(totalCount()) + "]";
    }

    bool IsImplementIPoolItem() {
        if (!_IsImplementIPoolItem) {
            _IsImplementIPoolItem = std::is_base_of_v<IPoolItem, T>;
        }
        return *_IsImplementIPoolItem;
    }

    void inspectorInstanceConstructor() override {
        // Drops the handles without calling ItemDestruct, unlike SelfDestruct.
        _spawned.clear();
        _despawned.clear();
    }

    void SelfDestruct() override {
        // The lists are cleared only after the hooks have run, so totalCount still includes the
        // instances meanwhile. A hook must not spawn or despawn in this pool, since changing a
        // list would invalidate the iterators.
        for (auto it = _despawned.rbegin(); it != _despawned.rend(); ++it) {
            ItemDestruct(*it);
        }
        for (auto it = _spawned.rbegin(); it != _spawned.rend(); ++it) {
            ItemDestruct(*it);
        }
        _despawned.clear();
        _spawned.clear();
    }

    // Returns an active instance, or an empty handle when the cap stops SpawnNew or Instantiate
    // makes nothing. ItemOnSpawned is not called here; that is left to the group spawn.
    Handle SpawnInstance(PoolArgs args = {}) {
        if (limitInstances && limitFIFO && static_cast<int>(_spawned.size()) >= limitAmount) {
            // A copy, because DespawnInstance erases this entry and a reference to it would
            // dangle. With limitAmount 5 and five in use, the sixth spawn makes the first instance
            // idle, and the loop below can hand that same one out again.
            Handle first = _spawned.front();
            if (logMessages) {
                Log(" : 限制数量达到上限! FIFO=True. 将第一个被使用对象设置为闲置状态 " +
                    Text(first) + "...");
            }
            DespawnInstance(first);
        }
        Handle inst{};
        // An idle instance destroyed from outside the pool is dropped; the next one (or a new
        // one) is handed out instead, so both lists hold only live instances.
        while (!_despawned.empty()) {
            Handle candidate = _despawned.front();
            _despawned.erase(_despawned.begin());
            if (!PoolHandleTraits_Alive(candidate)) {
                engine::Debug::LogError("[对象池] " + this->name() +
                                        " : 确定你没有自己销毁实例对象!");
                continue;
            }
            _spawned.push_back(candidate);
            if (logMessages) {
                Log(" : 从闲置列表取出了一个对象 '" + Text(candidate) + "'.");
            }
            ItemSetArg(candidate, args);
            inst = candidate;
            break;
        }
        // SpawnNew has already listed the new instance as in use, and the base Instantiate has
        // passed it the arguments, so neither step is repeated here.
        if (!PoolHandleTraits_Alive(inst)) {
            inst = SpawnNew(args);
        }
        if (PoolHandleTraits_Alive(inst)) {
            ItemSetActive(inst, true);
            return inst;
        }
        return Handle{};
    }

    Handle SpawnNew(PoolArgs args = {}) {
        // Idle instances count too: with a cap of 5, three in use and two idle leave no room for a
        // sixth.
        if (limitInstances && totalCount() >= limitAmount) {
            if (logMessages) {
                Log(" : 实例对象数量达到上限，不能创建新实例。(Returning null)");
            }
            return Handle{};
        }
        Handle inst = Instantiate(args);
        if (!PoolHandleTraits_Alive(inst)) {
            return Handle{};
        }
        // Must come before the push, because nameInstance takes totalCount() + 1 as the new
        // number.
        nameInstance(inst);
        _spawned.push_back(inst);
        if (logMessages) {
            Log(" : 创建了一个新对象" + Text(inst));
        }
        return inst;
    }

    bool DespawnInstance(const Handle& inst) { return DespawnInstance(inst, true); }

    bool DespawnInstance(const Handle& inst, bool sendEventMessage) {
        // An instance listed as idle twice would later be handed to two callers at once.
        if (std::find(_despawned.begin(), _despawned.end(), inst) != _despawned.end()) {
            if (logMessages) {
                engine::Debug::LogWarning("[对象池] " + this->name() +
                                          " : 设置闲置对象时,对象已经在闲置列表 " + Text(inst));
            }
            return false;
        }
        if (logMessages) {
            Log(" : 设置闲置对象 " + Text(inst));
        }
        auto it = std::find(_spawned.begin(), _spawned.end(), inst);
        if (it != _spawned.end()) {
            _spawned.erase(it);
        }
        // Listed as idle before the hook, so POnDespawned sees the new counts. Deactivation
        // follows, so the item has not yet been told to switch off when the hook runs.
        _despawned.push_back(inst);
        if (sendEventMessage) {
            ItemOnDespawned(inst);
        }
        ItemSetActive(inst, false);
        if (!cullingActive && cullDespawned && totalCount() > cullAbove) {
            // Set before the routine starts, so despawns made while it waits do not start another.
            cullingActive = true;
            StartRoutine(CullDespawned());
        }
        return true;
    }

    // Takes in an instance made elsewhere. Neither the cap nor a duplicate entry is checked, so
    // the caller must know that the pool does not hold it yet. An idle one is deactivated, but no
    // despawn event is sent and culling is not started.
    void AddUnpooled(const Handle& inst, bool despawn) {
        nameInstance(inst);
        if (despawn) {
            ItemSetActive(inst, false);
            _despawned.push_back(inst);
        } else {
            _spawned.push_back(inst);
        }
    }

    bool Contains(const Handle& inst) const {
        return std::find(_spawned.begin(), _spawned.end(), inst) != _spawned.end() ||
               std::find(_despawned.begin(), _despawned.end(), inst) != _despawned.end();
    }
    bool IsSpawnedHere(const Handle& inst) const {
        return std::find(_spawned.begin(), _spawned.end(), inst) != _spawned.end();
    }
    bool IsDespawnedHere(const Handle& inst) const {
        return std::find(_despawned.begin(), _despawned.end(), inst) != _despawned.end();
    }

    void PreloadInstances() override {
        if (preloaded()) {
            engine::Debug::Log("[对象池] " + this->name() +
                               " : 已经预实例化过，你不能预实例化两次.");
            return;
        }
        // Set before anything is made, so a second call is turned away even while a timed preload
        // is still waiting.
        preloaded(true);
        // The cap comes first because the later checks use the lowered amount: 10 wanted, a cap of
        // 4 and 6 preloadFrames end as 4 instances in 4 groups.
        if (limitInstances && limitAmount < preloadAmount) {
            engine::Debug::LogWarning(
                "[对象池] " + this->name() +
                " : 你配置的预实例对象数量超过限制数量。强制预实例数量等于限制数量");
            preloadAmount = limitAmount;
        }
        if (cullDespawned && cullAbove < preloadAmount) {
            engine::Debug::LogWarning(
                "[对象池] " + this->name() +
                " : 你配置的预实例对象数量超过自动清理保留数量，这样很浪费! preloadAmount=" +
                std::to_string(preloadAmount) + ", cullAbove=" + std::to_string(cullAbove));
        }
        if (preloadTime) {
            if (preloadAmount < preloadFrames) {
                engine::Debug::LogWarning(
                    "[对象池] " + this->name() +
                    " : 每帧预实例数量大于总预实例数量，不合理！ preloadFrames=" +
                    std::to_string(preloadFrames) +
                    ", preloadAmount=" + std::to_string(preloadAmount));
                preloadFrames = preloadAmount;
            }
            StartRoutine(PreloadOverTime());
            return;
        }
        while (totalCount() < preloadAmount) {
            Handle inst = SpawnNew();
            if (!PoolHandleTraits_Alive(inst)) {
                break; // a template that makes nothing must not spin forever
            }
            // SpawnNew lists the instance as in use, so it is made idle at once. No despawn event
            // is sent, as nobody has used it, but it is still deactivated.
            DespawnInstance(inst, false);
        }
    }

    engine::Routine PreloadOverTime() {
        co_await engine::WaitForSeconds{preloadDelay};
        // Counted after the delay, so instances spawned meanwhile reduce the work.
        const int amount = preloadAmount - totalCount();
        // With no frame groups there is nothing to divide the preload into: nothing is made.
        if (amount < 1 || preloadFrames < 1) {
            co_return;
        }
        // The last group takes the remainder: 3 instances in 2 groups give 1 and then 2; 10 in 4
        // groups give 2, 2, 2 and 4.
        const int perGroup = amount / preloadFrames;
        const int remainder = amount % preloadFrames;
        for (int i = 0; i < preloadFrames; ++i) {
            int count = perGroup;
            if (i == preloadFrames - 1) {
                count += remainder;
            }
            for (int n = 0; n < count; ++n) {
                Handle inst = SpawnNew();
                if (PoolHandleTraits_Alive(inst)) {
                    DespawnInstance(inst, false);
                }
                co_await engine::NextFrame{};
            }
            if (totalCount() > preloadAmount) {
                co_return;
            }
        }
    }

    engine::Routine CullDespawned() {
        if (logMessages) {
            Log(" :  触发清理闲置对象,等待" + std::to_string(cullDelay) + "秒开始检测despawns...");
        }
        co_await engine::WaitForSeconds{static_cast<float>(cullDelay)};
        // With ten idle instances, cullAbove 5, cullMaxPerPass 2 and cullDelay 2, about 8 are left
        // after two seconds, 6 after four and 5 after six; the routine then waits once more and
        // ends.
        while (totalCount() > cullAbove) {
            for (int i = 0; i < cullMaxPerPass; ++i) {
                if (totalCount() <= cullAbove) {
                    break;
                }
                if (!_despawned.empty()) {
                    // The front is the instance that has been idle longest. It leaves the list
                    // before ItemDestruct, so a spawn made from the hook cannot hand it out.
                    Handle inst = _despawned.front();
                    _despawned.erase(_despawned.begin());
                    ItemDestruct(inst);
                    if (logMessages) {
                        Log(" : 清理数量至" + std::to_string(cullAbove) + "个，目前实例对象数量" +
                            std::to_string(totalCount()) + "个");
                    }
                } else {
                    if (logMessages) {
                        Log(" : 等待闲置对象，目前闲置对象数量为0。 等待" +
                            std::to_string(cullDelay) + "秒再次次检测");
                    }
                    // Instances in use are not culled, so the pass ends here and the next one
                    // looks again after cullDelay.
                    break;
                }
            }
            co_await engine::WaitForSeconds{static_cast<float>(cullDelay)};
        }
        if (logMessages) {
            Log(" : 清理闲置对象完成!停止该协程!");
        }
        cullingActive = false;
    }

protected:
    // Item hooks: for plain objects they act only when T implements IPoolItem.
    virtual void ItemDestruct(const Handle& inst) {
        // A plain if would not do: for a T without the interface the call inside would not
        // compile.
        if constexpr (std::is_base_of_v<IPoolItem, T>) {
            if (IsImplementIPoolItem() && inst) {
                inst->PDestruct();
            }
        }
    }
    virtual void ItemOnDespawned(const Handle& inst) {
        if constexpr (std::is_base_of_v<IPoolItem, T>) {
            if (IsImplementIPoolItem() && inst) {
                inst->POnDespawned(*this);
            }
        }
    }
    virtual void ItemSetActive(const Handle& inst, bool value) {
        if constexpr (std::is_base_of_v<IPoolItem, T>) {
            if (IsImplementIPoolItem() && inst) {
                inst->PSetActive(value);
            }
        }
    }
    virtual void ItemSetArg(const Handle& inst, PoolArgs args) {
        if constexpr (std::is_base_of_v<IPoolItem, T>) {
            if (IsImplementIPoolItem() && inst) {
                inst->PSetArg(args);
            }
        }
    }
    virtual void nameInstance(const Handle& inst) {
        if constexpr (std::is_base_of_v<IPoolItem, T>) {
            if (IsImplementIPoolItem() && inst) {
                // The number is added to the name the item already has. It comes from the current
                // total, so after culling a number can be given again: 6 instances culled to 5
                // make the next one 006 once more.
                inst->PName(inst->PName() + PoolNumber(totalCount() + 1));
            }
        }
    }
    virtual Handle Instantiate(PoolArgs args) {
        // T must be default constructible here. A pool whose handle is not a shared_ptr gets only
        // an empty handle from this version and has to override it.
        if constexpr (std::is_same_v<Handle, std::shared_ptr<T>>) {
            Handle inst = std::make_shared<T>();
            ItemSetArg(inst, args);
            return inst;
        } else {
            return Handle{};
        }
    }
    virtual std::string Text(const Handle& inst) const { return PoolHandleTraits<T>::Text(inst); }

public:
    // The group spawn notifies through the pool.
    virtual void ItemOnSpawned(const Handle& inst) {
        if constexpr (std::is_base_of_v<IPoolItem, T>) {
            if (IsImplementIPoolItem() && inst) {
                inst->POnSpawned(*this);
            }
        }
    }

protected:
    static bool PoolHandleTraits_Alive(const Handle& h) { return PoolHandleTraits<T>::Alive(h); }
    void Log(const std::string& rest) const {
        engine::Debug::Log("[对象池] " + this->name() + rest);
    }

    // Grown as a level's effects are first made: from the block pools, which keep the room for
    // the next level's pools.
    engine::PooledVector<Handle> _spawned;
    // Oldest entry first: despawns add at the back, while spawning and culling take from the
    // front.
    engine::PooledVector<Handle> _despawned;
    std::optional<bool> _IsImplementIPoolItem;
};

} // namespace Orvane
