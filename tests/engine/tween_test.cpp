// Tween clock, eases, loops, sequences, kill rules and the component builders.
#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core_fixture.h"
#include "engine/Camera.h"
#include "engine/Object.h"
#include "engine/Render.h"
#include "engine/Time.h"
#include "engine/Tween.h"
#include "engine/Ui.h"

using namespace engine;

namespace {

class TweenTest : public enginetest::EngineTest {
protected:
    float value = 0;
    Tween FloatTo(float to, float dur) {
        return Tweens::To([this] { return value; }, [this](float v) { value = v; }, to, dur);
    }
};

// FNV-1a over the floats' bits: a sequence of values to the bit.
std::uint64_t Digest(const std::vector<float>& values) {
    std::uint64_t digest = 14695981039346656037ull;
    for (float f : values) {
        std::uint32_t bits;
        std::memcpy(&bits, &f, sizeof bits);
        digest = (digest ^ bits) * 1099511628211ull;
    }
    return digest;
}

struct Spawner : Component {
    std::function<void()> onUpdate;
    void Update() override {
        if (onUpdate) onUpdate();
        onUpdate = nullptr;
    }
};

TEST_F(TweenTest, ValueReachesEndOnFirstFrameAtOrPastDuration) {
    bool done = false;
    FloatTo(10, 0.5f).SetEase(Ease::Linear).OnComplete([&] { done = true; });
    Frames(29);
    EXPECT_FALSE(done);
    EXPECT_NEAR(value, 29.0f / 30.0f * 10, 1e-3);
    Frames(1);
    EXPECT_TRUE(done);
    EXPECT_FLOAT_EQ(value, 10);
}

TEST_F(TweenTest, TweenMadeInAnUpdateStartsCountingNextFrame) {
    GameObject& go = GameObject::Create("Maker");
    auto& s = go.AddComponent<Spawner>();
    int firedAt = -1;
    int frame = 0;
    s.onUpdate = [&] { Tweens::DelayedCall(0.1f, [&] { firedAt = frame; }); };
    for (frame = 1; frame <= 10; ++frame)
        Engine::Tick(enginetest::kStep);
    // made in frame 1; 0.1 s = 6 frames of 1/60 later
    EXPECT_EQ(firedAt, 7);
}

TEST_F(TweenTest, KillAllDropsPendingTweensAndDelayedCallsWithoutCallbacks) {
    int completes = 0;
    int kills = 0;
    FloatTo(1, 0.2f).OnComplete([&] { ++completes; });
    Tweens::DelayedCall(0.1f, [&] { ++completes; }).OnKill([&] { ++kills; });
    Sequence s = Tweens::NewSequence();
    s.AppendInterval(0.05f).AppendCallback([&] { ++completes; });
    Frames(2);
    EXPECT_EQ(Tweens::KillAll(), 3);
    Frames(60);
    EXPECT_EQ(completes, 0);
    EXPECT_EQ(kills, 1); // OnKill still says it went
    EXPECT_EQ(Tweens::PlayingCount(), 0);
}

// A guarded call is made only if its guard is still there when it is due; a guard destroyed
// before then drops nothing early (the call still counts as playing) and the "gone" answer runs.
int g_gone = 0;
TEST_F(TweenTest, GuardedDelayedCallAsksItsGuardWhenDue) {
    g_gone = 0;
    int calls = 0;
    GameObject& kept = GameObject::Create("Kept");
    GameObject& lost = GameObject::Create("Lost");
    Tweens::DelayedCall(
        0.1f, [&] { ++calls; }, &kept, [] { ++g_gone; });
    Tweens::DelayedCall(
        0.1f, [&] { calls += 10; }, &lost, [] { ++g_gone; });
    Frames(2);
    DestroyImmediate(&lost);
    EXPECT_EQ(Tweens::PlayingCount(), 2);
    Frames(10);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(g_gone, 1);
    EXPECT_EQ(Tweens::PlayingCount(), 0);
}

TEST_F(TweenTest, KillAllWithCompleteRunsTheEnds) {
    std::vector<std::string> log;
    FloatTo(5, 1.0f).OnComplete([&] { log.push_back("float"); });
    Tweens::DelayedCall(3.0f, [&] { log.push_back("call"); });
    Frames(1);
    Tweens::KillAll(true);
    EXPECT_FLOAT_EQ(value, 5);
    EXPECT_EQ(log, (std::vector<std::string>{"float", "call"}));
}

TEST_F(TweenTest, SequenceRunsCallbacksInTimeOrder) {
    std::vector<std::string> log;
    float a = 0, b = 0;
    Sequence s = Tweens::NewSequence();
    s.Append(Tweens::To([&] { return a; }, [&](float v) { a = v; }, 1, 0.3f).OnComplete([&] {
        log.push_back("a");
    }));
    s.Join(Tweens::To([&] { return b; }, [&](float v) { b = v; }, 1, 0.1f).OnComplete([&] {
        log.push_back("b");
    }));
    s.AppendInterval(0.2f);
    s.AppendCallback([&] { log.push_back("end"); });
    s.InsertCallback(0.2f, [&] { log.push_back("at0.2"); });
    s.OnComplete([&] { log.push_back("seq"); });
    EXPECT_FLOAT_EQ(s.Duration(), 0.5f);
    Engine::Tick(1.0f); // one big step crosses every event
    EXPECT_EQ(log, (std::vector<std::string>{"b", "at0.2", "a", "end", "seq"}));
    EXPECT_FLOAT_EQ(a, 1);
    EXPECT_FLOAT_EQ(b, 1);
    EXPECT_FALSE(s.IsActive());
}

TEST_F(TweenTest, SequenceStepsThroughItsItemsFrameByFrame) {
    std::vector<std::pair<std::string, int>> log;
    int frame = 0;
    float a = 0;
    Sequence s = Tweens::NewSequence();
    s.Append(Tweens::To([&] { return a; }, [&](float v) { a = v; }, 1, 0.1f).SetEase(Ease::Linear));
    s.AppendInterval(0.1f);
    s.AppendCallback([&] { log.push_back({"cb", frame}); });
    s.Insert(0.05f, Tweens::DelayedCall(0.0f, [&] { log.push_back({"inserted", frame}); }));
    for (frame = 1; frame <= 20; ++frame) {
        Engine::Tick(enginetest::kStep);
        if (frame == 3) {
            EXPECT_NEAR(a, 0.5f, 1e-4);
        }
    }
    EXPECT_EQ(log, (std::vector<std::pair<std::string, int>>{{"inserted", 3}, {"cb", 12}}));
}

TEST_F(TweenTest, TweenOnDestroyedTargetIsDroppedWithoutCallbacks) {
    GameObject& go = GameObject::Create("Item");
    int calls = 0;
    Tweens::LocalMove(go.transform(), {100, 0, 0}, 0.5f)
        .OnUpdate([&] { ++calls; })
        .OnComplete([&] { ++calls; })
        .OnKill([&] { ++calls; });
    Tweens::DelayedCall(0.2f, [&] { ++calls; }).SetLink(go);
    Frames(5);
    const int before = calls;
    DestroyImmediate(go);
    Frames(60);
    EXPECT_EQ(calls, before);
    EXPECT_EQ(Tweens::PlayingCount(), 0);
}

TEST_F(TweenTest, KillByTargetWithOrWithoutCompleting) {
    GameObject& go = GameObject::Create("Item");
    Transform& t = go.transform();
    int completes = 0;
    Tweens::LocalMove(t, {100, 0, 0}, 1).OnComplete([&] { ++completes; });
    Tweens::Scale(t, 2, 1).OnComplete([&] { ++completes; });
    float other = 0;
    Tweens::To([&] { return other; }, [&](float v) { other = v; }, 1, 1);
    Frames(6);
    EXPECT_EQ(Tweens::Kill(t), 2);
    EXPECT_EQ(completes, 0);
    EXPECT_LT(t.localPosition.x, 100);
    EXPECT_TRUE(Tweens::IsTweening(t) == false);

    Tweens::LocalMove(t, {50, 0, 0}, 1).OnComplete([&] { ++completes; });
    Frames(1);
    EXPECT_EQ(Tweens::Complete(t), 1);
    EXPECT_EQ(completes, 1);
    EXPECT_FLOAT_EQ(t.localPosition.x, 50);
    EXPECT_EQ(Tweens::PlayingCount(), 1); // the float tween is untouched
}

TEST_F(TweenTest, KillByIdAndHandles) {
    Tween a = FloatTo(1, 1).SetId("bar");
    Tween b = FloatTo(1, 1).SetId(7);
    EXPECT_EQ(Tweens::KillById("bar"), 1);
    EXPECT_FALSE(a.IsActive());
    EXPECT_TRUE(b.IsActive());
    b.Kill();
    EXPECT_FALSE(b);
    // a stale handle stays stale after its record is reused
    Frames(1);
    Tween c = FloatTo(2, 1);
    EXPECT_TRUE(c.IsActive());
    EXPECT_FALSE(a.IsActive());
    a.Kill(); // no effect on c
    EXPECT_TRUE(c.IsActive());
}

TEST_F(TweenTest, DelayLoopsAndLoopTypes) {
    struct Case {
        LoopType type;
        int loops;
        int frames;
        float expect;
    };
    // 0.5 s per loop at 1/60: 30 frames a loop.
    const Case cases[] = {
        {LoopType::Restart, 3, 45, 0.5f},     // half-way through the 2nd loop
        {LoopType::Yoyo, 3, 45, 0.5f},        // half-way back
        {LoopType::Yoyo, 2, 60, 0.0f},        // there and back: ends at the start
        {LoopType::Incremental, 3, 75, 2.5f}, // third loop half done: 2 + 0.5
        {LoopType::Restart, -1, 30 * 41 + 15, 0.5f},
    };
    for (const Case& c : cases) {
        Engine::Reset();
        value = 0;
        int steps = 0;
        FloatTo(1, 0.5f).SetEase(Ease::Linear).SetLoops(c.loops, c.type).OnStepComplete([&] {
            ++steps;
        });
        Frames(c.frames);
        EXPECT_NEAR(value, c.expect, 1e-3) << static_cast<int>(c.type) << " " << c.loops;
    }
    // delay: nothing moves, and the start value is read when it runs out
    Engine::Reset();
    value = 0;
    FloatTo(10, 0.5f).SetDelay(0.5f).SetEase(Ease::Linear);
    Frames(15);
    value = 4; // changed during the delay
    Frames(15);
    EXPECT_FLOAT_EQ(value, 4);
    Frames(15);
    EXPECT_NEAR(value, 7, 1e-3);
}

// Field tweens write straight into their target: each frame, across a yoyo turn and past the
// end, the field holds start + (end - start) * ease(progress) for eases inline and not.
TEST_F(TweenTest, FieldTweensFollowTheirEaseEveryFrame) {
    struct Target {
        const char* name;
        float from, to;
        Tween (*make)(GameObject&, float to);
        float (*read)(GameObject&);
    };
    const Target targets[] = {
        {"local move", 0, 100,
         [](GameObject& g, float to) {
             return Tweens::LocalMove(g.transform(), {3, to, 0}, 0.5f);
         },
         [](GameObject& g) { return g.transform().localPosition.y; }},
        {"local move y", 0, 100,
         [](GameObject& g, float to) { return Tweens::LocalMoveY(g.transform(), to, 0.5f); },
         [](GameObject& g) { return g.transform().localPosition.y; }},
        {"scale x", 1, 3,
         [](GameObject& g, float to) { return Tweens::ScaleX(g.transform(), to, 0.5f); },
         [](GameObject& g) { return g.transform().localScale.x; }},
        {"local rotate", 0, 90,
         [](GameObject& g, float to) {
             return Tweens::LocalRotate(g.transform(), {0, 0, to}, 0.5f);
         },
         [](GameObject& g) { return g.transform().localEulerAngles.z; }},
        {"sprite fade", 1, 0,
         [](GameObject& g, float to) {
             return Tweens::Fade(*g.GetComponent<SpriteRenderer>(), to, 0.5f);
         },
         [](GameObject& g) { return g.GetComponent<SpriteRenderer>()->color.a; }},
    };
    for (const Target& target : targets) {
        for (Ease ease : {Ease::Unset, Ease::Linear, Ease::OutQuad, Ease::InBack}) {
            Engine::Reset();
            GameObject& go = GameObject::Create("Item");
            go.AddComponent<SpriteRenderer>();
            target.make(go, target.to).SetEase(ease).SetLoops(2, LoopType::Yoyo);
            for (int n = 1; n <= 65; ++n) {
                Frames(1);
                const double q = std::min(n * double(enginetest::kStep), 1.0) / 0.5;
                const int loop = std::min(static_cast<int>(q), 1);
                float p = static_cast<float>(std::min(q - loop, 1.0));
                if (loop == 1) p = 1 - p;
                const float expect = target.from + (target.to - target.from) * Evaluate(ease, p);
                ASSERT_NEAR(target.read(go), expect, 0.05f)
                    << target.name << " ease " << static_cast<int>(ease) << " frame " << n;
            }
            EXPECT_FLOAT_EQ(target.read(go), target.from) << target.name; // back where it began
            EXPECT_EQ(Tweens::PlayingCount(), 0);
        }
    }
}

TEST_F(TweenTest, FromRelativeIntAndCurveEase) {
    value = 3;
    FloatTo(10, 0.5f).From();
    EXPECT_FLOAT_EQ(value, 10); // jumps to the from value at once
    Frames(30);
    EXPECT_FLOAT_EQ(value, 3);

    value = 3;
    FloatTo(2, 0.5f).SetRelative();
    Frames(30);
    EXPECT_FLOAT_EQ(value, 5);

    int timer = 0;
    std::vector<int> seen;
    Tweens::ToInt([&] { return timer; },
                  [&](int v) {
                      timer = v;
                      seen.push_back(v);
                  },
                  1, 0.2f);
    Frames(12);
    EXPECT_EQ(timer, 1);
    EXPECT_EQ(seen.front(), 0);

    // an authored curve as ease: rises to 1 at half time and falls back
    AnimationCurve bump{Keyframe(0, 0), Keyframe(0.5f, 1), Keyframe(1, 0)};
    value = 0;
    FloatTo(8, 1.0f).SetEase(bump);
    Frames(30);
    EXPECT_NEAR(value, 8, 1e-3);
    Frames(30);
    EXPECT_NEAR(value, 0, 1e-3);
}

TEST_F(TweenTest, TransformBuildersMoveRotateScale) {
    GameObject& parent = GameObject::Create("Board");
    parent.transform().localPosition = {100, 0, 0};
    GameObject& go = GameObject::Create("Item", &parent.transform());
    Transform& t = go.transform();
    Tweens::Move(t, {300, 50, 0}, 0.5f);
    Tweens::ScaleX(t, 2, 0.5f);
    Tweens::LocalRotate(t, {0, 0, 720}, 0.5f, RotateMode::FastBeyond360);
    Frames(30);
    EXPECT_EQ(t.position(), Vector3(300, 50, 0));
    EXPECT_EQ(t.localPosition, Vector3(200, 50, 0));
    EXPECT_FLOAT_EQ(t.localScale.x, 2);
    EXPECT_FLOAT_EQ(t.localScale.y, 1);
    EXPECT_FLOAT_EQ(t.localEulerAngles.z, 720);

    // Fast turns the short way: 350 -> 10 goes up through 360
    t.localEulerAngles = {0, 0, 350};
    Tweens::LocalRotate(t, {0, 0, 10}, 0.5f).SetEase(Ease::Linear);
    Frames(15);
    EXPECT_NEAR(t.localEulerAngles.z, 360, 1e-3);

    // endless relative turn by -360 a cycle, linear (the turning door)
    Tweens::Kill(t);
    t.localEulerAngles = {};
    Tweens::LocalRotate(t, {0, 0, -360}, 2, RotateMode::FastBeyond360)
        .SetRelative()
        .SetEase(Ease::Linear)
        .SetLoops(-1);
    Frames(30);
    EXPECT_NEAR(t.localEulerAngles.z, -90, 1e-2);
}

TEST_F(TweenTest, BlendableMovesAddUp) {
    GameObject& go = GameObject::Create("Fish");
    Transform& t = go.transform();
    Tweens::BlendableLocalMoveBy(t, {100, 0, 0}, 0.5f);
    Tweens::BlendableLocalMoveBy(t, {0, 40, 0}, 1.0f);
    Frames(60);
    EXPECT_EQ(t.localPosition, Vector3(100, 40, 0));
}

TEST_F(TweenTest, PunchAndShakeEndWhereTheyStarted) {
    GameObject& go = GameObject::Create("Item");
    Transform& t = go.transform();
    t.localPosition = {10, 20, 0};
    bool moved = false;
    Tweens::PunchScale(t, {0.1f, 0.1f, 0.1f}, 0.25f, 10, 1);
    Tweens::ShakePosition(t, 0.5f, 25.0f, 18, 90, false, true).SetEase(Ease::OutSine).OnUpdate([&] {
        moved = moved || t.localPosition != Vector3(10, 20, 0);
    });
    Frames(10);
    EXPECT_NE(t.localScale, Vector3::one());
    Frames(25);
    EXPECT_TRUE(moved);
    EXPECT_EQ(t.localPosition, Vector3(10, 20, 0));
    EXPECT_EQ(t.localScale, Vector3::one());
}

TEST_F(TweenTest, CameraShakeIsKilledThroughTheCamera) {
    GameObject& go = GameObject::Create("Main Camera");
    auto& cam = go.AddComponent<Camera>();
    go.transform().localPosition = {0, 0, -10};
    Tweens::ShakePosition(cam, 0.5f, 25.0f, 18, 90);
    Frames(5);
    EXPECT_NE(go.transform().localPosition, Vector3(0, 0, -10));
    EXPECT_EQ(Tweens::Kill(cam), 1);
    EXPECT_EQ(Tweens::Kill(go.transform()), 0);
}

TEST_F(TweenTest, CatmullRomPathPassesItsWaypointsAndFacesAlong) {
    GameObject& go = GameObject::Create("Flyer");
    Transform& t = go.transform();
    std::vector<int> waypoints;
    std::vector<Vector3> at;
    Tweens::Path(t, {{100, 100, 0}, {200, 0, 0}, {300, 100, 0}}, 1.0f, PathType::CatmullRom,
                 PathMode::Full3D, 10)
        .SetEase(Ease::Linear)
        .SetLookAt(0.01f, Vector3(1, 0, 0))
        .OnWaypointChange([&](int i) {
            waypoints.push_back(i);
            at.push_back(t.position());
        });
    Frames(30);
    // half the length: half-way down the middle stretch
    EXPECT_NEAR(t.position().x, 150, 3);
    EXPECT_NEAR(t.position().y, 50, 3);
    EXPECT_GT(t.eulerAngles().z, 180.0f); // heading down-right
    EXPECT_EQ(waypoints, (std::vector<int>{0, 1}));
    Frames(30);
    EXPECT_EQ(t.position(), Vector3(300, 100, 0));
    EXPECT_EQ(waypoints, (std::vector<int>{0, 1, 2, 3}));
    EXPECT_GT(t.eulerAngles().z, 0.0f); // last stretch climbs to the right
    EXPECT_LT(t.eulerAngles().z, 90.0f);
}

TEST_F(TweenTest, ComponentBuildersFadeColourFillMaterial) {
    GameObject& go = GameObject::Create("Panel");
    auto& group = go.AddComponent<CanvasGroup>();
    auto& img = go.AddComponent<Image>();
    auto& sprite = go.AddComponent<SpriteRenderer>();
    Tweens::Fade(group, 0.2f, 0.2f);
    Tweens::Color(img, Color(1, 0, 0, 1), 0.2f);
    Tweens::FillAmount(img, 0.25f, 0.2f);
    Tweens::MaterialFloat(sprite, "_Bright", 0.5f, 0.2f);
    Tweens::Fade(sprite, 0, 0.2f).From(1);
    Frames(12);
    EXPECT_FLOAT_EQ(group.alpha, 0.2f);
    EXPECT_EQ(img.color, Color(1, 0, 0, 1));
    EXPECT_FLOAT_EQ(img.fillAmount, 0.25f);
    EXPECT_FLOAT_EQ(sprite.material().GetFloat("_Bright"), 0.5f);
    EXPECT_FLOAT_EQ(sprite.color.a, 1); // from 1 back to where it was
    // the material is the kill target of its tweens
    Tweens::MaterialFloat(sprite, "_Bright", 0, 1);
    EXPECT_EQ(Tweens::Kill(sprite.material()), 1);
}

TEST_F(TweenTest, CallbacksMayKillAndCreateTweens) {
    std::vector<std::string> log;
    Tween second;
    FloatTo(1, 0.1f).OnComplete([&] {
        log.push_back("first");
        second = Tweens::DelayedCall(0.05f, [&] { log.push_back("second"); });
        Tweens::KillAll();
        log.push_back(second.IsActive() ? "alive" : "gone");
        second = Tweens::DelayedCall(0.05f, [&] { log.push_back("third"); });
    });
    Frames(30);
    EXPECT_EQ(log, (std::vector<std::string>{"first", "gone", "third"}));
}

TEST_F(TweenTest, RunningTweensReuseTheirRecords) {
    GameObject& go = GameObject::Create("Spinner");
    for (int i = 0; i < 20; ++i) {
        Tweens::LocalRotate(go.transform(), {0, 0, 360}, 1, RotateMode::FastBeyond360).SetLoops(-1);
        Tweens::DelayedCall(0.05f, [] {});
    }
    Frames(10);
    const int pooled = Tweens::PooledCount();
    for (int round = 0; round < 5; ++round) {
        for (int i = 0; i < 20; ++i)
            Tweens::DelayedCall(0.05f, [] {});
        Frames(10);
    }
    EXPECT_EQ(Tweens::PooledCount(), pooled);
}

// A record handed out again, after a kill or an engine reset, keeps nothing of the tween it
// held: its captures are let go, its ids, callbacks and curve are gone, and the old handle
// names nothing.
TEST_F(TweenTest, AReusedRecordKeepsNothingOfItsLastTween) {
    for (bool reset : {false, true}) {
        Engine::Reset();
        int oldCalls = 0;
        auto held = std::make_shared<int>(0);
        Tween a = FloatTo(1, 1)
                      .SetId("old")
                      .SetId(3)
                      .SetEase(AnimationCurve::Constant(0, 1, 0.9f))
                      .OnStart([&oldCalls, held] { ++oldCalls; })
                      .OnStepComplete([&oldCalls] { ++oldCalls; })
                      .OnKill([&oldCalls] { ++oldCalls; });
        if (reset) {
            Engine::Reset();
        } else {
            a.Kill();
            Frames(1);
        }
        oldCalls = 0;
        EXPECT_EQ(held.use_count(), 1) << reset;
        value = 0;
        Tween b = FloatTo(1, 0.5f).SetEase(Ease::Linear);
        ASSERT_EQ(b.index(), a.index()) << reset; // the same record
        EXPECT_FALSE(a.IsActive()) << reset;
        a.Kill();
        EXPECT_TRUE(b.IsActive()) << reset;
        EXPECT_EQ(Tweens::KillById("old"), 0) << reset;
        EXPECT_EQ(Tweens::KillById(3), 0) << reset;
        Frames(15);
        EXPECT_NEAR(value, 0.5f, 1e-3) << reset;
        Frames(30);
        EXPECT_FLOAT_EQ(value, 1) << reset;
        EXPECT_EQ(oldCalls, 0) << reset;
    }
}

// The same for a sequence's record, whose items, length and lists a value tween never fills:
// handed out as a value tween and then as a sequence again, it holds none of the old items.
TEST_F(TweenTest, AReusedSequenceRecordKeepsNoneOfItsItems) {
    for (bool reset : {false, true}) {
        Engine::Reset();
        int oldCalls = 0, newCalls = 0;
        auto held = std::make_shared<int>(0);
        Sequence a = Tweens::NewSequence();
        a.Append(FloatTo(1, 0.5f)).AppendInterval(0.25f).AppendCallback([&oldCalls, held] {
            ++oldCalls;
        });
        if (reset) {
            Engine::Reset();
        } else {
            a.Kill();
            Frames(1);
        }
        EXPECT_EQ(held.use_count(), 1) << reset;
        Tween v = FloatTo(1, 0.1f);
        ASSERT_EQ(v.index(), a.index()) << reset; // the same record, now a value tween
        Frames(10);
        EXPECT_FALSE(v.IsActive()) << reset;
        Frames(1);
        Sequence b = Tweens::NewSequence();
        ASSERT_EQ(b.index(), a.index()) << reset; // and a sequence again
        b.AppendInterval(0.1f).AppendCallback([&newCalls] { ++newCalls; });
        EXPECT_FLOAT_EQ(b.Duration(), 0.1f) << reset;
        Frames(10);
        EXPECT_EQ(newCalls, 1) << reset;
        EXPECT_EQ(oldCalls, 0) << reset;
    }
}

// The value and waypoint calls' type: what it holds gets its argument, is moved and destroyed
// once, in place or in a block apart; empty where a std::function would be.
TEST(ValueCallback, HandsOnItsArgumentAndLetsGoOnce) {
    EXPECT_FALSE(ValueCallback<int>());
    EXPECT_FALSE(ValueCallback<int>(std::function<void(int)>()));
    void (*none)(float) = nullptr;
    EXPECT_FALSE(ValueCallback<float>(none));
    for (bool large : {false, true}) {
        SCOPED_TRACE(large ? "apart" : "in place");
        auto hits = std::make_shared<int>(0);
        std::array<char, 64> padding{}; // more than the room
        ValueCallback<int> a;
        if (large)
            a = [hits, padding](int v) { *hits += v + padding[0]; };
        else
            a = [hits](int v) { *hits += v; };
        EXPECT_EQ(hits.use_count(), 2);
        a(3);
        ValueCallback<int> b = std::move(a);
        EXPECT_FALSE(a);
        EXPECT_EQ(hits.use_count(), 2);
        b(4);
        EXPECT_EQ(*hits, 7);
        a = std::move(b);
        b = nullptr;
        EXPECT_EQ(hits.use_count(), 2);
        a = nullptr;
        EXPECT_EQ(hits.use_count(), 1);
    }
}

// A plain float's call, of any size, gets the eased values and is let go with its record, at
// the tween's end or at an engine reset.
TEST_F(TweenTest, FloatHandsItsValuesOnAndLetsItsCallGo) {
    for (bool large : {false, true})
        for (bool reset : {false, true}) {
            SCOPED_TRACE(std::string(large ? "apart" : "in place") + (reset ? ", reset" : ""));
            auto held = std::make_shared<int>(0);
            std::array<float, 16> padding{}; // more than the room
            float last = -1;
            if (large)
                Tweens::Float(2, 4, 0.5f, [held, padding, &last](float v) {
                    last = v + padding[0];
                }).SetEase(Ease::Linear);
            else
                Tweens::Float(2, 4, 0.5f, [held, &last](float v) {
                    last = v;
                }).SetEase(Ease::Linear);
            EXPECT_EQ(held.use_count(), 2);
            Frames(15);
            EXPECT_NEAR(last, 3, 1e-3);
            if (reset) {
                Engine::Reset();
            } else {
                Frames(30);
                EXPECT_FLOAT_EQ(last, 4);
            }
            EXPECT_EQ(held.use_count(), 1);
        }
}

TEST(Ease, NamedEasesMeetTheirEnds) {
    for (int i = static_cast<int>(Ease::Linear); i <= static_cast<int>(Ease::InOutBounce); ++i) {
        const auto e = static_cast<Ease>(i);
        EXPECT_NEAR(Evaluate(e, 0), 0, 1e-4) << EaseName(e);
        EXPECT_NEAR(Evaluate(e, 1), 1, 1e-4) << EaseName(e);
        Ease parsed = Ease::Unset;
        EXPECT_TRUE(ParseEase(EaseName(e), parsed));
        EXPECT_EQ(parsed, e);
    }
    EXPECT_NEAR(Evaluate(Ease::InSine, 0.5f), 1 - std::cos(3.14159265f / 4), 1e-5);
    EXPECT_LT(Evaluate(Ease::InBack, 0.2f), 0); // backs up first
    EXPECT_GT(Evaluate(Ease::OutBack, 0.8f), 1);
    EXPECT_FLOAT_EQ(Evaluate(Ease::Unset, 0.5f), Evaluate(Ease::OutQuad, 0.5f));
    Ease e = Ease::Linear;
    EXPECT_FALSE(ParseEase("OutWobble", e));
    EXPECT_EQ(e, Ease::Linear);
}

} // namespace

// A sequence's callbacks run once per pass, in every loop, also when one of them grows or
// shifts its own sequence's list, or kills it.
TEST_F(TweenTest, SequenceCallbacksThatChangeTheirOwnSequence) {
    std::vector<std::string> log;
    Sequence grows = Tweens::NewSequence();
    grows.AppendInterval(0.05f);
    grows.AppendCallback([&log, grows]() mutable {
        log.push_back("grow");
        for (int i = 0; i < 40; ++i) // moves the item list
            grows.InsertCallback(0.04f + 0.001f * i, [&log, i] {
                if (i % 20 == 0) log.push_back("added" + std::to_string(i));
            });
        grows.Prepend(Tweens::DelayedCall(0.0f, [&log] { log.push_back("prepended"); }));
    });
    grows.SetLoops(2);
    grows.OnComplete([&log] { log.push_back("grows-done"); });
    Sequence killed = Tweens::NewSequence();
    killed.AppendInterval(0.1f);
    killed.AppendCallback([&log, killed]() mutable {
        log.push_back("kill-from-inside");
        killed.Kill();
    });
    killed.AppendCallback([&log] { log.push_back("not-reached"); });
    Sequence loops = Tweens::NewSequence();
    loops.AppendInterval(0.02f);
    loops.AppendCallback([&log] { log.push_back("loop"); });
    loops.SetLoops(3);
    Frames(30);
    // The prepended call pushes everything after it later, the added callbacks with it.
    EXPECT_EQ(log, (std::vector<std::string>{"loop", "grow", "prepended", "loop", "added20", "loop",
                                             "prepended", "kill-from-inside", "added0", "grow",
                                             "added20", "added20", "grows-done"}));
    EXPECT_FALSE(grows.IsActive());
    EXPECT_FALSE(killed.IsActive());
}

// What a handle does to a running tween between frames takes effect on the next frame, as on
// any other: reads of its clock, a pause, a new ease or loop count, a setter that pauses its
// own tween, a tween made on an already running clock.
TEST_F(TweenTest, HandleCallsBetweenFramesOfARunningTween) {
    GameObject& go = GameObject::Create("Mover");
    Transform& t = go.transform();
    Tween move =
        Tweens::LocalMove(t, {30, 60, 90}, 0.25f).SetDelay(0.05f).SetLoops(4, LoopType::Yoyo);
    float v = 0;
    Tween self;
    int frames = 0;
    self = Tweens::To([&] { return v; },
                      [&](float x) {
                          v = x;
                          if (++frames == 9) self.Pause();
                      },
                      5.0f, 0.5f)
               .SetLoops(2, LoopType::Incremental)
               .SetEase(Ease::InOutSine);
    std::vector<float> seen;
    int completedAt = -1;
    move.OnComplete([&] { completedAt = static_cast<int>(seen.size()); });
    for (int frame = 1; frame <= 90; ++frame) {
        Engine::Tick(enginetest::kStep);
        seen.push_back(t.localPosition.x);
        seen.push_back(t.localPosition.z);
        seen.push_back(move.Elapsed());
        seen.push_back(move.Elapsed(false));
        seen.push_back(v);
        if (frame == 20) move.Pause();
        if (frame == 24) move.Play();
        if (frame == 30) move.SetEase(Ease::Linear);
        if (frame == 36) move.SetLoops(2, LoopType::Restart);
        if (frame == 40) self.Play();
    }
    // The values to the bit, as recorded before the frame loop kept its own copy of running
    // tweens.
    EXPECT_EQ(completedAt, 180); // the frame after the loop count came down to 2
    EXPECT_EQ(Digest(seen), 5122146017980994523u);
}

// A sequence that has looked at its items sees what handles change in them later: a nested
// tween's delay and loops, a callback inserted ahead of where it is, a nested sequence that
// grows; small steps and then one step across several of its events.
TEST_F(TweenTest, SequenceSeesChangesToItsItemsMadeWhileItRuns) {
    std::vector<std::pair<std::string, int>> log;
    int frame = 0;
    auto note = [&](const char* what) {
        return [&log, &frame, what] { log.push_back({what, frame}); };
    };
    float a = 0, b = 0;
    Tween ta = Tweens::To([&] { return a; }, [&](float v) { a = v; }, 1, 0.2f);
    Tween tb = Tweens::To([&] { return b; }, [&](float v) { b = v; }, 1, 0.1f);
    ta.OnComplete(note("a"));
    tb.OnComplete(note("b"));
    Sequence inner = Tweens::NewSequence();
    inner.AppendInterval(0.1f).AppendCallback(note("inner"));
    Sequence s = Tweens::NewSequence();
    s.Append(ta).Append(tb).Append(inner).AppendCallback(note("end"));
    s.OnComplete(note("seq"));
    for (frame = 1; frame <= 60; ++frame) {
        if (frame == 3) tb.SetDelay(0.05f);
        if (frame == 5) ta.SetLoops(2);
        if (frame == 8) s.InsertCallback(0.15f, note("inserted"));
        if (frame == 10) inner.AppendInterval(0.05f).AppendCallback(note("inner-added"));
        Engine::Tick(frame == 15 ? 0.3f : enginetest::kStep);
    }
    // Recorded before sequences kept what they had looked at. The lengthened tween does not
    // lengthen the sequence, so its end and the rest come with the big step.
    EXPECT_EQ(log,
              (std::vector<std::pair<std::string, int>>{
                  {"inserted", 9}, {"b", 15}, {"a", 15}, {"end", 15}, {"inner", 15}, {"seq", 15}}));
}

// Tweens waiting out their delay keep their clocks through handle calls: paused and played
// again, restarted, read, or their owner destroyed while they wait.
TEST_F(TweenTest, WaitingTweensThroughHandleCalls) {
    std::vector<std::pair<std::string, int>> log;
    int frame = 0;
    auto note = [&](const char* what) {
        return [&log, &frame, what] { log.push_back({what, frame}); };
    };
    Tween paused = Tweens::DelayedCall(0.1f, note("paused"));
    Tween restarted = Tweens::DelayedCall(0.1f, note("restarted"));
    Tweens::DelayedCall(0.1f, note("unscaled"), true);
    GameObject& go = GameObject::Create("Owner");
    Tween owned = Tweens::LocalMoveX(go.transform(), 5, 0.1f).SetDelay(0.1f);
    owned.OnStart(note("owned"));
    Sequence late = Tweens::NewSequence();
    late.AppendCallback(note("late")).SetDelay(0.15f);
    float elapsed = -1;
    for (frame = 1; frame <= 30; ++frame) {
        if (frame == 3) paused.Pause();
        if (frame == 9) paused.Play();
        if (frame == 4) restarted.Restart();
        if (frame == 5) elapsed = late.Elapsed();
        if (frame == 6) Destroy(go);
        Time::SetTimeScale(frame < 10 ? 0.5f : 1.0f);
        Engine::Tick(enginetest::kStep);
    }
    Time::SetTimeScale(1.0f);
    EXPECT_FLOAT_EQ(elapsed, 0.0f);
    EXPECT_FALSE(owned.IsActive());
    // Recorded before waiting tweens kept their clocks beside the record; the owned tween is
    // dropped before its delay is over.
    EXPECT_EQ(log, (std::vector<std::pair<std::string, int>>{
                       {"unscaled", 6}, {"restarted", 12}, {"paused", 14}, {"late", 14}}));
}

// Calls made from a tween's own callbacks on its first frame and at its loops' ends take
// effect from the next frame: a new ease from OnStart, a pause or a restart from
// OnStepComplete.
TEST_F(TweenTest, OwnCallbacksChangeARunningTweenFromTheNextFrame) {
    float a = 0, b = 0, c = 0;
    Tween ta, tb, tc;
    ta = Tweens::To([&] { return a; }, [&](float v) { a = v; }, 10, 0.2f);
    ta.OnStart([&] { ta.SetEase(Ease::InCubic); });
    tb = Tweens::To([&] { return b; }, [&](float v) { b = v; }, 10, 0.1f)
             .SetLoops(3, LoopType::Yoyo);
    tb.OnStepComplete([&] { tb.Pause(); });
    int restarts = 0;
    tc = Tweens::To([&] { return c; }, [&](float v) { c = v; }, 10, 0.1f).SetLoops(2);
    tc.OnStepComplete([&] {
        if (restarts++ == 0) tc.Restart();
    });
    std::vector<float> seen;
    for (int frame = 1; frame <= 40; ++frame) {
        if (frame == 20) tb.Play();
        Engine::Tick(enginetest::kStep);
        seen.insert(seen.end(), {a, b, c, ta.Elapsed(), tb.Elapsed(), tc.Elapsed()});
    }
    // The values to the bit, as recorded when this test was written.
    EXPECT_EQ(Digest(seen), 15686703480801898158u);
}

// A kill by target finds the target a tween was given later, not the one it had; tweens its
// completing callbacks make on the same target go with it; a tween put into a sequence or
// killed is no longer found.
TEST_F(TweenTest, KillByTargetFollowsTargetChanges) {
    int a = 0, b = 0;
    float v = 0;
    auto floatTween = [&] { return Tweens::To([&] { return v; }, [&](float x) { v = x; }, 1, 1); };
    Tween moved = floatTween().SetTarget(&a);
    moved.SetTarget(&b);
    Tween stays = floatTween().SetTarget(&a);
    int made = 0;
    floatTween().SetTarget(&b).OnComplete([&] {
        ++made;
        floatTween().SetTarget(&b); // made while b's tweens are being completed
    });
    Sequence s = Tweens::NewSequence();
    s.Append(floatTween().SetTarget(&b));
    Frames(3);
    EXPECT_TRUE(Tweens::IsTweening(&a));
    EXPECT_EQ(Tweens::Kill(&b, true), 3); // moved, the completing one and the one it made
    EXPECT_EQ(made, 1);
    EXPECT_FALSE(moved.IsActive());
    EXPECT_TRUE(stays.IsActive());
    EXPECT_TRUE(s.IsActive()); // its tween is the sequence's, not on the top level
    EXPECT_FALSE(Tweens::IsTweening(&b));
    EXPECT_EQ(Tweens::Kill(&a), 1);
    EXPECT_FALSE(Tweens::IsTweening(&a));
}

// A tween the frame loop steps from its own copy takes the same values, to the bit, and counts
// the same loops as a twin that a handle call sends through its record's own step every
// frame, on the frames where loops end: loop lengths a whole number of frames or near one,
// rounding margins that take in whole loops, uneven and empty steps, and steps back (only
// a direct update can step back). Each case runs a setter tween and a field tween.
TEST_F(TweenTest, TweensSteppedFromTheirCopyMatchTheirRecordsOwnStep) {
    struct Case {
        float duration;
        int loops;
        LoopType type;
        Ease ease;
        float delay;
        std::vector<float> steps; // taken in turn; below 0: a direct update back
        float moveDelay = 0;      // by this much more from OnStart and each OnStepComplete
        bool counted = false;     // counts its OnUpdate calls
        bool curve = false;       // eased by a curve
    };
    const float s = enginetest::kStep;
    const std::vector<Case> cases = {
        {3 * s, -1, LoopType::Yoyo, Ease::Unset, 0, {s}},
        {0.1f, 7, LoopType::Restart, Ease::Linear, 0.05f, {s}},
        {1.0f / 7, 5, LoopType::Incremental, Ease::InOutSine, 0, {s, 0, 2 * s, s / 3}},
        {1e-6f, -1, LoopType::Restart, Ease::OutBack, 0, {s}},
        {2.5e-5f, -1, LoopType::Yoyo, Ease::OutQuad, 0.02f, {s, s / 7}},
        {s, -1, LoopType::Yoyo, Ease::InCubic, 0, {s, s, -s / 2, s}},
        {0.25f, 9, LoopType::Incremental, Ease::OutQuad, 0, {s, -s, 2 * s, 0}},
        {0.1f, -1, LoopType::Incremental, Ease::Linear, 0, {s, s, s, s, s, s, s, -2 * s}},
        // OnStart and each OnStepComplete put its delay further out (case 8) or back in, over
        // loop ends (case 9); OnUpdate calls are counted (case 10)
        {0.1f, 5, LoopType::Yoyo, Ease::OutQuad, 0.03f, {s}, 0.05f},
        {0.1f, 5, LoopType::Restart, Ease::Linear, 0.3f, {s}, -0.07f},
        {0.1f, 3, LoopType::Incremental, Ease::InCubic, 0, {s}, 0, true},
        // eased by a curve whose last key is not at 1 (case 11)
        {0.2f, -1, LoopType::Yoyo, Ease::Unset, 0, {s, s / 2}, 0, false, true},
    };
    for (size_t k = 0; k < cases.size(); ++k) {
        SCOPED_TRACE("case " + std::to_string(k));
        const Case& c = cases[k];
        Engine::Reset();
        float hotValue = 0, coldValue = 0;
        Transform& hotField = GameObject::Create("Hot").transform();
        Transform& coldField = GameObject::Create("Cold").transform();
        int updates[2][2] = {};
        auto shape = [&c](Tween t, int& updated) {
            t.SetLoops(c.loops, c.type).SetDelay(c.delay);
            if (c.ease != Ease::Unset) t.SetEase(c.ease);
            if (c.moveDelay != 0) {
                auto move = [t, &c, n = 0]() mutable { t.SetDelay(c.delay + c.moveDelay * ++n); };
                t.OnStart(move).OnStepComplete(move);
            }
            if (c.counted) t.OnUpdate([&updated] { ++updated; });
            if (c.curve) t.SetEase(AnimationCurve{{0, 0}, {0.3f, 0.9f}, {0.8f, 0.4f}});
            return t;
        };
        Tween hot[2] = {shape(Tweens::To([&] { return hotValue; }, [&](float v) { hotValue = v; },
                                         10, c.duration),
                              updates[0][0]),
                        shape(Tweens::LocalMove(hotField, {3, -4, 5}, c.duration), updates[0][1])};
        Tween cold[2] = {
            shape(Tweens::To([&] { return coldValue; }, [&](float v) { coldValue = v; }, 10,
                             c.duration),
                  updates[1][0]),
            shape(Tweens::LocalMove(coldField, {3, -4, 5}, c.duration), updates[1][1])};
        for (int frame = 0; frame < 200; ++frame) {
            const float step = c.steps[frame % c.steps.size()];
            for (Tween& t : cold)
                t.Play(); // already playing: only sends it through its record
            if (step < 0)
                Tweens::Update(step, step);
            else
                Engine::Tick(step);
            ASSERT_EQ(std::bit_cast<std::uint32_t>(hotValue),
                      std::bit_cast<std::uint32_t>(coldValue))
                << "frame " << frame;
            for (int i = 0; i < 3; ++i)
                ASSERT_EQ(std::bit_cast<std::uint32_t>(hotField.localPosition[i]),
                          std::bit_cast<std::uint32_t>(coldField.localPosition[i]))
                    << "frame " << frame;
            for (int i = 0; i < 2; ++i) {
                ASSERT_EQ(hot[i].IsActive(), cold[i].IsActive()) << "frame " << frame;
                ASSERT_EQ(hot[i].CompletedLoops(), cold[i].CompletedLoops()) << "frame " << frame;
                ASSERT_EQ(hot[i].Elapsed(), cold[i].Elapsed()) << "frame " << frame;
                ASSERT_EQ(updates[0][i], updates[1][i]) << "frame " << frame;
            }
        }
    }
}

// Sequences stepped from their copies and their running tweens' copies match sequences stepped
// on their records, to the bit: their tweens' fields and clocks, their calls, over their items'
// starts and ends, three tweens running at once, loops both ways, steps back, colours, a
// waiting tween's delay changed and an owner destroyed while their sequence runs. Every frame
// each side's tweens are read through their handles, which leaves a copy in use.
TEST_F(TweenTest, SequencesSteppedFromTheirCopyMatchTheirRecordsOwnStep) {
    struct Case {
        int shape; // what the sequence holds (see build)
        int loops;
        LoopType type;
        std::vector<float> steps; // taken in turn; below 0: a direct update back
        int destroyAt = -1;       // the second object destroyed at this frame
        int changeAt = -1;        // the second tween's delay set to 0.01 at this frame
    };
    const float s = enginetest::kStep;
    const std::vector<Case> cases = {
        {0, 1, LoopType::Restart, {s}},
        {0, 3, LoopType::Yoyo, {s, s / 3, 2 * s}},
        {1, 2, LoopType::Restart, {s, s, -s / 2, s}},
        {1, 1, LoopType::Restart, {s}, -1, 1},
        {1, -1, LoopType::Yoyo, {s}, 17},
        {2, 4, LoopType::Incremental, {s, 0, s}},
    };
    struct Side {
        Transform* t = nullptr;
        Transform* u = nullptr;
        SpriteRenderer* sprite = nullptr;
        Sequence seq;
        std::vector<Tween> items;
        std::vector<std::string> log;
    };
    auto build = [](const Case& c, Side& side, const char* name) {
        GameObject& one = GameObject::Create(name);
        side.t = &one.transform();
        side.sprite = &one.AddComponent<SpriteRenderer>();
        side.u = &GameObject::Create(name).transform();
        Sequence q = Tweens::NewSequence();
        auto add = [&side](Tween t) {
            side.items.push_back(t);
            return t;
        };
        auto note = [&side](const char* what) {
            return [&side, what] { side.log.push_back(what); };
        };
        switch (c.shape) {
        case 0: // one after the other, as a blast's wave
            q.Append(add(Tweens::Scale(*side.t, 1.2f, 0.06f).SetEase(Ease::OutCubic)));
            q.Append(add(Tweens::Scale(*side.t, 1.0f, 0.06f).SetEase(Ease::InCubic)));
            q.Join(add(Tweens::LocalMove(*side.u, {1, 2, 0}, 0.04f)));
            q.AppendCallback(note("end"));
            break;
        case 1: // three at once for a while, a delay, an interval, a callback between
            q.Append(add(Tweens::LocalMove(*side.t, {3, -4, 5}, 0.1f)));
            q.Join(add(Tweens::Scale(*side.u, {2, 2, 2}, 0.2f).SetDelay(0.08f)));
            q.Insert(0.05f, add(Tweens::LocalMoveX(*side.u, 7, 0.1f).SetEase(Ease::InOutSine)));
            q.AppendInterval(0.05f);
            q.InsertCallback(0.12f, note("mid"));
            break;
        default: // colours, written as four floats
            q.Append(add(Tweens::Color(*side.sprite, Color(1, 0.5f, 0.25f, 0.5f), 0.07f)
                             .SetEase(Ease::InCubic)));
            q.Append(add(Tweens::Fade(*side.sprite, 0, 0.08f).SetEase(Ease::OutCubic)));
            break;
        }
        q.SetLoops(c.loops, c.type);
        q.OnStepComplete(note("step"));
        q.OnComplete(note("complete"));
        side.seq = q;
    };
    auto bits = [](const Side& side) {
        std::vector<std::uint32_t> out;
        for (const Transform* t : {side.t, side.u})
            for (int i = 0; i < 3; ++i) {
                out.push_back(std::bit_cast<std::uint32_t>(t->localPosition[i]));
                out.push_back(std::bit_cast<std::uint32_t>(t->localScale[i]));
            }
        const Color& k = side.sprite->color;
        for (float f : {k.r, k.g, k.b, k.a})
            out.push_back(std::bit_cast<std::uint32_t>(f));
        for (const Tween& t : side.items) {
            out.push_back(t.IsActive());
            out.push_back(std::bit_cast<std::uint32_t>(t.Elapsed()));
            out.push_back(static_cast<std::uint32_t>(t.CompletedLoops()));
        }
        out.push_back(side.seq.IsActive());
        out.push_back(std::bit_cast<std::uint32_t>(side.seq.Elapsed()));
        out.push_back(static_cast<std::uint32_t>(side.seq.CompletedLoops()));
        return out;
    };
    for (size_t k = 0; k < cases.size(); ++k) {
        SCOPED_TRACE("case " + std::to_string(k));
        const Case& c = cases[k];
        Engine::Reset();
        Side hot, cold;
        build(c, hot, "Hot");
        build(c, cold, "Cold");
        for (int frame = 0; frame < 150; ++frame) {
            const float step = c.steps[frame % c.steps.size()];
            cold.seq.Play(); // already playing: only sends it through its record
            if (frame == c.changeAt)
                for (Side* side : {&hot, &cold})
                    side->items[1].SetDelay(0.01f);
            if (frame == c.destroyAt) {
                Destroy(hot.u->gameObject());
                Destroy(cold.u->gameObject());
            }
            if (step < 0)
                Tweens::Update(step, step);
            else
                Engine::Tick(step);
            if (frame == c.destroyAt) {
                hot.u = hot.t;
                cold.u = cold.t;
            }
            if (frame % 7 == 3) hot.seq.Play(); // the copy's clocks back into the records
            ASSERT_EQ(bits(hot), bits(cold)) << "frame " << frame;
            ASSERT_EQ(hot.log, cold.log) << "frame " << frame;
        }
    }
}
