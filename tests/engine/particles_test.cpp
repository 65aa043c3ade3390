// Particle systems: delay, lifetime, stop emitting, alive with children, where particles are.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "core_fixture.h"
#include "engine/Particles.h"
#include "engine/Random.h"

using namespace engine;

namespace {

using ParticlesTest = enginetest::EngineTest;

TEST_F(ParticlesTest, StopEmittingLetsParticlesFinish) {
    GameObject& go = GameObject::Create("Trail");
    auto& ps = go.AddComponent<ParticleSystem>();
    ps.main.startLifetime = 0.5f;
    ps.main.startDelay = 0.2f;
    GameObject& child = GameObject::Create("Sparks", &go.transform());
    auto& sparks = child.AddComponent<ParticleSystem>();
    sparks.main.startLifetime = 1.0f;
    Frames(6);
    EXPECT_TRUE(ps.IsAlive(false));
    EXPECT_FALSE(ps.isEmitting()); // still in its delay
    Frames(30);
    EXPECT_TRUE(ps.isEmitting());
    EXPECT_GT(ps.particleCount(), 0);
    ps.Stop(true, ParticleSystem::StopBehavior::StopEmitting);
    Frames(36);
    EXPECT_FALSE(ps.IsAlive(false)); // 0.5 s lifetime ran out
    EXPECT_TRUE(ps.IsAlive(true));   // the child's 1 s particles are still out
    Frames(30);
    EXPECT_FALSE(ps.IsAlive(true));
    ps.Play();
    EXPECT_TRUE(ps.IsAlive());
    ps.Stop(); // stop and clear
    ps.Clear();
    EXPECT_FALSE(ps.IsAlive());
    ps.collision.SetPlane(0, &go.transform());
    EXPECT_EQ(ps.collision.GetPlane(0), &go.transform());
}

TEST_F(ParticlesTest, OneShotStopsAfterItsDuration) {
    GameObject& go = GameObject::Create("Burst");
    auto& ps = go.AddComponent<ParticleSystem>();
    ps.main.loop = false;
    ps.main.duration = 0.5f;
    ps.main.startLifetime = 0.25f;
    Frames(31);
    EXPECT_FALSE(ps.isEmitting());
    EXPECT_TRUE(ps.IsAlive());
    Frames(16);
    EXPECT_FALSE(ps.IsAlive());
}

// Particles are worked out from their emission: they fly out at their speed, keep their
// heading from frame to frame, age with the system, and take nothing from the game's random
// source.
TEST_F(ParticlesTest, ParticlesFlyOutFromWhereTheyWereEmitted) {
    GameObject& go = GameObject::Create("Stream");
    go.transform().localPosition = {100, 50, 0};
    auto& ps = go.AddComponent<ParticleSystem>();
    ps.main.startLifetime = 1.0f;
    ps.main.startSpeed = 60.0f;
    ps.main.startSize = 10.0f;
    ps.emission.rateOverTime = 20.0f;
    ps.sizeOverLifetime.enabled = true;
    ps.sizeOverLifetime.size = AnimationCurve{{0, 1, 2, 2}, {1, 3, 2, 2}}; // straight
    ps.main.startColor = Color{0, 1, 0, 1};
    ps.colorOverLifetime.enabled = true;
    ps.colorOverLifetime.end = Color{1, 0, 1, 0}; // the green fades out
    ps.Emit(5);
    RandomGenerator before = Random::shared();
    Frames(30);
    std::vector<ParticleSystem::Particle> a, b;
    ps.GetParticles(a);
    EXPECT_NEAR(static_cast<double>(a.size()), ps.particleCount(), 1.0);
    ASSERT_GE(a.size(), 10u);
    for (const auto& p : a) {
        const Vector3 d = p.position - Vector3{100, 50, 0};
        EXPECT_NEAR(std::sqrt(d.x * d.x + d.y * d.y), 60.0f * p.age, 0.5f);
        EXPECT_NEAR(p.size, 10.0f * (1 + 2 * p.age / p.lifetime), 0.05f);
        EXPECT_NEAR(p.color.g, 1 - p.age / p.lifetime, 1e-3f);
        EXPECT_NEAR(p.color.a, 1 - p.age / p.lifetime, 1e-3f);
        EXPECT_EQ(p.color.r, 0.0f);
    }
    Frames(6);
    ps.GetParticles(b);
    // The burst (the first five) is 0.1 s older and 6 units further out on the same heading.
    for (size_t i = 0; i < 5; ++i) {
        EXPECT_NEAR(b[i].age, a[i].age + 0.1f, 1e-3f);
        const Vector3 da = a[i].position - Vector3{100, 50, 0};
        const Vector3 db = b[i].position - Vector3{100, 50, 0};
        EXPECT_NEAR(da.x * db.y - da.y * db.x, 0.0f, 1.0f) << i;
    }
    EXPECT_EQ(Random::shared().NextUInt(), before.NextUInt());
    Frames(90);
    ps.Stop();
    ps.GetParticles(b);
    EXPECT_TRUE(b.empty());
}

} // namespace
