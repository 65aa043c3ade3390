/*
 * Checks how the tuning values are read from JSON, which defaults stand in for missing or badly
 * typed fields, and how the lookups built on them behave. Vals objects made in a test are
 * independent, while Vals::Inst() is one cached object whose changes last. The chapter tests also
 * read a saved level count from the preferences, so their fixture opens an in-memory store for
 * each test.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/Debug.h"
#include "engine/Prefs.h"
#include "foundation/tuning/Config.h"
#include "foundation/tuning/M_Functions.h"
#include "foundation/tuning/Vals.h"

using nlohmann::json;

TEST(Vals, DefaultsHoldForFieldsTheAssetLeavesOut) {
    const Vals v = Vals::FromJson(json::object());
    EXPECT_EQ(v.ScreenShotStartLevel, 1);
    EXPECT_EQ(v._goldAdsStartLevel, 10);
    EXPECT_EQ(v._adVideoMax, 5);
    EXPECT_FLOAT_EQ(v.StoneMakeSpeed, 0.2f);
    EXPECT_FLOAT_EQ(v._maxEndLightlingTime, 1.0f);
    EXPECT_FLOAT_EQ(v._mapCloudPosCurve, 6.0f);
    // The default minimum is above the maximum, so code using this range must not assume that the
    // two are ordered.
    EXPECT_FLOAT_EQ(v._mapImgScale._min, 2.0f);
    EXPECT_FLOAT_EQ(v._mapImgScale._max, 0.0f);
    EXPECT_FLOAT_EQ(v._mapCloudBackRange._max, 1024.0f);
    EXPECT_TRUE(v.haveActivity);
    EXPECT_TRUE(v.haveActivityEnergy);
    EXPECT_FALSE(v._isTestMod);
    EXPECT_TRUE(v._LevelCountPerMap.empty());
}

TEST(Vals, ReadsFieldsAndKeepsDefaultsOfWronglyTypedOnes) {
    // One document mixes good fields with bad ones, to show that a bad field leaves the reading of
    // the others intact.
    const json data = json::parse(R"({
        "_totalLevelCount": 120,
        "_LevelCountPerMap": [10, 20, 50],
        "_isTestMod": true,
        "_mapImgScaleRange": [0, 1400],
        "_floatScoreColors": [[1, 0, 0], {"r": 0, "g": 1, "b": 0, "a": 0.5}],
        "_batSprCfg": [{"_color": "Color_R", "_sprBase": "bat_r", "_sprList": ["a", "b", "c"]}],
        "_adIconRect": [1, 2, 3, 4],
        "passDoorInfo": {"InPosOffset": [0, -60, 0], "Out_Curve_Scale": [[0, 1], [1, 0]]},
        "_adVideoMax": "many",
        "_toolUnlockLevels": [3, "x"]
    })");
    // Must exist before FromJson runs, since the errors checked below are logged during the
    // reading.
    engine::Debug::Capture capture;
    const Vals v = Vals::FromJson(data);
    EXPECT_EQ(v._totalLevelCount, 120);
    EXPECT_EQ(v._LevelCountPerMap, (std::vector<int>{10, 20, 50}));
    EXPECT_TRUE(v._isTestMod);
    EXPECT_FLOAT_EQ(v._mapImgScaleRange.Dis(), 1400.0f);
    ASSERT_EQ(v._floatScoreColors.size(), 2u);
    // A colour given as an array of three gets alpha 1; the object form brings its own 0.5.
    EXPECT_FLOAT_EQ(v._floatScoreColors[0].a, 1.0f);
    EXPECT_FLOAT_EQ(v._floatScoreColors[1].a, 0.5f);
    ASSERT_EQ(v._batSprCfg.size(), 1u);
    EXPECT_EQ(v._batSprCfg[0]._color, M_ItemColor::Color_R);
    EXPECT_EQ(v._batSprCfg[0]._sprList.size(), 3u);
    EXPECT_FLOAT_EQ(v._adIconRect.height, 4.0f);
    EXPECT_FLOAT_EQ(v.passDoorInfo.InPosOffset.y, -60.0f);
    // The curve is given as pairs of time and value, so [1, 0] makes it 0 at time 1.
    EXPECT_FLOAT_EQ(v.passDoorInfo.Out_Curve_Scale.Evaluate(1.0f), 0.0f);
    EXPECT_EQ(v._adVideoMax, 5);              // wrong type: default kept
    EXPECT_TRUE(v._toolUnlockLevels.empty()); // a bad element keeps the whole default
    EXPECT_TRUE(capture.ContainsError("_adVideoMax"));
    EXPECT_TRUE(capture.ContainsError("_toolUnlockLevels"));
}

TEST(Vals, InstReadsTheShippedAssetOnceAndKeepsChanges) {
    // Drops an instance that an earlier test may have loaded or changed, so that the first Inst()
    // below has to read anew.
    Vals::ClearCache();
    Vals& a = Vals::Inst();
    Vals& b = Vals::Inst();
    EXPECT_EQ(&a, &b);
    EXPECT_EQ(a._goldAdsStartLevel, 10);
    const int saved = a._totalLevelCount;
    a.SetTotalLevelCount(345);
    EXPECT_EQ(Vals::Inst()._totalLevelCount, 345);
    // The instance outlives this test, so the count is put back for the tests after it.
    a.SetTotalLevelCount(saved);
}

TEST(Vals, BatSpriteConfigFirstOfItsColour) {
    Vals v;
    // Two entries share a colour on purpose: the search stops at the first. A colour without an
    // entry gives an empty configuration and an error naming it.
    v._batSprCfg = {{M_ItemColor::Color_G, "g1", {}}, {M_ItemColor::Color_G, "g2", {}}};
    EXPECT_EQ(v.getBatSprCfg(M_ItemColor::Color_G)._sprBase, "g1");
    engine::Debug::Capture capture;
    EXPECT_EQ(v.getBatSprCfg(M_ItemColor::Color_R)._sprBase, "");
    EXPECT_TRUE(capture.ContainsError("no spr cfg : Color_R"));
}

namespace {

class LevelCountPerMap : public ::testing::Test {
protected:
    // A fresh store for each test matters to the one below that counts on no saved level count.
    void SetUp() override { engine::Prefs::OpenInMemory(); }
    void TearDown() override { engine::Prefs::Close(); }
};

} // namespace

TEST_F(LevelCountPerMap, ExtraLevelsBecomeANewLastChapter) {
    Vals v;
    v._LevelCountPerMap = {10, 20, 50};
    v._totalLevelCount = 80;
    // The saved count wins over _totalLevelCount: the chapters hold 10 + 20 + 50 = 80 levels, so
    // 100 - 80 = 20 go into a fourth chapter. Using the 80 set above would add none.
    engine::Prefs::SetInt(M_Functions::HupdateFilesCount, 100);
    engine::Debug::Capture capture;
    v.AddLevelCountPerMap();
    EXPECT_EQ(v._LevelCountPerMap, (std::vector<int>{10, 20, 50, 20}));
    EXPECT_TRUE(capture.Contains("20  ******LevelCountPerMap: 4", engine::Debug::Level::Log));
}

TEST_F(LevelCountPerMap, NoChapterOfZeroOrFewerLevels) {
    // 80 leaves no extra levels and 70 leaves -10; neither may add a chapter.
    for (const int saved : {80, 70}) {
        Vals v;
        v._LevelCountPerMap = {10, 20, 50};
        engine::Prefs::SetInt(M_Functions::HupdateFilesCount, saved);
        v.AddLevelCountPerMap();
        EXPECT_EQ(v._LevelCountPerMap, (std::vector<int>{10, 20, 50})) << saved;
    }
}

TEST_F(LevelCountPerMap, WithoutASavedCountTheTotalLevelCountHolds) {
    Vals v;
    v._LevelCountPerMap = {10, 20};
    v._totalLevelCount = 55;
    v.AddLevelCountPerMap();
    // With no saved count, 55 - (10 + 20) = 25 levels form the new chapter.
    EXPECT_EQ(v._LevelCountPerMap, (std::vector<int>{10, 20, 25}));
}

TEST(Config, BuildSwitchesAndSceneNames) {
    EXPECT_TRUE(Config::HasAndroidConnect);
    EXPECT_FALSE(Config::AuxAndroid);
    // Changing the map and leaving a level both lead to the same scene.
    EXPECT_EQ(Config::Scenes_MapChange, "MapSence");
    EXPECT_EQ(Config::Scenes_LevelReplay, "LevelScene");
    EXPECT_EQ(Config::Scenes_LevelOut, "MapSence");
}
