// The chapter map: its panels and content height, the marker and the view, gold chests, the
// level buttons' numbers and looks, the item table, the skin catalogue and the style fade.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/Debug.h"
#include "engine/Engine.h"
#include "engine/Object.h"
#include "engine/Prefs.h"
#include "engine/Random.h"
#include "engine/Resources.h"
#include "engine/Scene.h"
#include "engine/Transform.h"
#include "engine/Ui.h"
#include "foundation/saved/M_GameData.h"
#include "foundation/tuning/M_Functions.h"
#include "foundation/tuning/Vals.h"
#include "map/Map_BgCloud.h"
#include "map/Map_BtnLevel.h"
#include "map/Map_Sources.h"
#include "map/MapScene.h"
#include "map/MapsManager.h"
#include "map/NewItemInMap.h"
#include "map/Skin_Config.h"
#include "map/SkinCatalogue.h"
#include "support/Frames.h"
#include "support/SceneFixture.h"
#include "ui/LevelSceneUi.h"
#include "ui/PopupManager.h"
#include "ui/TitleScene.h"

using testkit::Frames;

namespace {

using engine::GameObject;

class ChapterMap : public MapFixture {
protected:
    void SetUp() override {
        MapFixture::SetUp();
        // A fixed seed makes the map's random draws the same in each run.
        engine::Random::InitState(7);
    }
    // The map of chapter `map`, built.
    static MapsManager& Map(int map, int lastLevel) {
        // The saved values are written before the load, because the map is built from them. The
        // chapter counts from 0. lastLevel counts from 1 across all chapters and names the level
        // to play next, so 61 of 60 levels means that all are passed. Each call loads the scene
        // anew, so use the reference it returns and not an older one.
        engine::Prefs::SetInt(M_Functions::LastLevel, lastLevel);
        M_GameData::GameMapID(map);
        engine::SceneManager::LoadScene(MapScene::kName);
        Frames(2);
        return *MapsManager::_inst;
    }
    // The index starts at 0 within the chapter: with 30 levels in the first chapter, level 33 is
    // button 2 of the second.
    static Map_BtnLevel& Button(MapsManager& m, int i) {
        return *m._btnLevelTransList[static_cast<std::size_t>(i)]
                    ->gameObject()
                    .GetComponent<Map_BtnLevel>();
    }
    // The content moves down as the view climbs, so higher rows give more negative values.
    static float ContentY(MapsManager& m) { return m._viewRootTrans->anchoredPosition().y; }
};

TEST_F(ChapterMap, PanelsStandOnTheChapterInBands) {
    Vals::Inst()._LevelCountPerMap = {30, 31};
    Vals::Inst()._totalLevelCount = 61;
    struct Case {
        int map, panels, lastButtons;
    };
    // A panel holds three buttons. 30 levels fill 10 panels, and 31 need an eleventh with a single
    // button.
    for (const Case c : {Case{0, 10, 3}, Case{1, 11, 1}}) {
        SCOPED_TRACE(c.map);
        MapsManager& m = Map(c.map, 1);
        ASSERT_EQ(static_cast<int>(m.panels.size()), c.panels + 1) << "the end panel comes last";
        for (int j = 0; j < c.panels; ++j) {
            GameObject& p = *m.panels[static_cast<std::size_t>(j)];
            // Lower panels draw over the ones above them, five orders apart: of ten panels the
            // first gets 50 and the last 5.
            EXPECT_EQ(p.GetComponent<engine::Canvas>()->sortingOrder, (c.panels - j) * 5) << j;
            // At level 1 the first three panels are in view, at curve times 0.75, 0.5 and 0.25.
            if (j < 3) {
                // In view at the bottom: on the depth curve.
                const float t = 1.0f - static_cast<float>(j + 1) * 0.25f;
                EXPECT_TRUE(p.activeSelf()) << j;
                EXPECT_NEAR(p.transform().localPosition.y, m.positionCurve.Evaluate(t) * 1000 + 50,
                            0.01f)
                    << j;
                EXPECT_NEAR(p.transform().localScale.x, m.scaleCurve.Evaluate(t), 1e-4f) << j;
            } else {
                // Out of view: hidden where the layout put it.
                EXPECT_FALSE(p.activeSelf()) << j;
                // Hidden panels keep the plain spacing of 1100, so panel 3 stands at 50 + 3300 =
                // 3350.
                EXPECT_FLOAT_EQ(p.transform().localPosition.y,
                                50.0f + 1100.0f * static_cast<float>(j))
                    << j;
            }
        }
        // For ten panels this is 1920 + 9900 + 100 = 11920. The end panel isn't counted in
        // c.panels.
        EXPECT_FLOAT_EQ(m._viewRootTrans->sizeDelta.y,
                        1920.0f + 1100.0f * static_cast<float>(c.panels - 1) + 100.0f);
        // The last panel's buttons.
        auto* cloud = m.panels[static_cast<std::size_t>(c.panels - 1)]->GetComponent<Map_BgCloud>();
        // An anchor with a child holds a button, and an anchor without one is an unused place.
        int on = 0;
        for (auto& a : cloud->btnLevel)
            on += a->childCount() > 0 ? 1 : 0;
        EXPECT_EQ(on, c.lastButtons);
        // The single button of a short panel has to sit on the first anchor, which the count alone
        // wouldn't show.
        EXPECT_GT(cloud->btnLevel[0]->childCount(), 0);
    }
}

TEST_F(ChapterMap, ValsRefusesAChapterLongerThanAMapLaysOut) {
    engine::Debug::SetEnabled(true);
    engine::Debug::Capture log;
    // One chapter that is too long rejects the whole list, the two valid entries of 30 included.
    // The message counts chapters from 1.
    const Vals v = Vals::FromJson(nlohmann::json::parse(R"({"_LevelCountPerMap": [30, 73, 30]})"));
    EXPECT_TRUE(v._LevelCountPerMap.empty()) << "the default chapters";
    EXPECT_TRUE(log.ContainsError("chapter 2 of _LevelCountPerMap holds 73 levels"));
    engine::Debug::SetEnabled(false);
    // 72 is still accepted and 73 is not, so these two cases pin the limit exactly.
    EXPECT_EQ(
        Vals::FromJson(nlohmann::json::parse(R"({"_LevelCountPerMap": [72]})"))._LevelCountPerMap,
        (std::vector<int>{72}));
}

TEST_F(ChapterMap, TheMarkerStandsOnTheLevelBeforeTheStepAndTheViewFollowsPlay) {
    Vals::Inst()._LevelCountPerMap = {30, 30};
    Vals::Inst()._totalLevelCount = 60;
    // Right after a win: the marker on the won level's button, ready for the step.
    M_GameData::setIsOpenNewLevel(true);
    MapsManager& a = Map(0, 8);
    // Level 8 has just opened, so the level won is 7, at index 6.
    EXPECT_EQ(a.Step->transform().parent(), a._btnLevelTransList[6].get());
    // The row is the index divided by three in whole numbers. Index 6 is row 2, which gives -2250.
    EXPECT_FLOAT_EQ(ContentY(a), -(6 / 3) * 1100.0f - 50.0f);
    // Cleared so that the loads below count as ordinary visits, with no step to play.
    M_GameData::setIsOpenNewLevel(false);
    // Every level passed: the last button.
    MapsManager& b = Map(1, 61);
    // Level 61 doesn't exist, so the marker stays on index 29, the chapter's last button.
    EXPECT_EQ(b.Step->transform().parent(), b._btnLevelTransList[29].get());
    // The view on the row of the level last played, when it is in this chapter.
    engine::Prefs::SetInt("MapLevel", 14);
    // The level last played differs from the open level 20 on purpose. Index 13 is row 4, while
    // level 20 would give row 6, so the check shows which one the view follows.
    MapsManager& c = Map(0, 20);
    EXPECT_FLOAT_EQ(ContentY(c), -(13 / 3) * 1100.0f - 50.0f);
    // Arriving by the downward pull: the top once, then the bottom.
    engine::Prefs::SetInt("MapLevel", 1);
    M_GameData::IsMapLoadToTop(true);
    MapsManager& d = Map(0, 40);
    // Row 9 is the last of ten, at -9950.
    EXPECT_FLOAT_EQ(ContentY(d), -50.0f - 1100.0f * 9);
    // The load before used the flag up, so the same chapter now opens on the row of level 1.
    MapsManager& e = Map(0, 40);
    EXPECT_FLOAT_EQ(ContentY(e), -50.0f);
}

TEST_F(ChapterMap, ChestsMarkTheChestDaysLevelsAhead) {
    Vals::Inst()._LevelCountPerMap = {30, 30};
    Vals::Inst()._totalLevelCount = 60;
    Vals::Inst()._GoldChestStartLevel = 5;
    // An item table without entries, because a level that brings a new item can shift the chest
    // levels. The reset makes the next lookup build from this template.
    engine::Resources::RegisterTemplate(Map_Sources::TemplatePath,
                                        [](GameObject& root) { root.AddComponent<Map_Sources>(); });
    Map_Sources::ResetForTests();
    M_GameData::goldChestStartLevel(35);
    // The chests belong to one day, so they have to carry today's date to be shown.
    M_GameData::GoldChestTimerInDay(M_Functions::GetTodaysDate());
    ASSERT_EQ(M_GameData::GoldChestLevels(), (std::array<int, 3>{35, 39, 43}));
    MapsManager& m = Map(1, 36);
    std::vector<std::pair<int, int>> shown; // level, chest
    for (std::size_t i = 0; i < m._btnLevelTransList.size(); ++i) {
        auto& b = Button(m, static_cast<int>(i));
        // rwIndex counts from 0 over all chapters, so 38 is level 39.
        if (b.IsGoldChestLevel()) shown.emplace_back(b.rwIndex() + 1, b.goldChestId);
    }
    // Level 35 lies behind the open level 36 and shows no chest. The other two keep their numbers
    // 2 and 3 instead of moving up.
    EXPECT_EQ(shown, (std::vector<std::pair<int, int>>{{39, 2}, {43, 3}}));
}

TEST_F(ChapterMap, ButtonsDrawTheirLevel) {
    Vals::Inst()._LevelCountPerMap = {30, 40};
    Vals::Inst()._totalLevelCount = 65; // chapter 2 has 35 levels that exist
    // Level 31 is the chapter's first button, and five stars are more than it has slots for.
    engine::Prefs::SetInt("Dazev3_Level31", 5);
    MapsManager& m = Map(1, 33);
    EXPECT_EQ(Button(m, 0)._mapId->fontSize, 134);
    EXPECT_EQ(Button(m, 1)._mapId->fontSize, 130);
    EXPECT_EQ(Button(m, 2)._mapId->fontSize, 128);
    // The listed 40 of which 35 exist: the last 5 show the first 5 numbers again.
    for (int i = 35; i < 40; ++i)
        EXPECT_EQ(Button(m, i)._mapId->text, std::to_string(31 + i - 35)) << i;
    // Passed with more than three stars: three slots filled.
    int filled = 0;
    for (auto& s : Button(m, 0)._stars)
        filled += s->sprite == Button(m, 0)._cfg._starSprGet ? 1 : 0;
    EXPECT_EQ(filled, 3);
    EXPECT_EQ(Button(m, 0)._frame->sprite, Button(m, 0)._cfg._frameSprPassed[0]);
    EXPECT_EQ(Button(m, 2)._frame->sprite, Button(m, 0)._cfg._frameSprCur[0]); // current
    EXPECT_TRUE(Button(m, 3)._lock->gameObject().activeSelf());                // locked

    // After winning level 30: the locked buttons of the new block enter one after the other.
    Vals::Inst()._LevelCountPerMap = {30, 30};
    Vals::Inst()._totalLevelCount = 60;
    M_GameData::setIsOpenNewLevel(true);
    MapsManager& n = Map(1, 31);
    std::vector<float> delays;
    for (int i = 0; i < 30; ++i)
        for (float d : Button(n, i).entranceDelays)
            delays.push_back(d);
    // Asserted because the reads of the first, second and last entry need a filled list.
    ASSERT_EQ(delays.size(), 30u);
    // The delays start at 0.3 s and grow by 0.03 s a button, so the thirtieth waits 0.3 + 29 *
    // 0.03 = 1.17 s.
    EXPECT_NEAR(delays.front(), 0.3f, 1e-4f);
    EXPECT_NEAR(delays[1], 0.33f, 1e-4f);
    EXPECT_NEAR(delays.back(), 1.17f, 1e-4f);
}

TEST_F(ChapterMap, TheItemTableAnswersByLevel) {
    engine::Resources::RegisterTemplate(Map_Sources::TemplatePath, [](GameObject& root) {
        auto& m = root.AddComponent<Map_Sources>();
        // The icons are named I0 to I3 from the list's size before each push, so the two entries
        // for level 12 can be told apart.
        for (int level : {5, 12, 12, 20})
            m.ItemPair.push_back(
                {level, engine::Sprite::Create("I" + std::to_string(m.ItemPair.size()))});
    });
    Map_Sources::ResetForTests();
    Map_Sources* s = Map_Sources::_Inst();
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->GetLevelIcon(12), s->ItemPair[2].Icon) << "the later of two entries";
    // A level without an entry gives null, not the icon of a neighbour.
    EXPECT_EQ(s->GetLevelIcon(13), nullptr);
    EXPECT_EQ(s->GetLevelIcon(5), s->ItemPair[0].Icon);
    // GetLevel takes a place in the table counted from 0, not a level, so place 3 of this table
    // holds level 20.
    EXPECT_EQ(s->GetLevel(33), -1) << "fewer than 34 entries";
    EXPECT_EQ(s->GetLevel(3), 20);
    // The game's own table reaches the calendar's entry.
    Map_Sources::RegisterTemplate();
    // Reset once more, so the lookup leaves the four-entry table and builds from the game's own
    // template.
    Map_Sources::ResetForTests();
    EXPECT_GT(Map_Sources::_Inst()->GetLevel(33), 0);
}

TEST_F(ChapterMap, TheSkinCatalogue) {
    SkinCatalogue::Register();
    Skin_Config::ResetForTests();
    Skin_Config* c = Skin_Config::Inst();
    ASSERT_NE(c, nullptr) << "the channel's catalogue";
    const auto winter = c->GetRoleSkinBySkinName("winter");
    ASSERT_EQ(winter.size(), 3u);
    EXPECT_EQ(winter[0].m_RoleType, RoleType::RoleRed);
    EXPECT_EQ(winter[2].m_RoleType, RoleType::RoleYellow);
    // The worn skin's rarity lowers the skill's need; an unknown one gives 0.
    M_GameData::SetPlayerWearSkinName(RoleType::RoleRed, "winter");
    EXPECT_EQ(c->GetReduceNeedCount(RoleType::RoleRed), 2);
    M_GameData::SetPlayerWearSkinName(RoleType::RoleRed, "nosuch");
    EXPECT_EQ(c->GetReduceNeedCount(RoleType::RoleRed), 0);
    // Monthly prizes: unowned gold skins only; none left once all are owned.
    c->RefreshCurMonthSkinRewardList();
    // Six rare gold skins, one winter and two gold outfits of the grid for each of six heroes.
    EXPECT_EQ(c->MonthRewardSkinDicList.size(), 19u);
    // Only the saved data changes here. The refresh after the loop is what drops the owned skins
    // from the list.
    for (const auto& [key, img] : c->MonthRewardSkinDicList)
        M_GameData::SetPlayerOwnSkin(key);
    c->RefreshCurMonthSkinRewardList();
    // With nothing left to give, the answer is an empty key, so a caller has to check for it.
    EXPECT_EQ(c->GetOneSkinRewadKey(), "");
    EXPECT_NE(c->GetOwnSkinInfoForSaveData().find("RoleRedwinter"), std::string::npos);
    // Map skins by slot name.
    M_GameData::GameMapID(3);
    // Chapters take their map type in turns of three, so chapter index 3 gives type 0 again, the
    // sea.
    const std::string key =
        M_GameData::GetMapSkinInfoKey(static_cast<MapType>(3 % 3), MapSkinType::Default);
    EXPECT_EQ(key, "MapSeaDefault");
    const MapSkinInfo& sea = c->MapSkinsInfoDic.at(key);
    // The lookup goes by the sprite's name, so a newly made Road1 finds its slot. Tree has no slot
    // and gives null.
    EXPECT_EQ(sea.GetGroupSprite(engine::Sprite::Create("Road1"))->name, "Road1 Sea");
    EXPECT_EQ(sea.GetGroupSprite(engine::Sprite::Create("Tree")), nullptr);
    // A channel that is no plain name is no catalogue.
    engine::Debug::SetEnabled(true);
    engine::Debug::Capture log;
    EXPECT_EQ(Skin_Config::InstFor("../x"), nullptr);
    EXPECT_TRUE(log.ContainsError("no Skin_Config pfb"));
    engine::Debug::SetEnabled(false);
}

TEST_F(ChapterMap, PanelsTakeTheChaptersSkinAndStylesFade) {
    Vals::Inst()._LevelCountPerMap = {30, 30, 30, 30};
    Vals::Inst()._totalLevelCount = 120;
    // Chapter index 3 covers levels 91 to 120, so level 95 lies inside it.
    MapsManager& m = Map(3, 95);
    Frames(1);
    GameObject& panel = *m.panels[0];
    std::vector<std::string> roads;
    // Searching backwards from position 0 can match only at the start, so this tests for a prefix.
    for (engine::Image* img : panel.GetComponentsInChildren<engine::Image>(false))
        if (img->sprite && img->sprite->name.rfind("Road", 0) == 0)
            roads.push_back(img->sprite->name);
    ASSERT_FALSE(roads.empty());
    // The last four characters include the space before the skin's name.
    EXPECT_EQ(roads[0].substr(roads[0].size() - 4), " Sea");

    GameObject& a = GameObject::Create("Bg");
    GameObject& b = GameObject::Create("Curtain");
    auto& bg = a.AddComponent<engine::Image>();
    auto& cur = b.AddComponent<engine::Image>();
    // The expected values fit a linear fade over 128 units at either end of 1000 to 2000. Both
    // 1064 and 1936 lie 64 from an end, and 64 / 128 = 0.5.
    MapStyle_Fade fade(&bg, &cur, 1000, 2000);
    fade.update(1064);
    EXPECT_NEAR(bg.color.a, 0.5f, 1e-4f);
    EXPECT_NEAR(cur.color.a, 0.5f, 1e-4f);
    fade.update(1500);
    EXPECT_NEAR(bg.color.a, 1.0f, 1e-4f);
    EXPECT_NEAR(cur.color.a, 1.0f, 1e-4f);
    fade.update(1936);
    EXPECT_NEAR(cur.color.a, 0.5f, 1e-4f);
    // The end value itself is already outside, so the 0.5 left by the update at 1936 stays.
    // Counted as inside, it would give 0.
    fade.update(2000);
    EXPECT_NEAR(cur.color.a, 0.5f, 1e-4f) << "out of range: nothing changes";
}

TEST_F(ChapterMap, ATapOnAnOpenLevelOpensItsStartPopup) {
    Vals::Inst()._LevelCountPerMap = {30, 30};
    Vals::Inst()._totalLevelCount = 60;
    MapsManager& m = Map(0, 5);
    Frames(40);
    // Button 8 is level 9, beyond the open level 5, so no pop-up may appear.
    Button(m, 8).ButtonClick(); // locked
    Frames(1);
    EXPECT_EQ(GameObject::FindObjectOfType<PopupManager>(), nullptr);
    Button(m, 3).ButtonClick();
    Frames(1);
    PopupManager* p = GameObject::FindObjectOfType<PopupManager>();
    ASSERT_NE(p, nullptr);
    // The pop-up counts levels from 1, so button 3 gives level 4.
    EXPECT_EQ(p->m_level, 4);
}

} // namespace
