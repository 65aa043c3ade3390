/*
 * Checks when the engine calls a component's callbacks, and in what order, by comparing a log of
 * calls with an exact list. Probes and the smaller components append "id.Callback" to one log
 * reached through a global pointer, which the fixture sets before a test and takes away after it.
 * Tests usually run one frame first so that Start is over, clear the log, make a change, then step
 * frames and compare. Since whole lists are compared, an extra, missing or swapped call fails as
 * well.
 */
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "core_fixture.h"
#include "engine/Debug.h"
#include "engine/Object.h"
#include "engine/Scene.h"
#include "engine/Time.h"

using namespace engine;
using enginetest::EngineTest;

namespace {

// Points at the running test's log and is null outside a test, so callbacks check it before they
// write.
std::vector<std::string>* g_log = nullptr;

struct Probe : Component {
    std::string id;
    explicit Probe(std::string i) : id(std::move(i)) {}
    void Note(const char* what) {
        if (g_log) g_log->push_back(id + "." + what);
    }
    void Awake() override { Note("Awake"); }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override { Note("Start"); }
    void Update() override { Note("Update"); }
    void LateUpdate() override { Note("LateUpdate"); }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy"); }
};

class Lifecycle : public EngineTest {
protected:
    std::vector<std::string> log;
    void SetUp() override {
        EngineTest::SetUp();
        g_log = &log;
    }
    void TearDown() override {
        // The reset comes before the pointer is cleared: a callback it may cause still finds the
        // log, which lives as long as the fixture.
        EngineTest::TearDown();
        g_log = nullptr;
    }
};

TEST_F(Lifecycle, SceneComponentsFollowTheOrderTable) {
    SceneManager::Register(0, "Title", [] {
        GameObject& a = GameObject::Create("A");
        a.AddComponent<Probe>("a");
        GameObject& b = GameObject::Create("B", &a.transform());
        b.AddComponent<Probe>("b");
        // Awake waits for the builder: "a" must not have awoken yet.
        EXPECT_TRUE(g_log->empty());
    });
    SceneManager::LoadScene(0);
    log.push_back("--built");
    Frames(1);
    log.push_back("--frame");
    Frames(1);
    log.push_back("--frame");
    // Destroy only marks the tree here, between frames. Both components still get the Update and
    // LateUpdate of the next frame; then the whole tree is disabled, parent first, before the
    // first OnDestroy.
    Destroy(GameObject::Find("A"));
    Frames(1);

    const std::vector<std::string> expected = {
        "a.Awake",      "a.OnEnable",  "b.Awake",     "b.OnEnable",  "--built",
        "a.Start",      "b.Start",     "a.Update",    "b.Update",    "a.LateUpdate",
        "b.LateUpdate", "--frame",     "a.Update",    "b.Update",    "a.LateUpdate",
        "b.LateUpdate", "--frame",     "a.Update",    "b.Update",    "a.LateUpdate",
        "b.LateUpdate", "a.OnDisable", "b.OnDisable", "a.OnDestroy", "b.OnDestroy",
    };
    EXPECT_EQ(log, expected);
}

TEST_F(Lifecycle, ComponentAddedDuringUpdateStartsNextFrame) {
    struct Spawner : Component {
        bool done = false;
        void Update() override {
            if (done) return;
            done = true;
            gameObject().AddComponent<Probe>("late");
        }
    };
    GameObject::Create("S").AddComponent<Spawner>();
    Frames(1);
    // Awake and OnEnable ran inside AddComponent, in the middle of the Update pass; Start and the
    // frame calls wait for the next frame.
    EXPECT_EQ(log, (std::vector<std::string>{"late.Awake", "late.OnEnable"}));
    log.clear();
    Frames(1);
    EXPECT_EQ(log, (std::vector<std::string>{"late.Start", "late.Update", "late.LateUpdate"}));
}

TEST_F(Lifecycle, InactiveObjectAwakesOnFirstActivation) {
    GameObject& go = GameObject::Create("Hidden");
    go.SetActive(false);
    go.AddComponent<Probe>("p");
    Frames(1);
    EXPECT_TRUE(log.empty());
    go.SetActive(true);
    EXPECT_EQ(log, (std::vector<std::string>{"p.Awake", "p.OnEnable"}));
    log.clear();
    // A second round of switching off and on gives no second Awake. Start has not run yet either:
    // it waits for a frame, and comes once however often the object was switched before.
    go.SetActive(false);
    go.SetActive(true);
    EXPECT_EQ(log, (std::vector<std::string>{"p.OnDisable", "p.OnEnable"}));
    log.clear();
    Frames(1);
    EXPECT_EQ(log, (std::vector<std::string>{"p.Start", "p.Update", "p.LateUpdate"}));
}

TEST_F(Lifecycle, DisabledComponentSkipsUpdateButKeepsItsObject) {
    GameObject& go = GameObject::Create("X");
    Probe& p = go.AddComponent<Probe>("p");
    Frames(1);
    log.clear();
    p.SetEnabled(false);
    Frames(1);
    EXPECT_EQ(log, (std::vector<std::string>{"p.OnDisable"}));
    EXPECT_TRUE(go.activeInHierarchy());
}

TEST_F(Lifecycle, DestroyIsDeferredAndImmediateIsNot) {
    GameObject& a = GameObject::Create("A");
    a.AddComponent<Probe>("a");
    Ref<GameObject> ref(a);
    Destroy(a);
    EXPECT_TRUE(ref); // until the end of the frame
    Frames(1);
    EXPECT_FALSE(ref);

    GameObject& b = GameObject::Create("B");
    Ref<GameObject> refB(b);
    DestroyImmediate(b);
    EXPECT_FALSE(refB);
    EXPECT_EQ(GameObject::Find("B"), nullptr);
}

// Destroys another tree at once from its own OnDestroy.
struct Chain : Probe {
    GameObject* other = nullptr;
    using Probe::Probe;
    void OnDestroy() override {
        Probe::OnDestroy();
        // The other tree must be gone when this call returns, although the outer destruction is
        // still under way.
        if (other) DestroyImmediate(other);
    }
};

TEST_F(Lifecycle, TreeDestroyedFromADestroyCallbackEndsBeforeTheOuterGoesOn) {
    GameObject& a = GameObject::Create("A");
    a.AddComponent<Probe>("a");
    GameObject& a1 = GameObject::Create("A1", &a.transform());
    GameObject& a2 = GameObject::Create("A2", &a.transform());
    a2.AddComponent<Probe>("a2");
    GameObject& b = GameObject::Create("B");
    b.AddComponent<Probe>("b");
    GameObject::Create("B1", &b.transform()).AddComponent<Probe>("b1");
    a1.AddComponent<Chain>("a1").other = &b;
    const Ref<GameObject> refs[] = {Ref<GameObject>(a), Ref<GameObject>(a2), Ref<GameObject>(b)};
    log.clear();

    // The outer tree is disabled as a whole, then destroyed from the top: a, then a1. The callback
    // of a1 takes b and b1 through their own disable and destroy steps before a2 gets its
    // OnDestroy.
    DestroyImmediate(a);
    EXPECT_EQ(
        log, (std::vector<std::string>{"a.OnDisable", "a1.OnDisable", "a2.OnDisable", "a.OnDestroy",
                                       "a1.OnDestroy", "b.OnDisable", "b1.OnDisable", "b.OnDestroy",
                                       "b1.OnDestroy", "a2.OnDestroy"}));
    for (const Ref<GameObject>& r : refs)
        EXPECT_FALSE(r);
    Frames(1);
    EXPECT_EQ(GameObject::Find("A"), nullptr);
    EXPECT_EQ(GameObject::Find("B1"), nullptr);
}

TEST_F(Lifecycle, DelayedDestroyWaitsForScaledTime) {
    GameObject& a = GameObject::Create("A");
    Ref<GameObject> ref(a);
    Destroy(a, 0.5f);
    // Half a second is 30 steps of 1/60 s: alive after 29, gone after the next.
    Frames(29);
    EXPECT_TRUE(ref);
    Frames(1);
    EXPECT_FALSE(ref);
}

} // namespace

namespace {

TEST_F(Lifecycle, FixedUpdateRunsOnItsOwnStepBeforeUpdate) {
    struct Physics : Component {
        int fixed = 0;
        float step = 0;
        void FixedUpdate() override {
            ++fixed;
            // Read inside the callback, because deltaTime gives the fixed step only there; after
            // the frames it is 1/60 s again.
            step = Time::deltaTime();
        }
    };
    Physics& p = GameObject::Create("P").AddComponent<Physics>();
    Frames(60); // one second at 1/60 s: fifty 0.02 s steps
    EXPECT_EQ(p.fixed, 50);
    EXPECT_FLOAT_EQ(p.step, 0.02f);
    EXPECT_FLOAT_EQ(Time::deltaTime(), 1.0f / 60.0f);
}

} // namespace

namespace {

// Frame calls reach every type that overrides them: through a middle class, as a private
// member, on a copy made by Instantiate; in creation order, and never after a destroy.
struct MiddleUpdate : Component {
    std::string id;
    void Update() override {
        if (g_log) g_log->push_back(id + ".Update");
    }
};
// Overrides nothing itself, so the engine must notice the Update inherited from the middle class.
struct FromMiddle : MiddleUpdate {};
class PrivateLate : public Component {
public:
    std::string id;

private:
    // Private here, but still reachable as a virtual call through Component.
    void LateUpdate() override {
        if (g_log) g_log->push_back(id + ".LateUpdate");
    }
};
struct Quiet : Component {};

TEST_F(Lifecycle, FrameCallsReachEveryOverrideInCreationOrder) {
    GameObject& a = GameObject::Create("A");
    a.AddComponent<Quiet>();
    a.AddComponent<FromMiddle>().id = "a";
    GameObject& b = GameObject::Create("B");
    b.AddComponent<PrivateLate>().id = "b";
    b.AddComponent<Probe>("p");
    // The copy is made after b, so its Update comes last. It also copies the id "a", which is why
    // the next line renames it.
    GameObject& c = Instantiate(a);
    c.GetComponent<FromMiddle>()->id = "c";
    Frames(1);
    log.clear();
    Frames(1);
    EXPECT_EQ(log, (std::vector<std::string>{"a.Update", "p.Update", "c.Update", "b.LateUpdate",
                                             "p.LateUpdate"}));
    log.clear();
    // The first of the two frames is still complete and ends with the destruction of b; in the
    // second only a and c are left. PrivateLate logs no destroy calls, so only p shows them.
    Destroy(b);
    Frames(2);
    EXPECT_EQ(log, (std::vector<std::string>{"a.Update", "p.Update", "c.Update", "b.LateUpdate",
                                             "p.LateUpdate", "p.OnDisable", "p.OnDestroy",
                                             "a.Update", "c.Update"}));
}

// Long runs of parked components are skipped in the Update pass, yet one woken during the
// pass by an earlier component still updates in the same frame, wherever it sits.
struct Waker : Component {
    std::vector<GameObject*> wake;
    void Update() override {
        if (g_log) g_log->push_back("waker.Update");
        for (GameObject* go : wake)
            go->SetActive(true);
        wake.clear();
    }
};

TEST_F(Lifecycle, ParkedComponentsWokenDuringThePassUpdateThatFrame) {
    // Created first so that it updates before the objects it wakes.
    Waker& waker = GameObject::Create("Waker").AddComponent<Waker>();
    std::vector<GameObject*> parked;
    for (int i = 0; i < 40; ++i) {
        GameObject& go = GameObject::Create("Parked");
        go.AddComponent<FromMiddle>().id = std::to_string(i);
        parked.push_back(&go);
    }
    Frames(1); // all started
    for (GameObject* go : parked)
        go->SetActive(false);
    log.clear();
    Frames(1);
    EXPECT_EQ(log, (std::vector<std::string>{"waker.Update"}));
    // One near the front, one in the middle and the very last, so a skip over parked components
    // that misses a woken one shows up wherever it happens.
    waker.wake = {parked[1], parked[17], parked[39]};
    log.clear();
    Frames(1);
    EXPECT_EQ(log,
              (std::vector<std::string>{"waker.Update", "1.Update", "17.Update", "39.Update"}));
}

} // namespace

namespace {

// Components of one type that stand side by side run in their type's own loop; what a call
// does to the ones after it (destroys one, disables one, adds one more, throws) is seen by the
// next call, as one by one.
struct Link : Component {
    std::string id;
    std::function<void()> act; // once, at the next Update
    void Update() override {
        if (g_log) g_log->push_back(id + ".Update");
        if (!act) return;
        // The action is moved out and the member cleared before the call, so it runs once even if
        // it throws. A moved-from std::function may still hold something, hence the explicit null.
        std::function<void()> a = std::move(act);
        act = nullptr;
        a();
    }
};

TEST_F(Lifecycle, ARunOfOneTypeSeesWhatEachCallDoesToTheOthers) {
    std::vector<Link*> links;
    for (int i = 0; i < 6; ++i) {
        Link& l = GameObject::Create("L").AddComponent<Link>();
        l.id = std::to_string(i);
        links.push_back(&l);
    }
    Frames(1);
    // Link 0 destroys 1 and link 2 disables 3 before their turn, so neither updates. Link 4 adds a
    // component and then throws: the error is logged, 5 still runs, and the new one waits for the
    // next frame.
    links[0]->act = [&] { DestroyImmediate(&links[1]->gameObject()); };
    links[2]->act = [&] { links[3]->SetEnabled(false); };
    links[4]->act = [] {
        GameObject::Create("N").AddComponent<Link>().id = "new";
        throw std::runtime_error("boom");
    };
    Debug::Capture capture;
    log.clear();
    Frames(1);
    EXPECT_EQ(log, (std::vector<std::string>{"0.Update", "2.Update", "4.Update", "5.Update"}));
    EXPECT_TRUE(capture.ContainsError("boom"));
    log.clear();
    Frames(1);
    EXPECT_EQ(log, (std::vector<std::string>{"0.Update", "2.Update", "4.Update", "5.Update",
                                             "new.Update"}));
}

// Destroyed components leave holes in the frame passes that close up only once they are half
// of a pass; before and after, the others run in creation order, woken ones too, and new ones
// after them.
TEST_F(Lifecycle, PassesKeepTheirOrderThroughHolesAndClosingUp) {
    std::vector<GameObject*> objects;
    for (int i = 0; i < 12; ++i) {
        GameObject& go = GameObject::Create("L");
        // The two types alternate, so no two neighbours share a type and order must hold across
        // types.
        if (i % 2)
            go.AddComponent<Probe>("p" + std::to_string(i));
        else
            go.AddComponent<Link>().id = std::to_string(i);
        objects.push_back(&go);
    }
    // Runs one frame and returns the ids that updated, in order. The 7 cut from the end is the
    // length of ".Update".
    auto updates = [&] {
        log.clear();
        Frames(1);
        std::vector<std::string> out;
        for (const std::string& s : log)
            if (s.ends_with(".Update")) out.push_back(s.substr(0, s.size() - 7));
        return out;
    };
    Frames(1);
    Destroy(objects[1]);
    Destroy(objects[4]);
    objects[7]->SetActive(false);
    // Destroy takes effect at the end of the frame, so p1 and 4 still update here and are missing
    // from the next list. Object 7 is inactive and drops out at once.
    EXPECT_EQ(updates(), (std::vector<std::string>{"0", "p1", "2", "p3", "4", "p5", "6", "8", "p9",
                                                   "10", "p11"}));
    EXPECT_EQ(updates(),
              (std::vector<std::string>{"0", "2", "p3", "p5", "6", "8", "p9", "10", "p11"}));
    // With 1 and 4 already gone, these five make seven of the twelve, more than half, which is
    // enough for the holes to close.
    for (int i : {0, 2, 3, 5, 6})
        Destroy(objects[i]);
    objects[7]->SetActive(true);
    GameObject::Create("N").AddComponent<Link>().id = "new";
    // This frame's list is not compared: the objects just destroyed still update in it, and only
    // the next frame shows the pass without them.
    updates();
    EXPECT_EQ(updates(), (std::vector<std::string>{"p7", "8", "p9", "10", "p11", "new"}));
}

} // namespace
