// The chapter map's panels as the window draws them while a player scrolls the chapter: the
// panels lie over each other (a lower one draws above the one behind it), and every won level's
// button keeps its own colour wherever the parallax puts it; in a wide window the map stays
// inside its screen and the bars beside it show nothing of it.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/Camera.h"
#include "engine/Input.h"
#include "engine/Ui.h"
#include "engine/Transform.h"
#include "foundation/helpers/Common_Expand.h"
#include "foundation/saved/M_GameData.h"
#include "foundation/tuning/M_Functions.h"
#include "map/Map_BgCloud.h"
#include "map/Map_BtnLevel.h"
#include "map/MapsManager.h"
#include "map_run.h"
#include "offscreen.h"

using engine::Color;
using frontend_test::Driver;
using frontend_test::Offscreen;
using frontend_test::Rgb;
using MapPanelsWindow = frontend_test::MapWindow;

namespace {

// A passed button's disc (the fill of the "Level Passed" picture, or of its hard version),
// read below its number.
Color PassedFill(int level) {
    return Common_Expand::isHardLevel(level) ? Color{158 / 255.0f, 71 / 255.0f, 235 / 255.0f, 1}
                                             : Color{64 / 255.0f, 199 / 255.0f, 56 / 255.0f, 1};
}

struct Seen {
    int stops = 0, sampled = 0;
    std::vector<std::string> greyed, hazed;
    long barPixels = 0; // pixels in the wide window's bars that are not the cleared colour
};

// What a button on a panel of that drawing order shows: the sky curtains drawn above its panel
// fade it into the distance, each by its own alpha, and nothing else lies over it.
Color Hazed(const MapsManager& m, int panelOrder, Color c) {
    std::vector<const engine::Canvas*> above;
    for (std::size_t i = 0; i < 3; ++i)
        if (m._Curtain_Canvas[i]->sortingOrder > panelOrder)
            above.push_back(m._Curtain_Canvas[i].get());
    std::sort(above.begin(), above.end(),
              [](auto* a, auto* b) { return a->sortingOrder < b->sortingOrder; });
    for (const engine::Canvas* cv : above) {
        const Color haze = cv->gameObject().GetComponent<engine::Image>()->color;
        c = Color::Lerp(c, Color{haze.r, haze.g, haze.b, 1}, haze.a);
    }
    return c;
}

// Samples every won level's button in view, away from the top bar and the side buttons.
void Look(MapsManager& m, Seen& seen, Offscreen& out, Offscreen& wide) {
    out.Draw();
    for (std::size_t i = 0; i < m._btnLevelTransList.size(); ++i) {
        engine::Transform* t = m._btnLevelTransList[i].get();
        auto* btn = t ? t->gameObject().GetComponent<Map_BtnLevel>() : nullptr;
        if (!btn || !t->gameObject().activeInHierarchy()) continue;
        const int level = static_cast<int>(i) + 1;
        if (level >= M_GameData::getLastLevel()) continue;
        const engine::Vector3 centre = t->position();
        const float x = centre.x + 540, y = centre.y + 960;
        if (y < 250 || y > 1600 || x < 220 || x > 860) continue;
        const engine::Vector3 p = t->TransformPoint(engine::Vector3{0, -62, 0});
        const Rgb at = out.At(engine::Vector2{p.x + 540, p.y + 960});
        const Rgb fill = frontend_test::ToRgb(PassedFill(level));
        const Rgb want = frontend_test::ToRgb(Hazed(m, btn->sortingOrder(), PassedFill(level)));
        const std::string where = "level " + std::to_string(level) + " at scroll " +
                                  std::to_string(m._viewRootTrans->anchoredPosition().y) + ": ";
        ++seen.sampled;
        if (!frontend_test::Near(at, want, 24))
            seen.greyed.push_back(where + frontend_test::Str(at) + " for " +
                                  frontend_test::Str(want));
        // The rows the player plays, the front one and the one behind it, are not hazed grey.
        if (btn->sortingOrder() > m._Curtain_Canvas[1]->sortingOrder &&
            !frontend_test::Near(want, fill, 40))
            seen.hazed.push_back(where + frontend_test::Str(want));
    }
    if (seen.stops == 0)
        out.WritePng(frontend_test::OutPng(std::getenv("FIZZLEPOP_MAP_PANELS_PNG"),
                                           "frontend_map_panels.png"));
    // The same frame in a window wider than the screen's shape.
    wide.Draw();
    const Rgb bar = frontend_test::ToRgb(engine::Camera::main()->backgroundColor);
    const int barW = (1920 - 1080 * 1080 / 1920) / 2 - 2;
    const long all = static_cast<long>(barW) * 1080;
    seen.barPixels += all - wide.Count({0, 0}, {static_cast<float>(barW), 1080}, bar, 6);
    seen.barPixels += all - wide.Count({static_cast<float>(1920 - barW), 0}, {1920, 1080}, bar, 6);
    ++seen.stops;
}

TEST_F(MapPanelsWindow, WonLevelsKeepTheirColourUnderTheLowerPanels) {
    engine::Prefs::SetInt(M_Functions::LastLevel, 30); // the chapter's top row in view
    for (int l = 1; l < 30; ++l)
        M_GameData::setLevelStar(l, 3);
    Seen seen;
    Offscreen out, wide(1920, 1080);
    ASSERT_TRUE(out.ok() && wide.ok());
    engine::Vector2 at{540, 500};
    int held = -1; // frame of the last touch-down
    Run(
        [&](Driver& d) {
            MapsManager* m = MapsManager::_inst.get();
            if (!m || d.frame < 40) return false;
            // Down the chapter in drags of 760 units (two thirds of a row), looking after each.
            const int k = (d.frame - 40) % 24;
            if (k == 0) {
                Look(*m, seen, out, wide);
                if (m->_viewRootTrans->anchoredPosition().y > -200) return true;
                at = engine::Vector2{540, 500};
                engine::Input::FeedPointerDown(at);
                held = d.frame;
            } else if (k <= 20) {
                at.y += 40;
                engine::Input::FeedPointerMove(at);
            } else if (k == 21 && held >= 0) {
                engine::Input::FeedPointerUp(at);
            }
            return false;
        },
        "FIZZLEPOP_MAP_PANELS_RUN_PNG", "frontend_map_panels_run.png");
    EXPECT_GE(seen.stops, 12) << "the drags went down the whole chapter";
    EXPECT_GT(seen.sampled, 40);
    EXPECT_TRUE(seen.greyed.empty()) << seen.greyed.size() << " won buttons drawn under a panel, "
                                     << (seen.greyed.empty() ? "" : seen.greyed.front());
    EXPECT_TRUE(seen.hazed.empty())
        << seen.hazed.size() << " won buttons hazed grey in the first "
        << "two rows, " << (seen.hazed.empty() ? "" : seen.hazed.front());
    EXPECT_EQ(seen.barPixels, 0) << "the map drew into the bars beside it";
}

} // namespace
