// What the interface and the shop's once-more pack tell the map reaches it: each call the
// pop-ups and the curtain used to make on the map directly now goes through a signal, and a
// signal nobody answers would silently drop it. (The top bar's side: head_in_map_offers_test.)
#include <gtest/gtest.h>

#include "foundation/tuning/Vals.h"
#include "map/MapsManager.h"
#include "shop/ShopSignals.h"
#include "support/Frames.h"
#include "support/SceneFixture.h"
#include "ui/UiSignals.h"

using testkit::Frames;

namespace {

class MapListeners : public MapFixture {};

TEST_F(MapListeners, TheCurtainAndTheLevelStartReachTheMap) {
    FixedStart(4);
    QuietMap({12, 12}, 99);
    GuidesSeen(12);
    OpenMapAt(5);
    Frames(3);
    MapsManager* map = MapsManager::_inst.get();
    ASSERT_NE(map, nullptr);

    map->m_bShowJokerActivity = true;
    UiSignals::levelStartClosed().Invoke();
    EXPECT_FALSE(map->m_bShowJokerActivity);

    // The curtain zooms the map out under it and back in as it opens.
    Vals::Inst()._changeSceneAniScale = 1.5f;
    bool onMap = false;
    UiSignals::curtainClosing().Invoke(0.5f, onMap);
    EXPECT_TRUE(onMap);
    Frames(40);
    EXPECT_FLOAT_EQ(map->_glbScaleTrans->localScale.x, 1.5f);
    onMap = false;
    UiSignals::curtainOpening().Invoke(0.5f, onMap);
    EXPECT_TRUE(onMap);
    EXPECT_FLOAT_EQ(map->_glbScaleTrans->localScale.x, 1.5f);
    Frames(40);
    EXPECT_FLOAT_EQ(map->_glbScaleTrans->localScale.x, 1.0f);

    // The once-more pack's close waits 0.6 s on the map.
    int done = 0;
    bool held = false;
    ShopSignals::onceMoreClosing().Invoke([&done] { ++done; }, held);
    EXPECT_TRUE(held);
    Frames(30);
    EXPECT_EQ(done, 0);
    Frames(12);
    EXPECT_EQ(done, 1);

    // Without a map the curtain is the level's, and the pack closes at once.
    engine::DestroyImmediate(&map->gameObject());
    onMap = false;
    UiSignals::curtainClosing().Invoke(0.5f, onMap);
    EXPECT_FALSE(onMap);
    held = false;
    ShopSignals::onceMoreClosing().Invoke([&done] { ++done; }, held);
    EXPECT_FALSE(held);
}

} // namespace
