/*
 * Checks small board effects in two groups: those that destroy or deactivate their own object, and
 * those that pick a sprite or skin from a colour number. Each test resets the engine at both ends
 * and builds its object by hand. The checks are all EXPECT, which carries on after a failure, so
 * the closing Reset is still reached.
 */
#include <gtest/gtest.h>

#include <memory>

#include "collect/AnimEventDestroy.h"
#include "collect/AutoKillEffect.h"
#include "collect/Aux_SkeletalFx.h"
#include "collect/DonutFly.h"
#include "collect/FlyMacaroonEffect.h"
#include "engine/Engine.h"
#include "engine/Render.h"
#include "engine/Skeleton.h"
#include "support/Frames.h"

using testkit::RunFor;

TEST(BoardEffects, AutoKillDestroysAfterOneSecond) {
    engine::Engine::Reset();
    auto& go = engine::GameObject::Create("fx");
    go.AddComponent<AutoKillEffect>();
    engine::Ref<engine::GameObject> ref(&go);
    // The two runs bracket the one-second life: 0.8 s is short of it, 1.2 s in total is past it.
    RunFor(0.8f);
    EXPECT_TRUE(ref);
    RunFor(0.4f);
    EXPECT_FALSE(ref);
    engine::Engine::Reset();
}

TEST(BoardEffects, AnimEventDestroyRunsItsActionOnceStoredThenDeactivates) {
    engine::Engine::Reset();
    auto& go = engine::GameObject::Create("fx");
    auto& e = go.AddComponent<AnimEventDestroy>();
    e.CompleteCallBack(); // nothing stored: only deactivates
    EXPECT_FALSE(go.activeSelf());
    // Made active again, or the second deactivation could not be told from the first.
    go.SetActive(true);
    int calls = 0;
    // The stored action refers to the local calls, so it must not run after this test returns.
    e.InitCallBack([&calls] { ++calls; });
    e.CompleteCallBack();
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(go.activeSelf());
    engine::Engine::Reset();
}

TEST(BoardEffects, DonutSpriteByColour) {
    engine::Engine::Reset();
    auto& go = engine::GameObject::Create("DonutFly");
    auto& sr = go.AddComponent<engine::SpriteRenderer>();
    auto& d = go.AddComponent<DonutFly>();
    d.SprDonut = engine::Ref<engine::SpriteRenderer>(&sr);
    // Each slot gets its own Sprite, so comparing pointers shows which slot was chosen: colour 0
    // takes slot 0, colour 63 takes slot 3.
    for (std::size_t i = 0; i < d._sprites.size(); ++i)
        d._sprites[i] = std::make_shared<engine::Sprite>();
    d.SetDonutColor(0);
    EXPECT_EQ(sr.sprite, d._sprites[0]);
    d.SetDonutColor(63);
    EXPECT_EQ(sr.sprite, d._sprites[3]);
    d.SetDonutColor(5); // no sprite for it: unchanged
    EXPECT_EQ(sr.sprite, d._sprites[3]);
    engine::Engine::Reset();
}

TEST(BoardEffects, SkeletalFxIsDestroyedWhenItsAnimationCompletes) {
    engine::Engine::Reset();
    auto& go = engine::GameObject::Create("fx");
    auto data = std::make_shared<engine::SkeletonData>();
    data->name = "fx";
    data->animations.push_back(engine::SkeletonAnimationInfo{"play", 0.5f, {}});
    auto& sk = go.AddComponent<engine::SkeletonAnimation>();
    sk.skeletonData = data;
    sk.Initialize(true);
    go.AddComponent<Aux_SkeletalFx>();
    // Played without looping so that the 0.5 s clip completes: the object is still there at 0.3 s
    // and gone by 0.7 s.
    sk.state().SetAnimation(0, "play", false);
    engine::Ref<engine::GameObject> ref(&go);
    RunFor(0.3f);
    EXPECT_TRUE(ref);
    RunFor(0.4f);
    EXPECT_FALSE(ref);
    engine::Engine::Reset();
}

TEST(BoardEffects, MacaroonSkinByColour) {
    engine::Engine::Reset();
    auto& go = engine::GameObject::Create("FlyMacaroon");
    auto data = std::make_shared<engine::SkeletonData>();
    data->name = "macaroon";
    data->skins = {"1", "2", "3"};
    auto& sk = go.AddComponent<engine::SkeletonAnimation>();
    sk.skeletonData = data;
    sk.Initialize(true);
    auto& m = go.AddComponent<FlyMacaroonEffect>();
    m.beanAnim = engine::Ref<engine::SkeletonAnimation>(&sk);
    // Colours 1 and 2 give the skin named one higher, "2" and "3". Colour 5 would need a "6" that
    // the data lacks, and the expected skin is "1".
    for (auto [colour, skin] : {std::pair{1, "2"}, {2, "3"}, {5, "1"}}) {
        m.SetColor(colour);
        EXPECT_EQ(sk.skeleton().skinName(), skin) << colour;
    }
    engine::Engine::Reset();
}
