/*
 * Plays clips on a MultyExPlosionEffect and checks what follows: a looping clip, the end of the
 * object, or a changed playback speed. Each test builds its own Fx, which resets the engine before
 * and after, so no object is left for the next test. RunFor then advances time relative to the 0.5
 * s clips.
 */
#include <gtest/gtest.h>

#include <memory>

#include "collect/MultyExPlosionEffect.h"
#include "engine/Engine.h"
#include "engine/Skeleton.h"
#include "support/Frames.h"

using testkit::RunFor;

namespace {
struct Fx {
    engine::GameObject* go = nullptr;
    MultyExPlosionEffect* fx = nullptr;
    engine::SkeletonAnimation* sk = nullptr;
    explicit Fx(const std::string& name) {
        engine::Engine::Reset();
        go = &engine::GameObject::Create(name);
        auto data = std::make_shared<engine::SkeletonData>();
        data->name = "fx";
        for (const char* n : {"L_ruchang", "L_xunhuan", "BBT"})
            data->animations.push_back(engine::SkeletonAnimationInfo{n, 0.5f, {}});
        data->animations.push_back(
            engine::SkeletonAnimationInfo{"jiesuan_shandian", 0.5f, {{"launch", 0.1f}}});
        sk = &go->AddComponent<engine::SkeletonAnimation>();
        sk->skeletonData = data;
        sk->Initialize(true);
        fx = &go->AddComponent<MultyExPlosionEffect>();
    }
    ~Fx() { engine::Engine::Reset(); }
};
} // namespace

TEST(BlastEffect, EntranceLoopsInsteadOfEnding) {
    Fx f("harvest");
    engine::Ref<engine::GameObject> ref(f.go);
    f.fx->setAnimation("L_ruchang", false);
    RunFor(0.7f);
    ASSERT_TRUE(ref);
    EXPECT_EQ(f.sk->state().GetCurrent(0)->animation().name, "L_xunhuan");
}

TEST(BlastEffect, NonPoolCopyIsDestroyedOnCompletion) {
    Fx f("harvest");
    // f.go is a raw pointer that dangles once the object is destroyed, so the check goes through a
    // Ref, which turns false instead.
    engine::Ref<engine::GameObject> ref(f.go);
    f.fx->setAnimation("BBT", false);
    RunFor(0.7f);
    EXPECT_FALSE(ref);
}

TEST(BlastEffect, LightningByNameRunsAtHalfSpeedAndLaunchActsOncePerSpawn) {
    Fx f("harvest");
    f.fx->setAnimation("jiesuan_shandian", true);
    const float ts = f.sk->state().GetCurrent(0)->timeScale;
    EXPECT_GE(ts, 0.45f);
    EXPECT_LE(ts, 0.55f);
    // At about half speed the launch event at 0.1 s arrives after about 0.2 s and the clip ends
    // after about 1 s, so 0.3 s falls between them.
    RunFor(0.3f);
    EXPECT_TRUE(f.fx->isReset);
    f.fx->ResetPoolItem();
    EXPECT_FALSE(f.fx->isReset);
    f.fx->setAnimation(1, {2, 2}, false);
    const float full = f.sk->state().GetCurrent(0)->timeScale;
    EXPECT_GE(full, 0.9f);
    EXPECT_LE(full, 1.1f);
}
