// The victory pop-up and the coin shop as the window draws them: drawn offscreen, the Next
// button shows once the stars are lit and the shop's product buttons are in.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>

#include "board/M_GamePlay.h"
#include "engine/Camera.h"
#include "engine/Engine.h"
#include "engine/Prefs.h"
#include "engine/Transform.h"
#include "foundation/saved/M_GameData.h"
#include "foundation/tuning/M_Functions.h"
#include "level/LevelManager.h"
#include "level/UIHeadManager.h"
#include "level_open.h"
#include "offscreen.h"
#include "shop/ShopManager.h"
#include "ui/PopupManager_Victory.h"

using frontend_test::Frames;
using frontend_test::Near;
using frontend_test::Offscreen;
using frontend_test::OpenLevel;
using frontend_test::Rgb;
using frontend_test::ScreenOf;
using frontend_test::ToRgb;

namespace {

// The star count is planted in the head before the pop-up is started, and the last line expects
// the pop-up to have lit the same two stars. Drawing is judged by one sampled pixel, so the state
// checks come first and tell a pop-up that never came in from one drawn wrongly.
TEST(ResultPopups, TheVictoryPopupDrawsItsStarsAndNext) {
    OpenLevel(3);
    engine::Prefs::SetInt(M_Functions::LastLevel, 3);
    Frames(60);
    ASSERT_NE(M_GamePlay::Instance.get(), nullptr);
    LevelManager::Instance->m_UIHeadManager->lightStar = 2;
    M_GamePlay::Instance->StartPopupVictory();
    // These 180 frames let the stars light up one after another and Next come in; with fewer, the
    // activeSelf check below could run before the button is switched on.
    Frames(60 * 3);
    PopupManager_Victory* p = PopupManager_Victory::_inst.get();
    ASSERT_NE(p, nullptr);
    ASSERT_TRUE(p->_btnNext->activeSelf());
    Offscreen out;
    ASSERT_TRUE(out.ok());
    out.Draw();
    const char* png = std::getenv("FIZZLEPOP_FRONTEND_VICTORY_PNG");
    EXPECT_TRUE(out.WritePng(frontend_test::OutPng(png, "frontend_victory.png")));
    // The sample lies 200 pixels left of and 40 above the button's own point, to read its plain
    // green rather than its caption. Each compared colour may be off by up to 30.
    EXPECT_TRUE(Near(out.At(ScreenOf(*p->_btnNext) + engine::Vector2{-200, 40}),
                     ToRgb(engine::Color{0.25f, 0.70f, 0.30f, 1}), 30))
        << "the Next button";
    EXPECT_EQ(p->litStars, 2);
}

// Button 6 tells that the products have come in after 120 frames, while the colour is read from
// button 0, again off to the side at (-250, 50).
TEST(ResultPopups, TheShopDrawsItsProducts) {
    OpenLevel(3);
    Frames(30);
    ShopManager* s = ShopManager::Open();
    Frames(120);
    ASSERT_TRUE(s->BuyButtons[6]->activeSelf());
    Offscreen out;
    ASSERT_TRUE(out.ok());
    out.Draw();
    const char* png = std::getenv("FIZZLEPOP_FRONTEND_SHOP_PNG");
    EXPECT_TRUE(out.WritePng(frontend_test::OutPng(png, "frontend_shop.png")));
    EXPECT_TRUE(Near(out.At(ScreenOf(*s->BuyButtons[0]) + engine::Vector2{-250, 50}),
                     ToRgb(engine::Color{0.35f, 0.65f, 0.35f, 1}), 30))
        << "a product button";
}

} // namespace
