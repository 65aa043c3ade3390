// The chapter map in the window on SDL's offscreen video driver (or a real display), driven
// with the mouse: the top bar's gold button opens the coin shop, a pack bought through the
// desktop store flies its coins into the shop's counter; after a win the marker steps to the
// new level; a drag scrolls the map. Each run writes its last frame as a PNG.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>

#include "engine/App.h"
#include "engine/Debug.h"
#include "engine/Engine.h"
#include "engine/Input.h"
#include "engine/Object.h"
#include "engine/Prefs.h"
#include "engine/Random.h"
#include "engine/Scene.h"
#include "engine/Transform.h"
#include "engine/Ui.h"
#include "foundation/enums/M_Tool_Type.h"
#include "foundation/saved/M_GameData.h"
#include "foundation/tuning/M_Functions.h"
#include "foundation/tuning/Vals.h"
#include "frontend/Window.h"
#include "map/HeadInMap.h"
#include "map/MapScene.h"
#include "map/MapsManager.h"
#include "map_run.h"
#include "offscreen.h"
#include "shop/ShopManager.h"
#include "ui/LevelSceneUi.h"
#include "ui/PopupManager.h"
#include "ui/TitleScene.h"

using frontend_test::Driver;
using frontend_test::ScreenOf;
using MapWindow = frontend_test::MapWindow;

namespace {

// Two taps drive this run, and it ends while coins are still flying, so the saved gold and the
// gold on the counter can be told apart.
TEST_F(MapWindow, ABoughtPackFliesItsCoinsIntoTheShop) {
    engine::Prefs::SetInt(M_Functions::LastLevel, 5);
    M_GameData::SetPlayerGold(1000);
    bool shopTapped = false, buyTapped = false;
    ShopManager* shop = nullptr;
    Run(
        [&](Driver& d) {
            HeadInMap* head = HeadInMap::Instance.get();
            if (!head || d.frame < 40) return false;
            if (!shopTapped) {
                // The press goes in now and Driver lets go two frames later; the flag keeps later
                // frames from pressing again in between.
                d.Tap(ScreenOf(*head->AddGold));
                shopTapped = true;
                return false;
            }
            // Looked up again each frame, null until the shop is there, and kept outside the
            // script for the checks after the run.
            shop = engine::GameObject::FindObjectOfType<ShopManager>();
            if (!shop) return false;
            if (!buyTapped) {
                engine::GameObject* pack = shop->BuyButtons[6].get();
                if (pack && pack->activeInHierarchy()) {
                    d.Tap(ScreenOf(*pack) + engine::Vector2{-150, 0});
                    // Set only once the pack was active and tapped, so a pack not yet showing is
                    // tried again next frame.
                    buyTapped = true;
                }
                return false;
            }
            // Quit with the coins in the air, some of them landed.
            return shop->landedCoins.size() >= 6;
        },
        "FIZZLEPOP_MAP_SHOP_PNG", "frontend_map_shop.png");
    ASSERT_TRUE(buyTapped) << "the shop never showed its packs";
    EXPECT_EQ(M_GameData::GetPlayerGold(), 1000 + 8800) << "saved at the store's answer";
    EXPECT_EQ(M_GameData::getToolCount(M_Tool_Type::MagicCap), 2 + 15);
    ASSERT_NE(shop, nullptr);
    // stoi stops at the first non-digit, so the counter must be plain digits: "1,500" would read
    // as 1 and fail the next check.
    const int shown = std::stoi(shop->_gold->text);
    // Both bounds are strict: 1000 would mean no coin was counted yet, 9800 that the count had
    // already finished.
    EXPECT_GT(shown, 1000);
    EXPECT_LT(shown, 1000 + 8800) << "the counter shows the coins landed so far";
}

TEST_F(MapWindow, AWinStepsTheMarkerAndOpensTheNextLevel) {
    // Buttons are stored from index 0, so level 7 is entry 6 and level 8 is entry 7. No input is
    // fed: the saved values and the two flags alone start the step.
    engine::Prefs::SetInt(M_Functions::LastLevel, 8);
    engine::Prefs::SetInt("MapLevel", 7);
    M_GameData::setIsOpenNewLevel(true);
    M_GameData::setTurnNextLevel(true);
    engine::Transform* from = nullptr;
    bool moved = false;
    Run(
        [&](Driver&) {
            MapsManager* m = MapsManager::_inst.get();
            // Entry 7 is read below, so the list must hold at least eight buttons first.
            if (!m || m->_btnLevelTransList.size() < 8) return false;
            // Taken once, on the first frame the map is ready; a later reading could already be
            // the new level's button.
            if (!from) from = m->Step->transform().parent();
            // Stays true once seen, whatever the marker's parent is on later frames.
            moved = moved || m->Step->transform().parent() == m->_btnLevelTransList[7].get();
            return engine::GameObject::FindObjectOfType<PopupManager>() != nullptr;
        },
        "FIZZLEPOP_MAP_STEP_PNG", "frontend_map_step.png");
    MapsManager* m = MapsManager::_inst.get();
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(from, m->_btnLevelTransList[6].get()) << "the marker stood on the won level";
    EXPECT_TRUE(moved);
    PopupManager* p = engine::GameObject::FindObjectOfType<PopupManager>();
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->m_level, 8);
}

TEST_F(MapWindow, AMouseDragScrollsTheMap) {
    engine::Prefs::SetInt(M_Functions::LastLevel, 5);
    float before = 0, after = 0;
    engine::Vector2 at{800, 1400};
    Run(
        [&](Driver& d) {
            MapsManager* m = MapsManager::_inst.get();
            if (!m || d.frame < 40) return false;
            if (d.frame == 40) {
                // Read before the press, so the drag has not yet touched it.
                before = m->_viewRootTrans->localPosition.y;
                engine::Input::FeedPointerDown(at);
            } else if (d.frame <= 60) {
                // Frames 41 to 60 make 20 moves of 40, taking the pointer from y 1400 down to 600.
                at.y -= 40;
                engine::Input::FeedPointerMove(at);
            } else if (d.frame == 61) {
                engine::Input::FeedPointerUp(at);
            } else if (d.frame == 90) {
                // Read 29 frames after the release, so movement that goes on after letting go is
                // included.
                after = m->_viewRootTrans->localPosition.y;
                return true;
            }
            return false;
        },
        "FIZZLEPOP_MAP_DRAG_PNG", "frontend_map_drag.png");
    // The pointer travels 800, but the check asks only for more than 300, not an exact distance.
    EXPECT_LT(after, before - 300) << "dragged down: the map shows higher rows";
}

} // namespace
