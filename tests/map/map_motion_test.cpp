// Map motion: the marker's step after a win, the chapter door and change, scrolling with
// its layout pass and chapter pull, the decoration groups, and the level stone and spring.
#include <gtest/gtest.h>

#include <cmath>

#include <string>
#include <vector>

#include "engine/Animation.h"
#include "engine/Camera.h"
#include "engine/Debug.h"
#include "engine/Engine.h"
#include "engine/Input.h"
#include "engine/EventSystem.h"
#include "engine/Object.h"
#include "engine/Prefs.h"
#include "engine/Random.h"
#include "engine/Render.h"
#include "engine/Resources.h"
#include "engine/Scene.h"
#include "engine/Transform.h"
#include "engine/Tween.h"
#include "engine/Ui.h"
#include "foundation/helpers/Common_Expand.h"
#include "foundation/pools/PoolMaster.h"
#include "foundation/saved/M_GameData.h"
#include "foundation/saved/M_LevelState.h"
#include "foundation/tuning/M_Functions.h"
#include "foundation/tuning/Vals.h"
#include "foundation/tweens/Tween_Rotate.h"
#include "map/LevelInMap.h"
#include "map/Map_BgCloud.h"
#include "map/Map_BtnLevel.h"
#include "map/Map_Mid_Items.h"
#include "map/Map_Sources.h"
#include "map/MapScene.h"
#include "map/HeadInMap.h"
#include "map/MapsManager.h"
#include "support/Frames.h"
#include "support/SceneFixture.h"
#include "ui/GuiEvt.h"
#include "ui/LevelSceneUi.h"
#include "ui/LoadingManager.h"
#include "ui/PopupManager.h"
#include "ui/TitleScene.h"

using testkit::Frames;
using testkit::Seconds;

namespace {

using engine::GameObject;
// The length of one frame in seconds, used to work out how far the pull bar grows in a single
// frame.
constexpr float kStep = 1.0f / 60.0f;

// A firework that counts its spawns.
struct Firework : engine::Component {
    // One count shared by all fireworks, so a test has to set it back to 0 before each part it
    // wants to measure.
    static inline int spawned = 0;
    // Counts each time a firework is switched on, so one that is taken from a pool again is
    // counted as well as a new one.
    void OnEnable() override { ++spawned; }
};
// Puts the counting firework under the path the map loads its effect from. Call it before the
// map's step starts, or fireworks already out are not counted.
void CountFireworks() {
    Firework::spawned = 0;
    engine::Resources::RegisterTemplate("LevelRes/Effects/FireWork",
                                        [](GameObject& root) { root.AddComponent<Firework>(); });
}

// Three chapters of 30 levels: map 0 holds levels 1 to 30, map 1 holds 31 to 60 and map 2 holds 61
// to 90. The expected buttons and doors follow from that.
class MapMotion : public MapFixture {
protected:
    // Gift and piggy-bank levels are set to 0 so that neither interrupts the marker's step; a test
    // that wants the piggy bank sets its level again before loading the map.
    void SetUp() override {
        MapFixture::SetUp();
        engine::Random::InitState(4);
        Chapters({30, 30, 30});
        Vals::Inst()._giftStartLevel = 0;
        Vals::Inst()._giftGoldLevel = 0;
        Vals::Inst()._goldenPigLevel = 0;
        // No item table: no level waits for a tag's icon.
        EmptySources();
    }
    // The map after winning level `won` (the victory's Next: a new level, step on).
    static MapsManager& AfterWin(int won, int map) {
        engine::Prefs::SetInt(M_Functions::LastLevel, won + 1);
        // The level just played, one below the newest. For won = 7 the save says that level 8 is
        // the newest and the map opens around level 7.
        engine::Prefs::SetInt("MapLevel", won);
        M_GameData::GameMapID(map);
        M_GameData::setIsOpenNewLevel(true);
        M_GameData::setTurnNextLevel(true);
        // Everything above must be saved before this, since the step starts from the flags the map
        // finds as it loads.
        engine::SceneManager::LoadScene(MapScene::kName);
        Frames(2);
        return *MapsManager::_inst;
    }
    // Null means that no start pop-up is open, which several tests rely on to show that a step
    // opened nothing.
    static PopupManager* StartPopup() { return GameObject::FindObjectOfType<PopupManager>(); }
};

TEST_F(MapMotion, AWinStepsTheMarkerAndOpensTheNewLevel) {
    MapsManager& m = AfterWin(7, 0);
    // Buttons are counted from 0 within the chapter, so level 7 has index 6 and level 8 index 7.
    EXPECT_EQ(m.Step->transform().parent(), m._btnLevelTransList[6].get()) << "on the won level";
    // The step's wait, then button 8's unlock; then the marker stands on it, still where it was.
    int frames = 0;
    while (m.Step->transform().parent() != m._btnLevelTransList[7].get() && frames < 120) {
        Frames(1);
        ++frames;
    }
    ASSERT_LT(frames, 120);
    // The marker may not move to the new button before almost a second has passed; the limit of
    // 120 frames keeps a step that never comes from hanging the test.
    EXPECT_GT(frames, 55);
    // The marker already belongs to the new button but keeps its place on screen, so its local
    // position is the distance it still has to go.
    const float d0 =
        engine::Vector3::Distance(m.Step->transform().localPosition, engine::Vector3{});
    // Also makes sure that the division below is by a real distance.
    ASSERT_GT(d0, 10.0f);
    // Out-exponential over 2 s: a quarter second in, 2^-1.25 of the way is left.
    Seconds(0.25f);
    const float d1 =
        engine::Vector3::Distance(m.Step->transform().localPosition, engine::Vector3{});
    // The curve leaves 2^(-10 t / d) of the way: with t = 0.25 and d = 2 that is 2^-1.25, about
    // 0.42. The tolerance allows for the frame the move began in.
    EXPECT_NEAR(d1 / d0, std::pow(2.0f, -1.25f), 0.04f);
    EXPECT_TRUE(m.lastStepMoved);
    EXPECT_FLOAT_EQ(m.lastStepTimer, 2.0f);
    // Takes the time since the unlock to 0.27 s, just past the 0.25 s at which the start pop-up
    // opens.
    Seconds(0.02f);
    PopupManager* p = StartPopup();
    ASSERT_NE(p, nullptr) << "the new level's start pop-up 0.25 s after the unlock";
    EXPECT_EQ(p->m_level, 8);
    EXPECT_FALSE(M_GameData::getIsOpenNewLevel());
    EXPECT_FALSE(M_GameData::getTurnNextLevel());
    EXPECT_FALSE(m._scrollRect->vertical);
    // 0.27 + 1.8 = 2.07 s since the unlock: past 0.25 + 1.75 = 2 s, when scrolling returns, and
    // past the marker's 2 s move, so it now stands on the button.
    Seconds(1.8f);
    EXPECT_TRUE(m._scrollRect->vertical) << "scrolling back 1.75 s later";
    EXPECT_NEAR(m.Step->transform().localPosition.y, 0.0f, 1.0f);
    // A second step while one runs ends at once.
    m.isGoingNextLevel = true;
    m.StartCoroutine(m.OpenNextLevel());
    Seconds(1.0f);
    // The flag was raised by hand to play a running step. A second step that ran through would
    // lower it at its end, so its still being up shows that the call left at once.
    EXPECT_TRUE(m.isGoingNextLevel);
}

TEST_F(MapMotion, TheLastLevelOfAChapterOpensTheDoor) {
    CountFireworks();
    MapsManager& m = AfterWin(30, 0);
    // Bring the end panel into view.
    m.ShowRow(m.mapSliceCount - 1);
    Frames(1);
    // The door opens on the end panel, so the panel has to be in view when the step gets there.
    ASSERT_TRUE(m.panel_end->activeInHierarchy());
    Seconds(1.2f);
    EXPECT_EQ(Firework::spawned, 3);
    EXPECT_TRUE(m.lastStepMapEnd);
    EXPECT_TRUE(m.panel_end->transform().Find("men")->gameObject().activeSelf());
    EXPECT_EQ(StartPopup(), nullptr);
    EXPECT_TRUE(M_GameData::getIsOpenNewLevel()) << "kept for the next chapter";
    EXPECT_FALSE(M_GameData::getTurnNextLevel());
    // Entering the next chapter: the marker drops onto its first button.
    M_GameData::GameMapID(1);
    // The turn flag is off, so the marker's drop below comes from the new-level flag alone, which
    // the door left set.
    M_GameData::setTurnNextLevel(false);
    engine::SceneManager::LoadScene(MapScene::kName);
    Frames(2);
    // Loading replaced the map, so the old reference must not be used from here on.
    MapsManager& n = *MapsManager::_inst;
    Firework::spawned = 0;
    Seconds(1.6f);
    EXPECT_TRUE(n.lastStepMoved);
    // The first button of map 1 is level 31, the level after the one just won.
    EXPECT_EQ(n.Step->transform().parent(), n._btnLevelTransList[0].get());
    EXPECT_EQ(Firework::spawned, 3);
    EXPECT_FALSE(M_GameData::getIsOpenNewLevel());
}

// After the door opened the new-level flag stays set until the next chapter; meanwhile the
// map's visits step nowhere, and the top bar's buttons work once that step has ended.
TEST_F(MapMotion, AfterTheDoorOpenedTheTopBarStillOpensTheShop) {
    MapsManager& m = AfterWin(30, 0);
    m.ShowRow(m.mapSliceCount - 1);
    Frames(1);
    Seconds(1.2f);
    ASSERT_TRUE(M_GameData::getIsOpenNewLevel());
    M_GameData::setTurnNextLevel(false);
    engine::SceneManager::LoadScene(MapScene::kName);
    Frames(2);
    // Gives the visit's step time to end. While it runs the top bar doesn't react, and the click
    // below would test nothing.
    Seconds(2.0f);
    MapsManager& n = *MapsManager::_inst;
    ASSERT_FALSE(n.isGoingNextLevel);
    // The flag is still set here, which is the point of the test: the bar must go by whether a
    // step is running and not by this flag.
    ASSERT_TRUE(M_GameData::getIsOpenNewLevel());
    HeadInMap* head = HeadInMap::Instance.get();
    ASSERT_NE(head, nullptr);
    head->OnButtonClick(head->AddGold.get());
    EXPECT_EQ(head->shopOpened, 1);
}

// After the door opened, an older level of the same chapter is replayed and won: the step
// must not take the next chapter's first level for a button of this one.
TEST_F(MapMotion, AReplayAfterTheDoorOpenedUnlocksNothingHere) {
    MapsManager& m = AfterWin(30, 0);
    m.ShowRow(m.mapSliceCount - 1);
    Frames(1);
    Seconds(1.2f);
    ASSERT_TRUE(M_GameData::getIsOpenNewLevel());
    // Level 12 replayed and won: the map shows its row, the end panel out of view.
    engine::Prefs::SetInt("MapLevel", 12);
    // The newest level is still 31, which AfterWin saved; only the level the map opens around has
    // changed.
    M_GameData::setTurnNextLevel(false);
    engine::SceneManager::LoadScene(MapScene::kName);
    Frames(2);
    MapsManager& n = *MapsManager::_inst;
    // Level 31 has index 0 in its own chapter, and index 0 here is level 1. A step that used the
    // index without checking the chapter would move the marker to this button.
    const engine::Transform* first = n._btnLevelTransList[0].get();
    Seconds(1.6f);
    EXPECT_FALSE(n.lastStepMoved);
    EXPECT_NE(n.Step->transform().parent(), first) << "level 1's button is not the new level's";
    // Level 1 was opened long ago. A visible lock would mean that the unlock animation had been
    // started on it.
    EXPECT_FALSE(
        first->gameObject().GetComponent<Map_BtnLevel>()->_lock->gameObject().activeSelf());
    EXPECT_TRUE(M_GameData::getIsOpenNewLevel()) << "kept for the next chapter";
}

TEST_F(MapMotion, TheGamesEndShowsTheLastCloud) {
    CountFireworks();
    // 3 x 30 = 90 levels exist, so the newest level becomes 91, which no chapter holds. The step
    // ends at the cloud instead of a door or a button.
    MapsManager& m = AfterWin(90, 2);
    Seconds(1.0f);
    Seconds(0.7f);
    EXPECT_EQ(Firework::spawned, 3);
    EXPECT_TRUE(m.panel_end->transform().Find("cloudEnd")->gameObject().activeSelf());
    // Both flags are cleared here, unlike at a chapter's door: no next chapter is left to use the
    // new-level flag.
    EXPECT_FALSE(M_GameData::getIsOpenNewLevel());
    EXPECT_FALSE(M_GameData::getTurnNextLevel());
    EXPECT_EQ(StartPopup(), nullptr);
}

// On this level the step stops after the unlock and waits for the tag's icon to be handed over. It
// flies that icon to the top bar and then ends without a start pop-up.
TEST_F(MapMotion, ThePiggyBankLevelFliesItsIconAndOpensNothing) {
    Vals::Inst()._goldenPigLevel = 12;
    MapsManager& m = AfterWin(11, 0);
    Seconds(1.2f);
    EXPECT_EQ(StartPopup(), nullptr);
    GameObject& icon = GameObject::Create("PigIcon");
    m.GoldPigIcon = &icon;
    // This reference empties when the icon is destroyed, which is how the test sees that the
    // flight is over.
    engine::Ref<GameObject> flown(&icon);
    HeadInMap* head = HeadInMap::Instance.get();
    ASSERT_NE(head, nullptr);
    // The bar knows that a new button is on its way but holds it back until the icon lands; the
    // flag drops once the button shows.
    EXPECT_TRUE(head->m_bNewShowGoldenPigBtn);
    Seconds(2.0f);
    // The icon flew into the top bar, whose piggy-bank button appeared.
    EXPECT_FALSE(flown);
    EXPECT_FALSE(head->m_bNewShowGoldenPigBtn);
    EXPECT_TRUE(head->_goldPig->activeInHierarchy());
    EXPECT_EQ(StartPopup(), nullptr);
    EXPECT_TRUE(M_GameData::getTurnNextLevel()) << "the flag stays set";
}

// The piggy bank's level is the next chapter's first: the door opens, no button of this
// chapter unlocks, so no tag hands its icon over. The step goes on without the flight instead
// of holding the map (no tap, no drag) for ever.
TEST_F(MapMotion, AFlightWhoseIconNeverComesDoesNotHoldTheMap) {
    Vals::Inst()._goldenPigLevel = 31;
    MapsManager& m = AfterWin(30, 0);
    m.ShowRow(m.mapSliceCount - 1);
    Frames(1);
    // Long enough for the door, the wait for an icon that never arrives and the end of the step.
    // The checks below need the step to have given up by then.
    Seconds(6.0f);
    EXPECT_TRUE(m.lastStepMapEnd);
    EXPECT_FALSE(m.isGoingNextLevel);
    EXPECT_TRUE(m._scrollRect->vertical);
    EXPECT_TRUE(M_GameData::getIsOpenNewLevel()) << "kept for the next chapter";
}

TEST_F(MapMotion, TheFirstLevelOfAChapterDropsTheMarkerIn) {
    // Level 31 is the first of map 1, so no button before it in this chapter can hold the marker,
    // and it comes in from below instead of walking.
    engine::Prefs::SetInt(M_Functions::LastLevel, 31);
    M_GameData::GameMapID(1);
    M_GameData::setTurnNextLevel(true);
    engine::SceneManager::LoadScene(MapScene::kName);
    // Only one frame, to catch the marker while it is still hidden: it shows itself only after the
    // button's unlock.
    Frames(1);
    MapsManager& m = *MapsManager::_inst;
    EXPECT_FALSE(m.Step->activeSelf());
    int frames = 0; // the button's unlock sequence
    while (!m.Step->activeSelf() && frames < 120) {
        Frames(1);
        ++frames;
    }
    ASSERT_TRUE(m.Step->activeSelf());
    EXPECT_EQ(m.Step->transform().parent(), m._btnLevelTransList[0].get());
    // It starts 300 below the button and straight under it. The tolerance of 25 covers the first
    // frame of movement, which may already have happened.
    EXPECT_NEAR(m.Step->transform().localPosition.y, -300.0f, 25.0f);
    EXPECT_FLOAT_EQ(m.Step->transform().localPosition.x, 0.0f);
    Seconds(0.45f);
    EXPECT_LT(m.Step->transform().localPosition.y, -0.5f) << "still on its way";
    // 0.45 + 0.07 = 0.52 s, just past the 0.5 s drop. The two checks together fix its length from
    // both sides.
    Seconds(0.07f);
    EXPECT_NEAR(m.Step->transform().localPosition.y, 0.0f, 0.01f) << "there in 0.5 s";
}

// What the panel shows depends on the chapter, on the newest level and on whether the marker is
// about to step. Each row loads the map anew, so nothing is left over from the row before.
TEST_F(MapMotion, TheEndPanelShowsTheDoorTheHintOrTheLastCloud) {
    struct Case {
        int map, last;
        bool turnNext;
        bool door, cloud;
        float ring; // seconds a turn, 0: still
    };
    const Case cases[] = {
        {0, 45, false, true, false, 2},  // the next chapter is well under way
        {0, 31, false, true, false, 2},  // its first level just opened
        {0, 31, true, false, false, 0},  // ... and the marker is about to step there
        {0, 30, false, false, false, 5}, // the first chapter's last level: the slow hint
        {1, 45, false, false, false, 0}, // inside chapter 1: the door stays shut
        {2, 91, false, false, true, 0},  // every level passed
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.map) + "/" + std::to_string(c.last) +
                     (c.turnNext ? " next" : ""));
        engine::Prefs::SetInt(M_Functions::LastLevel, c.last);
        M_GameData::GameMapID(c.map);
        // Cleared for each row so that no step or entrance starts and changes the panel while it
        // is being read.
        M_GameData::setIsOpenNewLevel(false);
        M_GameData::setTurnNextLevel(c.turnNext);
        engine::SceneManager::LoadScene(MapScene::kName);
        Frames(2);
        MapsManager& m = *MapsManager::_inst;
        EXPECT_EQ(m.panel_end->transform().Find("men")->gameObject().activeSelf(), c.door);
        EXPECT_EQ(m.panel_end->transform().Find("cloudEnd")->gameObject().activeSelf(), c.cloud);
        auto* ring = m._doorRing->gameObject().GetComponent<Tween_Rotate>();
        // A ring that should stand still has its rotation switched off, so its time per turn is
        // compared only when it turns.
        EXPECT_EQ(ring->enabled(), c.ring > 0);
        if (c.ring > 0) {
            EXPECT_FLOAT_EQ(ring->timeOfCircle, c.ring);
        }
    }
}

TEST_F(MapMotion, TheDoorLeadsOnOnceTheNextChapterIsOpen) {
    struct Case {
        int map, last;
        bool loads;
    };
    // Level 61 is the first of map 2, so the door of map 1 leads on. With 60 the next chapter is
    // still closed, and map 2 has no chapter after it.
    for (const Case c : {Case{1, 61, true}, Case{1, 60, false}, Case{2, 90, false}}) {
        SCOPED_TRACE(c.last);
        engine::Prefs::SetInt(M_Functions::LastLevel, c.last);
        M_GameData::GameMapID(c.map);
        engine::SceneManager::LoadScene(MapScene::kName);
        Frames(2);
        MapsManager& m = *MapsManager::_inst;
        engine::PointerEventData e;
        m.OnNextMapClick(*m.panel_end, e);
        EXPECT_EQ(m.isLoading, c.loads);
        if (c.loads) {
            m.ChangeMap(1); // refused: one change at a time
            EXPECT_EQ(M_GameData::GameMapID(), c.map + 1);
            // The handle marks one loaded scene and not its name, so it changes even if a scene of
            // the same name is loaded again.
            const int from = engine::SceneManager::GetActiveScene().handle;
            // The change takes some time, so the frames run until the active scene differs, and at
            // most 300 of them, so that a load that never comes fails the check instead of
            // hanging.
            for (int i = 0; i < 300 && engine::SceneManager::GetActiveScene().handle == from; ++i)
                Frames(1);
            EXPECT_NE(engine::SceneManager::GetActiveScene().handle, from);
        }
    }
}

// ---- scrolling -----------------------------------------------------------------------------

engine::PointerEventData At(float y) {
    // A finger at a fixed x and the given height. The press position is the same point, so the
    // event by itself describes no movement; tests set the delta where they need one.
    engine::PointerEventData e;
    e.position = engine::Vector2{540, y};
    e.pressPosition = e.position;
    return e;
}

TEST_F(MapMotion, TheLayoutShowsThreePanelsAtTheBottomAndTheFirstDragWaits) {
    engine::Prefs::SetInt(M_Functions::LastLevel, 2);
    engine::SceneManager::LoadScene(MapScene::kName);
    Frames(2);
    MapsManager& m = *MapsManager::_inst;
    // -50 is the strip's rest at the bottom. Values above it pull past the bottom, and more
    // negative ones show higher rows.
    EXPECT_FLOAT_EQ(m._viewRootTrans->localPosition.y, -50.0f);
    for (int a = 0; a < 4; ++a)
        EXPECT_EQ(m.panels[static_cast<std::size_t>(a)]->activeSelf(), a < 3) << a;
    // Each panel is drawn 5 orders below the one beneath it in the chapter, 47, 42, 37, so the
    // lower panel covers the seam.
    EXPECT_EQ(m._Curtain_Canvas[0]->sortingOrder, 47);
    EXPECT_EQ(m._Curtain_Canvas[1]->sortingOrder, 42);
    EXPECT_EQ(m._Curtain_Canvas[2]->sortingOrder, 37);
    // Starting the drag doesn't use up the swallowed event: the first event after it does, which
    // is why the next move of 200 leaves the strip in place.
    engine::PointerEventData e = At(500);
    m.onScrollDragStart(*m.Step, e);
    e = At(300);
    e.delta = engine::Vector2{0, -200};
    m.onScrollDrag(*m.Step, e);
    EXPECT_FLOAT_EQ(m._viewRootTrans->localPosition.y, -50.0f)
        << "the first drag event is swallowed";
    e = At(100);
    e.delta = engine::Vector2{0, -200};
    m.onScrollDrag(*m.Step, e);
    EXPECT_NE(m._viewRootTrans->localPosition.y, -50.0f);
    m.onScrollDragEnd(*m.Step, e);
}

// Holding the strip past its rest fills the bar from 200 to 630 in 0.8 s, and a full bar changes
// the chapter. Letting go earlier cancels the pull.
TEST_F(MapMotion, PullingPastAChaptersEndFillsTheBarAndChangesChapter) {
    engine::Prefs::SetInt(M_Functions::LastLevel, 45);
    M_GameData::GameMapID(1);
    engine::SceneManager::LoadScene(MapScene::kName);
    Frames(2);
    MapsManager& m = *MapsManager::_inst;
    m.ShowRow(0);
    m._viewRootTrans->SetAnchoredPosition({0, 10}); // the bottom pulled up past its rest
    engine::PointerEventData e = At(500);
    m.onScrollDragStart(*m.Step, e);
    m.onScrollDrag(*m.Step, e); // swallowed
    float y = 500;
    // Filling takes 0.8 s, 48 frames at 60 a second, so 60 passes are enough, and the loop stops
    // as soon as the load begins.
    for (int i = 0; i < 60 && !m.isLoading; ++i) {
        Frames(1);
        // Put back past the rest in every pass, because the pull only counts while the strip is
        // out there and a drag event may have moved it.
        m._viewRootTrans->SetAnchoredPosition({0, 10});
        e = At(y += 1);
        m.onScrollDrag(*m.Step, e);
        if (i == 0) {
            EXPECT_TRUE(m._loadBar_Go->activeSelf());
        }
    }
    EXPECT_TRUE(m.isLoading);
    EXPECT_FLOAT_EQ(m._loadBar_Image->sizeDelta.x, 630.0f);
    EXPECT_EQ(M_GameData::GameMapID(), 0);
    // Pulling down out of the bottom of chapter 1 leads to chapter 0, which then opens at its last
    // rows, so the scrolling seems to go on.
    EXPECT_TRUE(M_GameData::IsMapLoadToTop()) << "the previous chapter opens at its top";

    // Releasing early hides the bar; the next pull starts at 200 again.
    M_GameData::GameMapID(1);
    engine::SceneManager::LoadScene(MapScene::kName);
    Frames(2);
    MapsManager& n = *MapsManager::_inst;
    n.ShowRow(0);
    n._viewRootTrans->SetAnchoredPosition({0, 10});
    e = At(500);
    n.onScrollDragStart(*n.Step, e);
    n.onScrollDrag(*n.Step, e);
    // Ten of the 48 frames bring the bar to about 200 + 430 x 10 / 48 = 290, well short of 630, so
    // the release below comes in the middle of a pull.
    for (int i = 0; i < 10; ++i) {
        Frames(1);
        n._viewRootTrans->SetAnchoredPosition({0, 10});
        e = At(500);
        n.onScrollDrag(*n.Step, e);
    }
    n.onScrollDragEnd(*n.Step, e);
    // Time for the bar to go away after the finger has left.
    Seconds(0.2f);
    EXPECT_FALSE(n._loadBar_Go->activeSelf());
    n._viewRootTrans->SetAnchoredPosition({0, 10});
    e = At(500);
    n.onScrollDragStart(*n.Step, e);
    n.onScrollDrag(*n.Step, e);
    Frames(1);
    n._viewRootTrans->SetAnchoredPosition({0, 10});
    n.onScrollDrag(*n.Step, e);
    // One frame adds 430 / 48, about 9, so the bar must stand near 209. Had the earlier pull been
    // kept, it would be near 299.
    EXPECT_NEAR(n._loadBar_Image->sizeDelta.x, 200.0f + 430.0f * kStep / 0.8f, 0.5f);
    EXPECT_FALSE(n.isLoading);
}

TEST_F(MapMotion, NoPullPastTheLastChapterOrALockedOne) {
    struct Case {
        int map, last;
    };
    for (const Case c : {Case{2, 90}, Case{0, 20}}) {
        SCOPED_TRACE(c.map);
        engine::Prefs::SetInt(M_Functions::LastLevel, c.last);
        M_GameData::GameMapID(c.map);
        engine::SceneManager::LoadScene(MapScene::kName);
        Frames(2);
        MapsManager& m = *MapsManager::_inst;
        // A row is 1100 high, so the top rest lies 1100 x (rows - 1) below zero, and another 100
        // goes past it.
        const float top = -1100.0f * static_cast<float>(m.mapSliceCount - 1) - 100.0f;
        engine::PointerEventData e = At(500);
        m.onScrollDragStart(*m.Step, e);
        m.onScrollDrag(*m.Step, e);
        // A permitted pull shows its bar on the first frame, so five frames without one are enough
        // to show that the pull was refused.
        for (int i = 0; i < 5; ++i) {
            m._viewRootTrans->SetAnchoredPosition({0, top});
            Frames(1);
            m.onScrollDrag(*m.Step, e);
        }
        EXPECT_FALSE(m._loadBar_Go->activeSelf());
        EXPECT_FALSE(m.isLoading);
    }
}

TEST_F(MapMotion, TestModeAllowsBothPullsWithinTheChapters) {
    // In test mode the newest level no longer closes a chapter, but the number of chapters still
    // sets the limit.
    Vals::Inst()._isTestMod = true;
    struct Case {
        int map, last;
        bool top;
        int to; // -1: no pull
    };
    // Chapter 1 with only level 2 reached: both ways; the last chapter: never past its top.
    for (const Case c : {Case{1, 2, false, 0}, Case{1, 2, true, 2}, Case{2, 2, true, -1}}) {
        SCOPED_TRACE(std::to_string(c.map) + (c.top ? " top" : " bottom"));
        engine::Prefs::SetInt(M_Functions::LastLevel, c.last);
        M_GameData::GameMapID(c.map);
        engine::SceneManager::LoadScene(MapScene::kName);
        Frames(2);
        MapsManager& m = *MapsManager::_inst;
        // The top case goes 100 past the last row. The bottom case uses 10, which is above the
        // rest of -50.
        const float at =
            c.top ? -1100.0f * static_cast<float>(m.mapSliceCount - 1) - 100.0f : 10.0f;
        engine::PointerEventData e = At(500);
        m.onScrollDragStart(*m.Step, e);
        m.onScrollDrag(*m.Step, e);
        // Again up to 60 frames against the 48 a full bar needs, so a pull that is allowed
        // finishes inside the loop.
        for (int i = 0; i < 60 && !m.isLoading; ++i) {
            Frames(1);
            m._viewRootTrans->SetAnchoredPosition({0, at});
            e = At(500);
            m.onScrollDrag(*m.Step, e);
        }
        EXPECT_EQ(m.isLoading, c.to >= 0);
        // A refused pull must leave the saved chapter as it was, so the expected value is then the
        // chapter loaded above.
        EXPECT_EQ(M_GameData::GameMapID(), c.to >= 0 ? c.to : c.map);
    }
}

// ---- decorations ---------------------------------------------------------------------------

TEST_F(MapMotion, DecorationGroupsBringTheirMembers) {
    Map_Mid_Items::RegisterTemplates();
    // The group sizes are drawn at random. Five fixed seeds try several draws, and a failure can
    // be repeated.
    for (int seed = 1; seed <= 5; ++seed) {
        engine::Random::InitState(seed);
        engine::Transform* fishT =
            PoolMaster::GetInstance().SpawnItem(PoolType::Map2_fishGroup, {}, {});
        auto* school = fishT->gameObject().GetComponent<map2_fish>();
        // The sign picks the side: 1 starts beyond the right edge, and -1, used for the dust
        // below, starts beyond the left one.
        school->InitMapItems(1);
        EXPECT_GE(school->count, 8);
        EXPECT_LE(school->count, 11);
        EXPECT_EQ(static_cast<int>(school->_fishs.size()), school->count);
        EXPECT_GT(school->posStart.x, engine::Screen::width() * 0.5f) << "beyond the right edge";
        engine::Transform* dustT =
            PoolMaster::GetInstance().SpawnItem(PoolType::Map3_dustGroup, {}, {});
        auto* drift = dustT->gameObject().GetComponent<map3_dust>();
        drift->InitMapItems(-1);
        EXPECT_GE(drift->count, 10);
        EXPECT_LE(drift->count, 14);
        EXPECT_LT(drift->posStart.x, -engine::Screen::width() * 0.5f);
        // A scroll of 0 leaves the dust alone.
        const engine::Vector3 before = dustT->localPosition;
        drift->AddSpeed(0);
        Frames(1);
        // The dust keeps drifting by itself, so a small move is allowed; what must not show up is
        // a jump caused by the zero scroll.
        EXPECT_NEAR(dustT->localPosition.x, before.x, 50.0f);
        // The members are cleared before the next seed spawns its own groups, so each round counts
        // only its own.
        school->ClearFishs();
        drift->ClearDusts();
    }
    // The bottom cloud's pause is never shorter than its crossing.
    engine::Transform* b = PoolMaster::GetInstance().SpawnItem(PoolType::Map1_bottom_cloud, {}, {});
    auto* bottom = b->gameObject().GetComponent<map1_bottom_cloud>();
    for (int i = 0; i < 3; ++i) {
        // Each wait grows with the last flight's time, so that a new crossing and a new pause have
        // been drawn before they are compared.
        Seconds(bottom->flyTime * 1.7f + 1.1f);
        EXPECT_GE(bottom->lastPause, bottom->lastCrossing);
    }
}

TEST_F(MapMotion, AboutAThirdOfTheMembersAreLargeAndTheDriftsEnterFromTheirSide) {
    Map_Mid_Items::RegisterTemplates();
    // Forty schools of 8 to 11 fish give 320 to 440 in all, and forty dust groups of 10 to 14 give
    // 400 to 560. That is enough for the share of large ones to settle within 0.06 of 0.3.
    int fishes = 0, bigFish = 0, motes = 0, bigMotes = 0;
    for (int seed = 1; seed <= 40; ++seed) {
        engine::Random::InitState(seed);
        auto* school = PoolMaster::GetInstance()
                           .SpawnItem(PoolType::Map2_fishGroup, {}, {})
                           ->gameObject()
                           .GetComponent<map2_fish>();
        school->InitMapItems(-1);
        EXPECT_LT(school->posStart.x, -engine::Screen::width() * 0.5f);
        EXPECT_GT(school->posEnd.x, engine::Screen::width() * 0.5f);
        for (auto& f : school->_fishs) {
            // A pooled copy draws and plays its own parts, not the template's.
            ASSERT_EQ(&f->_render->gameObject(), &f->gameObject());
            ASSERT_EQ(&f->_anim->gameObject(), &f->gameObject());
            ++fishes;
            // A fish keeps no flag for being large, so its scale tells: 1.8 or more counts. The
            // motes below carry a flag of their own.
            bigFish += f->scale.x >= 1.8f ? 1 : 0;
        }
        auto* drift = PoolMaster::GetInstance()
                          .SpawnItem(PoolType::Map3_dustGroup, {}, {})
                          ->gameObject()
                          .GetComponent<map3_dust>();
        drift->InitMapItems(1);
        EXPECT_GT(drift->posStart.x, engine::Screen::width() * 0.5f);
        for (auto& d : drift->_dusts) {
            ASSERT_EQ(d->_dustTrans->parent(), &d->transform());
            ASSERT_EQ(d->_dustImg->transform().parent(), &d->transform());
            ++motes;
            bigMotes += d->big ? 1 : 0;
            EXPECT_GE(d->scale.x, d->big ? 2.0f : 0.8f);
        }
        school->ClearFishs();
        drift->ClearDusts();
    }
    // The cast makes this a real division; with whole numbers the share would come out as 0.
    EXPECT_NEAR(static_cast<double>(bigFish) / fishes, 0.3, 0.06);
    EXPECT_NEAR(static_cast<double>(bigMotes) / motes, 0.3, 0.06);
}

TEST_F(MapMotion, AScrollOfNothingLeavesTheCloudRingAlone) {
    Map_Mid_Items::RegisterTemplates();
    // Ring 0 gets no scroll and serves as the measure, ring 1 gets a scroll of 0 and ring 2 one of
    // 300. All three start alike and turn for the same second.
    map1_cloud* rings[3];
    for (auto& r : rings) {
        r = PoolMaster::GetInstance()
                .SpawnItem(PoolType::Map1_cloudGroup, {}, {})
                ->gameObject()
                .GetComponent<map1_cloud>();
        r->InitMapItems(1);
        // Each copy must turn its own child. If they shared one, all three angles would be equal
        // and the last check could never hold.
        ASSERT_EQ(r->_cloudTrans->parent(), &r->transform()) << "its own ring";
    }
    rings[1]->AddSpeed(0);
    rings[2]->AddSpeed(300);
    Seconds(1.0f);
    const float z0 = rings[0]->_cloudTrans->localEulerAngles.z;
    // Exactly the same angle as the untouched ring: a scroll of 0 must neither push it nor restart
    // its turning.
    EXPECT_FLOAT_EQ(rings[1]->_cloudTrans->localEulerAngles.z, z0);
    EXPECT_GT(std::fabs(rings[2]->_cloudTrans->localEulerAngles.z - z0), 1.0f);
}

TEST_F(MapMotion, ALockCloudShowsOnlyInItsBand) {
    GameObject& map = GameObject::Create("Map");
    // The clouds need a map to belong to, so one is put in place by hand without loading the
    // scene, and no other cloud gets in the way.
    MapsManager::_inst = &map.AddComponent<MapsManager>();
    std::vector<std::pair<GameObject*, bool>> clouds;
    // The band runs from -200 to 1800. -200.5 and 1801 lie just outside, -199 lies just inside,
    // and 1800 itself still shows.
    for (const auto& [y, shown] : {std::pair{-200.5f, false}, std::pair{-199.0f, true},
                                   std::pair{1800.0f, true}, std::pair{1801.0f, false}}) {
        GameObject& go = GameObject::Create("LockCloud");
        go.transform().localPosition = engine::Vector3{100, y, 0};
        // The cloud switches this child and stays active itself; switched off, it would get no
        // more frames in which to come back.
        GameObject::Create("Child", &go.transform());
        go.AddComponent<Map_LockCloud>();
        clouds.emplace_back(&go, shown);
    }
    Frames(2);
    for (const auto& [go, shown] : clouds)
        EXPECT_EQ(go->transform().GetChild(0)->gameObject().activeSelf(), shown)
            << go->transform().localPosition.y;
}

TEST_F(MapMotion, AMidGroupStillGoingIsLookedAtAgainEveryThreeSeconds) {
    engine::Prefs::SetInt(M_Functions::LastLevel, 5);
    M_GameData::GameMapID(0);
    engine::SceneManager::LoadScene(MapScene::kName);
    Frames(2);
    MapsManager& m = *MapsManager::_inst;
    Seconds(24.0f);
    // A group that is still going when the map looks, 25 s after it spawned the first.
    GameObject& go = GameObject::Create("Going");
    auto& going = go.AddComponent<Map_Mid_Items>();
    // Takes the place of the group the map spawned, so the look at 26 s finds one that is still
    // active and has to wait.
    m._midItem = &going;
    Seconds(2.0f);
    EXPECT_EQ(m._midItem.get(), &going);
    // The map first spawned at 1 s and looked again at 26 s; the group ends now, and the
    // next look is at 29 s.
    go.SetActive(false);
    // About 28.7 s since the load. The group has ended, but the next look is due at 29 s, so the
    // map must still hold it.
    Seconds(2.7f);
    EXPECT_EQ(m._midItem.get(), &going);
    // About 29.2 s, just past that look, so a new and active group must have been spawned.
    Seconds(0.5f);
    ASSERT_TRUE(m._midItem);
    EXPECT_NE(m._midItem.get(), &going);
    EXPECT_TRUE(m._midItem->gameObject().activeInHierarchy());
}

TEST_F(MapMotion, TheMapReplacesAFinishedMidGroup) {
    engine::Prefs::SetInt(M_Functions::LastLevel, 5);
    M_GameData::GameMapID(0);
    engine::SceneManager::LoadScene(MapScene::kName);
    Frames(2);
    MapsManager& m = *MapsManager::_inst;
    // Just past the first spawn at 1 s, so the group is caught at the start of its 20 s.
    Seconds(1.05f);
    ASSERT_TRUE(m._midItem);
    Map_Mid_Items* first = m._midItem.get();
    EXPECT_FLOAT_EQ(first->origTime, 20.0f);
    // It switches itself off when its school has swum (20 s); the map looks again at 25 s.
    Seconds(24.0f);
    // At about 25 s the school has left and the group is switched off, but the map has not looked
    // yet and still holds it.
    EXPECT_EQ(m._midItem.get(), first);
    Seconds(1.2f);
    // A pool may hand out the same object again, so being active is what tells a new group from
    // the finished one.
    EXPECT_TRUE(m._midItem->gameObject().activeInHierarchy());
}

// ---- stone and spring ----------------------------------------------------------------------

TEST_F(MapMotion, TheStoneSizesItsNumberAndHidesNewStars) {
    struct Case {
        int level;
        engine::Vector3 pos;
        float scale;
    };
    // Far above the three levels tried, so each stone counts as a level passed before.
    engine::Prefs::SetInt(M_Functions::LastLevel, 200);
    // One row for each number of digits. A longer number is drawn smaller, 0.68, 0.54, 0.42, and
    // set higher, 12, 20, 30, so that it stays on the stone.
    for (const Case c :
         {Case{7, {0, 12, 0}, 0.68f}, Case{42, {5, 20, 0}, 0.54f}, Case{120, {5, 30, 0}, 0.42f}}) {
        SCOPED_TRACE(c.level);
        GameObject& go = GameObject::Create("Stone");
        auto& stone = go.AddComponent<LevelInMap>();
        GameObject& text = GameObject::Create("Text", &go.transform());
        stone.m_Text_Level = &text.AddComponent<engine::TextMesh>();
        stone.setLevel(static_cast<int>(M_LevelState::NORMAL_P), c.level, 2, false);
        EXPECT_EQ(stone.m_Text_Level->text, std::to_string(c.level));
        EXPECT_FLOAT_EQ(text.transform().localPosition.x, c.pos.x);
        EXPECT_FLOAT_EQ(text.transform().localPosition.y, c.pos.y);
        EXPECT_FLOAT_EQ(text.transform().localScale.x, c.scale);
    }
    // Right after a win: level 10 keeps its stars, level 12 hides them.
    M_GameData::setIsOpenNewLevel(true);
    for (const auto& [won, shown] : {std::pair{10, true}, std::pair{12, false}}) {
        // Makes the stone's level the one just won, the only case in which its stars may be held
        // back.
        engine::Prefs::SetInt(M_Functions::LastLevel, won + 1);
        GameObject& go = GameObject::Create("Stone");
        auto& stone = go.AddComponent<LevelInMap>();
        GameObject& star = GameObject::Create("Star1", &go.transform());
        stone.Star1 = &star;
        // Both stones have one star, so whether it shows depends on the level alone: 10 keeps it
        // and 12 hides it.
        stone.setLevel(static_cast<int>(M_LevelState::NORMAL_P), won, 1, false);
        EXPECT_EQ(star.activeSelf(), shown) << won;
    }
}

TEST_F(MapMotion, TheSpringPullsTheStripBackRestingAFrameAfterEachStep) {
    GameObject& go = GameObject::Create("Strip");
    // 350 is not a multiple of the 100 step, so the last pull is a short one and shows whether the
    // spring stops at 0 or goes past it.
    go.transform().localPosition = engine::Vector3{0, -350, 0};
    go.AddComponent<FriendsPosition>();
    std::vector<float> ys;
    for (int i = 0; i < 8; ++i) {
        Frames(1);
        ys.push_back(go.transform().localPosition.y);
    }
    // -350 + 100 = -250, then a frame of rest, and so on down to -50; the last step is cut to 50
    // and ends exactly at 0.
    EXPECT_EQ(ys, (std::vector<float>{-250, -250, -150, -150, -50, -50, 0, 0}));
}

} // namespace

namespace {

// The finger (or the mouse) dragging over the map scrolls it through the scroll area.
TEST_F(MapMotion, AFingerDragScrollsTheMap) {
    // This test feeds raw pointer input and not the map's handlers, so it also covers the way from
    // the finger through the event system to the scroll area.
    engine::Prefs::SetInt(M_Functions::LastLevel, 5);
    M_GameData::GameMapID(0);
    engine::SceneManager::LoadScene(MapScene::kName);
    // Lets the map finish its start, so that it is at rest when the height is read and the finger
    // goes down.
    Frames(40);
    MapsManager& m = *MapsManager::_inst;
    const float before = m._viewRootTrans->localPosition.y;
    engine::Vector2 at{800, 1500}; // clear of the buttons
    engine::Input::FeedPointerDown(at);
    Frames(1);
    // Twelve moves of 40 make 480 in all, one per frame so that each becomes a drag event of its
    // own. The first event is swallowed, and the check asks for only 100 of the rest.
    for (int i = 0; i < 12; ++i) {
        at.y -= 40;
        engine::Input::FeedPointerMove(at);
        Frames(1);
    }
    // Ends the drag, so no pressed pointer is left behind when the test is over.
    engine::Input::FeedPointerUp(at);
    Frames(1);
    EXPECT_LT(m._viewRootTrans->localPosition.y, before - 100)
        << "dragged down: the map shows higher rows";
}

} // namespace
