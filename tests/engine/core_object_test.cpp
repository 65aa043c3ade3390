#include <cstdint>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "core_fixture.h"
#include "engine/Debug.h"
#include "engine/Object.h"
#include "engine/Resources.h"
#include "engine/Transform.h"

using namespace engine;
using enginetest::EngineTest;

namespace {

struct Counter : Component {
    int value = 0;
    int awakes = 0;
    void Awake() override {
        ++awakes;
        RegisterMessage("SetArg", [this](const MessageArg& a) { value = a.AsInt(); });
    }
};

struct Other : Component {};

using Objects = EngineTest;

TEST_F(Objects, RefTurnsFalseForDestroyedObjectsAndComponents) {
    GameObject& go = GameObject::Create("Item");
    Counter& c = go.AddComponent<Counter>();
    Ref<GameObject> goRef(go);
    Ref<Counter> cRef(c);
    Ref<Component> baseRef = cRef;
    EXPECT_EQ(cRef.get(), &c);
    DestroyImmediate(c);
    EXPECT_FALSE(cRef);
    EXPECT_FALSE(baseRef);
    EXPECT_TRUE(goRef);
    EXPECT_EQ(go.GetComponent<Counter>(), nullptr);
    DestroyImmediate(go);
    EXPECT_FALSE(goRef);
    // A new object never revives an old reference, even when its slot is reused.
    GameObject& again = GameObject::Create("Item");
    EXPECT_FALSE(goRef);
    EXPECT_NE(goRef.get(), &again);
}

// The count moves whenever some Ref may have turned false, and only then: making objects and
// components leaves it, every way of ending one moves it, a deferred Destroy at the frame's end.
TEST_F(Objects, DestroyedCountMovesExactlyWhenRefsTurnFalse) {
    const std::uint64_t start = DestroyedCount();
    GameObject& a = GameObject::Create("A");
    GameObject& b = GameObject::Create("B");
    Counter& c = a.AddComponent<Counter>();
    b.AddComponent<Other>();
    Ref<Counter> cRef(c);
    Ref<GameObject> bRef(b);
    Ref<Transform> aTransform(a.transform());
    EXPECT_EQ(DestroyedCount(), start);

    DestroyImmediate(c);
    EXPECT_FALSE(cRef);
    const std::uint64_t afterComponent = DestroyedCount();
    EXPECT_GT(afterComponent, start);

    // A RectTransform taking over ends the old transform.
    a.AddComponent<RectTransform>();
    EXPECT_FALSE(aTransform);
    const std::uint64_t afterTransform = DestroyedCount();
    EXPECT_GT(afterTransform, afterComponent);

    Destroy(b);
    EXPECT_TRUE(bRef);
    EXPECT_EQ(DestroyedCount(), afterTransform);
    Frames(1);
    EXPECT_FALSE(bRef);
    const std::uint64_t afterFrame = DestroyedCount();
    EXPECT_GT(afterFrame, afterTransform);

    // It only grows: a reset ends every object and starts no count afresh.
    engine::Engine::Reset();
    EXPECT_GT(DestroyedCount(), afterFrame);
}

TEST_F(Objects, FindsByNamePathTagAndType) {
    GameObject& canvas = GameObject::Create("Canvas");
    GameObject& scaler = GameObject::Create("Scaler", &canvas.transform());
    GameObject& head = GameObject::Create("Head", &scaler.transform());
    GameObject& b1 = GameObject::Create("Button");
    GameObject& b2 = GameObject::Create("Button", &canvas.transform());
    b1.tag = "ToolButton";
    b2.tag = "ToolButton";
    head.AddComponent<Counter>();

    EXPECT_EQ(GameObject::Find("Head"), &head);
    EXPECT_EQ(GameObject::Find("Canvas/Scaler/Head"), &head);
    EXPECT_EQ(GameObject::Find("Scaler/Head"), &head);
    EXPECT_EQ(GameObject::Find("/Scaler/Head"), nullptr); // not a root
    EXPECT_EQ(canvas.transform().Find("Scaler/Head"), &head.transform());
    EXPECT_EQ(canvas.transform().Find("Scaler/Nope"), nullptr);
    // Scene order: roots in order, depth first.
    auto tagged = GameObject::FindGameObjectsWithTag("ToolButton");
    ASSERT_EQ(tagged.size(), 2u);
    EXPECT_EQ(tagged[0], &b2);
    EXPECT_EQ(tagged[1], &b1);
    EXPECT_EQ(GameObject::FindObjectOfType<Counter>(), head.GetComponent<Counter>());
    EXPECT_EQ(canvas.GetComponentInChildren<Counter>(), head.GetComponent<Counter>());
    EXPECT_EQ(head.GetComponentInParent<Counter>(), head.GetComponent<Counter>());

    scaler.SetActive(false);
    EXPECT_EQ(GameObject::Find("Head"), nullptr);
    EXPECT_EQ(canvas.GetComponentInChildren<Counter>(), nullptr);
    EXPECT_NE(canvas.GetComponentInChildren<Counter>(true), nullptr);
    EXPECT_EQ(canvas.GetComponentsInChildren<Counter>(true).size(), 1u);
    EXPECT_EQ(canvas.transform().Find("Scaler/Head"), &head.transform()); // inactive too
}

// The walk without a list meets what the list would hold, in its order, inactive ones only on
// request.
TEST_F(Objects, VisitingChildrenMeetsWhatTheListHolds) {
    GameObject& root = GameObject::Create("Root");
    GameObject& a = GameObject::Create("A");
    GameObject& a1 = GameObject::Create("A1");
    GameObject& b = GameObject::Create("B");
    a.transform().SetParent(&root.transform());
    a1.transform().SetParent(&a.transform());
    b.transform().SetParent(&root.transform());
    for (GameObject* go : {&root, &a1, &a1, &b})
        go->AddComponent<Counter>();
    a.AddComponent<Other>();
    for (bool inactiveToo : {false, true}) {
        a.SetActive(!inactiveToo);
        for (bool withInactive : {false, true}) {
            std::vector<Counter*> met;
            root.ForEachComponentInChildren<Counter>(withInactive,
                                                     [&](Counter& c) { met.push_back(&c); });
            EXPECT_EQ(met, root.GetComponentsInChildren<Counter>(withInactive));
            EXPECT_EQ(met.size(), inactiveToo && !withInactive ? 2u : 4u);
        }
    }
}

struct Clickable {
    virtual ~Clickable() = default;
    virtual int Clicks() const = 0;
};
struct Button : Component, Clickable {
    int Clicks() const override { return 3; }
};
struct BigButton : Button {};

// Type lookups remember what each component type is, per asked type; the answers must be those
// of a cast whichever type is asked first, for bases, interfaces, copies and the transform.
TEST_F(Objects, TypeLookupsFindBasesInterfacesAndCopies) {
    GameObject& go = GameObject::Create("Panel");
    BigButton& big = go.AddComponent<BigButton>();
    go.AddComponent<Counter>();
    for (int pass = 0; pass < 2; ++pass) { // the second pass answers from the tables
        EXPECT_EQ(go.GetComponent<Button>(), &big);
        EXPECT_EQ(go.GetComponent<BigButton>(), &big);
        EXPECT_EQ(go.GetComponent<Clickable>(), static_cast<Clickable*>(&big));
        EXPECT_EQ(go.GetComponent<Clickable>()->Clicks(), 3);
        EXPECT_EQ(go.GetComponent<Component>(), &go.transform()); // the first component
        EXPECT_EQ(go.GetComponent<Transform>(), &go.transform());
        EXPECT_EQ(go.GetComponent<RectTransform>(), nullptr);
        EXPECT_EQ(go.GetComponent<Other>(), nullptr);
        EXPECT_EQ(go.GetComponents<Button>().size(), 1u);
    }
    GameObject& plain = GameObject::Create("Plain");
    plain.AddComponent<Button>();
    EXPECT_EQ(plain.GetComponent<BigButton>(), nullptr); // a base is not its subclass
    EXPECT_NE(plain.GetComponent<Button>(), nullptr);

    GameObject& copy = Instantiate(go);
    EXPECT_NE(copy.GetComponent<BigButton>(), nullptr);
    EXPECT_NE(copy.GetComponent<BigButton>(), &big);
    EXPECT_EQ(copy.GetComponent<Clickable>()->Clicks(), 3);
    RectTransform& rt = go.AddComponent<RectTransform>();
    EXPECT_EQ(go.GetComponent<RectTransform>(), &rt);
    EXPECT_EQ(go.GetComponent<Transform>(), &rt);
    // The components already there, and those added later, see the new transform.
    EXPECT_EQ(&big.transform(), &rt);
    EXPECT_EQ(&rt.transform(), &rt);
    EXPECT_EQ(&go.AddComponent<Other>().transform(), &rt);
}

struct alignas(64) Wide : Component {
    float lanes[16] = {};
};

// Objects come from pools of their size; destroyed ones give their memory back for the next,
// and a type that asks for more alignment gets it.
TEST_F(Objects, StorageIsReusedAndKeepsAlignment) {
    for (int round = 0; round < 3; ++round) {
        std::vector<Ref<GameObject>> made;
        for (int i = 0; i < 200; ++i) {
            GameObject& go = GameObject::Create("Piece");
            go.AddComponent<Counter>().value = i;
            Wide& w = go.AddComponent<Wide>();
            EXPECT_EQ(reinterpret_cast<std::uintptr_t>(&w) % 64, 0u);
            made.emplace_back(go);
        }
        for (int i = 0; i < 200; ++i)
            EXPECT_EQ(made[i]->GetComponent<Counter>()->value, i);
        for (auto& r : made)
            Destroy(r.get());
        Frames(1);
        for (auto& r : made)
            EXPECT_FALSE(r);
    }
}

// Long lists take blocks past the small classes: a released one is taken again by the next
// request of its class (whatever its exact size), never by a larger one it could not hold.
// (The address checker's build gives every request to the heap.)
#if !defined(__SANITIZE_ADDRESS__)
TEST_F(Objects, LargeBlocksAreKeptForTheNextRequestOfTheirClass) {
    struct Case {
        std::size_t first, next;
        bool same;
    };
    const Case cases[] = {
        {1500, 2048, true},  // both in the 2 KiB class
        {5000, 4097, true},  // 8 KiB
        {1500, 3000, false}, // a 2 KiB block cannot hold 3000 bytes
        {60000, 65536, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.first) + " then " + std::to_string(c.next));
        void* a = detail::PoolAllocate(c.first);
        std::memset(a, 1, c.first);
        detail::PoolRelease(a, c.first);
        void* b = detail::PoolAllocate(c.next);
        std::memset(b, 2, c.next); // the whole request is writable
        EXPECT_EQ(a == b, c.same);
        detail::PoolRelease(b, c.next);
    }
}
#endif

// A reset stacks the free memory and identity slots again, lowest first: what the last level
// freed in any order comes back packed and in order, and no old reference names a new object.
TEST_F(Objects, AfterAResetObjectsComeInOrderAndOldRefsStayFalse) {
    constexpr int kCount = 300;
    std::vector<Ref<GameObject>> old;
    std::vector<Ref<Counter>> oldCounters;
    for (int i = 0; i < kCount; ++i) {
        GameObject& go = GameObject::Create("Old");
        oldCounters.emplace_back(go.AddComponent<Counter>());
        old.emplace_back(go);
    }
    // Freed out of order: every third, then the rest, some at the reset itself.
    for (int i = 0; i < kCount; i += 3)
        DestroyImmediate(old[i].get());
    Frames(1);
    for (int i = kCount - 1; i >= 0; i -= 2)
        if (old[i]) DestroyImmediate(old[i].get());
    Engine::Reset();

    std::vector<GameObject*> made;
    std::vector<Ref<Counter>> counters;
    for (int i = 0; i < kCount; ++i) {
        GameObject& go = GameObject::Create("New");
        counters.emplace_back(go.AddComponent<Counter>());
        counters.back()->value = i;
        made.push_back(&go);
    }
    for (int i = 0; i < kCount; ++i) {
        EXPECT_FALSE(old[i]);
        EXPECT_FALSE(oldCounters[i]);
        ASSERT_TRUE(counters[i]);
        EXPECT_EQ(counters[i]->value, i);
        EXPECT_EQ(&counters[i]->gameObject(), made[i]);
    }
    // The address checker's build gives every request to the heap (GCC and clang name it apart).
    bool pooled = true;
#if defined(__SANITIZE_ADDRESS__)
    pooled = false;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
    pooled = false;
#endif
#endif
    for (int i = 1; pooled && i < kCount; ++i) {
        EXPECT_LT(made[i - 1], made[i]) << i;
        EXPECT_LT(counters[i - 1].get(), counters[i].get()) << i;
    }
}

// Levels of different sizes in a row: one that uses less than the last leaves the top of its
// blocks untouched, one that frees a block kept from an earlier level gives back one from that
// top, and the next level still gets its blocks lowest first, over all of them.
#if !defined(__SANITIZE_ADDRESS__)
TEST_F(Objects, EveryLevelGetsItsBlocksInOrderWhateverTheLastOneUsed) {
    constexpr std::size_t kSize = 1000; // a class that nothing else here asks for
    auto take = [](std::size_t n) {
        std::vector<void*> blocks(n);
        for (void*& b : blocks)
            b = detail::PoolAllocate(kSize);
        return blocks;
    };
    // Released out of order: every third from the back, then the rest.
    auto release = [](std::vector<void*>& blocks) {
        for (std::size_t i = blocks.size(); i-- > 0;)
            if (i % 3 == 0) detail::PoolRelease(std::exchange(blocks[i], nullptr), kSize);
        for (void* b : blocks)
            detail::PoolRelease(b, kSize);
        blocks.clear();
    };
    auto endLevel = [] {
        DestroyImmediate(&GameObject::Create("Ends")); // a reset restacks once something ended
        Engine::Reset();
    };
    auto inOrder = [](const std::vector<void*>& blocks) {
        for (std::size_t i = 1; i < blocks.size(); ++i)
            if (!(blocks[i - 1] < blocks[i])) return false;
        return true;
    };
    Engine::Reset();
    std::vector<void*> first = take(200);
    void* kept = detail::PoolAllocate(kSize); // above all of the first level's
    release(first);
    endLevel();
    const struct {
        std::size_t count;
        bool releaseKept;
    } levels[] = {{50, false}, {40, true}, {120, false}, {260, false}, {10, false}};
    for (const auto& level : levels) {
        SCOPED_TRACE(level.count);
        std::vector<void*> blocks = take(level.count);
        EXPECT_TRUE(inOrder(blocks));
        if (level.releaseKept) detail::PoolRelease(std::exchange(kept, nullptr), kSize);
        release(blocks);
        endLevel();
    }
}
#endif

TEST_F(Objects, MessagesReachRegisteredHandlersAndAreSilentOtherwise) {
    GameObject& root = GameObject::Create("Pool");
    Counter& a = root.AddComponent<Counter>();
    root.AddComponent<Other>();
    GameObject& kid = GameObject::Create("Kid", &root.transform());
    Counter& b = kid.AddComponent<Counter>();
    GameObject& off = GameObject::Create("Off", &root.transform());
    Counter& c = off.AddComponent<Counter>();
    off.SetActive(false);

    Debug::Capture capture;
    root.SendMessage("SetArg", 3);
    EXPECT_EQ(a.value, 3);
    EXPECT_EQ(b.value, 0);
    root.BroadcastMessage("SetArg", 5);
    EXPECT_EQ(a.value, 5);
    EXPECT_EQ(b.value, 5);
    EXPECT_EQ(c.value, 0); // inactive descendants are skipped
    root.BroadcastMessage("OnSpawned");
    EXPECT_TRUE(capture.lines().empty());
}

TEST_F(Objects, TemplatesBuildClonesAndCanBeReadWithoutInstantiating) {
    Resources::RegisterTemplate("LevelRes/Effects/Lock", [](GameObject& root) {
        root.AddComponent<Counter>().value = 7;
        GameObject::Create("Item", &root.transform()).tag = "Items";
    });
    const Template* t = Resources::LoadTemplate("LevelRes/Effects/Lock");
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->GetComponent<Counter>()->value, 7);
    EXPECT_EQ(t->GetComponent<Counter>()->awakes, 0); // the template itself is never awoken
    EXPECT_EQ(GameObject::Find("Lock"), nullptr);

    GameObject& parent = GameObject::Create("Square");
    GameObject& lock = Instantiate(*t, &parent.transform());
    EXPECT_EQ(lock.name, "Lock(Clone)");
    EXPECT_EQ(parent.transform().Find("Lock(Clone)/Item")->gameObject().tag, "Items");
    EXPECT_EQ(lock.GetComponent<Counter>()->awakes, 1);

    GameObject& copy = Instantiate(lock, Vector3(1, 2, 3), Vector3::zero());
    EXPECT_EQ(copy.name, "Lock(Clone)(Clone)");
    EXPECT_EQ(copy.GetComponent<Counter>()->value, 7);
    EXPECT_EQ(copy.transform().position(), Vector3(1, 2, 3));
    EXPECT_NE(copy.transform().Find("Item"), nullptr);

    // Registered again at the same path (each level registers its own): the new builder makes
    // the template's own object anew, and the copies from then on.
    Resources::RegisterTemplate("LevelRes/Effects/Lock",
                                [](GameObject& root) { root.AddComponent<Counter>().value = 8; });
    t = Resources::LoadTemplate("LevelRes/Effects/Lock");
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->name(), "Lock");
    EXPECT_EQ(t->GetComponent<Counter>()->value, 8);
    EXPECT_EQ(t->asset().transform().childCount(), 0);
    EXPECT_EQ(Instantiate(*t).GetComponent<Counter>()->value, 8);
    EXPECT_EQ(lock.GetComponent<Counter>()->value, 7); // a copy made before stays as it was

    Debug::Capture capture;
    EXPECT_EQ(Resources::LoadTemplate("LevelRes/Nope"), nullptr);
    EXPECT_TRUE(capture.ContainsError("LevelRes/Nope"));
}

TEST_F(Objects, ApplicationNoticesReachEveryComponent) {
    struct Pausable : Component {
        std::vector<std::string> seen;
        void OnApplicationPause(bool p) override { seen.push_back(p ? "pause" : "resume"); }
        void OnApplicationFocus(bool f) override { seen.push_back(f ? "focus" : "blur"); }
        void OnApplicationQuit() override { seen.push_back("quit"); }
    };
    Pausable& p = GameObject::Create("P").AddComponent<Pausable>();
    Engine::NotifyApplicationPause(true);
    Engine::NotifyApplicationPause(false);
    Engine::NotifyApplicationFocus(false);
    Engine::NotifyApplicationQuit();
    EXPECT_EQ(p.seen, (std::vector<std::string>{"pause", "resume", "blur", "quit"}));
}

TEST_F(Objects, CallbackExceptionsAreLoggedAndTheFrameGoesOn) {
    struct Throws : Component {
        void Update() override { throw std::runtime_error("boom"); }
    };
    struct Counts : Component {
        int updates = 0;
        void Update() override { ++updates; }
    };
    GameObject::Create("T").AddComponent<Throws>();
    Counts& c = GameObject::Create("C").AddComponent<Counts>();
    Debug::Capture capture;
    Frames(2);
    EXPECT_EQ(c.updates, 2);
    EXPECT_TRUE(capture.ContainsError("boom"));
}

} // namespace

namespace {

TEST_F(Objects, NestedTemplatesWakeWithTheirOutermostBuilder) {
    static std::vector<std::string> order;
    order.clear();
    struct Named : Component {
        std::string id;
        explicit Named(std::string i) : id(std::move(i)) {}
        void Awake() override { order.push_back(id); }
    };
    Resources::RegisterTemplate("LevelRes/Inner",
                                [](GameObject& root) { root.AddComponent<Named>("inner"); });
    Resources::RegisterTemplate("LevelRes/Outer", [](GameObject& root) {
        root.AddComponent<Named>("outer");
        Instantiate(*Resources::LoadTemplate("LevelRes/Inner"), &root.transform());
        // Reading a template's own object while building never wakes it.
        EXPECT_NE(Resources::LoadTemplate("LevelRes/Inner")->GetComponent<Named>(), nullptr);
        EXPECT_TRUE(order.empty());
    });
    GameObject& outer = Instantiate(*Resources::LoadTemplate("LevelRes/Outer"));
    EXPECT_EQ(order, (std::vector<std::string>{"outer", "inner"}));
    EXPECT_NE(outer.transform().Find("Inner(Clone)"), nullptr);
    EXPECT_EQ(GameObject::FindObjectsOfType<Named>().size(), 2u);
}

TEST_F(Objects, InvokeOnADestroyedComponentNeverRuns) {
    Counter& c = GameObject::Create("C").AddComponent<Counter>();
    int calls = 0;
    c.RegisterMessage("Later", [&](const MessageArg&) { ++calls; });
    c.Invoke("Later", 0.2f);
    Destroy(c.gameObject());
    Frames(30);
    EXPECT_EQ(calls, 0);
}

} // namespace

namespace {

struct Finder : Component {};
struct LateFinder : Finder {};

// The searches of all objects by type: none, one and several that pass, against what stands
// in the scenes (templates' own objects are never found, inactive ones only on request).
TEST_F(Objects, FindObjectOfTypeLooksOnlyAtLiveObjectsInSceneOrder) {
    Resources::RegisterTemplate("LevelRes/FinderTemplate",
                                [](GameObject& root) { root.AddComponent<Finder>(); });
    const Template* t = Resources::LoadTemplate("LevelRes/FinderTemplate");
    ASSERT_NE(t, nullptr);
    ASSERT_NE(t->GetComponent<Finder>(), nullptr); // the template's own object is built
    EXPECT_EQ(GameObject::FindObjectOfType<Finder>(true), nullptr);
    EXPECT_TRUE(GameObject::FindObjectsOfType<Finder>(true).empty());

    GameObject& a = GameObject::Create("A");
    GameObject& b = GameObject::Create("B");
    Finder& late = b.AddComponent<LateFinder>();
    EXPECT_EQ(GameObject::FindObjectOfType<Finder>(), &late);
    EXPECT_EQ(GameObject::FindObjectsOfType<Finder>(), std::vector<Finder*>{&late});
    EXPECT_EQ(GameObject::FindObjectOfType<Other>(), nullptr);

    // Added later but first in scene order.
    Finder& early = GameObject::Create("Kid", &a.transform()).AddComponent<Finder>();
    EXPECT_EQ(GameObject::FindObjectOfType<Finder>(), &early);
    EXPECT_EQ(GameObject::FindObjectsOfType<Finder>(), (std::vector<Finder*>{&early, &late}));
    EXPECT_EQ(GameObject::FindObjectOfType<LateFinder>(), &late);

    a.SetActive(false);
    EXPECT_EQ(GameObject::FindObjectOfType<Finder>(), &late);
    EXPECT_EQ(GameObject::FindObjectOfType<Finder>(true), &early);
    DestroyImmediate(late);
    EXPECT_EQ(GameObject::FindObjectOfType<Finder>(), nullptr);
    EXPECT_EQ(GameObject::FindObjectOfType<Finder>(true), &early);

    // The persistent scene is searched after the active one.
    GameObject& kept = GameObject::Create("Kept");
    Finder& keptFinder = kept.AddComponent<Finder>();
    DontDestroyOnLoad(kept);
    EXPECT_EQ(GameObject::FindObjectOfType<Finder>(), &keptFinder);
    a.SetActive(true);
    EXPECT_EQ(GameObject::FindObjectOfType<Finder>(), &early);
    EXPECT_EQ(GameObject::FindObjectsOfType<Finder>(), (std::vector<Finder*>{&early, &keptFinder}));

    // Transforms are not added components, and are found all the same.
    EXPECT_EQ(GameObject::FindObjectOfType<Transform>(), &a.transform());
}

template <int N> struct Numbered : Component {};
struct PastTheTables : Finder {};
template <int... N> void AddNumbered(GameObject& go, std::integer_sequence<int, N...>) {
    (go.AddComponent<Numbered<N>>(), ...);
}

// The answers of type tests are kept in tables of a fixed size by type number; a type numbered
// past them is tested every time, by the lookups on one object and by the searches of all.
TEST_F(Objects, TypesNumberedPastTheAnswerTablesAreStillTested) {
    // Whatever ran before, these number enough new types to pass the tables' end.
    GameObject& many = GameObject::Create("Many");
    AddNumbered(many, std::make_integer_sequence<int, detail::kTypeTableSize>());
    GameObject& go = GameObject::Create("Past");
    Finder& past = go.AddComponent<PastTheTables>();
    for (int pass = 0; pass < 2; ++pass) { // the second pass would meet a kept answer
        EXPECT_EQ(go.GetComponent<Finder>(), &past);
        EXPECT_EQ(go.GetComponent<Other>(), nullptr);
        EXPECT_EQ(many.GetComponent<Finder>(), nullptr);
        EXPECT_EQ(GameObject::FindObjectOfType<Finder>(), &past);
        EXPECT_EQ(GameObject::FindObjectsOfType<Finder>(), std::vector<Finder*>{&past});
        EXPECT_EQ(GameObject::FindObjectOfType<Other>(), nullptr);
    }
    EXPECT_NE(many.GetComponent<Numbered<detail::kTypeTableSize - 1>>(), nullptr);
}

} // namespace

namespace {

Ref<GameObject> g_madeLate;

struct MakesOneOnDestroy : Component {
    void OnDestroy() override { g_madeLate = &GameObject::Create("Late"); }
};

// A scene's objects are owned through its hierarchy: one made by a dying object's callback in a
// scene that was already torn down goes with the reset as well.
TEST_F(Objects, ResetReleasesObjectsMadeWhileTheScenesAreTornDown) {
    GameObject& kept = GameObject::Create("Kept");
    kept.AddComponent<MakesOneOnDestroy>();
    DontDestroyOnLoad(kept); // torn down after the active scene
    Engine::Reset();
    EXPECT_FALSE(g_madeLate);
}

} // namespace
