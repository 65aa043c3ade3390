// The map's counters and scrolling as a player meets them in the window: a heart won with a
// video shows in the top bar at once, and the map keeps to its rows (a drag past either end
// springs back once let go).
#include <gtest/gtest.h>

#include "engine/Input.h"
#include "engine/App.h"
#include "engine/Transform.h"
#include "engine/Ui.h"
#include "foundation/saved/M_GameData.h"
#include "foundation/tuning/M_Functions.h"
#include "map/HeadInMap.h"
#include "map/MapsManager.h"
#include "map_run.h"
#include "shop/GetMoreManager.h"

using frontend_test::Driver;
using frontend_test::Named;
using frontend_test::Script;
using frontend_test::TapOn;
using frontend_test::Until;
using frontend_test::Wait;
using MapTopBarWindow = frontend_test::MapWindow;

namespace {

TEST_F(MapTopBarWindow, AVideoHeartShowsInTheTopBar) {
    engine::Prefs::SetInt(M_Functions::LastLevel, 8);
    M_GameData::setHeart(3);
    engine::Settings::Set("video_answer", "ok");
    std::string shown;
    Run(Script(
            {Until([] { return HeadInMap::Instance.get() != nullptr; }), Wait(40),
             TapOn([] { return HeadInMap::Instance->_heartTrans.get(); }), Until([] {
                 return engine::GameObject::FindObjectOfType<GetMoreManager>() != nullptr;
             }),
             Wait(60), TapOn([] { return Named("AdsButton"); }),
             Until([] { return M_GameData::getHeart() == 4; }, 240),
             Until([] { return engine::GameObject::FindObjectOfType<GetMoreManager>() == nullptr; },
                   120),
             Wait(5),
             [&](Driver&) {
                 if (HeadInMap* h = HeadInMap::Instance.get(); h && h->m_heart)
                     shown = h->m_heart->text;
                 return true;
             }}),
        "FIZZLEPOP_MAP_VIDEO_HEART_PNG", "frontend_map_video_heart.png");
    engine::Settings::Unset("video_answer");
    EXPECT_EQ(M_GameData::getHeart(), 4) << "the video's heart is saved";
    EXPECT_EQ(shown, "4") << "and the top bar shows it";
}

// Drags the map by `dy` a frame for 25 frames from frame 40, lets go, and reads the content's
// anchored y while held and after the spring.
struct Pull {
    float held = 0, after = 0, bottom = 0, top = 0;
};

Pull PullMap(frontend_test::MapWindow& w, float dy, const char* png) {
    Pull p;
    engine::Vector2 at{800, dy > 0 ? 300.0f : 1500.0f};
    w.Run(
        [&](Driver& d) {
            MapsManager* m = MapsManager::_inst.get();
            if (!m || d.frame < 40) return false;
            if (d.frame == 40) {
                engine::Input::FeedPointerDown(at);
            } else if (d.frame <= 65) {
                at.y += dy;
                engine::Input::FeedPointerMove(at);
            } else if (d.frame == 70) {
                p.held = m->_viewRootTrans->anchoredPosition().y;
                engine::Input::FeedPointerUp(at);
            } else if (d.frame == 150) {
                p.after = m->_viewRootTrans->anchoredPosition().y;
                p.bottom = -static_cast<float>(m->offsetLength);
                p.top = p.bottom - static_cast<float>(m->spacing * (m->mapSliceCount - 1));
                return true;
            }
            return false;
        },
        "FIZZLEPOP_MAP_PULL_PNG", png);
    return p;
}

TEST_F(MapTopBarWindow, TheMapSpringsBackFromPastItsFirstRow) {
    engine::Prefs::SetInt(M_Functions::LastLevel, 2);
    const Pull p = PullMap(*this, 60, "frontend_map_pull_bottom.png");
    EXPECT_LE(p.held, p.bottom + MapsManager::kOverPull) << "a drag pulls only so far";
    EXPECT_FLOAT_EQ(p.after, p.bottom) << "let go, the first row comes back to rest";
}

TEST_F(MapTopBarWindow, TheMapSpringsBackFromPastItsLastRow) {
    engine::Prefs::SetInt(M_Functions::LastLevel, 30); // the chapter's last row in view
    const Pull p = PullMap(*this, -60, "frontend_map_pull_top.png");
    EXPECT_GE(p.held, p.top - MapsManager::kOverPull) << "a drag pulls only so far";
    EXPECT_FLOAT_EQ(p.after, p.top) << "let go, the last row comes back to rest";
}

} // namespace
