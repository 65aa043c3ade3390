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
