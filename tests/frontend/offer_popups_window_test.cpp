// The map's paid offers as the window draws them: the weekly pack and the piggy bank drawn
// offscreen over a level, each with its buy button in.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "engine/Camera.h"
#include "engine/Engine.h"
#include "engine/Transform.h"
#include "foundation/saved/M_GameData.h"
#include "foundation/tuning/Vals.h"
#include "level_open.h"
#include "offscreen.h"
#include "shop/GetGoldenPig.h"
#include "shop/Popup_Weekly.h"

using frontend_test::Frames;
using frontend_test::Near;
using frontend_test::Offscreen;
using frontend_test::OpenLevel;
using frontend_test::ScreenOf;
using frontend_test::Str;
using frontend_test::ToRgb;

namespace {

// Draws what stands now, writes the picture, and checks a point of the buy button.
void ExpectBuyButtonDrawn(const engine::GameObject& buy, const char* pngSetting,
                          const char* pngDefault) {
    Offscreen out;
    ASSERT_TRUE(out.ok());
    out.Draw();
    const char* png = std::getenv(pngSetting);
    EXPECT_TRUE(out.WritePng(frontend_test::OutPng(png, pngDefault)));
    const auto at = out.At(ScreenOf(buy) + engine::Vector2{-170, 50});
    EXPECT_TRUE(Near(at, ToRgb(engine::Color{0.3f, 0.7f, 0.3f, 1}), 30)) << Str(at);
}

TEST(OfferPopupsWindow, TheWeeklyPackDrawsItsBuyButton) {
    OpenLevel(3);
    Frames(30);
    Popup_Weekly* w = Popup_Weekly::Open();
    ASSERT_NE(w, nullptr);
    Frames(90);
    engine::Transform* buy = w->transform().Find("Scaler/Scaler/BuyBtn");
    ASSERT_NE(buy, nullptr);
    ExpectBuyButtonDrawn(buy->gameObject(), "FIZZLEPOP_FRONTEND_WEEKLY_PNG", "frontend_weekly.png");
}

TEST(OfferPopupsWindow, AFullPiggyBankDrawsItsBuyButton) {
    OpenLevel(3);
    Frames(30);
    // The tuning set here is this test's alone.
    struct ValsBack {
        ~ValsBack() { Vals::ClearCache(); }
    } valsBack;
    Vals::Inst().goldenPigTotalAmount = 300;
    Vals::Inst().goldenPigBuyAmount = 150;
    M_GameData::SetGoldenPigCoinNum(300);
    GetGoldenPig* p = GetGoldenPig::Open();
    ASSERT_NE(p, nullptr);
    Frames(90);
    ASSERT_TRUE(p->buyBtn->activeSelf());
    ExpectBuyButtonDrawn(*p->buyBtn, "FIZZLEPOP_FRONTEND_PIGGY_PNG", "frontend_piggy.png");
}

} // namespace
