// Objects and components: identity, activation, lifecycle callbacks, lookups, messages,
// destruction and copies.
//
//   identity      Object, slots behind Ref<T>
//   world         scenes owning objects, the build scope
//   activation    SetActive / SetEnabled and the callbacks they run
//   lookups       GetComponent*, Find*
//   messages      MessageArg, SendMessage, BroadcastMessage
//   destruction   Destroy, DestroyImmediate, DontDestroyOnLoad
//   copies        Instantiate of a live object
#include <algorithm>
#include <array>
#include <bit>
#include <cstddef>
#include <cassert>
#include <typeinfo>

#include "engine/Debug.h"
#include "engine/Scene.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/detail/Core.h"

namespace engine {

using detail::CoreAccess;
using detail::SceneData;
using detail::world;
using detail::World;

// ---- object storage ---------------------------------------------------------------------------

namespace {

#if defined(__SANITIZE_ADDRESS__)
#define FIZZLEPOP_OBJECT_POOLS 0 // the address checker watches every object on its own
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define FIZZLEPOP_OBJECT_POOLS 0
#endif
#endif
#ifndef FIZZLEPOP_OBJECT_POOLS
#define FIZZLEPOP_OBJECT_POOLS 1
#endif

// Blocks of one size class (a multiple of 16 bytes up to kLargest) are cut from chunks; freed
// blocks are stacked, and the next allocation of the class takes the last one freed first.
// Each chunk of a class holds kChunkBytes of blocks (at least kPerChunk). A class's first
// chunk, and its free stack, lie in the program's zeroed memory (the system maps a page there
// when it is first touched, so a class's untouched blocks cost nothing): every class the
// shipped levels use reaches its peak within its first chunk (the busiest, blocks of 144 and
// 208 bytes, about 2,000 blocks), so no level asks the heap for a block of a pooled size.
// Later chunks come from the heap. Chunks are never returned: objects may still be released
// while statics go away.
constexpr std::size_t kGrain = 16;
constexpr std::size_t kLargest = 1024;
[[maybe_unused]] constexpr std::size_t kPerChunk = 64;           // unused when the address
[[maybe_unused]] constexpr std::size_t kChunkBytes = 512 * 1024; // checker is on

// The stack of free blocks is an array beside the blocks rather than a list through them: a
// list makes each allocation wait for the freed block's own memory (often out of the cache by
// then) to learn the next one, where the array's top is at hand. The array always has room for
// every block cut so far, so releasing a block never allocates.
struct SizeClass {
    void** free = nullptr; // free[0 .. freeCount): the free blocks, the last freed on top
    std::size_t freeCount = 0;
    std::size_t room = 0; // the size of `free`: at least the blocks cut so far
    std::size_t cut = 0;
    std::byte* cursor = nullptr; // the rest of the newest chunk
    std::byte* limit = nullptr;
    bool heapStack = false; // `free` came from the heap (past the first chunk's own)
};

// Constant-initialised (no first-use check on every allocation) and trivially destroyed: the
// classes outlive every object.
constexpr std::size_t kClasses = kLargest / kGrain + 1;
constinit SizeClass g_classes[kClasses];

#if FIZZLEPOP_OBJECT_POOLS
constexpr std::size_t BlocksPerChunk(std::size_t block) {
    return std::max(kPerChunk, kChunkBytes / block);
}
constexpr std::size_t FirstRoom(std::size_t cls) {
    return std::max(BlocksPerChunk(cls * kGrain), 16 * kPerChunk);
}
// Where class cls's first free stack starts in g_firstStacks.
constexpr std::array<std::size_t, kClasses + 1> kFirstStackAt = [] {
    std::array<std::size_t, kClasses + 1> at{};
    for (std::size_t cls = 1; cls < kClasses; ++cls)
        at[cls + 1] = at[cls] + FirstRoom(cls);
    return at;
}();
static_assert(BlocksPerChunk(kGrain) * kGrain <= kChunkBytes &&
              BlocksPerChunk(kLargest) * kLargest <= kChunkBytes);
alignas(kGrain) constinit std::byte g_firstChunks[kClasses][kChunkBytes];
constinit void* g_firstStacks[kFirstStackAt[kClasses]];
#endif

// Blocks past kLargest (a pool group's instances and their owners' table past a hundred or so,
// a long list of cells, a few large components) come in powers of two up to kLargestBig. They
// are rare, so a freed one is simply put on its class's list, through the block itself, and
// taken again by the next request of its class: a list that grows in one level finds its
// room in the next. A class's first blocks are cut in turn from kBigRoom bytes of zeroed
// memory of its own (8 blocks of 64 KiB, 256 of 2 KiB), so a list reaching a new peak in play
// does not ask the heap either; past that room, and for larger requests, the heap.
constexpr std::size_t kLargestBig = 64 * 1024;
constexpr unsigned kBigFirstBits = 11; // the first big class: blocks of 2 KiB
constexpr unsigned kBigClasses = std::bit_width(kLargestBig - 1) - kBigFirstBits + 1;
[[maybe_unused]] constinit void* g_bigFree[kBigClasses] = {};
#if FIZZLEPOP_OBJECT_POOLS
constexpr std::size_t kBigRoom = 512 * 1024;
alignas(kGrain) constinit std::byte g_bigRoom[kBigClasses][kBigRoom];
constinit std::size_t g_bigCut[kBigClasses] = {}; // bytes of each class's room handed out
#endif

[[maybe_unused]] unsigned BigClass(std::size_t size) {
    return static_cast<unsigned>(std::bit_width(size - 1)) - kBigFirstBits;
}

[[maybe_unused]] SizeClass* Classes() { // unused while the pools are off
    return g_classes;
}

// A new chunk for `c` (blocks of `block` bytes), with room in the free stack for its blocks;
// returns the chunk's first block.
// The first stack has room for the first chunk's blocks (at least 16 * kPerChunk); past it the
// stack grows by doubling: each new stack is a heap allocation of its own, and one between
// every two chunks would scatter the chunks of a class (a pass over components made one after
// the other then walks memory out of order).
// Out of line: an allocation that takes a free block saves no registers for this.
#if FIZZLEPOP_OBJECT_POOLS
[[gnu::noinline]] void* CutFromNewChunk(SizeClass& c, std::size_t block) {
    const std::size_t blocks = BlocksPerChunk(block);
    const std::size_t cls = block / kGrain;
    if (c.cut == 0) {
        c.free = g_firstStacks + kFirstStackAt[cls];
        c.room = FirstRoom(cls);
        c.cut = blocks;
        c.cursor = g_firstChunks[cls];
        c.limit = c.cursor + block * blocks;
        void* p = c.cursor;
        c.cursor += block;
        return p;
    }
    if (c.cut + blocks > c.room) {
        const std::size_t room = std::max(c.room * 2, c.cut + blocks);
        auto** stack = static_cast<void**>(::operator new(room * sizeof(void*)));
        std::copy(c.free, c.free + c.freeCount, stack);
        if (c.heapStack) ::operator delete(c.free);
        c.free = stack;
        c.room = room;
        c.heapStack = true;
    }
    c.cut += blocks;
    c.cursor = static_cast<std::byte*>(::operator new(block* blocks));
    c.limit = c.cursor + block * blocks;
    void* p = c.cursor;
    c.cursor += block;
    return p;
}
#endif

} // namespace

namespace detail {

void* PoolAllocate(std::size_t size) {
#if FIZZLEPOP_OBJECT_POOLS
    if (size > 0 && size <= kLargest) {
        const std::size_t cls = (size + kGrain - 1) / kGrain;
        SizeClass& c = Classes()[cls];
        if (c.freeCount > 0) [[likely]]
            return c.free[--c.freeCount];
        const std::size_t block = cls * kGrain;
        if (c.cursor == c.limit) [[unlikely]]
            return CutFromNewChunk(c, block);
        void* p = c.cursor;
        c.cursor += block;
        return p;
    }
    if (size > kLargest && size <= kLargestBig) {
        const unsigned k = BigClass(size);
        if (void* p = g_bigFree[k]) {
            g_bigFree[k] = *static_cast<void**>(p);
            return p;
        }
        const std::size_t bytes = std::size_t{1} << (k + kBigFirstBits);
        if (g_bigCut[k] + bytes <= kBigRoom) {
            void* p = g_bigRoom[k] + g_bigCut[k];
            g_bigCut[k] += bytes;
            return p;
        }
        return ::operator new(bytes);
    }
#endif
    return ::operator new(size);
}

void PoolRelease(void* p, [[maybe_unused]] std::size_t size) noexcept {
    if (!p) return;
#if FIZZLEPOP_OBJECT_POOLS
    if (size > 0 && size <= kLargest) {
        SizeClass& c = Classes()[(size + kGrain - 1) / kGrain];
        c.free[c.freeCount++] = p;
        return;
    }
    if (size > kLargest && size <= kLargestBig) {
        const unsigned k = BigClass(size);
        *static_cast<void**>(p) = g_bigFree[k];
        g_bigFree[k] = p;
        return;
    }
#endif
    ::operator delete(p);
}

// Between levels the free stacks hold what the last level freed in the order it went, so the
// next level would get its blocks scattered over the chunks; stacked again by address, lowest
// on top, a level's objects come packed from the start of each class's chunk, as the first
// level's do.
//
// A level takes its blocks from the top of each stack and gives them back there, so the bottom
// of a stack (the highest blocks of the chunk, which a level smaller than the largest so far
// never reached) is often still as the last restack left it: that part stays, and only the
// blocks above it are stacked again, with any of it that lies below the highest of them.
void RestackFreeBlocks() {
    // Nothing ended since the last time (a reset right after another): as they were.
    static constinit std::uint64_t destroyedAtLast = 0;
    if (g_destroyed == destroyedAtLast) return;
    destroyedAtLast = g_destroyed;
#if FIZZLEPOP_OBJECT_POOLS
    // All zero between calls: each word is cleared as its blocks go back on the stack.
    static constinit std::uint64_t marks[kChunkBytes / kGrain / 64];
    for (std::size_t cls = 1; cls < kClasses; ++cls) {
        SizeClass& c = Classes()[cls];
        if (c.freeCount < 2) continue;
        const std::size_t block = cls * kGrain;
        const std::size_t blocks = BlocksPerChunk(block);
        std::byte* const first = g_firstChunks[cls];
        const std::byte* const end = first + blocks * block;
        // A block's number in the chunk, its offset in grains over cls, by a multiply: the
        // offset has at most 15 bits and cls is at most 64, so 2^32 / cls rounded up is exact.
        const std::uint64_t inverse = ((std::uint64_t(1) << 32) + cls - 1) / cls;
        auto number = [first, inverse](const std::byte* b) {
            const std::uint64_t grains = static_cast<std::size_t>(b - first) / kGrain;
            return static_cast<std::size_t>((grains * inverse) >> 32);
        };
        void** const stack = c.free;
        const std::size_t count = c.freeCount;
        // The bottom still in order: blocks of the first chunk, each below the one under it.
        std::size_t from = 0;
        if (auto* b = static_cast<std::byte*>(stack[0]); b >= first && b < end) {
            from = 1;
            while (from < count && static_cast<std::byte*>(stack[from]) >= first &&
                   static_cast<std::byte*>(stack[from]) < static_cast<std::byte*>(stack[from - 1]))
                ++from;
        }
        std::size_t hi = 0, lo = blocks; // the highest and lowest numbers marked
        auto mark = [&](const std::byte* b) {
            const std::size_t k = number(b);
            marks[k / 64] |= std::uint64_t(1) << (k % 64);
            hi = std::max(hi, k);
            lo = std::min(lo, k);
        };
        std::size_t i = from;
        for (; i < count; ++i) {
            auto* b = static_cast<std::byte*>(stack[i]);
            if (b < first || b >= end) break;
            mark(b);
        }
        std::size_t top = from;
        if (i < count) {
            // A block of a later chunk (from the heap): those stay at the bottom of the whole
            // stack, in their order, and every block of the first chunk is stacked again (the
            // ones marked already are marked again).
            top = 0;
            for (i = 0; i < count; ++i) {
                auto* b = static_cast<std::byte*>(stack[i]);
                if (b >= first && b < end) {
                    mark(b);
                } else {
                    stack[top++] = b;
                }
            }
        } else {
            // What stays must lie above every block stacked again.
            while (top > 0 && number(static_cast<std::byte*>(stack[top - 1])) < hi)
                mark(static_cast<std::byte*>(stack[--top]));
        }
        // Written from the stack's top down, the lowest block first.
        std::size_t at = count;
        if (lo <= hi) {
            for (std::size_t w = lo / 64; w <= hi / 64; ++w) {
                std::byte* const base = first + w * 64 * block;
                for (std::uint64_t m = marks[w]; m != 0; m &= m - 1)
                    stack[--at] = base + static_cast<std::size_t>(std::countr_zero(m)) * block;
                marks[w] = 0;
            }
        }
        assert(at == top);
    }
#endif
    // The identity slots likewise: the next level's objects take them from the lowest up. Every
    // empty slot but the first is on the free list, once, holding the generation its next object
    // gets (see Object::Object and Invalidate), so the list is the empty slots from the top down.
    // Its bottom, as far as it is still in that order and above every other entry, stays; the
    // rest is written again in place from the table below it.
    auto& freeSlots = g_freeSlots;
    const std::size_t count = freeSlots.size();
    std::size_t from = count > 0 ? 1 : 0;
    while (from < count && freeSlots[from].index < freeSlots[from - 1].index)
        ++from;
    std::uint32_t hi = 0;
    for (std::size_t i = from; i < count; ++i)
        hi = std::max(hi, freeSlots[i].index);
    while (from > 0 && freeSlots[from - 1].index < hi)
        --from;
    const std::size_t below = from > 0 ? freeSlots[from - 1].index : slots.size();
    detail::FreeSlot* out = freeSlots.data() + from;
    const detail::Slot* const table = slots.data();
    for (std::size_t i = below; i-- > 1;) {
        if (table[i].object == nullptr)
            *out++ = {static_cast<std::uint32_t>(i), table[i].generation};
    }
    assert(out == freeSlots.data() + count);
}

} // namespace detail

void* Object::operator new(std::size_t size) {
    return detail::PoolAllocate(size);
}

void Object::operator delete(void* p, std::size_t size) noexcept {
    detail::PoolRelease(p, size);
}

namespace {

// A new slot at the table's end, out of line (an allocation and a copy, rare once a level has
// run a while): making an object then saves no registers for it. The free list gets room for
// every slot with the table: each slot is on it at most once, so a destroy never grows it.
[[gnu::noinline]] void GrowSlots(std::uint32_t generation) {
    detail::slots.push_back({nullptr, generation});
    detail::g_freeSlots.reserve(detail::slots.capacity());
}

} // namespace

Object::Object() {
    auto& freeSlots = detail::g_freeSlots;
    if (!freeSlots.empty()) [[likely]] {
        const detail::FreeSlot free = freeSlots.back();
        freeSlots.pop_back();
        slot_ = free.index;
        generation_ = free.generation;
    } else {
        slot_ = static_cast<std::uint32_t>(detail::slots.size());
        generation_ = 1;
        if (detail::slots.size() == detail::slots.capacity()) [[unlikely]]
            GrowSlots(generation_);
        else
            detail::slots.push_back({nullptr, generation_});
    }
    detail::slots[slot_].object = this;
    instanceId_ = world().nextInstanceId++;
}

Object::~Object() {
    if (slot_ != 0) CoreAccess::Invalidate(*this);
}

void CoreAccess::Invalidate(Object& o) {
    if (o.slot_ == 0) return;
    // The slot's generation is the object's own until now (see Object::Object).
    const std::uint32_t next = o.generation_ + 1 == 0 ? 1 : o.generation_ + 1;
    detail::slots[o.slot_] = {nullptr, next};
    detail::g_freeSlots.push_back({o.slot_, next}); // never grows (see GrowSlots)
    o.slot_ = 0;
    ++detail::g_destroyed;
}

// ---- world ---------------------------------------------------------------------------------

namespace detail {

SceneData::~SceneData() {
    // A scene is destroyed (CoreAccess::DestroyScene) before it goes, but the callbacks of
    // other dying scenes may have made objects in it since: those go without callbacks.
    std::vector<GameObject*> left;
    PoolVector<Transform*> stack(roots.begin(), roots.end());
    while (!stack.empty()) {
        Transform* t = stack.back();
        stack.pop_back();
        left.push_back(&t->gameObject());
        for (Transform* c : t->children())
            stack.push_back(c);
    }
    for (GameObject* go : left)
        delete go;
}

namespace {

// The scene kept in `slot`, made on first use (set up by `init`) with the next scene handle.
template <class Init> SceneData& SceneOnce(std::unique_ptr<SceneData>& slot, Init&& init) {
    if (!slot) {
        slot = std::make_unique<SceneData>();
        init(*slot);
        slot->handle = world().nextSceneHandle++;
    }
    return *slot;
}

} // namespace

SceneData& ActiveScene() {
    return SceneOnce(world().active, [](SceneData&) {});
}

SceneData& PersistentScene() {
    return SceneOnce(world().persistent, [](SceneData& s) {
        s.name = "DontDestroyOnLoad";
        s.persistent = true;
    });
}

SceneData& AssetScene() {
    return SceneOnce(world().assets, [](SceneData& s) { s.assets = true; });
}

BuildScope::BuildScope() : first_(world().buildRecords.size()) {
    ++world().buildDepth;
}

BuildScope::~BuildScope() {
    World& w = world();
    // Nested scopes (a template placed by a scene or another template) wake with the outermost.
    if (--w.buildDepth > 0) return;
    // Take this scope's records off the list before any callback can add new ones.
    PoolVector<Ref<GameObject>> mine(w.buildRecords.begin() + static_cast<long>(first_),
                                     w.buildRecords.end());
    w.buildRecords.resize(first_);
    for (auto& r : mine) {
        if (GameObject* go = r.get()) CoreAccess::SetConstructing(*go, false);
    }
    for (auto& r : mine) {
        if (GameObject* go = r.get()) CoreAccess::Refresh(*go);
    }
}

namespace {
// What GetComponentsInChildren lists. Never destroyed: the room stays for every later call,
// over engine resets too.
std::vector<Component*>& InChildrenList() {
    static auto& found = *new std::vector<Component*>();
    return found;
}
} // namespace

void ReserveWorld() {
    // Between frames, all shipped levels reach 3,202 components, 4,297 identity slots, 594
    // entries of the Update pass (7 of the LateUpdate pass, none of the FixedUpdate pass) and
    // 465 components waiting for their Start; the lists that fill and empty within a frame (a
    // pop-up's objects built in one scope, the dead, the delayed destroys) grew to 256, 2,048,
    // 128 and 32 entries. With room for these from the first reset, a level reaching a new
    // peak in play does not ask the heap (reserve does nothing where the room is there).
    World& w = world();
    w.components.reserve(4096);
    w.componentTypes.reserve(4096);
    constexpr std::size_t kPassRoom[3] = {64, 1024, 64};
    for (int k = 0; k < 3; ++k) {
        FramePass& pass = FramePassOf(k);
        pass.list.reserve(kPassRoom[k]);
        pass.runners.reserve(kPassRoom[k]);
        pass.runningBits.reserve(kPassRoom[k] / 64);
    }
    w.pendingStart.reserve(1024);
    w.startScratch.reserve(1024);
    w.pendingDestroys.reserve(64);
    w.buildRecords.reserve(512);
    w.deadObjects.reserve(2048);
    w.freeingObjects.reserve(2048);
    w.deadComponents.reserve(256);
    w.freeingComponents.reserve(256);
    slots.reserve(8192);
    g_freeSlots.reserve(slots.capacity()); // see GrowSlots
    InChildrenList().reserve(256);
}

void LogCallbackError(const char* what, const Component* c, const char* message) {
    std::string text = std::string(what) + " failed";
    if (c && c->alive()) text += " on '" + c->gameObject().name + "'";
    text += ": ";
    text += message;
    Debug::LogError(text);
}

} // namespace detail

GameObject::GameObject(Passkey, ObjectName n) : name(std::move(n)) {
    // Room for a typical object's components at once, instead of growing one at a time.
    components_.reserve(6);
    auto t = std::make_unique<Transform>();
    t->typeIndex_ = detail::TypeIndexOf<Transform>();
    transform_ = t.get();
    t->gameObject_ = this;
    t->transform_ = t.get();
    components_.push_back(std::move(t));
}

GameObject::~GameObject() = default;

GameObject& CoreAccess::CreateIn(SceneData& scene, ObjectName name, Transform* parent, bool asset) {
    auto owned = std::make_unique<GameObject>(GameObject::Passkey{}, std::move(name));
    GameObject& go = *owned;
    go.scene_ = &scene;
    World& w = world();
    if (asset) {
        go.constructing_ = true; // a template's own object: never awoken
    } else if (w.buildDepth > 0) {
        go.constructing_ = true;
        w.buildRecords.emplace_back(&go);
    }
    AttachTo(*go.transform_, parent, scene, -1);
    owned.release(); // owned through its place in the scene's hierarchy from here
    Refresh(go);
    return go;
}

GameObject& GameObject::Create(std::string_view name, Transform* parent) {
    if (parent && parent->gameObject().destroying_) {
        Debug::LogError("GameObject::Create: parent '" + parent->gameObject().name +
                        "' is being destroyed; '" + std::string(name) +
                        "' is created at the scene root");
        parent = nullptr;
    }
    SceneData& scene = parent ? *parent->gameObject().scene_ : detail::ActiveScene();
    return CoreAccess::CreateIn(scene, ObjectName(name), parent, false);
}

Scene GameObject::scene() const {
    if (!scene_ || scene_->assets) return {};
    return Scene(scene_->name, scene_->buildIndex, true, scene_->handle);
}

void GameObject::SetHideFlags(HideFlags flags) {
    hideFlags_ = flags;
    if ((static_cast<unsigned>(flags) & static_cast<unsigned>(HideFlags::DontSave)) != 0) {
        DontDestroyOnLoad(this);
    }
}

void CoreAccess::DetachFromParent(Transform& t) {
    detail::PoolVector<Transform*>* list = nullptr;
    if (t.parent_) {
        list = &t.parent_->children_;
    } else if (SceneData* s = t.gameObject().scene_) {
        list = &s->roots;
    }
    if (list) {
        // From the back: what is destroyed is mostly what was made lately (effects, flights,
        // a board's new items), near the end of its list.
        auto it = std::find(list->rbegin(), list->rend(), &t);
        if (it != list->rend()) list->erase(std::next(it).base());
    }
    t.parent_ = nullptr;
}

void CoreAccess::AttachTo(Transform& t, Transform* parent, SceneData& scene, int index) {
    detail::PoolVector<Transform*>& list = parent ? parent->children_ : scene.roots;
    t.parent_ = parent;
    if (index < 0 || index >= static_cast<int>(list.size())) {
        list.push_back(&t);
    } else {
        list.insert(list.begin() + index, &t);
    }
}

void CoreAccess::MoveToScene(GameObject& root, SceneData& scene) {
    if (root.scene_ == &scene) return;
    // The whole hierarchy moves (the caller puts its root among the scene's roots).
    PoolVector<GameObject*> stack{&root};
    while (!stack.empty()) {
        GameObject* go = stack.back();
        stack.pop_back();
        go->scene_ = &scene;
        for (Transform* c : go->transform_->children_)
            stack.push_back(&c->gameObject());
    }
}

// ---- activation ----------------------------------------------------------------------------

namespace {

bool ShouldBeActive(const GameObject& go, const Transform* parent) {
    const SceneData* scene = CoreAccess::SceneOf(go);
    return go.activeSelf() && !CoreAccess::IsDestroying(go) && scene && !scene->assets &&
           (parent ? parent->gameObject().activeInHierarchy() : true);
}

void QueueStart(Component& c) {
    if (CoreAccess::Started(c)) return;
    world().pendingStart.emplace_back(&c);
}

} // namespace

// Most calls find the object as it should be (a child of an object being built, an object
// made inactive again): that test is all they do, and it is small enough to be inlined.
void CoreAccess::Refresh(GameObject& go) {
    const bool want = !go.constructing_ && ShouldBeActive(go, go.transform_->parent_);
    if (want != go.activeInHierarchy_) Reactivate(go, want);
}

void CoreAccess::Reactivate(GameObject& go, bool want) {
    go.activeInHierarchy_ = want;
    SyncRunning(go);
    Ref<GameObject> self(&go);
    for (std::size_t i = 0; i < go.components_.size() && self; ++i) {
        Component* c = go.components_[i].get();
        if (!c || !c->alive() || c == go.transform_) continue;
        if (want) {
            if (!go.activeInHierarchy_) break; // a callback deactivated it again
            if (!c->awoken_) {
                c->awoken_ = true;
                detail::Guarded("Awake", c, [c] { c->Awake(); });
            }
            if (c->alive() && c->enabled_ && !c->enableCalled_ && go.activeInHierarchy_) {
                c->enableCalled_ = true;
                detail::Guarded("OnEnable", c, [c] { c->OnEnable(); });
                if (c->alive() && !c->startQueued_ && !c->started_) {
                    c->startQueued_ = true;
                    QueueStart(*c);
                }
            }
        } else {
            if (go.activeInHierarchy_) break; // a callback activated it again
            if (c->enableCalled_) {
                c->enableCalled_ = false;
                detail::Guarded("OnDisable", c, [c] { c->OnDisable(); });
            }
            detail::StopRoutinesOf(*c);
        }
    }
    if (!self) return;
    auto& children = go.transform_->children_;
    for (std::size_t i = 0; i < children.size(); ++i)
        Refresh(children[i]->gameObject());
}

void GameObject::SetActive(bool active) {
    if (activeSelf_ == active || destroying_) return;
    activeSelf_ = active;
    CoreAccess::Refresh(*this);
}

Component& GameObject::Attach(std::unique_ptr<Component> component, CloneFn clone) {
    Component& c = *component;
    c.gameObject_ = this;
    c.transform_ = transform_;
    components_.push_back(std::move(component));
    c.cloneFn_ = clone;
    World& w = world();
    c.listIndex_ = w.components.size();
    w.components.push_back(&c);
    w.componentTypes.push_back(c.typeIndex_);
    for (int k = 0; k < 3; ++k) {
        if (!(c.frameCalls_ & (1 << k))) continue;
        detail::FramePass& pass = detail::FramePassOf(k);
        c.passIndex_[k] = pass.list.size();
        pass.list.push_back(&c);
        pass.runners.push_back(nullptr); // not started yet
        // The bits cover every entry from the start (see SetRunningBit).
        if (pass.runningBits.size() * 64 < pass.list.size()) pass.runningBits.push_back(0);
    }
    if (activeInHierarchy_) {
        c.awoken_ = true;
        detail::Guarded("Awake", &c, [&c] { c.Awake(); });
        if (c.alive() && c.enabled_ && activeInHierarchy_ && !c.enableCalled_) {
            c.enableCalled_ = true;
            detail::Guarded("OnEnable", &c, [&c] { c.OnEnable(); });
            if (c.alive() && !c.startQueued_) {
                c.startQueued_ = true;
                QueueStart(c);
            }
        }
    }
    return c;
}

RectTransform& GameObject::UseRectTransform() {
    if (transform_->isRect()) return static_cast<RectTransform&>(*transform_);
    auto rt = std::make_unique<RectTransform>();
    rt->typeIndex_ = detail::TypeIndexOf<RectTransform>();
    Transform& old = *transform_;
    rt->localPosition = old.localPosition;
    rt->localEulerAngles = old.localEulerAngles;
    rt->localScale = old.localScale;
    rt->gameObject_ = this;
    for (auto& c : components_)
        if (c) c->transform_ = rt.get(); // the old transform's included
    rt->transform_ = rt.get();
    rt->parent_ = old.parent_;
    rt->children_ = std::move(old.children_);
    for (Transform* child : rt->children_)
        child->parent_ = rt.get();
    detail::PoolVector<Transform*>& siblings = old.parent_ ? old.parent_->children_ : scene_->roots;
    std::replace(siblings.begin(), siblings.end(), &old, static_cast<Transform*>(rt.get()));
    transform_ = rt.get();
    CoreAccess::Invalidate(old);
    world().deadComponents.push_back(std::move(components_[0]));
    components_[0] = std::move(rt);
    return static_cast<RectTransform&>(*transform_);
}

Component::~Component() = default;

const ObjectName& Component::name() const {
    return gameObject_->name;
}
bool Component::CompareTag(std::string_view tag) const {
    return gameObject_->tag == tag;
}

bool Component::isActiveAndEnabled() const {
    return alive() && enabled_ && gameObject_->activeInHierarchy();
}

void Component::SetResting(bool resting) {
    if (resting_ == resting) return;
    resting_ = resting;
    CoreAccess::SyncRunning(*this);
}

void Component::SetEnabled(bool enabled) {
    if (enabled_ == enabled || !alive()) return;
    enabled_ = enabled;
    CoreAccess::SyncRunning(*this);
    if (!gameObject_->activeInHierarchy()) return;
    if (enabled && !enableCalled_) {
        enableCalled_ = true;
        detail::Guarded("OnEnable", this, [this] { OnEnable(); });
        if (alive() && !started_ && !startQueued_) {
            startQueued_ = true;
            QueueStart(*this);
        }
    } else if (!enabled && enableCalled_) {
        enableCalled_ = false;
        detail::Guarded("OnDisable", this, [this] { OnDisable(); });
    }
}

// ---- frame-loop passes over components -----------------------------------------------------

void CoreAccess::RunStart() {
    World& w = world();
    while (!w.pendingStart.empty()) {
        std::swap(w.pendingStart, w.startScratch);
        for (const Ref<Component>& r : w.startScratch) {
            Component* c = r.get();
            if (!c) continue;
            c->startQueued_ = false;
            if (c->started_ || !c->isActiveAndEnabled()) continue;
            c->started_ = true;
            SyncRunning(*c);
            detail::Guarded("Start", c, [c] { c->Start(); });
        }
        w.startScratch.clear();
    }
}

namespace {
// A list's count of holes not closed up yet and, while there are any, the first of them.
void NoteHoleAt(std::size_t& holes, std::size_t& firstHole, std::size_t index) {
    if (holes == 0 || index < firstHole) firstHole = index;
    ++holes;
}

// A pass's bits have a word for every 64 entries of its list from the moment an entry is added
// (Attach), so setting one needs no check of their size: SyncRunning, which runs whenever a
// component starts, rests or wakes, then calls nothing.
inline void SetRunningBit(detail::FramePass& p, std::size_t i, bool on) {
    assert(i < p.list.size() && i / 64 < p.runningBits.size());
    std::uint64_t& word = p.runningBits[i / 64];
    const std::uint64_t m = std::uint64_t(1) << (i % 64);
    word = on ? word | m : word & ~m;
}

// The bits of a pass from entry `from` on, anew from which entries have a runner (after the
// pass closed up from there).
void RebuildRunningBits(detail::FramePass& p, std::size_t from) {
    std::vector<std::uint64_t>& bits = p.runningBits;
    bits.resize((p.runners.size() + 63) / 64, 0);
    const std::size_t w = from / 64;
    if (w < bits.size()) bits[w] &= (std::uint64_t(1) << (from % 64)) - 1;
    std::fill(bits.begin() + static_cast<long>(std::min(w + 1, bits.size())), bits.end(), 0);
    for (std::size_t i = from; i < p.runners.size(); ++i)
        if (p.runners[i]) bits[i / 64] |= std::uint64_t(1) << (i % 64);
}

// The lists may grow and flags change during the calls, so the running entries are found
// afresh after every call; each runner goes on over the components of its type that follow
// (see detail::RunPass) and returns the next running entry.
void RunFramePass(int k) {
    detail::FramePass& p = detail::FramePassOf(k);
    std::size_t i = detail::NextRunning(p, 0);
    while (i < p.list.size()) {
        assert(p.list[i] && CoreAccess::Running(*p.list[i]));
        i = p.runners[i](i);
    }
    p.at = static_cast<std::size_t>(-1);
}
} // namespace

void CoreAccess::DropFromPasses(Component& c) {
    for (int k = 0; k < 3; ++k) {
        if (!(c.frameCalls_ & (1 << k))) continue; // not in this pass
        detail::FramePass& pass = detail::FramePassOf(k);
        if (c.passIndex_[k] < pass.list.size() && pass.list[c.passIndex_[k]] == &c) {
            pass.list[c.passIndex_[k]] = nullptr;
            pass.runners[c.passIndex_[k]] = nullptr;
            SetRunningBit(pass, c.passIndex_[k], false);
            NoteHoleAt(pass.holes, pass.firstHole, c.passIndex_[k]);
        }
    }
}

void CoreAccess::SyncRunning(Component& c) {
    if (c.frameCalls_ == 0) return; // in no pass
    const bool running = c.started_ && c.enabled_ && !c.resting_ && c.gameObject_ &&
                         c.gameObject_->activeInHierarchy_;
    // Only the passes the component is in (most are in one).
    for (unsigned calls = c.frameCalls_; calls != 0; calls &= calls - 1) {
        const int k = std::countr_zero(calls);
        detail::FramePass& pass = detail::FramePassOf(k);
        const std::size_t i = c.passIndex_[k];
        if (i < pass.list.size() && pass.list[i] == &c) {
            pass.runners[i] =
                running ? (c.runners_ ? c.runners_ : detail::kRunnersOf<Component>)[k] : nullptr;
            SetRunningBit(pass, i, running);
        }
    }
}

void CoreAccess::SyncRunning(GameObject& go) {
    for (const auto& c : go.components_)
        if (c && c.get() != go.transform_) SyncRunning(*c);
}

void CoreAccess::RunFixedUpdate() {
    World& w = world();
    w.fixedAccumulator += Time::deltaTime();
    double step = Time::fixedDeltaTime();
    int steps = 0;
    while (Time::Reached(w.fixedAccumulator, step) && steps < 16) {
        w.fixedAccumulator -= step;
        ++steps;
        detail::SetInFixedStep(true);
        RunFramePass(0);
        detail::SetInFixedStep(false);
    }
    if (steps == 16) w.fixedAccumulator = 0; // a long stall: drop the backlog
}

void CoreAccess::RunUpdate() {
    detail::WakeParkedSkeletons();
    RunFramePass(1);
    detail::StepParkedClips();
    detail::LogParkedSkeletonStep();
}

void CoreAccess::RunLateUpdate() {
    RunFramePass(2);
}

void CoreAccess::NotifyAll(int kind, bool value) {
    auto& list = world().components;
    for (std::size_t i = 0; i < list.size(); ++i) {
        Component* c = list[i];
        if (!c || !c->awoken_) continue;
        SceneData* s = c->gameObject().scene_;
        if (!s || s->assets) continue;
        if (kind == 0)
            detail::Guarded("OnApplicationPause", c, [&] { c->OnApplicationPause(value); });
        if (kind == 1)
            detail::Guarded("OnApplicationFocus", c, [&] { c->OnApplicationFocus(value); });
        if (kind == 2) detail::Guarded("OnApplicationQuit", c, [&] { c->OnApplicationQuit(); });
    }
}

// ---- lookups -------------------------------------------------------------------------------

Component* GameObject::FindComponent(TypeTest test) const {
    for (const auto& c : components_) {
        if (c && c->alive() && test(c.get())) return c.get();
    }
    return nullptr;
}

Component* GameObject::FindInChildren(TypeTest test, bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy_) return nullptr;
    if (Component* c = FindComponent(test)) return c;
    for (Transform* child : transform_->children_) {
        if (Component* c = child->gameObject().FindInChildren(test, includeInactive)) return c;
    }
    return nullptr;
}

Component* GameObject::FindInParent(TypeTest test, bool includeInactive) const {
    for (const GameObject* go = this; go;
         go = go->transform_->parent_ ? &go->transform_->parent_->gameObject() : nullptr) {
        if (!includeInactive && !go->activeInHierarchy_) continue;
        if (Component* c = go->FindComponent(test)) return c;
    }
    return nullptr;
}

std::span<Component* const> GameObject::CollectInChildren(TypeTest test,
                                                          bool includeInactive) const {
    std::vector<Component*>& found = detail::InChildrenList();
    found.clear();
    AppendInChildren(test, includeInactive, found);
    return found;
}

void GameObject::AppendInChildren(TypeTest test, bool includeInactive,
                                  std::vector<Component*>& out) const {
    if (!includeInactive && !activeInHierarchy_) return;
    for (const auto& c : components_) {
        if (c && c->alive() && test(c.get())) out.push_back(c.get());
    }
    for (Transform* child : transform_->children_) {
        child->gameObject().AppendInChildren(test, includeInactive, out);
    }
}

void GameObject::VisitInChildren(TypeTest test, bool includeInactive, Visit visit,
                                 void* context) const {
    if (!includeInactive && !activeInHierarchy_) return;
    for (const auto& c : components_) {
        if (c && c->alive() && test(c.get())) visit(c.get(), context);
    }
    for (Transform* child : transform_->children_) {
        child->gameObject().VisitInChildren(test, includeInactive, visit, context);
    }
}

namespace {

/// Pre-order walk of the active scene, then the persistent one; stops when `visit` is true.
/// `visit` only reads. It recurses: a hierarchy is a few tens deep at most, and a stack of its
/// own would outgrow a pool block in a scene of a few hundred roots.
template <class F> bool WalkTree(Transform& t, F& visit) {
    if (visit(t.gameObject())) return true;
    for (Transform* child : t.children())
        if (WalkTree(*child, visit)) return true;
    return false;
}

template <class F> bool WalkScenes(F&& visit) {
    World& w = world();
    SceneData* scenes[] = {w.active.get(), w.persistent.get()};
    for (SceneData* s : scenes) {
        if (!s) continue;
        for (Transform* root : s->roots)
            if (WalkTree(*root, visit)) return true;
    }
    return false;
}

std::string_view NextSegment(std::string_view& path) {
    std::size_t slash = path.find('/');
    std::string_view seg = path.substr(0, slash);
    path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    return seg;
}

} // namespace

GameObject* GameObject::Find(std::string_view path) {
    if (path.empty()) return nullptr;
    bool rootsOnly = path.front() == '/';
    if (rootsOnly) path.remove_prefix(1);
    std::string_view rest = path;
    std::string_view first = NextSegment(rest);
    GameObject* found = nullptr;
    WalkScenes([&](GameObject& go) {
        if (!go.activeInHierarchy_ || go.name != first) return false;
        if (rootsOnly && go.transform_->parent_) return false;
        Transform* t = rest.empty() ? go.transform_ : go.transform_->Find(rest);
        if (t && t->gameObject().activeInHierarchy_) {
            found = &t->gameObject();
            return true;
        }
        return false;
    });
    return found;
}

GameObject* GameObject::FindWithTag(std::string_view tag) {
    GameObject* found = nullptr;
    WalkScenes([&](GameObject& go) {
        if (go.activeInHierarchy_ && go.tag == tag) found = &go;
        return found != nullptr;
    });
    return found;
}

detail::PoolVector<GameObject*> GameObject::FindGameObjectsWithTag(std::string_view tag) {
    detail::PoolVector<GameObject*> out;
    WalkScenes([&](GameObject& go) {
        if (go.activeInHierarchy_ && go.tag == tag) out.push_back(&go);
        return false;
    });
    return out;
}

// The components that FindObjectOfType and FindObjectsOfType look for, up to two: those that
// pass the test, are alive in the active or the persistent scene and, unless includeInactive,
// whose objects are active in the hierarchy. The world's list of components and their type
// numbers tell which ones may pass, so only those are read, where the walk through the scenes
// reads every object (most of them long out of the cache). None or one is the answer as it
// stands; with two or more the walk finds the first in scene order.
std::size_t GameObject::FewFound(const ObjectTest& test, bool includeInactive, Component** first) {
    World& w = world();
    const SceneData* active = w.active.get();
    const SceneData* persistent = w.persistent.get();
    const std::uint8_t* answers = test.answers;
    std::size_t found = 0;
    for (std::size_t i = 0; i < w.componentTypes.size(); ++i) {
        const std::uint32_t k = w.componentTypes[i];
        if (k == 0) continue; // a hole
        const std::uint8_t known = k < detail::kTypeTableSize ? answers[k] : 0;
        if (known == 1) continue;
        Component* c = w.components[i];
        if (known != 2 && !test.test(c)) continue;
        const GameObject& go = *c->gameObject_;
        if (!go.scene_ || (go.scene_ != active && go.scene_ != persistent)) continue;
        if (!includeInactive && !go.activeInHierarchy_) continue;
        if (found++ == 0) *first = c;
        if (found == 2) break;
    }
    return found;
}

Component* GameObject::FindObjectImpl(const ObjectTest& test, bool includeInactive) {
    if (!test.transformMayPass) {
        Component* only = nullptr;
        if (FewFound(test, includeInactive, &only) < 2) return only;
    }
    Component* found = nullptr;
    WalkScenes([&](GameObject& go) {
        if (includeInactive || go.activeInHierarchy_) found = go.FindComponent(test.test);
        return found != nullptr;
    });
    return found;
}

void GameObject::CollectObjects(const ObjectTest& test, bool includeInactive,
                                std::vector<Component*>& out) {
    if (!test.transformMayPass) {
        Component* only = nullptr;
        const std::size_t n = FewFound(test, includeInactive, &only);
        if (n == 1) out.push_back(only);
        if (n < 2) return;
    }
    WalkScenes([&](GameObject& go) {
        if (!includeInactive && !go.activeInHierarchy_) return false;
        for (const auto& c : go.components_) {
            if (c && c->alive() && test.test(c.get())) out.push_back(c.get());
        }
        return false;
    });
}

// ---- layers --------------------------------------------------------------------------------

namespace {
std::string (&LayerNames())[32] {
    static std::string names[32] = {"Default", "TransparentFX", "Ignore Raycast",
                                    "",        "Water",         "UI"};
    return names;
}
} // namespace

int LayerMask::NameToLayer(std::string_view name) {
    if (name.empty()) return -1;
    for (int i = 0; i < 32; ++i) {
        if (LayerNames()[i] == name) return i;
    }
    return -1;
}

std::string LayerMask::LayerToName(int layer) {
    return layer >= 0 && layer < 32 ? LayerNames()[layer] : std::string();
}

void LayerMask::Define(int layer, std::string name) {
    if (layer < 8 || layer > 31) {
        Debug::LogError("LayerMask::Define: layer " + std::to_string(layer) +
                        " is not a user layer (8..31)");
        return;
    }
    LayerNames()[layer] = std::move(name);
}

// ---- messages ------------------------------------------------------------------------------

bool MessageArg::AsBool(bool fallback) const {
    if (auto* b = get<bool>()) return *b;
    if (auto* i = get<int>()) return *i != 0;
    return fallback;
}

int MessageArg::AsInt(int fallback) const {
    if (auto* i = get<int>()) return *i;
    if (auto* f = get<float>()) return Mathf::RoundToInt(*f);
    if (auto* b = get<bool>()) return *b ? 1 : 0;
    return fallback;
}

float MessageArg::AsFloat(float fallback) const {
    if (auto* f = get<float>()) return *f;
    if (auto* i = get<int>()) return static_cast<float>(*i);
    return fallback;
}

const std::string& MessageArg::AsString() const {
    static const std::string empty;
    if (auto* s = get<std::string>()) return *s;
    return empty;
}

Object* MessageArg::AsObject() const {
    if (auto* r = get<Ref<Object>>()) return r->get();
    return nullptr;
}

void Component::RegisterMessage(std::string name, MessageHandler handler) {
    for (auto& [n, h] : messages_) {
        if (n == name) {
            h = std::move(handler);
            return;
        }
    }
    messages_.emplace_back(std::move(name), std::move(handler));
}

bool Component::ReceiveMessage(std::string_view name, const MessageArg& arg) {
    if (!alive()) return false;
    for (auto& [n, h] : messages_) {
        if (n == name && h) {
            MessageHandler call = h; // the handler may replace itself while it runs
            detail::Guarded("Message handler", this, [&] { call(arg); });
            return true;
        }
    }
    return false;
}

void Component::SendMessage(std::string_view name, const MessageArg& arg) const {
    gameObject_->SendMessage(name, arg);
}

void Component::BroadcastMessage(std::string_view name, const MessageArg& arg) const {
    gameObject_->BroadcastMessage(name, arg);
}

void GameObject::SendMessage(std::string_view message, const MessageArg& arg) {
    if (!alive()) return;
    for (std::size_t i = 0; i < components_.size(); ++i) {
        Component* c = components_[i].get();
        if (c && c->alive()) c->ReceiveMessage(message, arg);
    }
}

void GameObject::BroadcastMessage(std::string_view message, const MessageArg& arg) {
    if (!alive()) return;
    Ref<GameObject> self(this);
    SendMessage(message, arg);
    if (!self) return;
    auto& children = transform_->children_;
    for (std::size_t i = 0; i < children.size(); ++i) {
        GameObject& child = children[i]->gameObject();
        if (child.activeInHierarchy_) child.BroadcastMessage(message, arg);
    }
}

// Routines and invokes on a component.

RoutineHandle Component::StartCoroutine(Routine routine) {
    return detail::StartRoutine(*this, {}, std::move(routine));
}
RoutineHandle Component::StartCoroutine(std::string_view name, Routine routine) {
    return detail::StartRoutine(*this, name, std::move(routine));
}
void Component::StopCoroutine(RoutineHandle handle) {
    detail::StopRoutine(handle);
}
void Component::StopCoroutine(std::string_view name) {
    detail::StopRoutinesNamed(*this, name);
}
void Component::StopAllCoroutines() {
    detail::StopRoutinesOf(*this);
}
void Component::Invoke(std::string_view name, float delaySeconds) {
    detail::AddInvoke(*this, name, delaySeconds);
}
void Component::CancelInvoke() {
    detail::CancelInvokes(*this, {}, true);
}
void Component::CancelInvoke(std::string_view name) {
    detail::CancelInvokes(*this, name, false);
}
bool Component::IsInvoking(std::string_view name) const {
    return detail::HasInvoke(*this, name);
}

// ---- destruction ---------------------------------------------------------------------------

void CoreAccess::DestroyComponentNow(Component& c) {
    if (!c.alive()) return;
    GameObject& go = *c.gameObject_;
    if (&c == go.transform_) {
        Debug::LogError("Destroy: a Transform cannot be destroyed; destroy its GameObject ('" +
                        go.name + "')");
        return;
    }
    detail::StopRoutinesOf(c);
    detail::CancelInvokesOf(c);
    if (c.enableCalled_) {
        c.enableCalled_ = false;
        detail::Guarded("OnDisable", &c, [&c] { c.OnDisable(); });
    }
    if (!c.alive()) return;
    if (c.awoken_) detail::Guarded("OnDestroy", &c, [&c] { c.OnDestroy(); });
    if (!c.alive()) return;
    detail::StopRoutinesOf(c); // started again by its own callbacks
    World& w = world();
    if (c.listIndex_ < w.components.size() && w.components[c.listIndex_] == &c) {
        w.components[c.listIndex_] = nullptr;
        w.componentTypes[c.listIndex_] = 0;
        DropFromPasses(c);
        NoteHole(w, c.listIndex_);
    }
    Invalidate(c);
    for (std::size_t i = 0; i < go.components_.size(); ++i) {
        if (go.components_[i].get() == &c) {
            w.deadComponents.push_back(std::move(go.components_[i]));
            go.components_.erase(go.components_.begin() + static_cast<long>(i));
            break;
        }
    }
}

namespace {
// Ends a dying component's routines and invokes; most never had any and skip both lists.
void EndRoutinesAndInvokes(const Component& c) {
    if (CoreAccess::HadRoutines(c)) detail::StopRoutinesOf(c);
    if (CoreAccess::HadInvokes(c)) detail::CancelInvokesOf(c);
}
} // namespace

void CoreAccess::DestroyObjectNow(GameObject& root) {
    if (root.destroying_ || !root.alive()) return;
    // The hierarchy in depth-first order, parents before children, without what is being
    // destroyed already (and its children), listed at the end of a list the engine keeps over
    // resets: a callback below may destroy another tree, which is listed after this one and
    // taken off again before this call goes on. Read by index, as that may move the list.
    static auto& trees = *new std::vector<GameObject*>();
    const std::size_t first = trees.size();
    struct Unlist {
        std::vector<GameObject*>& list;
        std::size_t size;
        ~Unlist() { list.resize(size); }
    } unlist{trees, first};
    auto collect = [](auto& self, GameObject& go) -> void {
        if (go.destroying_) return;
        go.destroying_ = true;
        trees.push_back(&go);
        for (Transform* kid : go.transform_->children_)
            self(self, kid->gameObject());
    };
    collect(collect, root);
    const std::size_t last = trees.size();
    // Disable, then destroy callbacks, parents before children. The frame passes cannot run
    // before the components leave them below (their objects stay inactive for good).
    for (std::size_t t = first; t < last; ++t) {
        GameObject* go = trees[t];
        bool wasActive = go->activeInHierarchy_;
        go->activeInHierarchy_ = false;
        for (std::size_t i = 0; i < go->components_.size(); ++i) {
            Component* c = go->components_[i].get();
            if (!c || c == go->transform_) continue;
            EndRoutinesAndInvokes(*c);
            if (wasActive && c->enableCalled_) {
                c->enableCalled_ = false;
                detail::Guarded("OnDisable", c, [c] { c->OnDisable(); });
            }
        }
    }
    for (std::size_t t = first; t < last; ++t) {
        GameObject* go = trees[t];
        for (std::size_t i = 0; i < go->components_.size(); ++i) {
            Component* c = go->components_[i].get();
            if (c && c != go->transform_ && c->awoken_) {
                detail::Guarded("OnDestroy", c, [c] { c->OnDestroy(); });
            }
        }
    }
    World& w = world();
    for (std::size_t t = first; t < last; ++t) {
        GameObject* go = trees[t];
        for (auto& owned : go->components_) {
            Component* c = owned.get();
            EndRoutinesAndInvokes(*c); // started again by their own callbacks
            if (c != go->transform_ && c->listIndex_ < w.components.size() &&
                w.components[c->listIndex_] == c) {
                w.components[c->listIndex_] = nullptr;
                w.componentTypes[c->listIndex_] = 0;
                DropFromPasses(*c);
                NoteHole(w, c->listIndex_);
            }
            Invalidate(*c);
        }
        Invalidate(*go);
    }
    // The tree leaves its scene's hierarchy, which owned it, for the list of the dead.
    DetachFromParent(*root.transform_);
    for (std::size_t t = first; t < last; ++t) {
        trees[t]->scene_ = nullptr;
        w.deadObjects.emplace_back(trees[t]);
    }
}

void CoreAccess::DestroyScene(SceneData& scene) {
    // The roots as they were, kept at the end of a list the engine keeps over resets (a
    // callback may destroy another scene meanwhile: its roots go after these, and off again).
    static auto& roots = *new std::vector<Ref<GameObject>>();
    const std::size_t first = roots.size();
    struct Unlist {
        std::vector<Ref<GameObject>>& list;
        std::size_t size;
        ~Unlist() { list.resize(size); }
    } unlist{roots, first};
    for (Transform* t : scene.roots)
        roots.emplace_back(&t->gameObject());
    for (std::size_t i = first, last = roots.size(); i < last; ++i) {
        if (GameObject* go = roots[i].get()) DestroyObjectNow(*go);
    }
    // Objects made by OnDestroy callbacks inside the dying scene go too.
    while (!scene.roots.empty())
        DestroyObjectNow(scene.roots.front()->gameObject());
}

void CoreAccess::RunDeferredDestroys() {
    World& w = world();
    double now = Time::timeAsDouble();
    std::size_t kept = 0;
    for (std::size_t i = 0; i < w.pendingDestroys.size(); ++i) {
        detail::PendingDestroy pd = w.pendingDestroys[i];
        Object* o = pd.target.get();
        if (!o) continue;
        if (!Time::Reached(now, pd.due)) {
            w.pendingDestroys[kept++] = pd;
            continue;
        }
        DestroyImmediate(o);
    }
    w.pendingDestroys.resize(kept);
}

void CoreAccess::NoteHole(World& w, std::size_t index) {
    NoteHoleAt(w.holes, w.firstHole, index);
}

void CoreAccess::FreeDead() {
    World& w = world();
    // Destructors of game components may destroy more; loop until quiet.
    while (!w.deadObjects.empty() || !w.deadComponents.empty()) {
        // Swapped out first: the destructors may queue more into the (now empty) lists.
        auto& objects = w.freeingObjects;
        auto& comps = w.freeingComponents;
        objects.swap(w.deadObjects);
        comps.swap(w.deadComponents);
        comps.clear();
        objects.clear();
    }
    // The lists close up once their holes are half of them, as closing up moves everything
    // after the first hole, and a board's new items are destroyed again all over it. The list
    // of all components is only read when the application pauses, gains focus or quits, and
    // passes its nulls by; the frame passes find their running entries through their bits and
    // never visit a hole.
    if (w.holes > 0 && w.holes * 2 >= w.components.size()) {
        // What stands before the first hole keeps its place (and is not touched).
        std::size_t j = std::min(w.firstHole, w.components.size());
        for (std::size_t i = j; i < w.components.size(); ++i) {
            Component* c = w.components[i];
            if (!c) continue;
            c->listIndex_ = j;
            w.componentTypes[j] = w.componentTypes[i];
            w.components[j++] = c;
        }
        w.components.resize(j);
        w.componentTypes.resize(j);
        w.holes = 0;
    }
    for (int k = 0; k < 3; ++k) {
        detail::FramePass& pass = detail::FramePassOf(k);
        if (pass.holes == 0 || pass.holes * 2 < pass.list.size()) continue;
        const std::size_t firstHole = std::min(pass.firstHole, pass.list.size());
        std::size_t j = firstHole;
        for (std::size_t i = j; i < pass.list.size(); ++i) {
            Component* c = pass.list[i];
            if (!c) continue;
            c->passIndex_[k] = j;
            pass.runners[j] = pass.runners[i];
            pass.list[j++] = c;
        }
        pass.list.resize(j);
        pass.runners.resize(j);
        RebuildRunningBits(pass, firstHole);
        pass.holes = 0;
    }
}

void Destroy(Object* object, float delaySeconds) {
    if (!object || !object->alive()) return;
    if (!std::isfinite(delaySeconds) || delaySeconds < 0) delaySeconds = 0;
    world().pendingDestroys.push_back({Ref<Object>(object), Time::timeAsDouble() + delaySeconds});
}

void DestroyImmediate(Object* object) {
    if (!object || !object->alive()) return;
    if (auto* go = dynamic_cast<GameObject*>(object)) {
        CoreAccess::DestroyObjectNow(*go);
    } else if (auto* c = dynamic_cast<Component*>(object)) {
        CoreAccess::DestroyComponentNow(*c);
    }
}

void DontDestroyOnLoad(Object* object) {
    if (!object || !object->alive()) return;
    GameObject* go = dynamic_cast<GameObject*>(object);
    if (!go) {
        if (auto* c = dynamic_cast<Component*>(object)) go = &c->gameObject();
    }
    if (!go) return;
    SceneData* from = CoreAccess::SceneOf(*go);
    if (!from || from->assets) {
        Debug::LogError("DontDestroyOnLoad: '" + go->name + "' is a template, not a live object");
        return;
    }
    GameObject& root = go->transform().root().gameObject();
    if (CoreAccess::SceneOf(root)->persistent) return;
    SceneData& target = detail::PersistentScene();
    CoreAccess::DetachFromParent(root.transform());
    CoreAccess::MoveToScene(root, target);
    CoreAccess::AttachTo(root.transform(), nullptr, target, -1);
}

// ---- copies --------------------------------------------------------------------------------

GameObject& CoreAccess::CloneTree(const GameObject& original, Transform* parent, ObjectName name) {
    SceneData* scene = parent ? parent->gameObject().scene_ : nullptr;
    if (!scene) {
        SceneData* own = original.scene_;
        scene = own && !own->assets ? own : &detail::ActiveScene();
    }
    GameObject& copy = CreateIn(*scene, std::move(name), parent, false);
    copy.tag = original.tag;
    copy.layer = original.layer;
    copy.activeSelf_ = original.activeSelf_;
    const Transform& from = *original.transform_;
    if (from.isRect()) {
        RectTransform& rt = copy.UseRectTransform();
        const auto& src = static_cast<const RectTransform&>(from);
        rt.sizeDelta = src.sizeDelta;
        rt.pivot = src.pivot;
        rt.anchorMin = src.anchorMin;
        rt.anchorMax = src.anchorMax;
    }
    copy.transform_->localPosition = from.localPosition;
    copy.transform_->localEulerAngles = from.localEulerAngles;
    copy.transform_->localScale = from.localScale;
    for (std::size_t i = 1; i < original.components_.size(); ++i) {
        const Component* c = original.components_[i].get();
        if (!c || !c->alive()) continue;
        if (GameObject::CloneFn clone = c->cloneFn_) {
            copy.Attach(clone(*c), clone);
        } else {
            Debug::LogError(std::string("Instantiate: a component of type ") + typeid(*c).name() +
                            " on '" + original.name + "' cannot be copied and was left out");
        }
    }
    for (Transform* child : from.children_)
        CloneTree(child->gameObject(), copy.transform_, child->gameObject().name);
    return copy;
}

namespace {
GameObject& InstantiateCopy(const GameObject& original, Transform* parent, const Vector3* position,
                            const Vector3* euler) {
    if (parent && CoreAccess::IsDestroying(parent->gameObject())) parent = nullptr;
    detail::BuildScope scope;
    // The copy's name is made once: original + "(Clone)". A pool that swaps the suffix for its
    // number (three digits or more) then writes within the same storage.
    static constexpr std::string_view kClone = "(Clone)";
    ObjectName name;
    name.reserve(original.name.size() + kClone.size());
    name.append(original.name).append(kClone);
    GameObject& copy = CoreAccess::CloneTree(original, parent, std::move(name));
    if (position) copy.transform().SetPosition(*position);
    if (euler) copy.transform().SetEulerAngles(*euler);
    return copy; // the scope activates the copy
}
} // namespace

GameObject& Instantiate(const GameObject& original, Transform* parent) {
    return InstantiateCopy(original, parent, nullptr, nullptr);
}

GameObject& Instantiate(const GameObject& original, const Vector3& position,
                        const Vector3& eulerAngles, Transform* parent) {
    return InstantiateCopy(original, parent, &position, &eulerAngles);
}

} // namespace engine
