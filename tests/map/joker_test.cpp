// The joker: where it waits at the map's start, its hop walk to the gift levels with their
// gifts, its leaving by the door, and the chest day's walk that drops three gold chests.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "engine/Clock.h"
#include "engine/Debug.h"
#include "engine/Engine.h"
#include "engine/Object.h"
#include "engine/Prefs.h"
#include "engine/Resources.h"
#include "engine/Scene.h"
#include "engine/Skeleton.h"
#include "engine/Transform.h"
#include "engine/Ui.h"
#include "foundation/saved/M_GameData.h"
#include "foundation/tuning/M_Functions.h"
#include "foundation/tuning/Vals.h"
#include "foundation/tweens/Tween_Rotate.h"
#include "map/Map_BgCloud.h"
#include "map/Map_BtnLevel.h"
#include "map/Map_GiftJoker.h"
#include "map/Map_GoldChest.h"
#include "map/Map_Sources.h"
#include "map/MapScene.h"
#include "map/MapsManager.h"
#include "shop/PopupOnceMore.h"
#include "shop/PopupPackInMap.h"
#include "support/Frames.h"
#include "support/SceneFixture.h"
#include "ui/LevelSceneUi.h"
#include "ui/TitleScene.h"

using testkit::Seconds;

namespace {

using engine::GameObject;

// Runs a routine to its end and then raises the flag.
engine::Routine Flagged(engine::Routine inner, bool* done) {
    co_await inner;
    *done = true;
}

class Joker : public MapFixture {
protected:
    void SetUp() override {
        MapFixture::SetUp();
        engine::Clock::Set(86400.0 * 20000 + 3600);
        Chapters({30, 30});
        Vals::Inst()._giftStartLevel = 8;
        Vals::Inst()._giftGoldLevel = 14;
        Vals::Inst()._toolUnlockLevels = {6};
        Vals::Inst()._goldenPigLevel = 11;
        Vals::Inst()._GoldChestStartLevel = 5;
        icons_ = {};
        RegisterSources();
    }
    void TearDown() override {
        engine::Clock::UseSystemClock();
        MapFixture::TearDown();
    }
    void RegisterSources() {
        const std::vector<int> icons = icons_;
        engine::Resources::RegisterTemplate(Map_Sources::TemplatePath, [icons](GameObject& root) {
            auto& s = root.AddComponent<Map_Sources>();
            for (int l : icons)
                s.ItemPair.push_back({l, engine::Sprite::Create("Item")});
        });
        Map_Sources::ResetForTests();
    }
    static MapsManager& Map(int last, bool opened = false, int mapId = 0) {
        engine::Prefs::SetInt(M_Functions::LastLevel, last);
        M_GameData::setIsOpenNewLevel(opened);
        M_GameData::GameMapID(mapId);
        engine::SceneManager::LoadScene(MapScene::kName);
        Seconds(0.05f);
        return *MapsManager::_inst;
    }
    // The chapter level whose button (or button anchor) holds the object, 0 for none.
    static int LevelUnder(MapsManager& m, engine::Transform& t) {
        for (engine::Transform* p = t.parent(); p; p = p->parent())
            for (std::size_t i = 0; i < m._btnLevelTransList.size(); ++i) {
                engine::Transform* b = m._btnLevelTransList[i].get();
                if (b == p || (b && b->parent() == p)) return static_cast<int>(i) + 1;
            }
        return 0;
    }
    // Plays on, tapping the box and the pack's Open and closing the once-more pop-up as they come.
    static void Claim(MapsManager& m, float seconds) {
        for (int i = 0; i < static_cast<int>(seconds * 10); ++i) {
            Seconds(0.1f);
            if (m._giftBoxAnim && m._giftBoxAnim->gameObject().activeSelf()) m.ClickToOpenGift();
            if (GameObject* p = m.m_packGo.get())
                if (auto* pack = p->GetComponent<PopupPackInMap>();
                    pack && pack->Button_OpenNormal->activeSelf())
                    pack->OnButtonClick(pack->Button_OpenNormal.get());
            if (GameObject* o = m.m_onceMorePackGo.get())
                o->GetComponent<PopupOnceMore>()->CloseClick();
        }
    }
    std::vector<int> icons_;
};

TEST_F(Joker, WaitsOnTheNextGiftLevelAtTheMapsStart) {
    for (auto [last, on] : {std::pair{1, 0}, {2, 8}, {7, 8}, {8, 14}, {13, 14}, {14, 0}, {20, 0}}) {
        SCOPED_TRACE(last);
        MapsManager& m = Map(last);
        Map_GiftJoker* j = m._giftJoker.get();
        ASSERT_NE(j, nullptr);
        EXPECT_EQ(j->gameObject().activeSelf(), on != 0);
        if (on) {
            EXPECT_EQ(LevelUnder(m, j->transform()), on);
            EXPECT_EQ(j->_ani->state().GetCurrent(0)->animationName(), "RC");
        }
    }
}

TEST_F(Joker, HopsFromLevelTwoToTheFirstGiftStoppingOnMarkedLevels) {
    // Level 4 brings a new item, 6 unlocks a booster; of the plain levels every second is a stop.
    EXPECT_EQ(MapsManager::GiftJokerStops(2, 8), (std::vector<int>{3, 5, 6}));
    icons_ = {4};
    RegisterSources();
    EXPECT_EQ(MapsManager::GiftJokerStops(2, 8), (std::vector<int>{3, 4, 6}));
    EXPECT_EQ(MapsManager::GiftJokerStops(8, 14), (std::vector<int>{9, 11, 13}));

    // After the win on level 1 (the greeting seen) the step runs the walk before the marker moves.
    engine::Prefs::SetInt("ShowFirstDialogKey", 1);
    MapsManager& m = Map(2, true);
    Map_GiftJoker* j = m._giftJoker.get();
    std::vector<int> visited;
    bool busy = false;
    for (int f = 0; f < 60 * 12; ++f) {
        engine::Engine::Tick(1.0f / 60.0f);
        busy = busy || m._isJokerAni;
        const int at = j->gameObject().activeSelf() ? LevelUnder(m, j->transform()) : 0;
        if (at && (visited.empty() || visited.back() != at)) visited.push_back(at);
    }
    EXPECT_TRUE(busy);
    EXPECT_FALSE(m._isJokerAni);
    EXPECT_EQ(visited, (std::vector<int>{3, 4, 6, 8}));
    ASSERT_NE(j->_ani->state().GetCurrent(0), nullptr);
    EXPECT_EQ(j->_ani->state().GetCurrent(0)->animationName(), "SL_XH");
    EXPECT_TRUE(m.lastStepMoved) << "the marker's step follows the walk";
    EXPECT_FLOAT_EQ(j->alpha(), 1.0f) << "each hop takes its panel's alpha: the joker stays whole";
}

TEST_F(Joker, GivesTheGiftLevelsGiftsThenHopsOnAndLeavesByTheDoor) {
    const int gold = M_GameData::GetPlayerGold();
    // Reaching the first gift level: 100 gold, then the joker hops on to the second.
    MapsManager& m = Map(8, true);
    Claim(m, 16.0f);
    EXPECT_EQ(M_GameData::GetPlayerGold(), gold + 100);
    EXPECT_EQ(M_GameData::GiftLevel(), 8);
    EXPECT_EQ(LevelUnder(m, m._giftJoker->transform()), 14);
    EXPECT_FALSE(m.isGoingNextLevel);

    // Coming back to it with the gift claimed: no second gift, the joker still hops.
    MapsManager& again = Map(8, true);
    Claim(again, 16.0f);
    EXPECT_EQ(M_GameData::GetPlayerGold(), gold + 100);
    EXPECT_EQ(LevelUnder(again, again._giftJoker->transform()), 14);

    // The second gift level: 50 gold and a lollipop, then out by the door.
    const int hammers = M_GameData::getToolCount(M_Tool_Type::Hammer);
    MapsManager& last = Map(14, true);
    Claim(last, 16.0f);
    EXPECT_EQ(M_GameData::GetPlayerGold(), gold + 150);
    EXPECT_EQ(M_GameData::getToolCount(M_Tool_Type::Hammer), hammers + 1);
    auto* ring = last._doorRing->gameObject().GetComponent<Tween_Rotate>();
    EXPECT_TRUE(ring->enabled());
    EXPECT_EQ(ring->timeOfCircle, 5);
    ASSERT_NE(last._giftJoker->_ani->state().GetCurrent(0), nullptr);
    EXPECT_EQ(last._giftJoker->_ani->state().GetCurrent(0)->animationName(), "TC2")
        << "off to the door";
}

TEST_F(Joker, AGiftLevelsBoxComesAlsoWhenTheJokerIsOutOfSight) {
    const int gold = M_GameData::GetPlayerGold();
    MapsManager& m = Map(8, true);
    Seconds(1.0f);
    m._giftJoker->gameObject().SetActive(false); // its panel scrolled out of view
    Claim(m, 16.0f);
    EXPECT_EQ(M_GameData::GetPlayerGold(), gold + 100);
    EXPECT_FALSE(m.isGoingNextLevel);
}

TEST_F(Joker, TheChestWalkDropsThreeChestsThatPayWhenReached) {
    // Chest levels 40, 44 and 48 in the second chapter (levels 31 to 60).
    M_GameData::goldChestStartLevel(40);
    MapsManager& m = Map(39, false, 1);
    // The day's draw starts the chest day once the map is up.
    M_GameData::GoldChestTimerInDay(M_Functions::GetTodaysDate());
    ASSERT_EQ(M_GameData::GoldChestLevels(), (std::array<int, 3>{40, 44, 48}));
    std::vector<std::pair<int, int>> drops; // chest id, where the joker stood as it landed
    bool ended = false;
    m.StartCoroutine(Flagged(m.coGoldChestJoker(), &ended));
    std::set<const Map_GoldChest*> seen;
    for (int f = 0; f < 60 * 20 && !ended; ++f) {
        engine::Engine::Tick(1.0f / 60.0f);
        for (Map_GoldChest* c : GameObject::FindObjectsOfType<Map_GoldChest>())
            if (seen.insert(c).second)
                drops.emplace_back(c->index, LevelUnder(m, c->transform()) + 30);
    }
    ASSERT_TRUE(ended);
    EXPECT_EQ(drops, (std::vector<std::pair<int, int>>{{1, 40}, {2, 44}, {3, 48}}));
    EXPECT_FALSE(m._isJokerAni) << "the chest walk leaves the map live";

    // The next map visit places them; the marker reaching 44 opens chest 2: look 2, 150 gold.
    const int gold = M_GameData::GetPlayerGold();
    MapsManager& n = Map(43, false, 1);
    engine::Prefs::SetInt(M_Functions::LastLevel, 44);
    auto* b = n._btnLevelTransList[13]->gameObject().GetComponent<Map_BtnLevel>();
    ASSERT_TRUE(b->IsGoldChestLevel());
    engine::Ref<GameObject> chest(b->goldChest.get());
    b->StartCoroutine(b->CheckNewItemChange());
    Seconds(1.2f);
    EXPECT_EQ(n.giftID, 2);
    EXPECT_EQ(n._giftBoxAnim->state().GetCurrent(0)->animationName(), "XH2");
    Claim(n, 6.0f);
    EXPECT_EQ(M_GameData::GetPlayerGold(), gold + 150);
    EXPECT_FALSE(chest);
}

} // namespace
