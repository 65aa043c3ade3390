// Tween clock, eases, loops, sequences and kill rules.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core_fixture.h"
#include "engine/Tween.h"

using namespace engine;

namespace {

class TweenTest : public enginetest::EngineTest {
protected:
    float value = 0;
    Tween FloatTo(float to, float dur) {
        return Tweens::To([this] { return value; }, [this](float v) { value = v; }, to, dur);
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

TEST_F(TweenTest, KillAllDropsPendingTweensAndDelayedCallsWithoutCallbacks) {
    int completes = 0;
    FloatTo(1, 0.2f).OnComplete([&] { ++completes; });
    Tweens::DelayedCall(0.1f, [&] { ++completes; });
    Frames(3);
    EXPECT_EQ(Tweens::KillAll(), 2);
    Frames(60);
    EXPECT_EQ(completes, 0);
    EXPECT_EQ(Tweens::PlayingCount(), 0);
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
    Engine::Tick(1.0f); // one big step crosses every event
    EXPECT_EQ(log, (std::vector<std::string>{"b", "at0.2", "a", "end", "seq"}));
    EXPECT_FLOAT_EQ(a, 1);
    EXPECT_FLOAT_EQ(b, 1);
}

} // namespace
