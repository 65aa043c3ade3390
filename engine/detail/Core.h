#pragma once
// Internal state shared by the engine's core files. Not for game code.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/Object.h"

namespace engine::detail {

struct SceneData {
    SceneData() = default;
    SceneData(const SceneData&) = delete;
    SceneData& operator=(const SceneData&) = delete;
    ~SceneData();
    std::string name;
    int buildIndex = -1;
    int handle = 0;
    bool persistent = false;
    bool assets = false; // template objects: never found, never awoken
    // Scene order. The scene's objects are owned through these and their children: a
    // destroyed one leaves its hierarchy for the world's list of dead objects.
    detail::PoolVector<Transform*> roots;
};

struct PendingDestroy {
    Ref<Object> target;
    double due = 0;
};

struct World {
    std::unique_ptr<SceneData> active;
    std::unique_ptr<SceneData> persistent;
    std::unique_ptr<SceneData> assets;
    int nextSceneHandle = 1;
    int nextInstanceId = 1;

    std::vector<Component*> components; // frame-loop order; destroyed ones are nulled
    // Beside each entry of `components`, its type number (0 for a null), so the searches of
    // all objects by type can tell which components may be what they look for without
    // reading every object from memory.
    std::vector<std::uint32_t> componentTypes;
    // The same order per frame call: detail::FramePassOf(k).
    // The nulls in `components`, and while there are any, the index before which it holds
    // none (see CoreAccess::FreeDead).
    std::size_t holes = 0;
    std::size_t firstHole = 0;
    std::vector<Ref<Component>> pendingStart;
    std::vector<Ref<Component>> startScratch;
    std::vector<PendingDestroy> pendingDestroys;
    std::vector<Ref<GameObject>> buildRecords; // objects created inside BuildScopes
    int buildDepth = 0;
    double fixedAccumulator = 0;
    bool inTick = false;

    // Memory of destroyed objects and components, released at the end of the frame.
    std::vector<std::unique_ptr<GameObject>> deadObjects;
    std::vector<std::unique_ptr<Component>> deadComponents;
    // What FreeDead is releasing; kept to reuse their storage frame after frame.
    std::vector<std::unique_ptr<GameObject>> freeingObjects;
    std::vector<std::unique_ptr<Component>> freeingComponents;
};

// Never destroyed: objects still alive at exit must not outlive the tables their destructors
// touch. Constant-initialised, so reaching it is a plain address (no first-use check on every
// object made, component added or frame).
union WorldStore {
    World world;
    constexpr WorldStore() : world() {}
    ~WorldStore() {}
};
inline constinit WorldStore g_world;
inline World& world() {
    return g_world.world;
}
SceneData& ActiveScene();
SceneData& PersistentScene();
SceneData& AssetScene();
/// Gives the world's lists room for what a level reaches, so that a level in play does not
/// grow them to a new peak (they keep their room over resets; see the figures in Object.cpp).
void ReserveWorld();
/// Stacks the pools' free blocks and the free identity slots by address and index, lowest on
/// top (an engine reset, once everything it destroys is freed).
void RestackFreeBlocks();
/// An identity slot free for a new object, and the generation that object gets.
struct FreeSlot {
    std::uint32_t index;
    std::uint32_t generation;
};
/// The identity slots free for new objects, the last freed on top. Each carries its next
/// generation, so neither making nor destroying an object reads its slot in the table (which
/// is large: a slot freed some frames ago is out of the cache). Made before any object
/// (constant initialisation) and destroyed after all of them.
inline constinit std::vector<FreeSlot> g_freeSlots;

/// Objects created while a scope lives are built "inactive"; when the outermost scope ends
/// they are activated (Awake/OnEnable) in hierarchy order.
class BuildScope {
public:
    BuildScope();
    ~BuildScope();
    BuildScope(const BuildScope&) = delete;
    BuildScope& operator=(const BuildScope&) = delete;

private:
    std::size_t first_;
};

/// Friend of the core classes; the one door to their private state.
struct CoreAccess {
    static void Invalidate(Object& o);
    static void Refresh(GameObject& go);
    static void Reactivate(GameObject& go, bool active); // Refresh's work for a change
    static void DestroyObjectNow(GameObject& go);
    static void DestroyComponentNow(Component& c);
    static void DropFromPasses(Component& c);
    static void NoteHole(World& w, std::size_t index); // a component left the frame-loop list
    static void SyncRunning(Component& c);
    static void SyncRunning(GameObject& go);
    static void MoveToScene(GameObject& root, SceneData& scene);
    static void DetachFromParent(Transform& t);
    static void AttachTo(Transform& t, Transform* parent, SceneData& scene, int index);
    /// `asset`: a template's own object, kept inactive for good.
    static GameObject& CreateIn(SceneData& scene, ObjectName name, Transform* parent, bool asset);
    // `name` is the copy's own name (its children keep their originals' names).
    static GameObject& CloneTree(const GameObject& original, Transform* parent, ObjectName name);
    static void SetConstructing(GameObject& go, bool v) { go.constructing_ = v; }
    static SceneData* SceneOf(const GameObject& go) { return go.scene_; }
    static bool Started(const Component& c) { return c.started_; }
    static void NoteRoutine(Component& c) { c.hadRoutines_ = true; }
    static bool HadRoutines(const Component& c) { return c.hadRoutines_; }
    static void NoteInvoke(Component& c) { c.hadInvokes_ = true; }
    static bool HadInvokes(const Component& c) { return c.hadInvokes_; }
    static bool Running(const Component& c) {
        return c.started_ && c.enabled_ && !c.resting_ && c.gameObject_->activeInHierarchy();
    }
    static bool IsDestroying(const GameObject& go) { return go.destroying_; }
    // Whether the Update pass is running and has called the entries up to c's this frame
    // (c is in that pass).
    static bool UpdatePassedOver(const Component& c) {
        const FramePass& p = FramePassOf(1);
        return p.at != static_cast<std::size_t>(-1) && c.passIndex_[1] < p.at;
    }
    static void RunStart();
    static void RunFixedUpdate();
    static void RunUpdate();
    static void RunLateUpdate();
    static void RunDeferredDestroys();
    static void FreeDead();
    static void DestroyScene(SceneData& scene);
    static void NotifyAll(int kind, bool value);
};

// Clip players' states that only move their clock: the step of the Update pass logged for
// them (Animation.cpp).
void StepParkedClips();
// Skeleton players that only move their clocks: woken before the Update pass when a notice is
// due, the pass's step logged after it (Skeleton.cpp).
void WakeParkedSkeletons();
void LogParkedSkeletonStep();

// Routines and invokes (Routine.cpp).
void StopRoutinesOf(const Component& owner);
void CancelInvokesOf(const Component& owner);
void RunRoutinePass(bool endOfFrame);
void ResetRoutines();
RoutineHandle StartRoutine(Component& owner, std::string_view name, Routine routine);
void StopRoutine(RoutineHandle handle);
void StopRoutinesNamed(const Component& owner, std::string_view name);
void AddInvoke(Component& owner, std::string_view name, float delay);
void CancelInvokes(const Component& owner, std::string_view name, bool all);
bool HasInvoke(const Component& owner, std::string_view name);

/// Runs a callback, logging instead of propagating an exception.
template <class F> void Guarded(const char* what, const Component* c, F&& f);

template <class F> void Guarded(const char* what, const Component* c, F&& f) {
    try {
        f();
    } catch (const std::exception& e) {
        LogCallbackError(what, c, e.what());
    } catch (...) {
        LogCallbackError(what, c, "unknown exception");
    }
}

} // namespace engine::detail
