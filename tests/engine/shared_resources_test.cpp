// Sprites and clips made from code are shared by every request for the same description, so a
// level that builds its pieces again gets the ones made before; any difference makes another.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/Animation.h"
#include "engine/Render.h"

using namespace engine;

namespace {

TEST(SharedResourcesTest, SpritesAreSharedByExactDescription) {
    const SpriteRef first = Sprite::Create("SharedTestSprite", {90, 90}, {0.5f, 0.5f}, 2.0f);
    EXPECT_EQ(Sprite::Create("SharedTestSprite", {90, 90}, {0.5f, 0.5f}, 2.0f), first);

    struct Case {
        const char* what;
        SpriteRef made;
    } others[] = {
        {"name", Sprite::Create("SharedTestSprite2", {90, 90}, {0.5f, 0.5f}, 2.0f)},
        {"size", Sprite::Create("SharedTestSprite", {90, 91}, {0.5f, 0.5f}, 2.0f)},
        {"pivot", Sprite::Create("SharedTestSprite", {90, 90}, {0.5f, 0.0f}, 2.0f)},
        {"pixels per unit", Sprite::Create("SharedTestSprite", {90, 90}, {0.5f, 0.5f}, 1.0f)},
    };
    for (const Case& c : others) {
        ASSERT_NE(c.made, nullptr) << c.what;
        EXPECT_NE(c.made, first) << c.what;
    }
    // Each keeps what it was asked for.
    EXPECT_EQ(others[0].made->name, "SharedTestSprite2");
    EXPECT_EQ(others[1].made->size.y, 91);
    EXPECT_EQ(others[2].made->pivot.y, 0);
    EXPECT_EQ(first->pixelsPerUnit, 2.0f);
    EXPECT_EQ(first->name, "SharedTestSprite");

    // A size of pixels per unit that is not above 0 means 1, and is that sprite.
    EXPECT_EQ(Sprite::Create("SharedTestSprite", {90, 90}, {0.5f, 0.5f}, 0.0f), others[3].made);
    EXPECT_EQ(Sprite::Create("SharedTestSprite", {90, 90}, {0.5f, 0.5f}, NAN), others[3].made);
}

TEST(SharedResourcesTest, ClipsAreSharedByExactDescriptionWithTheirEventsInOrder) {
    const AnimationEvent hit{0.25f, "OnHit", "", 0, 0};
    const AnimationEvent end{0.5f, "OnEnd", "x", 1, 2};
    const AnimationClipRef first =
        AnimationClip::Create("SharedTestClip", 0.5f, WrapMode::Once, {end, hit});
    ASSERT_EQ(first->events.size(), 2u);
    EXPECT_EQ(first->events[0].functionName, "OnHit"); // sorted by time
    // The same events in another order are the same list once sorted.
    EXPECT_EQ(AnimationClip::Create("SharedTestClip", 0.5f, WrapMode::Once, {hit, end}), first);

    AnimationEvent otherParameter = end;
    otherParameter.intParameter = 3;
    const AnimationClipRef others[] = {
        AnimationClip::Create("SharedTestClip2", 0.5f, WrapMode::Once, {hit, end}),
        AnimationClip::Create("SharedTestClip", 0.6f, WrapMode::Once, {hit, end}),
        AnimationClip::Create("SharedTestClip", 0.5f, WrapMode::Loop, {hit, end}),
        AnimationClip::Create("SharedTestClip", 0.5f, WrapMode::Once, {hit}),
        AnimationClip::Create("SharedTestClip", 0.5f, WrapMode::Once, {hit, otherParameter}),
    };
    for (std::size_t i = 0; i < std::size(others); ++i)
        EXPECT_NE(others[i], first) << i;
    EXPECT_EQ(others[4]->events[1].intParameter, 3);

    // A length that is not a finite number above 0 is 0, and one clip.
    const AnimationClipRef none = AnimationClip::Create("SharedTestClip", INFINITY);
    EXPECT_EQ(none->length, 0.0f);
    EXPECT_EQ(AnimationClip::Create("SharedTestClip", -1.0f), none);
}

} // namespace
