/*
 * Drives three decoration components on a fresh engine: a shine sweep read back from a sprite's
 * material, a flower whose events pick clips, and an image given a random scale. The shine needs
 * frames to run, while the flower and the scale are read straight after the call that sets them.
 * Each test resets the engine at both ends, so no object carries over to the next.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "collect/DecorEffects.h"
#include "engine/Animation.h"
#include "engine/Engine.h"
#include "engine/Random.h"
#include "engine/Render.h"
#include "support/Frames.h"

using testkit::RunFor;

// The samples fall near 0.05, 2.55, 4.95 and 5.15 s. A steady sweep from -0.5 to 2 in five seconds
// would read about 0.78 at the second and 1.98 at the third, and start again before the fourth.
TEST(DecorEffects, ShineRunsFromMinusHalfToTwoThenRestarts) {
    engine::Engine::Reset();
    auto& go = engine::GameObject::Create("shiny");
    auto& sr = go.AddComponent<engine::SpriteRenderer>();
    go.AddComponent<ShinyEffect>()._material = engine::Ref<engine::Renderer>(&sr);
    RunFor(0.05f);
    EXPECT_NEAR(sr.material().GetFloat("_ProcessValue"), -0.5f, 0.05f);
    RunFor(2.5f);
    const float mid = sr.material().GetFloat("_ProcessValue");
    EXPECT_GT(mid, 0.0f);
    EXPECT_LT(mid, 2.0f);
    RunFor(2.4f);
    EXPECT_GT(sr.material().GetFloat("_ProcessValue"), 1.8f);
    RunFor(0.2f); // the next round starts over
    EXPECT_LT(sr.material().GetFloat("_ProcessValue"), 0.0f);
    engine::Engine::Reset();
}

TEST(DecorEffects, YellowFlowerPlaysByItsPetalFlag) {
    engine::Engine::Reset();
    auto& go = engine::GameObject::Create("flower");
    auto& anim = go.AddComponent<engine::Animation>();
    for (const char* n : {"xs1", "cf1-2", "xh", "xs2"})
        anim.AddClip(engine::AnimationClip::Create(n, 1.0f), n);
    auto& f = go.AddComponent<YellowFlowerAnim>();
    f.m_animation = engine::Ref<engine::Animation>(&anim);
    struct Case {
        int flag;
        const char* plays; // nullptr: nothing
    } cases[] = {{1, "xs1"}, {0, "cf1-2"}, {-1, nullptr}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.flag);
        // No frames run between cases, so without the stop the clip of the case before would still
        // be playing and the -1 case would fail.
        anim.Stop();
        f.animFlag = c.flag;
        f.AnimEvent();
        if (c.plays) {
            EXPECT_TRUE(anim.IsPlaying(c.plays));
        } else {
            EXPECT_FALSE(anim.isPlaying());
        }
    }
    f.CFAnimEvent();
    EXPECT_TRUE(anim.IsPlaying("xh"));
    f.XSAnim();
    EXPECT_TRUE(anim.IsPlaying("xs2"));
    engine::Engine::Reset();
}

TEST(DecorEffects, RandomScaleStaysInItsRangeAndFlipsOnlyWhenAsked) {
    engine::Engine::Reset();
    engine::Random::InitState(7);
    bool flipped = false;
    for (int i = 0; i < 40; ++i) {
        auto& go = engine::GameObject::Create("img");
        // The object stays inactive until the range and the flip are set, so activating it applies
        // them; the scale is read with no frame in between.
        go.SetActive(false);
        auto& r = go.AddComponent<Aux_ImgRand>();
        r._randScale = ValMinMax{0.8f, 1.2f};
        r._randFlip = i % 2 == 0;
        go.SetActive(true);
        const engine::Vector3 s = go.transform().localScale;
        EXPECT_GE(s.y, 0.8f);
        EXPECT_LE(s.y, 1.2f);
        EXPECT_FLOAT_EQ(std::abs(s.x), s.y);
        EXPECT_FLOAT_EQ(s.z, 1.0f);
        if (!r._randFlip) {
            EXPECT_GT(s.x, 0.0f);
        }
        if (s.x < 0) flipped = true;
    }
    EXPECT_TRUE(flipped);
    engine::Engine::Reset();
}
