/*
 * Checks on which frame a coroutine resumes after each kind of wait, and what ends it early. The
 * tests start routines or delayed calls on a host component, tick frames through the fixture, and
 * compare counters, logs and frame counts. Expected frame numbers rest on a step of 1/60 second,
 * so 0.4 seconds is 24 frames. Routines report through pointers to the tests' locals, which have
 * to live as long as the routine may still run. A routine depends on its host: deactivating or
 * destroying the host's object ends it for good.
 */
#include <string>
#include <vector>

#include "core_fixture.h"
#include "engine/Debug.h"
#include "engine/Object.h"
#include "engine/Routine.h"
#include "engine/Scene.h"
#include "engine/Time.h"

using namespace engine;
using enginetest::EngineTest;

namespace {

struct Host : Component {};

Routine WaitThenMark(float seconds, int* resumedAt) {
    co_await WaitForSeconds{seconds};
    *resumedAt = Time::frameCount();
}

using Routines = EngineTest;

TEST_F(Routines, WaitForSecondsResumesOnTheFirstFrameAtOrPastTheDelay) {
    struct Case {
        float seconds;
        int startFrame; // frames ticked before the routine starts
        int expected;   // frame count at which it resumes
    };
    // The wait counts from the start frame: 0.1 seconds is 6 frames, so a start at frame 3 resumes
    // at 9. Waits of 0 and of 0.01 seconds, both shorter than a frame, still take one whole frame.
    const Case cases[] = {
        {0.4f, 0, 24}, {0.4f, 7, 31}, {1.0f, 0, 60}, {0.1f, 3, 9}, {0.0f, 0, 1}, {0.01f, 0, 1},
    };
    for (const Case& c : cases) {
        // Restarts the frame count at 0, which the expected values count from.
        Engine::Reset();
        Host& host = GameObject::Create("H").AddComponent<Host>();
        Frames(c.startFrame);
        int resumedAt = -1;
        host.StartCoroutine(WaitThenMark(c.seconds, &resumedAt));
        // The limit of 200 frames lies well past the longest case, 60, so a routine that never
        // resumes fails the check with -1 instead of hanging the test.
        for (int i = 0; i < 200 && resumedAt < 0; ++i)
            Frames(1);
        EXPECT_EQ(resumedAt, c.expected) << "wait " << c.seconds << " from frame " << c.startFrame;
    }
}

TEST_F(Routines, FirstStepRunsInsideStartCoroutine) {
    Host& host = GameObject::Create("H").AddComponent<Host>();
    std::vector<std::string> log;
    auto r = [](std::vector<std::string>* out) -> Routine {
        out->push_back("first");
        co_await NextFrame{};
        out->push_back("second");
    };
    host.StartCoroutine(r(&log));
    EXPECT_EQ(log, std::vector<std::string>{"first"});
    Frames(1);
    EXPECT_EQ(log, (std::vector<std::string>{"first", "second"}));
}

TEST_F(Routines, StopsWhenItsObjectIsDeactivatedAndDoesNotComeBack) {
    GameObject& go = GameObject::Create("H");
    Host& host = go.AddComponent<Host>();
    int steps = 0;
    auto r = [](int* count) -> Routine {
        for (;;) {
            ++*count;
            co_await NextFrame{};
        }
    };
    host.StartCoroutine(r(&steps));
    Frames(2);
    // One step inside StartCoroutine and one in each of the two frames.
    EXPECT_EQ(steps, 3);
    go.SetActive(false);
    Frames(2);
    go.SetActive(true);
    Frames(2);
    EXPECT_EQ(steps, 3);
    // Starting on an inactive object is refused.
    go.SetActive(false);
    Debug::Capture capture;
    // A refused start returns a handle that tests false and logs an error.
    EXPECT_FALSE(host.StartCoroutine(r(&steps)));
    EXPECT_TRUE(capture.ContainsError("inactive"));
}

// Waiting routines are not looked at again once their owner's object leaves the hierarchy:
// each kind of wait, through a parent switched off and on again before the routine's time.
TEST_F(Routines, ParentSwitchedOffAndOnEndsEveryKindOfWait) {
    enum class Kind { NextFrame, Seconds, EndOfFrame, Until };
    for (Kind kind : {Kind::NextFrame, Kind::Seconds, Kind::EndOfFrame, Kind::Until}) {
        Engine::Reset();
        GameObject& parent = GameObject::Create("P");
        GameObject& child = GameObject::Create("C", &parent.transform());
        Host& host = child.AddComponent<Host>();
        int resumed = 0, asked = 0;
        auto r = [](Kind k, int* resumedOut, int* askedOut) -> Routine {
            switch (k) {
            case Kind::NextFrame:
                co_await NextFrame{};
                break;
            case Kind::Seconds:
                co_await WaitForSeconds{0.05f};
                break;
            case Kind::EndOfFrame:
                co_await EndOfFrame{};
                break;
            case Kind::Until:
                // Counts how often the condition is asked. It must stay at 0, so the condition may
                // not be evaluated at the co_await either, which is reached inside StartCoroutine.
                co_await WaitUntil{[askedOut] { return ++*askedOut > 0; }};
                break;
            }
            ++*resumedOut;
        };
        host.StartCoroutine(r(kind, &resumed, &asked));
        // No frame runs between the two switches, and the child's own flag never changes. Looking
        // at the active state on the next frame would therefore miss that the routine has to end.
        parent.SetActive(false);
        parent.SetActive(true);
        // Well past the longest wait, 0.05 seconds or 3 frames.
        Frames(10);
        EXPECT_EQ(resumed, 0) << static_cast<int>(kind);
        EXPECT_EQ(asked, 0) << static_cast<int>(kind);
    }
}

// An end-of-frame wait begun in the frame's updates resumes in that frame's end-of-frame stage;
// one begun there resumes at the next frame's.
TEST_F(Routines, EndOfFrameWaitsFromUpdateAndFromTheEndOfFrameStage) {
    struct Starter : Component {
        std::vector<int>* log = nullptr;
        bool started = false;
        void Update() override {
            // Update runs every frame; without this guard each one would start another routine.
            if (started) return;
            started = true;
            // This lambda is a temporary, gone once the statement ends, while the routine lives on
            // across frames. The log is passed as a parameter, which is copied into the
            // coroutine's frame; a capture would dangle after the first wait.
            StartCoroutine([](std::vector<int>* out) -> Routine {
                co_await EndOfFrame{};
                out->push_back(Time::frameCount());
                co_await EndOfFrame{};
                out->push_back(Time::frameCount());
                co_await NextFrame{};
                co_await EndOfFrame{};
                out->push_back(Time::frameCount());
            }(log));
        }
    };
    std::vector<int> log;
    Frames(2);
    GameObject::Create("S").AddComponent<Starter>().log = &log;
    // The next frame is the first to run Starter's Update. After the two frames above it is frame
    // 3, and the log reads 3, 4, 5: the end of the starting frame, the end of the one after, then
    // NextFrame moves into frame 5 and the last wait resumes at that same frame's end.
    const int first = Time::frameCount() + 1;
    Frames(6);
    EXPECT_EQ(log, (std::vector<int>{first, first + 1, first + 2}));
}

TEST_F(Routines, DestroyedOwnerRefIsFalseAndPendingRoutineNeverRuns) {
    GameObject& go = GameObject::Create("H");
    Host& host = go.AddComponent<Host>();
    Ref<Host> ref(host);
    bool ran = false;
    auto r = [](bool* out) -> Routine {
        co_await WaitForSeconds{0.5f};
        *out = true;
    };
    host.StartCoroutine(r(&ran));
    Destroy(go);
    Frames(1);
    EXPECT_FALSE(ref);
    // A full second, twice the wait, so the routine's time has surely passed.
    Frames(60);
    EXPECT_FALSE(ran);
}

TEST_F(Routines, StopByHandleAndByName) {
    Host& host = GameObject::Create("H").AddComponent<Host>();
    int a = 0, b = 0, c = 0;
    auto counter = [](int* n) -> Routine {
        for (;;) {
            co_await NextFrame{};
            ++*n;
        }
    };
    RoutineHandle ha = host.StartCoroutine(counter(&a));
    host.StartCoroutine("Blink", counter(&b));
    host.StartCoroutine("Other", counter(&c));
    Frames(1);
    host.StopCoroutine(ha);
    host.StopCoroutine("Blink");
    // Only the third routine is still running: it goes from 1 to 4 while the stopped ones stay at
    // 1.
    Frames(3);
    EXPECT_EQ(a, 1);
    EXPECT_EQ(b, 1);
    EXPECT_EQ(c, 4);
    host.StopAllCoroutines();
    Frames(1);
    EXPECT_EQ(c, 4);
}

Routine Inner(std::vector<std::string>* log) {
    log->push_back("inner start");
    co_await NextFrame{};
    log->push_back("inner end");
}

Routine Outer(std::vector<std::string>* log) {
    log->push_back("outer start");
    // Inner's first step runs at once, within Outer's own step. When Inner ends, Outer goes on in
    // that same frame, so the nesting costs no extra frame.
    co_await Inner(log);
    log->push_back("outer end");
}

TEST_F(Routines, NestedRoutineRunsToItsEndBeforeTheCallerGoesOn) {
    Host& host = GameObject::Create("H").AddComponent<Host>();
    std::vector<std::string> log;
    host.StartCoroutine(Outer(&log));
    EXPECT_EQ(log, (std::vector<std::string>{"outer start", "inner start"}));
    Frames(1);
    EXPECT_EQ(log,
              (std::vector<std::string>{"outer start", "inner start", "inner end", "outer end"}));
}

TEST_F(Routines, EndOfFrameWaitUntilAndRealtime) {
    Host& host = GameObject::Create("H").AddComponent<Host>();
    std::vector<std::string> log;
    bool flag = false;
    auto r = [](std::vector<std::string>* out, bool* ready) -> Routine {
        co_await EndOfFrame{};
        out->push_back("eof " + std::to_string(Time::frameCount()));
        co_await WaitUntil{[ready] { return *ready; }};
        out->push_back("until " + std::to_string(Time::frameCount()));
        // Scaled time stands still from here on, so only a wait on real time can still end.
        Time::SetTimeScale(0.0f);
        co_await WaitForSecondsRealtime{0.05f};
        out->push_back("real " + std::to_string(Time::frameCount()));
    };
    Frames(1);
    host.StartCoroutine(r(&log, &flag)); // outside a frame: the next end of frame
    Frames(2);
    flag = true;
    Frames(1);
    Frames(3);
    // Started after frame 1, the routine passes the end of frame 2. The condition is false in
    // frame 3 and true in frame 4, and 0.05 seconds of real time are 3 more frames, giving 7.
    EXPECT_EQ(log, (std::vector<std::string>{"eof 2", "until 4", "real 7"}));
}

TEST_F(Routines, InvokeByNameAfterDelayAndCancel) {
    Host& host = GameObject::Create("H").AddComponent<Host>();
    int calls = 0, frameAt = 0;
    host.RegisterMessage("ShowAdsButton", [&](const MessageArg&) {
        ++calls;
        frameAt = Time::frameCount();
    });
    host.Invoke("ShowAdsButton", 2.0f);
    EXPECT_TRUE(host.IsInvoking("ShowAdsButton"));
    // Ten frames more than the 120 that 2 seconds take, to show that the call is not repeated.
    Frames(130);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(frameAt, 120);
    host.Invoke("ShowAdsButton", 0.5f);
    host.CancelInvoke("ShowAdsButton");
    // The cancelled call would have come after 30 frames.
    Frames(60);
    EXPECT_EQ(calls, 1);
}

TEST_F(Routines, AwaitsAnAsyncSceneLoad) {
    SceneManager::Register(0, "A", [] {});
    SceneManager::Register(1, "B", [] {});
    SceneManager::LoadScene(0);
    GameObject& keeper = GameObject::Create("Keeper");
    // The host must survive the change of scene, since a routine does not outlive its owner.
    DontDestroyOnLoad(keeper);
    Host& host = keeper.AddComponent<Host>();
    std::string seen;
    auto r = [](std::string* out) -> Routine {
        AsyncOperation op = SceneManager::LoadSceneAsync("B");
        co_await op;
        *out = SceneManager::GetActiveScene().name;
    };
    host.StartCoroutine(r(&seen));
    // The load was requested inside StartCoroutine. This frame switches the scene, but the waiting
    // routine only goes on in the next one, so nothing is written yet.
    Frames(1);
    EXPECT_EQ(SceneManager::GetActiveScene().name, "B");
    EXPECT_EQ(seen, "");
    Frames(1);
    EXPECT_EQ(seen, "B");
}

} // namespace
