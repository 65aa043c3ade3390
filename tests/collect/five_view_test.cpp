/*
 * Checks when the view of a five special accepts a hint and when it removes its item. The fixture
 * hangs a skeleton and the view on a child of the item, with four animations of half a second
 * each. Animation names steer both rules.
 */
#include <gtest/gtest.h>

#include <memory>

#include "collect/MultyExPlosionEffect_5.h"
#include "engine/Engine.h"
#include "engine/Skeleton.h"
#include "support/Frames.h"

using testkit::RunFor;

namespace {
struct FiveView {
    engine::GameObject* item = nullptr;
    MultyExPlosionEffect_5* view = nullptr;
    engine::SkeletonAnimation* sk = nullptr;
    FiveView() {
        engine::Engine::Reset();
        item = &engine::GameObject::Create("FiveItem");
        auto& child = engine::GameObject::Create("view", &item->transform());
        auto data = std::make_shared<engine::SkeletonData>();
        data->name = "five";
        for (const char* n : {"5_xunhuan", "hint_5", "5_baozha", "5_baozha_xunhuan"})
            data->animations.push_back(engine::SkeletonAnimationInfo{n, 0.5f, {}});
        sk = &child.AddComponent<engine::SkeletonAnimation>();
        sk->skeletonData = data;
        sk->Initialize(true);
        view = &child.AddComponent<MultyExPlosionEffect_5>();
    }
    ~FiveView() { engine::Engine::Reset(); }
};
} // namespace

TEST(FiveMarchView, HintOnlyWhileTheNewestTrackIdles) {
    FiveView f;
    f.view->setAnimation("5_xunhuan", true, 2, 3, M_ItemColor::Color_Multy, 1050);
    EXPECT_EQ(f.view->n, 2);
    EXPECT_TRUE(f.view->Hint());
    EXPECT_EQ(f.view->n, 3);
    // The blast loop is now the newest animation, so the hint is refused although the idle loop
    // was set before it.
    f.view->setAnimation("5_baozha_xunhuan", true, 2, 3, M_ItemColor::Color_Multy, 1050);
    EXPECT_FALSE(f.view->Hint());
    EXPECT_EQ(f.view->n, 4);
}

TEST(FiveMarchView, BlastEndRemovesTheSpecialButItsLoopDoesNot) {
    FiveView f;
    engine::Ref<engine::GameObject> item(f.item);
    f.view->setAnimation("5_baozha_xunhuan", false, 0, 0, M_ItemColor::Color_Multy, 1050);
    // 0.7 s outlasts the 0.5 s animation. Both calls pass false for looping, so the name alone
    // decides that only 5_baozha takes the parent item away.
    RunFor(0.7f);
    EXPECT_TRUE(item);
    f.view->setAnimation("5_baozha", false, 0, 0, M_ItemColor::Color_Multy, 1050);
    RunFor(0.7f);
    EXPECT_FALSE(item);
}
