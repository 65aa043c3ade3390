// The level's top bar names each goal as the curtain does: level 10's stones show as "Stone",
// not as a bare goal number.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Camera.h"
#include "engine/Transform.h"
#include "engine/Ui.h"
#include "rules/Collections.h"
#include "level/UIHeadManager.h"
#include "level_open.h"
#include "offscreen.h"
#include "ui/ShareManager.h"

namespace {

// Runs level 10 for 120 frames, gathers the sprite names shown in the top bar's goal slots, and
// checks them against the name ShareManager gives the stone goal.
TEST(TopBarGoalWindow, AStoneGoalIsNamedAsOnTheCurtain) {
    frontend_test::OpenLevel(10);
    frontend_test::Frames(120);
    UIHeadManager* head = engine::GameObject::FindObjectOfType<UIHeadManager>();
    ASSERT_NE(head, nullptr);
    std::vector<std::string> shown;
    // A null slot, or one without a NeedItem child, image or sprite, is skipped.
    for (const auto& slot : head->m_conditions) {
        engine::Transform* item = slot ? slot->transform().Find("NeedItem") : nullptr;
        auto* img = item ? item->gameObject().GetComponent<engine::Image>() : nullptr;
        if (img && img->sprite) shown.push_back(img->sprite->name);
    }
    // Must come first: building a std::string from a null pointer is undefined.
    ASSERT_NE(ShareManager::NeedName(Collections::Stone_G), nullptr);
    EXPECT_THAT(shown,
                ::testing::Contains(std::string(ShareManager::NeedName(Collections::Stone_G))));
    // Searching from position 0 matches only a prefix: "Goal 7" gives 0 and fails, "Stone" gives
    // npos and passes.
    for (const std::string& name : shown)
        EXPECT_NE(name.rfind("Goal ", 0), 0u) << name;
    frontend_test::Offscreen out;
    ASSERT_TRUE(out.ok());
    out.Draw();
    EXPECT_TRUE(out.WritePng(frontend_test::OutPng(nullptr, "frontend_top_bar_goal.png")));
}

} // namespace
