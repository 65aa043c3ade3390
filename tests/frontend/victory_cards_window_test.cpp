// The victory pop-up's Lily-sale offer cards as the window draws them: three cards on the
// card background, drawn offscreen over a won level, each with its buy button (a gold card's
// green, a money card's in the money picture).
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
#include "ui/PopupManager_Victory.h"
#include "ui/Victory_ChoiceItem.h"

using frontend_test::Frames;
using frontend_test::Near;
using frontend_test::Offscreen;
using frontend_test::OpenLevel;
using frontend_test::Str;
using frontend_test::ToRgb;

namespace {

TEST(VictoryCardsWindow, ThreeCardsDrawTheirBuyButtons) {
    OpenLevel(3);
    engine::Prefs::SetInt(M_Functions::LastLevel, 3);
    M_GameData::LilySaleCanBuyCount(3);
    M_GameData::setToolUnlockNum(5);
    Frames(60);
    ASSERT_NE(M_GamePlay::Instance.get(), nullptr);
    LevelManager::Instance->m_UIHeadManager->lightStar = 2;
    M_GamePlay::Instance->StartPopupVictory();
    Frames(30);
    PopupManager_Victory* p = PopupManager_Victory::_inst.get();
    ASSERT_NE(p, nullptr);
    p->star = 2;
    p->ShowBtnWeightList = {0, 0, 100};
    p->InitChoiceItemNew();
    Frames(90); // the entrance
    ASSERT_EQ(p->showChoiceItems.size(), 3u);
    EXPECT_TRUE(p->_btnNext->activeSelf());
    Offscreen out;
    ASSERT_TRUE(out.ok());
    out.Draw();
    const char* png = std::getenv("FIZZLEPOP_FRONTEND_CARDS_PNG");
    EXPECT_TRUE(out.WritePng(frontend_test::OutPng(png, "frontend_victory_cards.png")));
    for (const auto& card : p->showChoiceItems) {
        const engine::Vector3 b = card->_btnGo->transform().position();
        // Left of the price text, inside the button.
        const auto at = out.At(engine::Vector2{b.x + 540, b.y + 960} + engine::Vector2{-60, -10});
        if (card->_victoryChoiceItemType == VictoryChoiceItemType::MoneyBuy) {
            // The money card's button wears the money picture.
            EXPECT_FALSE(Near(at, ToRgb(engine::Color{1, 0.97f, 0.9f, 1}), 30)) << Str(at);
        } else {
            EXPECT_TRUE(Near(at, ToRgb(engine::Color{0.3f, 0.7f, 0.3f, 1}), 30)) << Str(at);
        }
    }
}

} // namespace
