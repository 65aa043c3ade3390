/*
 * Checks that overlapping shakes leave the main camera where it stood before the first one, and
 * that the safe-area height follows the configured screen.
 */
#include <gtest/gtest.h>

#include "engine/Camera.h"
#include "engine/Engine.h"
#include "engine/Transform.h"
#include "foundation/tuning/M_Functions.h"

TEST(CameraShake, ShakesInARowEndAtTheFirstRestPosition) {
    engine::Engine::Reset();
    engine::GameObject& cam = engine::GameObject::Create("Main Camera");
    cam.tag = "MainCamera";
    cam.AddComponent<engine::Camera>();
    cam.transform().SetPosition({10, 20, -200});
    M_Functions::ShakeCamera(1);
    for (int i = 0; i < 10; ++i)
        engine::Engine::Tick(1.0f / 60.0f);
    EXPECT_GT(engine::Vector3::Distance(cam.transform().position(), {10, 20, -200}), 0.01f);
    // If this shake took the displaced position as its rest, the camera would end away from (10,
    // 20, -200).
    M_Functions::ShakeCamera(2); // mid-shake: back to rest first
    EXPECT_NEAR(cam.transform().position().x, 10.0f, 1e-4f);
    for (int i = 0; i < 40; ++i)
        engine::Engine::Tick(1.0f / 60.0f);
    const engine::Vector3 p = cam.transform().position();
    EXPECT_NEAR(p.x, 10.0f, 1e-3f);
    EXPECT_NEAR(p.y, 20.0f, 1e-3f);
    EXPECT_NEAR(p.z, -200.0f, 1e-3f);
}

TEST(Screen, SafeAreaHeight) {
    // The area is 1920 - 1760.6 = 159.4 shorter than the screen, and the whole number expected is
    // 160.
    engine::Screen::Configure(1080, 1920, engine::Rect{0, 80, 1080, 1760.6f});
    EXPECT_EQ(M_Functions::GetSafeAreaHeight(), 160);
    // Also keeps this screen size from reaching later tests.
    engine::Screen::Reset();
    EXPECT_EQ(M_Functions::GetSafeAreaHeight(), 0);
}
