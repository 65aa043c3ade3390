// Keyframe curves: evaluation, held ends, wrap modes, data.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/Curve.h"

using namespace engine;

TEST(Curve, EvaluatesHermiteSegmentsAndHoldsItsEnds) {
    const AnimationCurve ease = AnimationCurve::EaseInOut(0, 0, 1, 1);
    for (float t : {0.0f, 0.25f, 0.5f, 0.8f, 1.0f})
        EXPECT_NEAR(ease.Evaluate(t), 3 * t * t - 2 * t * t * t, 1e-5) << t;
    EXPECT_FLOAT_EQ(ease.Evaluate(-3), 0);
    EXPECT_FLOAT_EQ(ease.Evaluate(7), 1);
    const AnimationCurve line = AnimationCurve::Linear(0, 2, 2, 6);
    EXPECT_FLOAT_EQ(line.Evaluate(1), 4);
    // the default depth curve (0,0) (0.5,1) (1,0)
    const AnimationCurve tent{Keyframe(0, 0), Keyframe(0.5f, 1), Keyframe(1, 0)};
    EXPECT_FLOAT_EQ(tent.Evaluate(0.5f), 1);
    EXPECT_FLOAT_EQ(tent.Evaluate(1.5f), 0);
    EXPECT_FLOAT_EQ(AnimationCurve{}.Evaluate(3), 0);
    EXPECT_FLOAT_EQ((AnimationCurve{Keyframe(0, 5)}).Evaluate(3), 5);
}

TEST(Curve, WrapModesRepeatOutsideTheKeys) {
    AnimationCurve c = AnimationCurve::Linear(0, 0, 1, 1);
    c.postWrapMode = WrapMode::Loop;
    c.preWrapMode = WrapMode::Loop;
    EXPECT_NEAR(c.Evaluate(1.25f), 0.25f, 1e-5);
    EXPECT_NEAR(c.Evaluate(-0.25f), 0.75f, 1e-5);
    c.postWrapMode = WrapMode::PingPong;
    EXPECT_NEAR(c.Evaluate(1.25f), 0.75f, 1e-5);
    EXPECT_NEAR(c.Evaluate(2.25f), 0.25f, 1e-5);
}

TEST(Curve, DataFormatAndBadInput) {
    AnimationCurve c;
    std::string error;
    ASSERT_TRUE(AnimationCurve::FromJson(
        nlohmann::json::parse(R"({"keys": [[0, 0, 0, 2], {"time": 1, "value": 1, "inTangent": 0}],
                                   "postWrapMode": "Loop"})"),
        c, &error));
    EXPECT_EQ(c.length(), 2);
    EXPECT_EQ(c.postWrapMode, WrapMode::Loop);
    AnimationCurve back;
    ASSERT_TRUE(AnimationCurve::FromJson(c.ToJson(), back));
    EXPECT_FLOAT_EQ(back.Evaluate(0.3f), c.Evaluate(0.3f));
    // a step key
    ASSERT_TRUE(
        AnimationCurve::FromJson(nlohmann::json::parse(R"([[0, 1, 0, "inf"], [1, 5]])"), c));
    EXPECT_FLOAT_EQ(c.Evaluate(0.9f), 1);
    for (const char* bad : {R"({"keys": 3})", R"([[0]])", R"([["a", 1]])",
                            R"({"keys": [], "postWrapMode": "Bounce"})", R"({"nokeys": []})"}) {
        error.clear();
        EXPECT_FALSE(AnimationCurve::FromJson(nlohmann::json::parse(bad), c, &error)) << bad;
        EXPECT_FALSE(error.empty());
        EXPECT_EQ(c.length(), 0);
    }
}

// Curves keep a few keys in room of their own and longer ones elsewhere: copies, moves and key
// edits must carry every key across that line, either way.
TEST(Curve, KeysSurviveCopiesMovesAndEditsAtAnyLength) {
    for (int n : {0, 1, AnimationCurve::kRoom, AnimationCurve::kRoom + 1, 9}) {
        SCOPED_TRACE(n);
        AnimationCurve c;
        c.postWrapMode = WrapMode::PingPong;
        for (int i = n - 1; i >= 0; --i) // added back to front: each goes in at the start
            ASSERT_EQ(c.AddKey(static_cast<float>(i), static_cast<float>(i * i)), 0);
        ASSERT_EQ(c.length(), n);
        auto expectKeys = [&](const AnimationCurve& got, int count) {
            ASSERT_EQ(got.length(), count);
            for (int i = 0; i < count; ++i)
                EXPECT_EQ(got[i].value, static_cast<float>(i * i)) << i;
            EXPECT_EQ(got.postWrapMode, WrapMode::PingPong);
        };
        AnimationCurve copy = c;
        expectKeys(copy, n);
        AnimationCurve moved = std::move(copy);
        expectKeys(moved, n);
        AnimationCurve assigned{Keyframe(0, 1), Keyframe(1, 2), Keyframe(2, 3),
                                Keyframe(3, 4), Keyframe(4, 5), Keyframe(5, 6)};
        assigned = c;
        expectKeys(assigned, n);
        assigned = std::move(moved);
        expectKeys(assigned, n);
        if (n > 1) {
            EXPECT_FLOAT_EQ(assigned.Evaluate(0.5f), c.Evaluate(0.5f));
        }
        // a key at a time taken already is refused; one past the end, then gone again
        if (n > 0) {
            EXPECT_EQ(c.AddKey(0, 42), -1);
        }
        EXPECT_EQ(c.AddKey(static_cast<float>(n), static_cast<float>(n * n)), n);
        expectKeys(c, n + 1);
        c.RemoveKey(n);
        expectKeys(c, n);
        c.Clear();
        EXPECT_EQ(c.length(), 0);
        EXPECT_FLOAT_EQ(c.Evaluate(1), 0);
    }
    // Keys set out of order are sorted; a curve read from data with more keys than its room.
    AnimationCurve c{Keyframe(1, 1), Keyframe(0, 0), Keyframe(0.5f, 2)};
    EXPECT_FLOAT_EQ(c[1].value, 2);
    ASSERT_TRUE(AnimationCurve::FromJson(
        nlohmann::json::parse("[[4, 4], [0, 0], [1, 1], [3, 3], [2, 2], [5, 5]]"), c));
    ASSERT_EQ(c.length(), 6);
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(c[i].time, static_cast<float>(i));
    c.MoveKey(0, Keyframe(6, 6));
    EXPECT_EQ(c[0].time, 1);
    EXPECT_EQ(c[5].time, 6);
    c.SetKeys(c.keys().first(2)); // its own first keys
    ASSERT_EQ(c.length(), 2);
    EXPECT_EQ(c[1].time, 2);
}
