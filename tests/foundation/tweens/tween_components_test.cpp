/*
 * Runs the tween components on real scene objects, frame by frame, and checks the property each
 * one drives. A test creates an object, adds and sets up a tween, steps time with Frames and then
 * reads the transform, the graphic or the end counter. Sixty frames make one second, the default
 * duration, so most frame counts below are fractions of a pass. The cases cover delay, the repeat
 * modes, relative and absolute values, keyed frames, copying between components, curves and
 * interface fades.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/Curve.h"
#include "engine/Debug.h"
#include "engine/Engine.h"
#include "engine/Object.h"
#include "engine/Render.h"
#include "engine/Ui.h"
#include "foundation/tweens/MyDotweenAdd.h"
#include "foundation/tweens/TripleBezier.h"
#include "foundation/tweens/TweenAlpha_uGui.h"
#include "foundation/tweens/TweenBezierPos.h"
#include "foundation/tweens/TweenColor_uGui.h"
#include "foundation/tweens/TweenPos.h"
#include "foundation/tweens/TweenPos_Frame.h"
#include "foundation/tweens/TweenRot.h"
#include "foundation/tweens/TweenRot_Frame.h"
#include "foundation/tweens/TweenScale.h"
#include "foundation/tweens/TweenScale_Frame.h"
#include "foundation/tweens/Tween_Rotate.h"
#include "support/Frames.h"

using testkit::Frames;

namespace {

// The engine is reset on both sides of a test because end listeners hold references to a test's
// own counters and must not be called after that test has returned.
class TweenComponentsTest : public ::testing::Test {
protected:
    void SetUp() override { engine::Engine::Reset(); }
    void TearDown() override { engine::Engine::Reset(); }
    // Static, so that the lambdas in the table test below can call it without capturing the
    // fixture. Every call makes a new curve, so tweens do not share one.
    static std::shared_ptr<engine::AnimationCurve> Linear() {
        return std::make_shared<engine::AnimationCurve>(engine::AnimationCurve::Linear(0, 0, 1, 1));
    }
};

TEST_F(TweenComponentsTest, DelayedOnceShowsItsStartValueAtOnceAndEndsOnTheFrameAfterItsLast) {
    engine::GameObject& go = engine::GameObject::Create("Button");
    // Away from the start value, so that the write made in the first frame can be seen: a tween
    // that waited out its delay first would leave (5, 5, 5).
    go.transform().localPosition = engine::Vector3(5, 5, 5);
    auto& tween = go.AddComponent<CommonCode::TweenPos>();
    tween._isRelative = false;
    tween._to = engine::Vector3(10, 0, 0);
    tween._delay = 0.5f;
    int ends = 0;
    tween._onEnd.AddListener([&] { ++ends; });

    Frames(1);
    EXPECT_EQ(go.transform().localPosition, engine::Vector3(0, 0, 0));
    Frames(29); // still in the delay
    EXPECT_EQ(go.transform().localPosition, engine::Vector3(0, 0, 0));
    // Frame 61 in all: the 0.5 s delay ended around frame 30, so the tween has been moving for
    // about half a second.
    Frames(31);
    EXPECT_GT(go.transform().localPosition.x, 0.0f);
    int frames = 0;
    // The end is awaited rather than counted in frames, because the tween switches itself off one
    // frame after showing its last value. The limit of 120 keeps a tween that does not end from
    // hanging the test.
    while (tween.enabled() && frames < 120) {
        Frames(1);
        ++frames;
    }
    EXPECT_FALSE(tween.enabled());
    EXPECT_EQ(ends, 1);
    EXPECT_EQ(go.transform().localPosition, engine::Vector3(10, 0, 0));
}

TEST_F(TweenComponentsTest, LinearPingPongRunsUpAndDownWithOneEndPerPeak) {
    engine::GameObject& go = engine::GameObject::Create("Deco");
    auto& tween = go.AddComponent<CommonCode::TweenPos>();
    tween._curve = Linear();
    tween._tweenType = CommonCode::Tween::eTweenType::PingPong;
    int ends = 0;
    tween._onEnd.AddListener([&] { ++ends; });

    // Sampled every 30 frames, which is half a duration, starting before any frame has run.
    std::vector<float> progress;
    progress.push_back(tween.curvePercent());
    for (int step = 0; step < 4; ++step) {
        Frames(30);
        progress.push_back(tween.curvePercent());
    }
    const std::vector<float> expected{0.0f, 0.5f, 1.0f, 0.5f, 0.0f};
    for (size_t i = 0; i < expected.size(); ++i) {
        // The tolerance is a little more than one frame of progress, 1/60 or about 0.017.
        EXPECT_NEAR(progress[i], expected[i], 0.02f) << "at " << i * 0.5f << " durations";
    }
    // Two full durations have passed, yet only the peak counts as an end; the return to the start
    // does not.
    EXPECT_EQ(ends, 1);
    // This reaches about 4 durations, past the peak at 3 and short of the one at 5, so exactly one
    // more end is due.
    Frames(121); // the next peak is at 3 durations
    EXPECT_EQ(ends, 2);
}

TEST_F(TweenComponentsTest, LoopEndsOncePerDurationAndReplayRestartsAtOnce) {
    engine::GameObject& go = engine::GameObject::Create("Ring");
    auto& tween = go.AddComponent<CommonCode::TweenRot>();
    tween._curve = Linear();
    tween._tweenType = CommonCode::Tween::eTweenType::Loop;
    tween._to = engine::Vector3(0, 0, 90);
    int ends = 0;
    tween._onEnd.AddListener([&] { ++ends; });
    // One frame more than a duration, so the pass has ended and the next has begun; progress has
    // wrapped to near 0 instead of staying at 1.
    Frames(61);
    EXPECT_EQ(ends, 1);
    EXPECT_LT(tween.curvePercent(), 0.05f);
    Frames(60);
    EXPECT_EQ(ends, 2);
    // Half a pass towards 90 degrees is about 45; the limit of 40 leaves room for a few frames.
    Frames(30);
    EXPECT_GT(go.transform().localEulerAngles.z, 40.0f);
    // No frame runs between the replay and the check, so replay itself must write the start value.
    tween.replay();
    EXPECT_EQ(go.transform().localEulerAngles, engine::Vector3(0, 0, 0));
}

TEST_F(TweenComponentsTest, RelativeScaleMultipliesTheInitialScale) {
    engine::GameObject& go = engine::GameObject::Create("Pop");
    // The z scale differs from x and y to show that each axis is multiplied on its own: 0.5 * 2 =
    // 1, but 1 * 2 = 2.
    go.transform().localScale = engine::Vector3(0.5f, 0.5f, 1);
    auto& tween = go.AddComponent<CommonCode::TweenScale>();
    tween._from = engine::Vector3(1, 1, 1);
    tween._to = engine::Vector3(2, 2, 2);
    Frames(70);
    EXPECT_EQ(go.transform().localScale, engine::Vector3(1, 1, 2));
}

// A tween switched off before its first frame and replayed later starts from the object's
// own value (a replay before its start wrote a zero start, which it then kept).
TEST_F(TweenComponentsTest, ATweenOffBeforeItsFirstFrameStartsFromTheObjectWhenReplayed) {
    engine::GameObject& go = engine::GameObject::Create("Button");
    auto& scale = go.AddComponent<CommonCode::TweenScale>();
    scale._from = engine::Vector3(1, 1, 1);
    scale._to = engine::Vector3(2, 2, 2);
    scale._curve = Linear();
    scale.SetEnabled(false);
    auto& move = go.AddComponent<CommonCode::TweenPos>();
    move._to = engine::Vector3(100, 0, 0);
    move._curve = Linear();
    move.SetEnabled(false);
    // Set after the tween was added, so a start value taken inside AddComponent would be zero and
    // the move would end at 100 instead of 110.
    go.transform().localPosition = engine::Vector3(10, 20, 0);
    // Frames pass while both tweens are off; they must neither move the object nor settle a wrong
    // start value.
    Frames(3);
    scale.replay();
    move.replay();
    // Checked before the next frame, since replay shows the start at once: scale 1 * 1, and
    // position (10, 20, 0) plus a zero offset.
    EXPECT_EQ(go.transform().localScale, engine::Vector3(1, 1, 1));
    EXPECT_EQ(go.transform().localPosition, engine::Vector3(10, 20, 0));
    Frames(70);
    EXPECT_EQ(go.transform().localScale, engine::Vector3(2, 2, 2));
    EXPECT_EQ(go.transform().localPosition, engine::Vector3(110, 20, 0));
}

TEST_F(TweenComponentsTest, FrameTweenReachesEachFrameAtItsTime) {
    engine::GameObject& go = engine::GameObject::Create("Piece");
    auto& tween = go.AddComponent<TweenPos_Frame>();
    tween._isRelative = false;
    tween._duration = 2.0f;
    // The factor is one over the duration, 1 / 2 s. Here both are assigned directly, so they have
    // to be kept in step by hand.
    tween._mulFactor = 0.5f;
    *tween._frames = {engine::Vector3(0, 0, 0), engine::Vector3(10, 20, 0.5f),
                      engine::Vector3(30, 0, 2.0f)};
    tween._curve = Linear();
    Frames(30); // 0.5 s
    // The z of an entry is its time in seconds, so the second entry is due at 0.5. Running one
    // frame past it moves x and y by only about 0.22 (20 units in 1.5 s), within the tolerance.
    EXPECT_NEAR(go.transform().localPosition.x, 10.0f, 0.5f);
    EXPECT_NEAR(go.transform().localPosition.y, 20.0f, 0.5f);
    Frames(90); // 2 s
    EXPECT_NEAR(go.transform().localPosition.x, 30.0f, 0.1f);
    EXPECT_NEAR(go.transform().localPosition.y, 0.0f, 0.1f);
}

TEST_F(TweenComponentsTest, FrameTweenWithOneFrameStaysStill) {
    engine::GameObject& go = engine::GameObject::Create("Piece");
    go.transform().localPosition = engine::Vector3(1, 2, 3);
    auto& tween = go.AddComponent<TweenPos_Frame>();
    *tween._frames = {engine::Vector3(9, 9, 1)};
    // Started before the first frame, in which the error may already be logged.
    engine::Debug::Capture capture;
    Frames(5);
    // A single entry gives no pair to move between, so the tween reports it and leaves the object
    // where it was, not at (9, 9).
    EXPECT_TRUE(capture.ContainsError("need at least 2 frame"));
    EXPECT_EQ(go.transform().localPosition, engine::Vector3(1, 2, 3));
}

TEST_F(TweenComponentsTest, CopyToCopiesOnlyIntoItsOwnClass) {
    engine::GameObject& a = engine::GameObject::Create("A");
    engine::GameObject& b = engine::GameObject::Create("B");
    auto& src = a.AddComponent<TweenRot_Frame>();
    src._isRelative = false;
    src._duration = 4.0f;
    src._onEnd.AddListener([] {});
    auto& dst = b.AddComponent<TweenRot_Frame>();
    src.copyTo(dst);
    EXPECT_FALSE(dst._isRelative);
    // Both components now point to the same list, so editing the frames through one also changes
    // the other.
    EXPECT_EQ(dst._frames, src._frames);
    // The factor arrives as 1 / 4 s although it was not set on the source.
    EXPECT_FLOAT_EQ(dst._mulFactor, 0.25f);
    // The listener stays with the source; a copy needs listeners of its own.
    EXPECT_EQ(dst._onEnd.Count(), 0);

    auto& other = b.AddComponent<CommonCode::TweenPos>();
    src.copyTo(other);
    // The target is a tween of another class, so it keeps its default duration of 1 instead of
    // taking 4.
    EXPECT_FLOAT_EQ(other._duration, 1.0f);
}

// Every transform tween writes its own property; relative ones start from the value the object
// had when its scene started (sums for positions and angles, products for scales).
TEST_F(TweenComponentsTest, EachTransformTweenDrivesItsOwnPropertyHalfWay) {
    using engine::Vector2;
    using engine::Vector3;
    // One row per tween class. The member pointer names the property that the row sets beforehand
    // and reads afterwards, which lets one loop serve all the classes.
    struct Case {
        const char* name;
        std::function<void(engine::GameObject&, bool relative)> add;
        Vector3 engine::Transform::*property;
        Vector3 start;
        Vector3 relative, absolute; // after half of a one-second pass on a linear curve
    };
    // The tag carries a component class as a plain value, so a generic lambda can name it without
    // building a component. The returned function copies the end values, since it runs long after
    // this call has returned.
    auto fromTo = [](auto tag, Vector3 from, Vector3 to) {
        return [=](engine::GameObject& go, bool relative) {
            auto& t = go.AddComponent<typename decltype(tag)::type>();
            t._from = from;
            t._to = to;
            t._isRelative = relative;
            t._curve = Linear();
        };
    };
    auto frames = [](auto tag, auto list) {
        return [=](engine::GameObject& go, bool relative) {
            auto& t = go.AddComponent<typename decltype(tag)::type>();
            *t._frames = list;
            t._isRelative = relative;
        };
    };
    using Pos = std::type_identity<CommonCode::TweenPos>;
    using Rot = std::type_identity<CommonCode::TweenRot>;
    using Scale = std::type_identity<CommonCode::TweenScale>;
    using PosF = std::type_identity<TweenPos_Frame>;
    using RotF = std::type_identity<TweenRot_Frame>;
    using ScaleF = std::type_identity<TweenScale_Frame>;
    // In the frame lists the last number is the time: position and scale entries are x, y, time,
    // and rotation entries are angle, time. Position and rotation leave the other axes at the
    // object's values, while the scale tween sets z to 1, which is why its row starts from z = 4
    // and expects 1.
    const auto posFrames = std::vector<Vector3>{{0, 0, 0}, {10, 20, 1}};
    const auto rotFrames = std::vector<Vector2>{{0, 0}, {90, 1}};
    const auto scaleFrames = std::vector<Vector3>{{1, 1, 0}, {3, 3, 1}};
    // clang-format off
    const Case cases[] = {
        {"pos", fromTo(Pos{}, {0, 0, 0}, {10, 20, 30}), &engine::Transform::localPosition,
         {1, 2, 3}, {6, 12, 18}, {5, 10, 15}},
        {"rot", fromTo(Rot{}, {0, 0, 10}, {0, 0, 90}), &engine::Transform::localEulerAngles,
         {0, 0, 10}, {0, 0, 60}, {0, 0, 50}},
        {"scale", fromTo(Scale{}, {1, 1, 1}, {3, 3, 3}), &engine::Transform::localScale,
         {2, 2, 1}, {4, 4, 2}, {2, 2, 2}},
        {"pos frames", frames(PosF{}, posFrames), &engine::Transform::localPosition,
         {1, 2, 3}, {6, 12, 3}, {5, 10, 3}},
        {"rot frames", frames(RotF{}, rotFrames), &engine::Transform::localEulerAngles,
         {5, 6, 10}, {5, 6, 55}, {5, 6, 45}},
        {"scale frames", frames(ScaleF{}, scaleFrames), &engine::Transform::localScale,
         {2, 3, 4}, {4, 6, 1}, {2, 2, 1}},
    };
    // clang-format on
    for (const Case& c : cases) {
        for (const bool relative : {true, false}) {
            // Starts every case in an empty scene, so tweens of earlier rows do not run along.
            engine::Engine::Reset();
            engine::GameObject& go = engine::GameObject::Create("Target");
            // The start must be in place before the frames run, because relative tweens build on
            // it. For the angle row half way from 10 to 90 is 50, giving 10 + 50 = 60 relative and
            // 50 absolute.
            go.transform().*c.property = c.start;
            c.add(go, relative);
            Frames(30);
            const Vector3 v = go.transform().*c.property;
            const Vector3 want = relative ? c.relative : c.absolute;
            // Names the failing row and mode, which the shared loop would otherwise hide.
            const std::string what = std::string(c.name) + (relative ? " relative" : " absolute");
            EXPECT_NEAR(v.x, want.x, 1e-3f) << what;
            EXPECT_NEAR(v.y, want.y, 1e-3f) << what;
            EXPECT_NEAR(v.z, want.z, 1e-3f) << what;
        }
    }
}

// Tweens of the same shape but another class are not copy targets.
TEST_F(TweenComponentsTest, CopyToSkipsAnotherClassOfTheSameShape) {
    engine::GameObject& a = engine::GameObject::Create("A");
    engine::GameObject& b = engine::GameObject::Create("B");
    auto& posFrames = a.AddComponent<TweenPos_Frame>();
    posFrames._isRelative = false;
    posFrames._duration = 4.0f;
    // Both classes keep their frames in lists of the same type, so a copy that looked only at the
    // fields would go through.
    auto& scaleFrames = b.AddComponent<TweenScale_Frame>();
    posFrames.copyTo(scaleFrames);
    EXPECT_TRUE(scaleFrames._isRelative);
    EXPECT_FLOAT_EQ(scaleFrames._duration, 1.0f);
    // The list must not be shared either, or the scale tween would play the position frames.
    EXPECT_NE(scaleFrames._frames, posFrames._frames);

    auto& pos = a.AddComponent<CommonCode::TweenPos>();
    pos._from = engine::Vector3(7, 7, 7);
    pos._isRelative = false;
    auto& scale = b.AddComponent<CommonCode::TweenScale>();
    pos.copyTo(scale);
    EXPECT_EQ(scale._from, engine::Vector3(1, 1, 1));
    EXPECT_TRUE(scale._isRelative);
    // The same target does accept values from a tween of its own class, so the skipped copy above
    // was due to the class and not to the target.
    auto& scale2 = a.AddComponent<CommonCode::TweenScale>();
    scale2._from = engine::Vector3(2, 2, 2);
    scale2._to = engine::Vector3(5, 5, 5);
    scale2._isRelative = false;
    scale2.copyTo(scale);
    EXPECT_EQ(scale._from, engine::Vector3(2, 2, 2));
    EXPECT_EQ(scale._to, engine::Vector3(5, 5, 5));
    EXPECT_FALSE(scale._isRelative);
}

TEST_F(TweenComponentsTest, RotatorTurnsOncePerCircle) {
    engine::GameObject& go = engine::GameObject::Create("Door");
    auto& rot = go.AddComponent<Tween_Rotate>();
    rot.isClockwise = true;
    // The value is the seconds taken by a full turn, not degrees per second: at 2 s per turn, one
    // second makes 180 degrees, and clockwise is negative z.
    rot.SetSpeed(2.0f);
    Frames(61); // 1 s after the start
    // One frame turns 3 degrees, so the tolerance allows about one frame of difference.
    EXPECT_NEAR(go.transform().localEulerAngles.z, -180.0f, 4.0f);
}

TEST_F(TweenComponentsTest, BezierMoveFollowsTheCubicCurve) {
    engine::GameObject& go = engine::GameObject::Create("Flyer");
    auto& tween = go.AddComponent<CommonCode::TweenBezierPos>();
    tween.mStartPos = engine::Vector3(0, 0, 0);
    tween.p1 = engine::Vector3(0, 1, 0);
    tween.p2 = engine::Vector3(1, 1, 0);
    tween.mEndPos = engine::Vector3(1, 0, 0);
    tween.SetBezierDuration(2.0f);
    EXPECT_TRUE(tween._useTimeScale);
    // 60 frames are 1 s of 2. At t = 0.5 the weights are 1/8, 3/8, 3/8, 1/8, which gives x = 3/8 +
    // 1/8 = 0.5 and y = 3/8 + 3/8 = 0.75.
    Frames(60); // half way
    EXPECT_NEAR(go.transform().position().x, 0.5f, 0.01f);
    EXPECT_NEAR(go.transform().position().y, 0.75f, 0.01f);
}

TEST_F(TweenComponentsTest, CurveDrawerLeavesOutItsEndPoints) {
    engine::GameObject& go = engine::GameObject::Create("Line");
    auto& line = go.AddComponent<engine::LineRenderer>();
    auto& drawer = go.AddComponent<TripleBezier>();
    drawer._segmentNum = 4;
    drawer.layerOrder = 3;
    // The four control points lie at (0, 0) twice and (4, 4) twice.
    for (float x : {0.0f, 0.0f, 4.0f, 4.0f}) {
        engine::GameObject& p = engine::GameObject::Create("P");
        p.transform().SetPosition(engine::Vector3(x, x == 0.0f ? 0.0f : 4.0f, 0));
        drawer.controlPoint.emplace_back(p.transform());
    }
    Frames(1);
    EXPECT_EQ(line.sortingLayerID, 3);
    // Four segments have five points, and leaving out t = 0 and t = 1 keeps three, at 0.25, 0.5
    // and 0.75. Index 1 is therefore the middle of the curve. The count is asserted first because
    // that index is read next.
    ASSERT_EQ(line.positionCount(), 3);
    EXPECT_EQ(line.GetPosition(1),
              CommonCode::TweenBezierPos::Bezier(
                  0.5f, drawer.controlPoint[0]->position(), drawer.controlPoint[1]->position(),
                  drawer.controlPoint[2]->position(), drawer.controlPoint[3]->position()));
}

TEST_F(TweenComponentsTest, InterfaceTweensDriveAlphaAndEveryGraphic) {
    engine::GameObject& panel = engine::GameObject::Create("Panel");
    auto& group = panel.AddComponent<engine::CanvasGroup>();
    auto& alpha = panel.AddComponent<CommonCode::TweenAlpha_uGui>();
    alpha._from = 1.0f;
    alpha._to = 0.0f;
    alpha._curve = Linear();
    engine::GameObject& icon = engine::GameObject::Create("Icon", &panel.transform());
    // The image sits on a child and exists before the colour tween is added, since the tween
    // already decides while being added whether it has anything to colour.
    auto& image = icon.AddComponent<engine::Image>();
    auto& color = panel.AddComponent<CommonCode::TweenColor_uGui>();
    color._from = engine::Color(1, 1, 1, 1);
    color._to = engine::Color(0, 0, 0, 1);
    color._curve = Linear();
    Frames(30);
    EXPECT_NEAR(group.alpha, 0.5f, 0.02f);
    EXPECT_NEAR(image.color.r, 0.5f, 0.02f);
    // Both end colours have alpha 1, so the colour tween must leave it there while the alpha tween
    // fades the panel's group.
    EXPECT_FLOAT_EQ(image.color.a, 1.0f);

    engine::GameObject& bare = engine::GameObject::Create("Bare");
    auto& none = bare.AddComponent<CommonCode::TweenColor_uGui>();
    // With no graphic on the object the tween is off right after being added, before any frame.
    EXPECT_FALSE(none.enabled());
}

TEST_F(TweenComponentsTest, FadeToAddsACanvasGroupAndCompletes) {
    engine::GameObject& go = engine::GameObject::Create("Panel");
    bool done = false;
    MyDotweenAdd::FadeTo(&go, 0.0f, 0.2f, engine::Ease::Linear, [&] { done = true; });
    // The object had no group, so FadeTo must have added one by the time it returns.
    auto* group = go.GetComponent<engine::CanvasGroup>();
    ASSERT_NE(group, nullptr);
    // 0.2 s takes 12 frames; 20 leaves room for the end callback.
    Frames(20);
    EXPECT_TRUE(done);
    EXPECT_FLOAT_EQ(group->alpha, 0.0f);
    MyDotweenAdd::FadeTo(nullptr, 1.0f, 0.2f, engine::Ease::Linear); // nothing, no crash
}

} // namespace
