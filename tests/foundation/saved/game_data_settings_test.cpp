/*
 * Exercises the settings and skins that M_GameData keeps in Prefs, checking both the getters'
 * answers and the raw keys behind them. Each test starts from an in-memory store with no keys, so
 * a getter first answers with its default; a setter then writes, and the test reads back through
 * the getter, the key or both. Sound and music have two keys each, one for the applied state and
 * one for the player's choice, and resumeAudiostates copies the choice back over the applied
 * state. Skin keys are put together from enumerator names, so those names are part of the saved
 * format.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/Debug.h"
#include "engine/Engine.h"
#include "engine/Object.h"
#include "engine/Prefs.h"
#include "engine/Skeleton.h"
#include "foundation/saved/M_GameData.h"
#include "platform/DataNetManager.h"

namespace {

using engine::Prefs;

class SettingsTest : public ::testing::Test {
protected:
    // The store is opened before the runtime values are reset. Both steps are needed, because
    // M_GameData also holds static values that outlive a test and are not in Prefs.
    void SetUp() override {
        engine::Engine::Reset();
        Prefs::OpenInMemory();
        M_GameData::ResetRuntimeValues();
    }
};

// No key exists yet, so each answer is the getter's own default. For the language and the surplus
// gift index, -1 stands for nothing chosen, which keeps 0 free as a real value.
TEST_F(SettingsTest, FreshInstallDefaults) {
    EXPECT_TRUE(M_GameData::getIsAudioOpen());
    EXPECT_TRUE(M_GameData::getIsMusicOpen());
    EXPECT_TRUE(M_GameData::isAudioOpen());
    EXPECT_TRUE(M_GameData::isMusicOpen());
    EXPECT_EQ(M_GameData::LanguageSelectType(), -1);
    EXPECT_FALSE(M_GameData::IsPrivacyProvided());
    EXPECT_EQ(M_GameData::GetFBID(), "");
    EXPECT_EQ(M_GameData::PlayerFBID(), "");
    EXPECT_TRUE(M_GameData::IsFirstOpenGame());
    EXPECT_FALSE(M_GameData::IsNewRecord());
    EXPECT_EQ(M_GameData::CurrentSurplusGiftIndex(), -1);
    EXPECT_TRUE(M_GameData::IsFirsTimeUnlockCollege());
    EXPECT_TRUE(M_GameData::GetIsCollegeActive());
    EXPECT_FALSE(M_GameData::GetIsCollegeOpen());
    EXPECT_FALSE(M_GameData::isGuideOpened(1));
    EXPECT_FALSE(M_GameData::IsScreenTall());
}

TEST_F(SettingsTest, MusicOffInTheMenuStaysOffAfterResume) {
    // The menu toggles the player's choice (isReal): both keys are written.
    M_GameData::setIsMusicOpen(!M_GameData::isMusicOpen(), true);
    // The default -9 is a value the setter does not write, so an absent key can't pass for a
    // stored 0.
    EXPECT_EQ(Prefs::GetInt("Dazev3_IsMusicOpen", -9), 0);
    EXPECT_EQ(Prefs::GetInt("Dazev3_RealMusicOpen", -9), 0);
    // Resume applies the player's choice. That choice is off as well, so the music must not come
    // back.
    M_GameData::resumeAudiostates();
    EXPECT_EQ(Prefs::GetInt("Dazev3_IsMusicOpen", -9), 0);
    EXPECT_EQ(Prefs::GetInt("Dazev3_RealMusicOpen", -9), 0);
    EXPECT_TRUE(M_GameData::getIsAudioOpen()); // sound untouched
}

TEST_F(SettingsTest, AppliedStateAloneIsTakenBackByResume) {
    // With isReal false only the applied key is written. The choice key stays absent and counts as
    // on, so resume turns the sound on again.
    M_GameData::setIsAudioOpen(false, false); // muted for a moment, not the player's choice
    EXPECT_FALSE(M_GameData::getIsAudioOpen());
    EXPECT_FALSE(Prefs::HasKey("Dazev3_RealAudioOpen"));
    M_GameData::resumeAudiostates();
    EXPECT_TRUE(M_GameData::getIsAudioOpen());
}

TEST_F(SettingsTest, GuideFlagsUseTheLevelNumberInTheKey) {
    Prefs::SetInt("guide_12", 1);
    EXPECT_TRUE(M_GameData::isGuideOpened(12));
    // Keys are compared whole: guide_12 must not answer for level 1, though it begins with
    // guide_1.
    EXPECT_FALSE(M_GameData::isGuideOpened(1));
    M_GameData::guideEnd(27);
    EXPECT_EQ(Prefs::GetInt("guide_27", 0), 1);
}

TEST_F(SettingsTest, TaskTodayAlwaysReadsTrue) {
    M_GameData::IfHasShowTaskToday(false);
    EXPECT_EQ(Prefs::GetInt("HasShowTaskToday", -1), 0);
    EXPECT_TRUE(M_GameData::IfHasShowTaskToday());
}

TEST_F(SettingsTest, SetFBIDPointsTheDataClientAtTheIdThenSavesIt) {
    M_GameData::SetFBID("fb-42");
    // One call has to reach two places, the saved id and the data client's user id; if they
    // differed, requests would go out under another id than the saved one.
    EXPECT_EQ(M_GameData::GetFBID(), "fb-42");
    EXPECT_EQ(DataNetManager::userId(), "fb-42");
    M_GameData::SetFBID(""); // signing out
    EXPECT_EQ(Prefs::GetString("Dazev3_FBID", "x"), "");
}

TEST_F(SettingsTest, FlagsThatCountOnlyOne) {
    // These flags are true only when 1; a stray 2 reads false.
    Prefs::SetInt("IsPrivacyProvided_mopub", 2);
    Prefs::SetInt("IsFirstOpenGame", 2);
    EXPECT_FALSE(M_GameData::IsPrivacyProvided());
    EXPECT_FALSE(M_GameData::IsFirstOpenGame());
    Prefs::SetInt("Dazev3_IsAudioOpen", 2); // and this one when not 0
    EXPECT_TRUE(M_GameData::getIsAudioOpen());
}

TEST_F(SettingsTest, WinnerInfoRoundTripsUnderItsFiveKeys) {
    M_Functions::WinnerInfo w;
    w.Name = "Ann";
    w.score = 9100;
    w.Time = "12:30";
    w.College = M_CollegeName::Duggly;
    w.WinnerFBID = "fb-1";
    // The slot number 7 is appended to each key, so winners of different slots do not overwrite
    // one another.
    M_GameData::setWinnerInfo(7, w);
    EXPECT_EQ(Prefs::GetInt("Dazev3_WinnerScore7", 0), 9100);
    // The college is saved as its number, and Duggly is 3. Reordering the enumerators would change
    // the meaning of values already saved.
    EXPECT_EQ(Prefs::GetInt("Dazev3_WinnerCollege7", 0), 3);
    const M_Functions::WinnerInfo r = M_GameData::getWinnerInfo(7);
    EXPECT_EQ(r.Name, "Ann");
    EXPECT_EQ(r.Time, "12:30");
    EXPECT_EQ(r.WinnerFBID, "fb-1");
    EXPECT_EQ(r.College, M_CollegeName::Duggly);
    // Slot 8 was not written, so its score falls back to 0 instead of picking up slot 7's.
    EXPECT_EQ(M_GameData::getWinnerInfo(8).score, 0);
}

// ---- skins ------------------------------------------------------------------------------------

TEST_F(SettingsTest, FreshInstallWearsPfOwnsNothingAndMapsAreDefault) {
    // Roles are walked by number, 0 to 5, and maps below by 0 to 2. An added enumerator is not
    // covered until these bounds grow.
    for (int r = 0; r <= 5; ++r) {
        const auto role = static_cast<RoleType>(r);
        EXPECT_EQ(M_GameData::GetPlayerWearSkinName(role), "pf");
        EXPECT_FALSE(M_GameData::GetPlayerOwnSkin(role, "Star"));
    }
    for (int m = 0; m < 3; ++m) {
        const auto map = static_cast<MapType>(m);
        EXPECT_EQ(M_GameData::GetMapWearSkinType(map), MapSkinType::Default);
        EXPECT_FALSE(M_GameData::GetMapOwnSkin(map, MapSkinType::Valentine));
    }
}

TEST_F(SettingsTest, SkinKeysAreBuiltFromEnumeratorNames) {
    // The role skin key is the enumerator name plus the skin name, and the owned key puts
    // RoleOwnRoleSkin in front of it. Renaming an enumerator would therefore orphan what players
    // have saved.
    EXPECT_EQ(M_GameData::GetRoleSkinsKey(RoleType::RoleRed, "Star"), "RoleRedStar");
    EXPECT_EQ(M_GameData::GetPlayerOwnSkinKey(RoleType::RoleYellow, "Star"),
              "RoleOwnRoleSkinRoleYellowStar");
    // Starts from a finished role skin key and adds only the prefix, so it must agree with the
    // form that takes role and skin.
    EXPECT_EQ(M_GameData::GetPlayerOwnSkinKeyByRoleSkinKey("RoleRedStar"),
              "RoleOwnRoleSkinRoleRedStar");
    EXPECT_EQ(M_GameData::GetMapSkinInfoKey(MapType::MapSea, MapSkinType::Valentine),
              "MapSeaValentine");
    // A number outside the enumeration is written as its digits.
    EXPECT_EQ(M_GameData::GetPlayerOwnSkinKey(static_cast<RoleType>(7), "Star"),
              "RoleOwnRoleSkin7Star");
    // A role number with no enumerator is still saved, under its digits, instead of being refused.
    M_GameData::SetPlayerWearSkinName(static_cast<RoleType>(7), "Star");
    EXPECT_EQ(Prefs::GetString("RoleAlreadyWearSkin7"), "Star");
}

TEST_F(SettingsTest, OwnedSkinReadsTheSameThroughBothForms) {
    M_GameData::SetPlayerOwnSkin(RoleType::RoleBlue, "Pirate");
    EXPECT_TRUE(M_GameData::GetPlayerOwnSkin(RoleType::RoleBlue, "Pirate"));
    // The second form takes the finished owned key, as built here, and not the shorter role skin
    // key.
    EXPECT_TRUE(M_GameData::GetPlayerOwnSkin(
        M_GameData::GetPlayerOwnSkinKey(RoleType::RoleBlue, "Pirate")));
    EXPECT_FALSE(M_GameData::GetPlayerOwnSkin(RoleType::RoleRed, "Pirate"));
    M_GameData::SetMapOwnSkin(MapType::MapSky, MapSkinType::Valentine);
    // Map skins have their own prefix, followed by the map and skin names.
    EXPECT_EQ(Prefs::GetInt("RoleOwnMapSkinMapSkyValentine"), 1);
}

TEST_F(SettingsTest, ChosenMapSkinIsTheOneDrawn) {
    M_GameData::SetMapWearSkinType(MapType::MapIsland, MapSkinType::Valentine);
    // The worn map skin is saved as a number under a key for each map: Valentine is 1, and the sea
    // map keeps its default.
    EXPECT_EQ(Prefs::GetInt("MapWearSkinTypeMapIsland", -9), 1);
    EXPECT_EQ(M_GameData::GetMapWearSkinType(MapType::MapIsland), MapSkinType::Valentine);
    EXPECT_EQ(M_GameData::GetMapWearSkinType(MapType::MapSea), MapSkinType::Default);
}

TEST_F(SettingsTest, HeroWearsItsRolesSkin) {
    // Registers a small skeleton in memory, so the load below needs no asset. Its skins list
    // decides which names can be worn: Star is in it and Gone is not.
    engine::SkeletonData::Register(
        "LevelRes/Skeletons/HeroTest",
        engine::SkeletonData::Parse(R"({"animations": {"idle": {"duration": 1}},
                                       "skins": ["default", "pf", "Star"]})",
                                    "HeroTest"));
    engine::GameObject& go = engine::GameObject::Create("Hero");
    auto& ani = go.AddComponent<engine::SkeletonAnimation>();
    ani.skeletonData = engine::SkeletonData::Load("LevelRes/Skeletons/HeroTest");
    // The skeleton is built from the data assigned just above, so the data has to be set first.
    ani.Initialize();
    // Nothing was saved for this role yet, so it gets the default pf.
    M_GameData::SetRoleWearSkin(RoleType::RoleBlue, ani);
    EXPECT_EQ(ani.skeleton().skinName(), "pf");
    M_GameData::SetPlayerWearSkinName(RoleType::RoleBlue, "Star");
    M_GameData::SetRoleWearSkin(RoleType::RoleBlue, ani);
    EXPECT_EQ(ani.skeleton().skinName(), "Star");
    M_GameData::SetPlayerWearSkinName(RoleType::RoleBlue, "Gone");
    // Created before the call, since it has to be listening when the error is logged.
    engine::Debug::Capture log;
    M_GameData::SetRoleWearSkin(RoleType::RoleBlue, ani); // a skin the skeleton lacks
    // An unknown skin leaves the one worn before in place; the saved name stays Gone.
    EXPECT_EQ(ani.skeleton().skinName(), "Star");
    EXPECT_TRUE(log.ContainsError("Skin not found: Gone"));
}

TEST_F(SettingsTest, SnapshotSkinListMarksEachKeyOwned) {
    M_GameData::RestoreOwnSkins("");
    // The prefix alone must not end up as a key, since it names neither role nor skin.
    EXPECT_FALSE(Prefs::HasKey("RoleOwnRoleSkin"));
    // The list holds role skin keys separated by spaces, and each one gets the owned prefix.
    M_GameData::RestoreOwnSkins("RoleRedStar RoleBluePirate");
    EXPECT_TRUE(M_GameData::GetPlayerOwnSkin(RoleType::RoleRed, "Star"));
    EXPECT_TRUE(M_GameData::GetPlayerOwnSkin(RoleType::RoleBlue, "Pirate"));
}

} // namespace
