// Gold chests: the joker's stand levels, the chests on their buttons with the countdown to
// midnight, their leaving at midnight and their opening when the marker reaches them.
#include <gtest/gtest.h>

#include <array>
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
#include "map/Map_BgCloud.h"
#include "map/Map_BtnLevel.h"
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

class GoldChest : public MapFixture {
protected:
    void SetUp() override {
        MapFixture::SetUp();
        Chapters({30, 30});
        Vals::Inst()._GoldChestStartLevel = 5;
        EmptySources();
    }
    void TearDown() override {
        engine::Clock::UseSystemClock();
        MapFixture::TearDown();
    }
};

TEST_F(GoldChest, TheJokerStandsOnEveryOtherLevelBetweenTheChests) {
    const int s = 40;
    EXPECT_EQ(Map_GoldChest::StandLevels(s, s + 4, s + 8),
              (std::vector<int>{s, s + 1, s + 3, s + 4, s + 5, s + 7, s + 8}));
    // A level with a new item is not the extra step after a chest.
    engine::Resources::RegisterTemplate(Map_Sources::TemplatePath, [](GameObject& root) {
        root.AddComponent<Map_Sources>().ItemPair.push_back({41, engine::Sprite::Create("Item")});
    });
    Map_Sources::ResetForTests();
    EXPECT_EQ(Map_GoldChest::StandLevels(s, s + 4, s + 8),
              (std::vector<int>{s, s + 2, s + 4, s + 5, s + 7, s + 8}));
}

TEST_F(GoldChest, TheDaysChestLevelsFollowTheLastLevel) {
    // Chapters of 30 levels: 91 and 121 open one, no level brings a new item.
    Vals::Inst()._LevelCountPerMap = {30, 30, 30, 30, 30};
    Vals::Inst()._totalLevelCount = 150;
    engine::Clock::Set(86400.0 * 20000 + 3600);
    struct Case {
        int lastAtStart, lastNow;
        std::array<int, 3> levels;
    };
    for (const Case c : {Case{99, 99, {100, 104, 108}}, Case{100, 100, {101, 105, 108}},
                         Case{99, 100, {100, 104, 107}}}) {
        SCOPED_TRACE(std::to_string(c.lastAtStart) + " then " + std::to_string(c.lastNow));
        M_GameData::GoldChestTimerInDay(0);
        engine::Prefs::SetInt(M_Functions::LastLevel, c.lastAtStart);
        EXPECT_TRUE(M_GameData::CheckGoldChestReady()) << "a chest day in this chapter";
        engine::Prefs::SetInt(M_Functions::LastLevel, c.lastNow);
        EXPECT_EQ(M_GameData::GoldChestLevels(), c.levels);
    }
}

TEST_F(GoldChest, ChestsCountDownGoAtMidnightAndOpenWhenReached) {
    // 23:59:59.5 of a chest day; the chests stand on 39 and 43 ahead of level 36.
    engine::Clock::Set(86400.0 * 20000 + 86399.5);
    M_GameData::goldChestStartLevel(35);
    M_GameData::GoldChestTimerInDay(M_Functions::GetTodaysDate());
    engine::Prefs::SetInt(M_Functions::LastLevel, 36);
    M_GameData::GameMapID(1);
    engine::SceneManager::LoadScene(MapScene::kName);
    Seconds(0.05f);
    MapsManager& m = *MapsManager::_inst;
    auto chestAt = [&](int level) -> Map_GoldChest* {
        auto* b = m._btnLevelTransList[static_cast<std::size_t>(level - 31)]
                      ->gameObject()
                      .GetComponent<Map_BtnLevel>();
        GameObject* g = b->goldChest.get();
        return g ? g->GetComponent<Map_GoldChest>() : nullptr;
    };
    Map_GoldChest* c2 = chestAt(39);
    ASSERT_NE(c2, nullptr);
    EXPECT_EQ(c2->index, 2);
    EXPECT_TRUE(c2->isCountDown);
    EXPECT_EQ(c2->timer->text, M_GameData::GetGoldChestTimerInfo());
    EXPECT_FALSE(c2->timer->text.empty());
    engine::Ref<Map_GoldChest> gone(c2);
    // Past midnight: gone within 0.5 s (and its leaving animation).
    engine::Clock::Advance(M_GameData::GoldChestTimeLeft() + 1.0);
    ASSERT_FALSE(M_GameData::CheckGoldChestCanShow());
    Seconds(0.5f);
    EXPECT_TRUE(c2->gameObject().activeSelf() && !c2->isCountDown) << "leaving";
    Seconds(0.5f);
    EXPECT_FALSE(gone);

    // Reached by the marker: the chest opens and goes.
    engine::Clock::Set(86400.0 * 20001 + 3600);
    // (The joker's countdown ran the daily draw at midnight, which set a new chest day up.)
    M_GameData::goldChestStartLevel(35);
    M_GameData::GoldChestTimerInDay(M_Functions::GetTodaysDate());
    engine::SceneManager::LoadScene(MapScene::kName);
    Seconds(0.05f);
    MapsManager& n = *MapsManager::_inst;
    auto* b = n._btnLevelTransList[8]->gameObject().GetComponent<Map_BtnLevel>();
    ASSERT_TRUE(b->IsGoldChestLevel());
    engine::Ref<GameObject> chest(b->goldChest.get());
    const int gold = M_GameData::GetPlayerGold();
    engine::Prefs::SetInt(M_Functions::LastLevel, 39); // the win on 38 reached it
    b->StartCoroutine(b->CheckNewItemChange());
    // The chest opens into the gift box of its look; a tap opens the pack of 150 gold.
    for (int i = 0; i < 80 && chest; ++i) {
        Seconds(0.1f);
        if (n._giftBoxAnim->gameObject().activeSelf()) n.ClickToOpenGift();
        if (GameObject* p = n.m_packGo.get())
            if (auto* pack = p->GetComponent<PopupPackInMap>();
                pack->Button_OpenNormal->activeSelf())
                pack->OnButtonClick(pack->Button_OpenNormal.get());
        if (GameObject* o = n.m_onceMorePackGo.get())
            o->GetComponent<PopupOnceMore>()->CloseClick();
    }
    EXPECT_EQ(n.giftID, 2);
    EXPECT_EQ(M_GameData::GetPlayerGold(), gold + 150);
    EXPECT_FALSE(chest);
}

} // namespace
