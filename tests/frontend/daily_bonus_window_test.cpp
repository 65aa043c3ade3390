// The daily bonus as the window draws it: drawn offscreen over a level, the board's days while
// their boxes open, then the claim pop-up with its claim button.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

#include "support/PlatformSeen.h"
#include "engine/Camera.h"
#include "engine/Engine.h"
#include "engine/Object.h"
#include "engine/Prefs.h"
#include "engine/Transform.h"
#include "engine/Ui.h"
#include "level_open.h"
#include "offscreen.h"
#include "platform/Aux_PlatformAndroid.h"
#include "shop/DailyBonus.h"
#include "shop/PopupBonus.h"

using frontend_test::Frames;
using frontend_test::Near;
using frontend_test::Offscreen;
using frontend_test::OpenLevel;
using frontend_test::ScreenOf;
using frontend_test::Str;
using frontend_test::ToRgb;

namespace {

TEST(DailyBonusWindow, TheBoardShowsItsDaysThenTheClaimPopupItsButton) {
    OpenLevel(3);
    Frames(30);
    PlatformSeen::VideoReady(true);
    DailyBonus* board = DailyBonus::Open(nullptr);
    Frames(70); // the boxes are opening
    ASSERT_NE(board, nullptr);
    {
        Offscreen out;
        ASSERT_TRUE(out.ok());
        out.Draw();
        const char* png = std::getenv("FIZZLEPOP_FRONTEND_DAILY_BOARD_PNG");
        EXPECT_TRUE(out.WritePng(frontend_test::OutPng(png, "frontend_daily_board.png")));
        const auto at = out.At(ScreenOf(*board->Nomus[1]) + engine::Vector2{-110, 120});
        EXPECT_TRUE(Near(at, ToRgb(engine::Color{0.62f, 0.4f, 0.28f, 1}), 30))
            << "day 2's group " << Str(at);
    }
    // Day 1 is today: once its box has opened its label jumps in and reads "Today", on its
    // day's card.
    engine::Text* today = board->Days[0].get();
    ASSERT_NE(today, nullptr);
    int waited = 0;
    while (waited++ < 240 && !(today->text == "Today" && today->transform().localScale.x <= 1.0f))
        Frames(1);
    {
        Offscreen out;
        ASSERT_TRUE(out.ok());
        out.Draw();
        const char* png = std::getenv("FIZZLEPOP_FRONTEND_DAILY_TODAY_PNG");
        EXPECT_TRUE(out.WritePng(frontend_test::OutPng(png, "frontend_daily_today.png")));
        bool drawn = false;
        int outlined = 0;
        const float cardX = ScreenOf(*board->Nomus[0]).x;
        const float cardHalf =
            static_cast<engine::RectTransform&>(board->Nomus[0]->transform()).sizeDelta.x * 0.5f;
        const auto red = ToRgb(board->Color_TodayOutline);
        for (const auto& t : out.scene().drawnTexts())
            if (t.text == today) {
                drawn = std::abs((t.x0 + t.x1) * 0.5f - cardX) < 40 && t.x1 - t.x0 > 100;
                // The letters and their outline stay on the card, clear of the next day's.
                EXPECT_GE(t.x0 - 4, cardX - cardHalf) << "the label spills to the left";
                EXPECT_LE(t.x1 + 4, cardX + cardHalf) << "the label spills over day 2";
                // Target pixels run down; the screen's y runs up.
                outlined =
                    out.Count({t.x0 - 8, 1920 - t.y1 - 8}, {t.x1 + 8, 1920 - t.y0 + 8}, red, 30);
            }
        EXPECT_TRUE(drawn) << "day 1's label, \"" << today->text << "\", drawn on its card";
        EXPECT_GT(outlined, 200) << "the label's red outline";
        // Day 2's card beside it shows none of the label's yellow.
        const engine::Vector2 day2 = ScreenOf(*board->Nomus[1]);
        EXPECT_LT(out.Count({day2.x - cardHalf, day2.y - 200},
                            {day2.x - cardHalf + 40, day2.y + 200}, ToRgb(board->Color_Today), 40),
                  20)
            << "the label's letters on day 2's card";
    }
    Frames(60 * 3);
    PopupBonus* p = engine::GameObject::FindObjectOfType<PopupBonus>();
    ASSERT_NE(p, nullptr);
    ASSERT_TRUE(p->Button_Claim->activeInHierarchy());
    Offscreen out;
    ASSERT_TRUE(out.ok());
    out.Draw();
    const char* png = std::getenv("FIZZLEPOP_FRONTEND_DAILY_PNG");
    EXPECT_TRUE(out.WritePng(frontend_test::OutPng(png, "frontend_daily.png")));
    const auto at = out.At(ScreenOf(*p->Button_Claim) + engine::Vector2{-150, 50});
    EXPECT_TRUE(Near(at, ToRgb(engine::Color{0.3f, 0.7f, 0.3f, 1}), 30))
        << "the claim button " << Str(at);
}

} // namespace
