/*
 * Checks the asynchronous side of resource references: asyncLoad takes a callback, engine ticks
 * let the load finish, and loaded() then gives the result directly. The callbacks write to locals
 * by reference, so each test ticks until they have run before it ends.
 */
#include <gtest/gtest.h>

#include "engine/Engine.h"
#include "engine/Resources.h"
#include "foundation/helpers/RefRes.h"

TEST(RefRes, TwoAsyncRequestsShareOneLoad) {
    engine::Engine::Reset();
    engine::Resources::RegisterTemplate("LevelRes/RefResProbe", [](engine::GameObject&) {});
    CommonCode::RefSceneObject ref("LevelRes/RefResProbe");
    const engine::Template* first = nullptr;
    const engine::Template* second = nullptr;
    int calls = 0;
    ref.asyncLoad([&](const engine::Template* t) {
        first = t;
        ++calls;
    });
    ref.asyncLoad([&](const engine::Template* t) {
        second = t;
        ++calls;
    });
    // No tick has passed yet, so both requests are still pending on the same reference.
    EXPECT_TRUE(ref.isLoading());
    for (int i = 0; i < 3; ++i)
        engine::Engine::Tick(1.0f / 60.0f);
    EXPECT_EQ(calls, 2);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first, second);
    EXPECT_FALSE(ref.isLoading());
    EXPECT_EQ(ref.loaded(), first);
}

TEST(RefRes, EmptyOrMissingPathsGiveNothing) {
    engine::Engine::Reset();
    CommonCode::RefSceneObject empty;
    int calls = 0;
    empty.asyncLoad([&](const engine::Template*) { ++calls; });
    EXPECT_EQ(empty.loaded(), nullptr);
    // A path that finds no file still calls back, with an empty optional, whereas the reference
    // without a path stays silent.
    CommonCode::RefObject missing("LevelRes/NoSuchFile");
    EXPECT_FALSE(missing.loaded().has_value());
    missing.asyncLoad([&](const std::optional<engine::TextAsset>& t) {
        EXPECT_FALSE(t.has_value());
        ++calls;
    });
    for (int i = 0; i < 3; ++i)
        engine::Engine::Tick(1.0f / 60.0f);
    EXPECT_EQ(calls, 1); // only the missing one answers
}
