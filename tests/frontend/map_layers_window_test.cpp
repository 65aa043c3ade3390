// What lies over what on the chapter map, as the window draws it: the map's interface (the
// activity columns) stands above every panel and sky curtain; the end panel shows its door and
// ring and hides nothing else; the player's marker leaves the current level's number in sight
// and shows the player's head above the button.
// Each check draws the same frame twice, once as it is and once with one part taken away, and
// looks where the two differ.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "engine/Transform.h"
#include "engine/Ui.h"
#include "foundation/tuning/M_Functions.h"
#include "map/MapsManager.h"
#include "map_run.h"
#include "offscreen.h"
#include "screen_setup.h"

using frontend_test::Driver;
using frontend_test::Offscreen;
using frontend_test::Rgb;
using MapLayersWindow = frontend_test::MapWindow;

namespace {

using Box = frontend_test::ScreenBox;
using frontend_test::BoxOf;

bool Differs(Rgb a, Rgb b) {
    return !frontend_test::Near(a, b, 10);
}

// Pixels of `box` that differ between the two drawings, leaving out those in `except`.
int DiffIn(const Offscreen& a, const Offscreen& b, Box box, const std::vector<Box>& except = {}) {
    int n = 0;
    for (int y = static_cast<int>(std::max(box.y0, 0.0f)); y < std::min(box.y1, 1920.0f); ++y)
        for (int x = static_cast<int>(std::max(box.x0, 0.0f)); x < std::min(box.x1, 1080.0f); ++x) {
            const float px = x + 0.5f, py = y + 0.5f;
            if (std::any_of(except.begin(), except.end(),
                            [&](const Box& e) { return e.Holds(px, py); }))
                continue;
            if (Differs(a.At({px, py}), b.At({px, py}))) ++n;
        }
    return n;
}

// Runs the map at `lastLevel` until it has settled, then calls `look` once.
void AtLevel(MapLayersWindow& t, int lastLevel, const char* png,
             std::function<void(MapsManager&)> look) {
    engine::Prefs::SetInt(M_Functions::LastLevel, lastLevel);
    bool looked = false;
    t.Run(
        [&](Driver& d) {
            MapsManager* m = MapsManager::_inst.get();
            if (!m || d.frame < 60) return false;
            look(*m);
            looked = true;
            return true;
        },
        "FIZZLEPOP_MAP_LAYERS_PNG", png);
    EXPECT_TRUE(looked);
}

// Every activity button (all shown, as on a day when every event runs) is drawn whole over the
// map: taking the panels, the curtains and the marker away changes nothing inside it.
void ExpectActivityButtonsOverTheMap(MapLayersWindow& t, int level, const char* png) {
    std::vector<std::string> cut;
    AtLevel(t, level, png, [&](MapsManager& m) {
        std::vector<engine::GameObject*> buttons;
        if (engine::GameObject* hub = engine::GameObject::Find("ActivityButtons"))
            for (engine::Transform* c : hub->transform().children()) {
                c->gameObject().SetActive(true);
                buttons.push_back(&c->gameObject());
            }
        ASSERT_EQ(buttons.size(), 12u);
        Offscreen with, without;
        ASSERT_TRUE(with.ok() && without.ok());
        with.Draw();
        std::vector<engine::GameObject*> map;
        for (const auto& p : m.panels)
            if (p && p->activeSelf()) map.push_back(p.get());
        for (const auto& c : m._Curtain_Canvas)
            if (c) map.push_back(&c->gameObject());
        if (m.Step) map.push_back(m.Step.get());
        for (engine::GameObject* go : map)
            go->SetActive(false);
        without.Draw();
        for (engine::GameObject* go : map)
            go->SetActive(true);
        for (engine::GameObject* b : buttons)
            if (const int n = DiffIn(with, without, BoxOf(*b).Inset(12)); n > 0)
                cut.push_back(b->name + " (" + std::to_string(n) + " pixels)");
    });
    for (const std::string& c : cut)
        ADD_FAILURE() << c << " drawn under the map";
}

TEST_F(MapLayersWindow, ActivityButtonsDrawOverTheChaptersFoot) {
    ExpectActivityButtonsOverTheMap(*this, 8, "frontend_map_layers_foot.png");
}

TEST_F(MapLayersWindow, ActivityButtonsDrawOverTheTopRowAndTheEndPanel) {
    ExpectActivityButtonsOverTheMap(*this, 30, "frontend_map_layers_top.png");
}

// The end panel above the top row stands in the sky: it shows its door, the ring round it
// and, when they are up, the open door, the finger and the last chapter's cloud, and it hides
// nothing else behind it.
TEST_F(MapLayersWindow, TheEndPanelShowsItsDoorAndHidesNothingElse) {
    int outside = -1, door = -1;
    AtLevel(*this, 30, "frontend_map_layers_end.png", [&](MapsManager& m) {
        engine::GameObject* end = m.panel_end.get();
        ASSERT_TRUE(end && end->activeInHierarchy()) << "the end panel is in view";
        std::vector<Box> parts;
        for (engine::Transform* c : end->transform().children())
            if (c->gameObject().activeSelf() && c->isRect())
                parts.push_back(BoxOf(c->gameObject()).Inset(-12)); // with its shadow
        Offscreen with, without;
        ASSERT_TRUE(with.ok() && without.ok());
        with.Draw();
        end->SetActive(false);
        without.Draw();
        end->SetActive(true);
        outside = DiffIn(with, without, Box{0, 0, 1080, 1920}, parts);
        door = DiffIn(with, without, BoxOf(end->transform().Find("Door")->gameObject()).Inset(40));
    });
    EXPECT_EQ(outside, 0) << "the end panel covers the map beside its door";
    EXPECT_GT(door, 0) << "the door is drawn";
}

// The marker on the current level's button leaves the button's number in sight and shows the
// player's head in its frame above the button.
TEST_F(MapLayersWindow, TheMarkerShowsTheHeadAboveTheCurrentButton) {
    int onNumber = -1, above = -1;
    AtLevel(*this, 30, "frontend_map_layers_marker.png", [&](MapsManager& m) {
        ASSERT_EQ(m._btnLevelTransList.size(), 30u);
        engine::GameObject& button = m._btnLevelTransList[29]->gameObject();
        engine::GameObject* step = m.Step.get();
        ASSERT_TRUE(step && step->activeInHierarchy());
        ASSERT_EQ(step->transform().parent(), &button.transform()) << "the marker is on level 30";
        ASSERT_TRUE(m.headFrameBig && m.m_HeadImg) << "the marker carries the player's head";
        EXPECT_EQ(m.headFrameBig->sprite, m.headFrameSprite[0]) << "the frame was dressed";
        Offscreen with, without;
        ASSERT_TRUE(with.ok() && without.ok());
        with.Draw();
        step->SetActive(false);
        without.Draw();
        step->SetActive(true);
        const Box b = BoxOf(button);
        onNumber = DiffIn(with, without, b.Inset(30));
        above = DiffIn(with, without, Box{b.x0, b.y1, b.x1, b.y1 + 200});
    });
    EXPECT_EQ(onNumber, 0) << "the marker covers the level's number";
    EXPECT_GT(above, 2000) << "the head is drawn above the button";
}

} // namespace
