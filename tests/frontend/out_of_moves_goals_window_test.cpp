// The out-of-moves offer as the window draws it: each goal slot shows the picture of the goal
// it counts, the one the top bar shows for that goal.
#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <string>

#include "engine/Engine.h"
#include "engine/Object.h"
#include "engine/Resources.h"
#include "engine/Transform.h"
#include "level/LevelManager.h"
#include "level/UIHeadManager.h"
#include "level_open.h"
#include "offscreen.h"
#include "ui/BuyMovesManager.h"

using frontend_test::Frames;
using frontend_test::Near;
using frontend_test::Offscreen;
using frontend_test::OpenLevel;
using frontend_test::ScreenOf;
using frontend_test::Str;

namespace {

TEST(OutOfMovesWindow, EachGoalSlotShowsItsGoalsPicture) {
    OpenLevel(3); // three goals of three colours: a triangle, a star and a square
    Frames(60);
    UIHeadManager* head = LevelManager::Instance->m_UIHeadManager.get();
    ASSERT_NE(head, nullptr);
    // The top bar's goal pictures before the offer's curtain dims them.
    std::array<frontend_test::Rgb, 3> barColour{};
    {
        Offscreen bar;
        ASSERT_TRUE(bar.ok());
        bar.Draw();
        for (std::size_t i = 0; i < 3; ++i) {
            engine::Transform* item = head->m_conditions[i]->transform().Find("NeedItem");
            ASSERT_NE(item, nullptr);
            barColour[i] = bar.At(ScreenOf(item->gameObject()));
        }
    }
    if (!engine::Resources::FindTemplate(BuyMovesManager::kTemplate))
        BuyMovesManager::RegisterTemplate();
    const engine::Template* t = engine::Resources::FindTemplate(BuyMovesManager::kTemplate);
    ASSERT_NE(t, nullptr);
    engine::Instantiate(*t, engine::Vector3{}, engine::Vector3{});
    Frames(120);
    BuyMovesManager* offer = engine::GameObject::FindObjectOfType<BuyMovesManager>();
    ASSERT_NE(offer, nullptr);
    Offscreen out;
    ASSERT_TRUE(out.ok());
    out.Draw();
    const char* png = std::getenv("FIZZLEPOP_FRONTEND_OUT_OF_MOVES_PNG");
    EXPECT_TRUE(out.WritePng(frontend_test::OutPng(png, "frontend_out_of_moves.png")));
    for (int n = 1; n <= 3; ++n) {
        SCOPED_TRACE("goal " + std::to_string(n));
        engine::Transform* slot = offer->transform().Find(
            "Curtain/Scaler/Background_Level/Goals/Goal" + std::to_string(n) + "/Target");
        ASSERT_NE(slot, nullptr);
        ASSERT_TRUE(slot->gameObject().activeInHierarchy());
        const auto want = barColour[static_cast<std::size_t>(n - 1)];
        const auto got = out.At(ScreenOf(slot->gameObject()));
        EXPECT_TRUE(Near(got, want, 40))
            << "the offer's slot " << Str(got) << ", the top bar's " << Str(want);
    }
}

} // namespace
