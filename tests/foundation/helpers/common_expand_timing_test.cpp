/*
 * Checks the helpers that depend on time: delayed calls, the lock against repeated taps, and the
 * stopwatch. Time moves only when a test runs frames or steps the engine, so each expectation
 * belongs to an exact moment. delayCall has two forms chosen by the type of its last argument: a
 * floating value counts seconds and an int counts frames. They differ in what cancels them, so the
 * literal 0 and the literal 0.0f test different things.
 */
#include <gtest/gtest.h>

#include "engine/Debug.h"
#include "engine/Engine.h"
#include "engine/Object.h"
#include "engine/Time.h"
#include "engine/Tween.h"
#include "foundation/helpers/Common_Expand.h"
#include "foundation/tuning/Vals.h"
#include "support/Frames.h"

using testkit::Frames;

namespace {

// Has no behaviour of its own; it gives delayCall a component whose lifetime the tests control.
struct Owner : engine::Component {};

class DelayedCalls : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Engine::Reset();
        // Created after the reset, so the owner belongs to the scene the test runs in.
        owner = &engine::GameObject::Create("Owner").AddComponent<Owner>();
    }
    Owner* owner = nullptr;
    int runs = 0;
};

} // namespace

TEST_F(DelayedCalls, ZeroSecondsRunsBeforeReturning) {
    Common_Expand::delayCall(
        owner, [this] { ++runs; }, 0.0f);
    EXPECT_EQ(runs, 1);
}

TEST_F(DelayedCalls, ShortDelayRunsInALaterFrame) {
    // 0.01 s is shorter than a frame of 1/60 s, but the call still waits for the next frame and
    // does not run at once.
    Common_Expand::delayCall(
        owner, [this] { ++runs; }, 0.01f);
    EXPECT_EQ(runs, 0);
    Frames(1);
    EXPECT_EQ(runs, 1);
    Frames(5);
    EXPECT_EQ(runs, 1);
}

TEST_F(DelayedCalls, RunsOnceTheDelayHasPassed) {
    Common_Expand::delayCall(
        owner, [this] { ++runs; }, 0.5);
    // 0.5 s is 30 frames of 1/60 s, so the call is still pending after 29 and runs in the next
    // one.
    Frames(29);
    EXPECT_EQ(runs, 0);
    Frames(1);
    EXPECT_EQ(runs, 1);
}

TEST_F(DelayedCalls, OwnerDestroyedMeanwhileDropsTheCall) {
    Common_Expand::delayCall(
        owner, [this] { ++runs; }, 0.1f);
    engine::Destroy(owner->gameObject());
    // Goes well past the 0.1 s delay, so a call that was merely late would show up.
    Frames(20);
    EXPECT_EQ(runs, 0);
}

TEST_F(DelayedCalls, TestModeLogsADroppedCall) {
    const bool saved = Vals::Inst()._isTestMod;
    Vals::Inst()._isTestMod = true;
    engine::Debug::Capture capture;
    Common_Expand::delayCall(
        owner, [this] { ++runs; }, 0.05f);
    engine::DestroyImmediate(owner->gameObject());
    Frames(5);
    // The flag lives in a shared instance, so it is restored before the checks.
    Vals::Inst()._isTestMod = saved;
    EXPECT_EQ(runs, 0);
    EXPECT_TRUE(capture.Contains("no longer exists", engine::Debug::Level::Log));
}

TEST_F(DelayedCalls, GoneOrMissingOwnerAndEmptyActionDoNothing) {
    Common_Expand::delayCall(
        nullptr, [this] { ++runs; }, 0.0f);
    Common_Expand::delayCall(owner, Common_Expand::Action{}, 0.0f);
    engine::DestroyImmediate(owner->gameObject());
    Common_Expand::delayCall(
        owner, [this] { ++runs; }, 0.0f);
    Common_Expand::delayCall(
        owner, [this] { ++runs; }, 0);
    Frames(3);
    EXPECT_EQ(runs, 0);
}

TEST_F(DelayedCalls, GlobalTweenKillDropsThePendingCall) {
    Common_Expand::delayCall(
        owner, [this] { ++runs; }, 0.1f);
    // The seconds form waits on a tween, so killing all tweens also drops its call.
    engine::Tweens::KillAll();
    Frames(20);
    EXPECT_EQ(runs, 0);
}

TEST_F(DelayedCalls, FrameFormWaitsWholeFrames) {
    int zero = 0;
    int three = 0;
    Common_Expand::delayCall(
        owner, [&] { ++zero; }, 0);
    Common_Expand::delayCall(
        owner, [&] { ++three; }, 3);
    EXPECT_EQ(zero, 0); // never at once
    Frames(1);
    // A wait of 0 frames runs in the first frame after the call, not inside it.
    EXPECT_EQ(zero, 1);
    EXPECT_EQ(three, 0);
    Frames(1);
    EXPECT_EQ(three, 0);
    Frames(1);
    EXPECT_EQ(three, 1);
    Frames(3);
    EXPECT_EQ(zero, 1);
    EXPECT_EQ(three, 1);
}

TEST_F(DelayedCalls, FrameFormEndsWithItsOwner) {
    Common_Expand::delayCall(
        owner, [this] { ++runs; }, 2);
    Frames(1);
    // Making the owner inactive is enough to end the frame form; it need not be destroyed.
    owner->gameObject().SetActive(false);
    Frames(3);
    EXPECT_EQ(runs, 0);
}

TEST_F(DelayedCalls, FrameFormIsNotDroppedByATweenKill) {
    Common_Expand::delayCall(
        owner, [this] { ++runs; }, 0);
    // The frame form does not wait on a tween, so this leaves it pending.
    engine::Tweens::KillAll();
    Frames(1);
    EXPECT_EQ(runs, 1);
}

namespace {

class TapGuard : public ::testing::Test {
protected:
    void SetUp() override { engine::Engine::Reset(); }
    // Real time advances only with frames.
    static void Step(float dt) { engine::Engine::Tick(dt); }
};

} // namespace

TEST_F(TapGuard, OneSecondWindowRunsFromTheLastAcceptedCall) {
    // Real time reached: 10.0, 10.5, 10.99, 11.0, 11.5.
    const struct {
        float step;
        bool refused;
    } steps[] = {{10.0f, false}, {0.5f, true}, {0.49f, true}, {0.01f, false}, {0.5f, true}};
    for (const auto& s : steps) {
        Step(s.step);
        // Refused calls do not move the window: 10.5 and 10.99 are measured from 10.0, exactly one
        // second later 11.0 is accepted, and 11.5 is then measured from 11.0.
        EXPECT_EQ(Common_Expand::isTimeLock("guard.window", 1.0f), s.refused)
            << engine::Time::realtimeAsDouble();
    }
}

TEST_F(TapGuard, UnknownKeyCountsAsRecordedAnHourBeforeStart) {
    Step(2.0f);
    EXPECT_TRUE(Common_Expand::isTimeLock("guard.unknown.long", 3603.0f)); // 2 + 3600 < 3603
    // The elapsed time is 2 + 3600 = 3602 s, which is not below 3601. A key of its own is used so
    // that no other call's record counts.
    EXPECT_FALSE(Common_Expand::isTimeLock("guard.unknown.short", 3601.0f));
}

TEST_F(TapGuard, ZeroLockNeverRefuses) {
    Step(1.0f);
    EXPECT_FALSE(Common_Expand::isTimeLock("guard.zero", 0.0f));
    EXPECT_FALSE(Common_Expand::isTimeLock("guard.zero", 0.0f));
    EXPECT_FALSE(Common_Expand::isTimeLock("guard.zero", -1.0f));
}

TEST_F(TapGuard, ResetRestartsAKnownKeyAndNeverCreatesOne) {
    Step(5.0f);
    Common_Expand::ResetTimeLock("guard.never");
    // Had the reset recorded 5.0 for this key, a ten second lock would refuse the call here.
    EXPECT_FALSE(Common_Expand::isTimeLock("guard.never", 10.0f)); // still unknown: accepted

    EXPECT_FALSE(Common_Expand::isTimeLock("guard.reset", 1.0f));
    Step(0.8f); // 5.8
    Common_Expand::ResetTimeLock("guard.reset");
    Step(0.7f); // 6.5: accepted without the reset
    // Only 0.7 s have passed since the reset at 5.8, though 1.5 s have passed since the accepted
    // call at 5.0.
    EXPECT_TRUE(Common_Expand::isTimeLock("guard.reset", 1.0f));
    Step(0.4f); // 6.9
    EXPECT_FALSE(Common_Expand::isTimeLock("guard.reset", 1.0f));
}

TEST_F(TapGuard, StopwatchMeasuresRealTime) {
    Step(3.0f);
    Common_Expand::timeStart("watch");
    Step(1.5f);
    EXPECT_FLOAT_EQ(Common_Expand::timeEnd("watch"), 1.5f);
    // A watch that was never started measures from time zero: 3.0 + 1.5 = 4.5.
    EXPECT_FLOAT_EQ(Common_Expand::timeEnd("watch.unknown"), 4.5f);
}
