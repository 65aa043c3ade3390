// Particle systems: delay, lifetime, stop emitting, alive with children.
#include <gtest/gtest.h>

#include "core_fixture.h"
#include "engine/Particles.h"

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

} // namespace
