#pragma once
// Objects, components and weak references.
//
//   Object       instance id and a generation-checked identity that Ref<T> follows
//   Ref<T>       weak reference: false once the object or component is destroyed
//   MessageArg   the one argument of a named component message
//   Component    lifecycle callbacks, routines, Invoke, message handlers
//   GameObject   name, tag, layer, active flags, components, lookups
//   free functions: Instantiate (copy of a live object), Destroy, DestroyImmediate,
//                   DontDestroyOnLoad; templates are instantiated through Resources.h
//
// Lifecycle (see Engine.h for the frame order):
//   Awake      when the component is added to an object that is active in the hierarchy, else
//              at the object's first activation; a template or scene being built awakes its
//              objects only once the builder has returned, in hierarchy order.
//   OnEnable   right after Awake and on every later activation / enabling.
//   Start      in the Start stage of the next Tick (before the component's first Update).
//   OnDisable  on deactivation, disabling and destruction. Deactivating an object ends the
//              routines of its components; disabling a component does not.
//   OnDestroy  when destroyed (only for components that were awoken).
// Destroy(obj) takes effect at the end of the frame; DestroyImmediate at once. Either way the
// object's memory is released at the end of the frame, so code still running inside one of its
// callbacks stays safe; every Ref to it is false from the moment it is destroyed.
//
// Deviations from the agreed names: `enabled` is enabled()/SetEnabled(bool) because changing it
// runs callbacks; GameObject's name (an ObjectName), tag and layer are plain fields.

#include <algorithm>
#include <bit>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <new>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>
#include <vector>

#include "engine/Math.h"
#include "engine/Routine.h"
#include "engine/detail/PoolMemory.h"

namespace engine {

class Object;
class GameObject;
class Component;
class Transform;
class RectTransform;
class Scene;

namespace detail {

struct Slot {
    Object* object = nullptr;
    std::uint32_t generation = 0;
};
/// Identity table behind Ref<T>. Slot 0 is never handed out and stays null with generation 0,
/// so a default Ref is null.
inline std::vector<Slot> slots{Slot{}};
/// How many identities have ended (see DestroyedCount).
inline constinit std::uint64_t g_destroyed = 0;
inline Object* Resolve(std::uint32_t index, std::uint32_t generation) {
    // Every other index in a Ref came from an object's slot and the table never shrinks, so
    // the index needs no range check; a default Ref does not touch the table.
    if (index == 0) return nullptr;
    const Slot& s = slots[index];
    return s.generation == generation ? s.object : nullptr;
}
struct SceneData;
struct CoreAccess;

/// Runs one frame call over the stretch of a pass list that starts at the running entry
/// `first` and shares this runner; returns the next running entry after the stretch (the
/// list's size when there is none).
using PassRunner = std::size_t (*)(std::size_t first);
/// The list of one frame call (0 FixedUpdate, 1 Update, 2 LateUpdate): the components whose
/// type overrides it, in the order they were added (destroyed ones leave a null until the
/// list closes up, see CoreAccess::FreeDead), and for each one that runs (started, enabled,
/// not resting, its object active in the hierarchy; kept up to date wherever one of these
/// changes, so the pass need not visit the components that do not run) the runner of its
/// type, null for one that does not run: one test tells the frame loop both whether the next
/// entry runs and whether it is of the type at hand.
struct FramePass {
    std::vector<Component*> list;
    std::vector<PassRunner> runners;
    // Most entries do not run (the parked objects of pools, resting players and items, say):
    // the frame loop finds the ones that do through a bit per entry, 64 entries a word. A bit
    // is set whenever the entry runs; a set bit is confirmed by the entry's runner. There is a
    // word for every 64 entries of the list from the moment an entry is added.
    std::vector<std::uint64_t> runningBits;
    // Destroyed entries not closed up yet, and while there are any, the first of them.
    std::size_t holes = 0;
    std::size_t firstHole = 0;
    // While the pass runs, the entry being called (the entries before it have had their call
    // this frame); the list's greatest size otherwise.
    std::size_t at = static_cast<std::size_t>(-1);
};
// Never destroyed, like the world; constant-initialised (no first-use check on every call).
union FramePassStore {
    FramePass passes[3];
    constexpr FramePassStore() : passes() {}
    ~FramePassStore() {}
};
inline constinit FramePassStore g_framePasses;
inline FramePass& FramePassOf(int k) {
    return g_framePasses.passes[k];
}
/// The first running entry of `p` at or after `i`, or the list's size when there is none.
/// Clears the bits it finds stale on the way.
inline std::size_t NextRunning(FramePass& p, std::size_t i) {
    const std::size_t n = p.list.size();
    std::vector<std::uint64_t>& bits = p.runningBits;
    for (;;) {
        std::size_t w = i / 64;
        if (w >= bits.size()) return n;
        std::uint64_t word = bits[w] & (~std::uint64_t(0) << (i % 64));
        while (word == 0) {
            if (++w >= bits.size()) return n;
            word = bits[w];
        }
        i = w * 64 + static_cast<std::size_t>(std::countr_zero(word));
        if (i >= n) return n;
        if (p.runners[i]) return i;
        bits[w] &= ~(std::uint64_t(1) << (i % 64));
        ++i;
    }
}
void LogCallbackError(const char* what, const Component* c, const char* message);
} // namespace detail

/// An object's name. Copies are named as the original plus "(Clone)" and pools append their
/// number, so many names outgrow a string's own room: their characters then live in the
/// engine's block pools, which keep freed blocks for the next name instead of going to the heap.
/// Reads as a string: a string_view of it, comparisons and `+` with any text (giving a
/// std::string), and the string members; `std::string(name)` where a std::string is needed.
class ObjectName : public detail::PoolString {
    using Base = detail::PoolString;

public:
    ObjectName() = default;
    ObjectName(std::string_view s) : Base(s.data(), s.size()) {}   // NOLINT: reads as a string
    ObjectName(const char* s) : Base(s) {}                         // NOLINT
    ObjectName(const std::string& s) : Base(s.data(), s.size()) {} // NOLINT
    ObjectName(Base&& s) noexcept : Base(std::move(s)) {}          // NOLINT: from substr, +
    using Base::operator=;
    ObjectName& operator=(const std::string& s) {
        assign(s.data(), s.size());
        return *this;
    }

    std::string_view view() const noexcept { return {data(), size()}; }

    friend bool operator==(const ObjectName& a, const ObjectName& b) noexcept {
        return a.view() == b.view();
    }
    friend bool operator==(const ObjectName& a, std::string_view b) noexcept {
        return a.view() == b;
    }
    friend bool operator==(const ObjectName& a, const std::string& b) noexcept {
        return a.view() == b;
    }
    friend bool operator==(const ObjectName& a, const char* b) noexcept { return a.view() == b; }
    friend auto operator<=>(const ObjectName& a, std::string_view b) noexcept {
        return a.view() <=> b;
    }
    friend auto operator<=>(const ObjectName& a, const char* b) noexcept { return a.view() <=> b; }
    friend auto operator<=>(const ObjectName& a, const ObjectName& b) noexcept {
        return a.view() <=> b.view();
    }

    friend std::string operator+(const ObjectName& a, std::string_view b) {
        std::string s;
        s.reserve(a.size() + b.size());
        s.append(a.view()).append(b);
        return s;
    }
    friend std::string operator+(std::string_view a, const ObjectName& b) {
        std::string s;
        s.reserve(a.size() + b.size());
        s.append(a).append(b.view());
        return s;
    }
    friend std::string operator+(std::string&& a, const ObjectName& b) {
        a.append(b.view());
        return std::move(a);
    }
    friend std::string operator+(const std::string& a, const ObjectName& b) {
        return std::string_view(a) + b;
    }
    friend std::string operator+(const ObjectName& a, const std::string& b) {
        return a + std::string_view(b);
    }
    friend std::string operator+(const char* a, const ObjectName& b) {
        return std::string_view(a) + b;
    }
    friend std::string operator+(const ObjectName& a, const char* b) {
        return a + std::string_view(b);
    }
    friend std::string operator+(const ObjectName& a, const ObjectName& b) { return a + b.view(); }
    friend std::string operator+(char a, const ObjectName& b) {
        return std::string_view(&a, 1) + b;
    }
    friend std::string operator+(const ObjectName& a, char b) {
        return a + std::string_view(&b, 1);
    }
};

class Object {
public:
    virtual ~Object();
    // Objects and components come from per-size pools: objects of one size sit side by side
    // in creation order (the frame passes walk them in that order), and making and destroying
    // them on every clear and refill reuses memory instead of going to the heap each time.
    static void* operator new(std::size_t size);
    static void operator delete(void* p, std::size_t size) noexcept;
    static void* operator new(std::size_t size, std::align_val_t align) {
        return ::operator new(size, align);
    }
    static void operator delete(void* p, std::size_t size, std::align_val_t align) noexcept {
        ::operator delete(p, align); // unsized: not every compiler enables sized deallocation
    }
    /// Unique for the run (until Engine::Reset).
    int GetInstanceID() const { return instanceId_; }
    /// False once destroyed (the memory may still be there until the end of the frame).
    bool alive() const { return slot_ != 0; }

protected:
    Object();
    /// A copy is a new object: it gets its own identity.
    Object(const Object&) : Object() {}
    Object& operator=(const Object&) { return *this; }

private:
    template <class> friend class Ref;
    friend struct detail::CoreAccess;
    std::uint32_t slot_ = 0;
    std::uint32_t generation_ = 0;
    int instanceId_ = 0;
};

/// A weak reference to an object or component. Tests false once its target is destroyed;
/// never dangles. Cheap to copy (two integers).
template <class T> class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}              // NOLINT(google-explicit-constructor)
    Ref(T* target) { Assign(target); }  // NOLINT(google-explicit-constructor)
    Ref(T& target) { Assign(&target); } // NOLINT(google-explicit-constructor)
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& other) { // NOLINT(google-explicit-constructor)
        Assign(other.get());
    }

    /// The target, or nullptr once it is destroyed.
    T* get() const { return static_cast<T*>(detail::Resolve(index_, generation_)); }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }

    /// Same target identity (two refs to the same destroyed object stay equal).
    bool operator==(const Ref& o) const {
        return index_ == o.index_ && generation_ == o.generation_;
    }
    bool operator==(std::nullptr_t) const { return get() == nullptr; }
    bool operator==(const T* p) const { return get() == p; }

    void reset() { index_ = generation_ = 0; }
    std::uint64_t key() const { return (std::uint64_t(index_) << 32) | generation_; }

private:
    template <class> friend class Ref;
    void Assign(T* target) {
        if (!target) return;
        const Object* o = target;
        index_ = o->slot_;
        generation_ = o->generation_;
    }
    std::uint32_t index_ = 0;
    std::uint32_t generation_ = 0;
};

/// How many objects and components have been destroyed so far (counted at the moment their
/// Refs turn false; it only grows, across Engine::Reset too). While it stands still, every Ref
/// that resolved to a target still resolves to that same target: targets found through Refs
/// can be used as they are, without resolving the Refs again, until the count moves.
inline std::uint64_t DestroyedCount() {
    return detail::g_destroyed;
}

/// The single argument of a component message: nothing, a bool, int, float, text or an object.
class MessageArg {
public:
    MessageArg() = default;
    MessageArg(bool v) : value_(v) {}                          // NOLINT
    MessageArg(int v) : value_(v) {}                           // NOLINT
    MessageArg(float v) : value_(v) {}                         // NOLINT
    MessageArg(double v) : value_(float(v)) {}                 // NOLINT
    MessageArg(std::string v) : value_(std::move(v)) {}        // NOLINT
    MessageArg(std::string_view v) : value_(std::string(v)) {} // NOLINT
    MessageArg(const char* v) : value_(std::string(v)) {}      // NOLINT
    MessageArg(Ref<Object> v) : value_(v) {}                   // NOLINT
    template <class T, class = std::enable_if_t<std::is_base_of_v<Object, T>>>
    MessageArg(T* object) : value_(Ref<Object>(object)) {} // NOLINT

    bool empty() const { return std::holds_alternative<std::monostate>(value_); }
    template <class T> const T* get() const { return std::get_if<T>(&value_); }
    bool AsBool(bool fallback = false) const;
    /// Ints as they are; floats rounded half to even.
    int AsInt(int fallback = 0) const;
    float AsFloat(float fallback = 0.0f) const;
    /// The text, or an empty string when the argument is not text.
    const std::string& AsString() const;
    /// The object, or nullptr when it is not an object or is destroyed.
    Object* AsObject() const;

private:
    std::variant<std::monostate, bool, int, float, std::string, Ref<Object>> value_;
};

using MessageHandler = std::function<void(const MessageArg&)>;

/// Objects hidden from the window's scene tree (HideInHierarchy) or kept out of scenes
/// (DontSave: survives scene loads like DontDestroyOnLoad).
enum class HideFlags : unsigned {
    None = 0,
    HideInHierarchy = 1,
    DontSave = 2,
    HideAndDontSave = 3,
};

/// Layer names: 0 "Default", 1 "TransparentFX", 2 "Ignore Raycast", 4 "Water", 5 "UI";
/// others are defined by the game.
struct LayerMask {
    static int NameToLayer(std::string_view name);   ///< -1 when unknown
    static std::string LayerToName(int layer);       ///< "" when unknown
    static void Define(int layer, std::string name); ///< layer 8..31
};

class Component : public Object {
public:
    ~Component() override;

    GameObject& gameObject() const { return *gameObject_; }
    Transform& transform() const { return *transform_; }
    const ObjectName& name() const;
    bool CompareTag(std::string_view tag) const;

    bool enabled() const { return enabled_; }
    /// Runs OnEnable/OnDisable when the object is active in the hierarchy.
    void SetEnabled(bool enabled);
    bool isActiveAndEnabled() const;

    template <class T> T* GetComponent() const;
    template <class T> T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T> T* GetComponentInParent(bool includeInactive = false) const;
    template <class T> std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;

    // Lifecycle callbacks (all optional).
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void FixedUpdate() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnApplicationPause(bool paused) {}
    virtual void OnApplicationFocus(bool focused) {}
    virtual void OnApplicationQuit() {}
    // Pointer on this object's 2D collider (see Input.h).
    virtual void OnMouseDown() {}
    virtual void OnMouseUp() {}
    virtual void OnMouseUpAsButton() {}
    virtual void OnMouseDrag() {}
    virtual void OnMouseEnter() {}
    virtual void OnMouseExit() {}

    /// Runs the routine up to its first wait, inside this call. Refused (logged error, empty
    /// handle) when the object is inactive. The routine ends with its object's destruction or
    /// deactivation. A name lets StopCoroutine(name) find it.
    RoutineHandle StartCoroutine(Routine routine);
    RoutineHandle StartCoroutine(std::string_view name, Routine routine);
    void StopCoroutine(RoutineHandle handle);
    /// Stops every routine of this component started under `name`.
    void StopCoroutine(std::string_view name);
    void StopAllCoroutines();

    /// Delivers the message `name` (no argument) to this component after `delaySeconds` of
    /// scaled time, on a later frame. Dropped when the component is destroyed.
    void Invoke(std::string_view name, float delaySeconds);
    void CancelInvoke();
    void CancelInvoke(std::string_view name);
    bool IsInvoking(std::string_view name) const;

    /// This component receives the message `name` (SendMessage, BroadcastMessage, Invoke).
    /// Registering a name again replaces its handler.
    void RegisterMessage(std::string name, MessageHandler handler);
    /// Calls this component's handler; false when it has none.
    bool ReceiveMessage(std::string_view name, const MessageArg& arg);
    void SendMessage(std::string_view name, const MessageArg& arg = {}) const;
    void BroadcastMessage(std::string_view name, const MessageArg& arg = {}) const;

protected:
    Component() = default;
    /// A component with nothing to do may rest: the frame passes skip it (no FixedUpdate,
    /// Update or LateUpdate) until it stops resting. Its own business: nothing else changes.
    void SetResting(bool resting);
    /// A copy (Instantiate of a live object) keeps the values and `enabled`, but no handlers,
    /// routines or lifecycle state: its own Awake registers what it needs.
    Component(const Component& other)
        : Object(other), enabled_(other.enabled_), frameCalls_(other.frameCalls_),
          runners_(other.runners_) {}
    Component& operator=(const Component&) = delete;

private:
    friend class GameObject;
    friend struct detail::CoreAccess;
    GameObject* gameObject_ = nullptr;
    // The object's transform, kept here (and changed with it, see UseRectTransform) so that
    // transform(), asked for all the time, reads this component and not its object as well.
    Transform* transform_ = nullptr;
    bool enabled_ = true;
    bool awoken_ = false;
    bool enableCalled_ = false; // OnEnable ran and OnDisable has not
    bool started_ = false;
    bool startQueued_ = false;
    bool resting_ = false;
    // Set once the component started a routine or an invoke: the ones that never did (most)
    // skip the scans of the routine and invoke lists when they are deactivated or destroyed.
    bool hadRoutines_ = false;
    bool hadInvokes_ = false;
    std::size_t listIndex_ = 0; // position in the frame loop's component list
    // Which of FixedUpdate, Update, LateUpdate (bits 0, 1, 2) the type overrides; only those
    // are called, from their own lists (positions in passIndex_).
    std::uint8_t frameCalls_ = 7;
    // The runners of the own type's FixedUpdate, Update and LateUpdate (null: called through
    // the table of virtual functions, one by one).
    const detail::PassRunner* runners_ = nullptr;
    // The dense number of the component's own type (0: unknown), which type tests look up in
    // their tables before they fall back to a dynamic_cast.
    std::uint32_t typeIndex_ = 0;
    std::size_t passIndex_[3] = {0, 0, 0};
    // How Instantiate copies this component (null: it cannot be copied).
    std::unique_ptr<Component> (*cloneFn_)(const Component&) = nullptr;
    // A few handlers each (most components register two or three, in Awake): from the pools.
    detail::PoolVector<std::pair<std::string, MessageHandler>> messages_;
};

class GameObject final : public Object {
    struct Passkey {};

public:
    using CloneFn = std::unique_ptr<Component> (*)(const Component&);
    using TypeTest = bool (*)(const Component*);

    ObjectName name;
    std::string tag = "Untagged";
    int layer = 0;

    /// A new active object in the active scene, or under `parent` (in the parent's scene).
    static GameObject& Create(std::string_view name, Transform* parent = nullptr);

    GameObject(Passkey, ObjectName name);
    ~GameObject() override;

    Transform& transform() const { return *transform_; }
    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void SetActive(bool active);
    bool CompareTag(std::string_view t) const { return tag == t; }
    Scene scene() const;
    HideFlags hideFlags() const { return hideFlags_; }
    /// DontSave moves the object (with its hierarchy root) out of the scene, like
    /// DontDestroyOnLoad.
    void SetHideFlags(HideFlags flags);

    /// Adds a component. Adding RectTransform turns the object's Transform into one (Refs to
    /// the old Transform become false); adding a second Transform is refused.
    template <class T, class... Args> T& AddComponent(Args&&... args);
    template <class T> T* GetComponent() const;
    template <class T> std::vector<T*> GetComponents() const;
    /// This object first, then its descendants depth first; inactive ones only on request.
    template <class T> T* GetComponentInChildren(bool includeInactive = false) const {
        return As<T>(FindInChildren(&IsA<T>, includeInactive));
    }
    template <class T> std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    /// Calls `visit(T&)` for each component GetComponentsInChildren<T> would list, in the same
    /// order, without making the list. `visit` must not add, remove or move components or
    /// objects on the way.
    template <class T, class F>
    void ForEachComponentInChildren(bool includeInactive, F&& visit) const;
    /// This object first, then its ancestors.
    template <class T> T* GetComponentInParent(bool includeInactive = false) const {
        return As<T>(FindInParent(&IsA<T>, includeInactive));
    }
    using ComponentList = detail::PoolVector<std::unique_ptr<Component>>;
    const ComponentList& components() const { return components_; }

    /// Calls the handler of `name` on every component of this object. Nobody listening is fine.
    void SendMessage(std::string_view name, const MessageArg& arg = {});
    /// SendMessage on this object and on every descendant active in the hierarchy.
    void BroadcastMessage(std::string_view name, const MessageArg& arg = {});

    /// By name ("GameData") or by path ("Canvas/Scaler/Head"; a leading '/' looks at roots
    /// only). Active objects only; the active scene first, then the persistent one.
    static GameObject* Find(std::string_view path);
    static GameObject* FindWithTag(std::string_view tag);
    /// Active objects with the tag, in scene order (roots in order, depth first). The list's
    /// room comes from the block pools: the board asks for its tagged pieces in play.
    static detail::PoolVector<GameObject*> FindGameObjectsWithTag(std::string_view tag);
    template <class T> static T* FindObjectOfType(bool includeInactive = false) {
        return As<T>(FindObjectImpl(TestOf<T>(), includeInactive));
    }
    template <class T> static std::vector<T*> FindObjectsOfType(bool includeInactive = false);

private:
    // Type-erased helpers behind the templates above.
    template <class T> static bool IsA(const Component* c);
    // A type test for the searches of all objects: the test, its table of known answers by
    // type number, and whether a transform may pass it (transforms are not in the world's
    // list of components that the searches look at first).
    struct ObjectTest {
        TypeTest test;
        const std::uint8_t* answers; // detail::kTypeTableSize of them
        bool transformMayPass;
    };
    template <class T> static ObjectTest TestOf();
    template <class T> static T* As(Component* c);
    Component* FindComponent(TypeTest test) const;
    Component* FindInChildren(TypeTest test, bool includeInactive) const;
    Component* FindInParent(TypeTest test, bool includeInactive) const;
    // What GetComponentsInChildren lists, in a list the engine keeps for the next call (its
    // room is reused; the span is valid until the next call).
    std::span<Component* const> CollectInChildren(TypeTest test, bool includeInactive) const;
    void AppendInChildren(TypeTest test, bool includeInactive, std::vector<Component*>& out) const;
    using Visit = void (*)(Component*, void* context);
    void VisitInChildren(TypeTest test, bool includeInactive, Visit visit, void* context) const;
    static Component* FindObjectImpl(const ObjectTest& test, bool includeInactive);
    static void CollectObjects(const ObjectTest& test, bool includeInactive,
                               std::vector<Component*>& out);
    static std::size_t FewFound(const ObjectTest& test, bool includeInactive, Component** first);

    friend struct detail::CoreAccess;
    friend class Transform;
    Component& Attach(std::unique_ptr<Component> component, CloneFn clone);
    RectTransform& UseRectTransform();

    ComponentList components_;
    Transform* transform_ = nullptr;
    detail::SceneData* scene_ = nullptr;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = false;
    bool constructing_ = false; // being built: counts as inactive until the builder returns
    bool destroying_ = false;
    HideFlags hideFlags_ = HideFlags::None;
};

/// A copy of a live object and its hierarchy (named original + "(Clone)"), under `parent` or
/// at the root of the original's scene. Components are copied with their copy constructor;
/// Refs inside them still point at what the original's pointed at.
GameObject& Instantiate(const GameObject& original, Transform* parent = nullptr);
GameObject& Instantiate(const GameObject& original, const Vector3& position,
                        const Vector3& eulerAngles, Transform* parent = nullptr);

/// Destroys a GameObject (with its children) or a component at the end of the frame, or once
/// `delaySeconds` of scaled time have passed. Null is ignored.
void Destroy(Object* object, float delaySeconds = 0.0f);
inline void Destroy(Object& object, float delaySeconds = 0.0f) {
    Destroy(&object, delaySeconds);
}
/// Destroys at once: callbacks run now and every Ref turns false.
void DestroyImmediate(Object* object);
inline void DestroyImmediate(Object& object) {
    DestroyImmediate(&object);
}
/// Moves the object's hierarchy root to the persistent scene, which scene loads keep.
void DontDestroyOnLoad(Object* object);
inline void DontDestroyOnLoad(Object& object) {
    DontDestroyOnLoad(&object);
}

// ---- template definitions ------------------------------------------------------------------

namespace detail {
// True unless T is known to keep the base's empty FixedUpdate / Update / LateUpdate (a member
// that T hides from outside counts as overridden).
#define FIZZLEPOP_OVERRIDES(Fn)                                                                    \
    template <class T> constexpr bool Overrides##Fn() {                                            \
        if constexpr (requires { &T::Fn; })                                                        \
            return !std::is_same_v<decltype(&T::Fn), void (Component::*)()>;                       \
        else                                                                                       \
            return true;                                                                           \
    }
FIZZLEPOP_OVERRIDES(FixedUpdate)
FIZZLEPOP_OVERRIDES(Update)
FIZZLEPOP_OVERRIDES(LateUpdate)
#undef FIZZLEPOP_OVERRIDES
// Dense numbers for component types, handed out as AddComponent first meets a type.
inline std::uint32_t g_typeCount = 0;
template <class T> std::uint32_t TypeIndexOf() {
    static const std::uint32_t index = ++g_typeCount;
    return index;
}
// Per tested type T: for each type number below kTypeTableSize, 0 not yet known, 1 not a T, 2
// a T. Zeroed room of a fixed size, so a type test reaches it without a first-use check and
// never asks the heap (a table that grew as types were numbered did, in play: a pop-up's first
// component of a type, a first search for another). All shipped levels number about a hundred
// types; one numbered past the table is tested each time.
inline constexpr std::uint32_t kTypeTableSize = 256;
template <class T> inline constinit std::uint8_t g_isATable[kTypeTableSize] = {};
template <class T> std::uint8_t* IsATable() {
    return g_isATable<T>;
}
// Frame call K (0 FixedUpdate, 1 Update, 2 LateUpdate) through the table of virtual functions.
template <int K> void CallFrameVirtual(Component& c) {
    if constexpr (K == 0)
        c.FixedUpdate();
    else if constexpr (K == 1)
        c.Update();
    else
        c.LateUpdate();
}
// Frame call K of a component of exactly type T (of any component for T = Component): a direct
// call where T's own function can be named from here (it can then be inlined), else through
// the table.
template <int K, class T> void CallFrame(T& c) {
    if constexpr (std::is_same_v<T, Component>)
        CallFrameVirtual<K>(c);
    else if constexpr (K == 0 && requires(T & t) { t.T::FixedUpdate(); })
        c.T::FixedUpdate();
    else if constexpr (K == 1 && requires(T & t) { t.T::Update(); })
        c.T::Update();
    else if constexpr (K == 2 && requires(T & t) { t.T::LateUpdate(); })
        c.T::LateUpdate();
    else
        CallFrameVirtual<K>(c);
}
inline constexpr const char* kFrameCallNames[3] = {"FixedUpdate", "Update", "LateUpdate"};
// Components of one type that follow each other in a pass (the items of a board, the cells of
// a grid) are run by their type's own loop: each call is a direct one, which the compiler can
// inline, instead of a lookup in the table of virtual functions per component. A component
// is always of exactly the type AddComponent made, so the direct call is the one the table
// would find. As in the frame loop, the running entries are found afresh after every call (a
// call may add components or change whether others run); the ones that do not run are passed
// over by their bits, not one by one.
template <int K, class T> std::size_t RunPass(std::size_t i) {
    FramePass& p = FramePassOf(K);
    for (;;) {
        T* c = static_cast<T*>(p.list[i]);
        p.at = i;
        try {
            CallFrame<K>(*c);
        } catch (const std::exception& e) {
            LogCallbackError(kFrameCallNames[K], c, e.what());
        } catch (...) {
            LogCallbackError(kFrameCallNames[K], c, "unknown exception");
        }
        // In a stretch of one type that is awake, the next entry runs and is of this type: its
        // runner tells both, and the next index does not wait on a load of the bits, so the
        // calls of a stretch overlap. Otherwise entries of one type mostly have resting or
        // other entries between them (each board item's player sits among the item's other
        // components): the next running entry is found in the bits of the current word, whose
        // runner tells whether it is of this type. An entry below the list's size always has
        // its word (see FramePass). The rest (an empty word, a stale bit) goes the general way.
        ++i;
        const std::size_t n = p.list.size();
        if (i >= n) return n;
        if (p.runners[i] == &RunPass<K, T>) continue;
        if (const std::uint64_t word = p.runningBits[i / 64] >> (i % 64); word != 0) {
            const std::size_t next = i + static_cast<unsigned>(std::countr_zero(word));
            if (next < n) {
                const PassRunner r = p.runners[next];
                if (r == &RunPass<K, T>) {
                    i = next;
                    continue;
                }
                if (r) return next;
            }
        }
        i = NextRunning(p, i);
        if (i >= p.list.size() || p.runners[i] != &RunPass<K, T>) return i;
    }
}
// The runners of T's three frame calls; those of Component call through the table.
template <class T>
inline constexpr PassRunner kRunnersOf[3] = {&RunPass<0, T>, &RunPass<1, T>, &RunPass<2, T>};
template <class T> constexpr const PassRunner* RunnersOf() {
    // Only when T converts to Component statically (not through a virtual base).
    if constexpr (requires(Component * c) { static_cast<T*>(c); })
        return kRunnersOf<T>;
    else
        return nullptr;
}

template <class T> constexpr std::uint8_t FrameCallsOf() {
    return static_cast<std::uint8_t>((OverridesFixedUpdate<T>() ? 1 : 0) |
                                     (OverridesUpdate<T>() ? 2 : 0) |
                                     (OverridesLateUpdate<T>() ? 4 : 0));
}
} // namespace detail

template <class T, class... Args> T& GameObject::AddComponent(Args&&... args) {
    static_assert(std::is_base_of_v<Component, T>, "AddComponent needs a Component type");
    if constexpr (std::is_same_v<T, RectTransform>) {
        return UseRectTransform();
    } else if constexpr (std::is_same_v<T, Transform>) {
        static_assert(!std::is_same_v<T, Transform>, "every object already has a Transform");
    } else {
        CloneFn clone = nullptr;
        if constexpr (std::is_copy_constructible_v<T>) {
            clone = [](const Component& c) -> std::unique_ptr<Component> {
                auto copy = std::make_unique<T>(static_cast<const T&>(c));
                copy->typeIndex_ = detail::TypeIndexOf<T>();
                return copy;
            };
        }
        auto component = std::make_unique<T>(std::forward<Args>(args)...);
        component->frameCalls_ = detail::FrameCallsOf<T>();
        component->runners_ = detail::RunnersOf<T>();
        component->typeIndex_ = detail::TypeIndexOf<T>();
        T& result = *component;
        Attach(std::move(component), clone);
        return result;
    }
}

template <class T> T* GameObject::GetComponent() const {
    // Most lookups ask for a component's own type, which its type number tells without the
    // type test; the list is walked in order all the same (the first component that is a T
    // is the answer). The first component is always the object's transform, which is a T only
    // when T is one of its types; other lookups start after it.
    const std::uint32_t own = detail::TypeIndexOf<T>();
    auto it = components_.begin();
    if constexpr (!std::is_base_of_v<T, RectTransform>) {
        if (it != components_.end()) ++it;
    }
    for (; it != components_.end(); ++it) {
        Component* c = it->get();
        if (c && c->alive() && (c->typeIndex_ == own || IsA<T>(c))) return As<T>(c);
    }
    return nullptr;
}

template <class T> bool GameObject::IsA(const Component* c) {
    const std::uint32_t k = c->typeIndex_;
    if (k == 0) return dynamic_cast<const T*>(c) != nullptr;
    if (k >= detail::kTypeTableSize) [[unlikely]]
        return dynamic_cast<const T*>(c) != nullptr;
    std::uint8_t* table = detail::IsATable<T>();
    if (table[k] != 0) return table[k] == 2;
    const bool is = dynamic_cast<const T*>(c) != nullptr;
    table[k] = is ? 2 : 1;
    return is;
}

template <class T> GameObject::ObjectTest GameObject::TestOf() {
    return {&IsA<T>, detail::IsATable<T>(), std::is_base_of_v<T, RectTransform>};
}

// A component that passed IsA<T>, as a T.
template <class T> T* GameObject::As(Component* c) {
    if constexpr (requires { static_cast<T*>(c); })
        return static_cast<T*>(c);
    else
        return dynamic_cast<T*>(c);
}

template <class T> std::vector<T*> GameObject::GetComponents() const {
    std::vector<T*> out;
    for (const auto& c : components_) {
        if (c && c->alive()) {
            if (T* t = dynamic_cast<T*>(c.get())) out.push_back(t);
        }
    }
    return out;
}

template <class T> std::vector<T*> GameObject::GetComponentsInChildren(bool includeInactive) const {
    const std::span<Component* const> found = CollectInChildren(&IsA<T>, includeInactive);
    std::vector<T*> out;
    out.reserve(found.size());
    for (Component* c : found)
        out.push_back(As<T>(c));
    return out;
}

template <class T, class F>
void GameObject::ForEachComponentInChildren(bool includeInactive, F&& visit) const {
    using V = std::remove_reference_t<F>;
    VisitInChildren(
        &IsA<T>, includeInactive,
        [](Component* c, void* context) { (*static_cast<V*>(context))(*As<T>(c)); },
        const_cast<void*>(static_cast<const void*>(&visit)));
}

template <class T> std::vector<T*> GameObject::FindObjectsOfType(bool includeInactive) {
    std::vector<Component*> found;
    CollectObjects(TestOf<T>(), includeInactive, found);
    std::vector<T*> out;
    out.reserve(found.size());
    for (Component* c : found)
        out.push_back(As<T>(c));
    return out;
}

template <class T> T* Component::GetComponent() const {
    return gameObject_->GetComponent<T>();
}
template <class T> T* Component::GetComponentInChildren(bool includeInactive) const {
    return gameObject_->GetComponentInChildren<T>(includeInactive);
}
template <class T> T* Component::GetComponentInParent(bool includeInactive) const {
    return gameObject_->GetComponentInParent<T>(includeInactive);
}
template <class T> std::vector<T*> Component::GetComponentsInChildren(bool includeInactive) const {
    return gameObject_->GetComponentsInChildren<T>(includeInactive);
}

} // namespace engine

template <class T> struct std::hash<engine::Ref<T>> {
    std::size_t operator()(const engine::Ref<T>& r) const noexcept {
        return std::hash<std::uint64_t>{}(r.key());
    }
};

#include "engine/Transform.h"
