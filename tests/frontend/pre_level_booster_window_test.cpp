// The pre-level gift box under the mouse: on the map a tap opens level 8's start pop-up, a tap
// on its box watches the desktop's video, and the booster it grants stands on the board once
// the level plays, drawn as one.
#include <gtest/gtest.h>

#include "board/ItemManager.h"
#include "board/M_GamePlay.h"
#include "engine/App.h"
#include "engine/Render.h"
#include "foundation/saved/M_GameData.h"
#include "level/LevelManager.h"
#include "map/MapsManager.h"
#include "map_run.h"
#include "ui/PopupManager.h"

using namespace frontend_test;

namespace {

// Column specials on the board that also look like one (the window draws the sprite's name).
int ColumnSpecials() {
    const M_GamePlay* gp = M_GamePlay::Instance.get();
    int n = 0;
    if (!gp) return 0;
    for (int x = 0; x < 9; ++x)
        for (int y = 0; y < 9; ++y) {
            const ItemManager* im = gp->ItemAt(x, y);
            if (!im || im->ItemType != M_ItemType::FourMarch_Column) continue;
            const engine::SpriteRenderer* r = im->m_spriteRenderer.get();
            if (r && r->sprite && r->sprite->name.rfind("FourMarch_Column_", 0) == 0) ++n;
        }
    return n;
}

bool Playing() {
    const M_GamePlay* gp = M_GamePlay::Instance.get();
    const LevelManager* lm = LevelManager::Instance.get();
    return gp && lm && lm->isLevelLoaded && gp->m_gameState() == M_GameState::playing;
}

TEST_F(MapWindow, TheGiftBoxsBoosterStandsOnTheBoard) {
    engine::Prefs::SetInt(M_Functions::LastLevel, 8);
    engine::Prefs::SetInt("MapLevel", 8);
    for (int level = 1; level <= 8; ++level)
        engine::Prefs::SetInt("guide_" + std::to_string(level), 1);
    M_GameData::setHeart(5);
    M_GameData::HasGiftAdsGuided(true);
    M_GameData::rwIsFirstGift(false);
    engine::Prefs::SetInt("PreGiftAdsTime", 0); // the first video of the day: the column special
    engine::Prefs::SetInt("lastPregiftRefreshDate", M_Functions::GetTodaysDate());
    Vals::Inst()._giftAdsLevel = 5;
    engine::Settings::Set("video_answer", "ok");
    int before = -1, after = -1;
    Run(Script({
            Until([] {
                return MapsManager::_inst && MapsManager::_inst->_btnLevelTransList.size() >= 8;
            }),
            Wait(60),
            TapOn([] {
                MapsManager* m = MapsManager::_inst.get();
                return m ? &m->_btnLevelTransList[7]->gameObject() : nullptr;
            }),
            Until([] {
                const PopupManager* p = engine::GameObject::FindObjectOfType<PopupManager>();
                return p && p->_isGiftReady;
            }),
            Wait(30),
            TapOn([] { return Named("Button_Gift"); }),
            Until(Playing, 900),
            [&](Driver&) {
                before = ColumnSpecials();
                return true;
            },
            Wait(150),
            [&](Driver&) {
                after = ColumnSpecials();
                return true;
            },
        }),
        "FIZZLEPOP_PRE_BOOSTER_PNG", "frontend_pre_booster.png");
    engine::Settings::Unset("video_answer");
    EXPECT_TRUE(Playing()) << "the level never reached play";
    EXPECT_GE(after, 1) << "no column special on the board (" << before << " at the start of play)";
}

} // namespace
