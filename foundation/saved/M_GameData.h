#pragma once

// M_GameData: the one facade over the player's saved state, plus the hidden persistent
// "GameData" object that carries the named singletons.
//
// Every getter reads the preferences when called and every setter writes them at once;
// nothing is cached. Definitions are split by key family:
//   M_GameData.cpp          encodings, the "GameData" object, its singletons, quit
//   M_GameData_Price.cpp    store prices of the consumable products
//   M_GameData_Hearts.cpp   hearts, the refill step and its notification
//   M_GameData_Progress.cpp newest level, stars, scores, chapters, failures, win streak
//   M_GameData_Stock.cpp    gold, unlimited lives, boosters, pre-level items, reward packs
//   M_GameData_Activities.cpp  activity slots and the month's finished record
//   M_GameData_DayEvent.cpp the day events (day windows, counters, draws, one-/two-star list)
//   M_GameData_Offers.cpp   the ads switch, VIP, timed offers, piggy bank, gold pack, award
//   M_GameData_Daily.cpp    daily bonus, gold chests, video pacing, gold for video, rate-us
//   M_GameData_Monthly.cpp  Watering, Fertilizer, DoubleSweet, ValentineDay, the calendar
//
// Index of this header:
//   1. encodings       2. run-time values      3. singletons and the component
//   4. prices          5. hearts               6. neighbouring families used here
//   7. later families  8. settings, accounts   9. skins
//   10. progress       11. stock               12. activity slots     13. day events
//   14. offers, VIP    15. daily rewards       16. monthly events

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/enums/ActivityName.h"
#include "foundation/enums/ActivityReward.h"
#include "foundation/enums/PackType.h"
#include "engine/Object.h"
#include "foundation/tuning/M_Functions.h"
#include "foundation/enums/MapSkinType.h"
#include "foundation/enums/MapType.h"
#include "foundation/enums/RoleType.h"
#include "foundation/saved/OfferEnums.h"
#include "foundation/enums/M_Tool_Type.h"
#include "foundation/enums/ResourceType.h"

namespace engine {
class SkeletonAnimation;
}

class M_GameData : public engine::Component {
public:
    // ---- 1. Encodings --------------------------------------------------------------------
    // Flags: written 0/1. Two readings exist; each key family says which one it uses.
    static bool GetFlagIsOne(std::string_view key, int def);
    static bool GetFlagNonZero(std::string_view key, int def);
    static void SetFlag(std::string_view key, bool value);

    // Time stamps: decimal text of local seconds since 1970, default "0" (never set).
    // Text that does not parse is logged and read as 0.
    static int64_t GetStamp(std::string_view key);
    static void SetStamp(std::string_view key, int64_t stamp);
    static void SetStampNow(std::string_view key);
    static int64_t ParseStamp(std::string_view text);

    // Day number: a stamp / 86400, cut.
    static int DayNumber(int64_t stamp) { return static_cast<int>(stamp / 86400); }

    // Week number: calendar year of today x 1000 + ISO-8601 week of today (the calendar year,
    // not the week's year: 31 December in week 1 gives year x 1000 + 1).
    static int64_t GetWeekNumberNow();

    // Heart stamp: local seconds since 0001-01-01 modulo 10^7 (repeats every ~115.7 days).
    static float GetHeartStampNow();
    // Year-one seconds: local seconds since 0001-01-01.
    static int64_t GetYearOneSecondsNow();

    // Month numbers are yyyymm; month 13 stands for January of the next year.
    static int CheckYearMonthValid(int yyyymm);

    // ---- 2. Run-time values (never saved; defaults at every start) --------------------------
    inline static std::string m_Name = "GameData";
    inline static bool m_IsDestroying = false;
    inline static std::map<std::string, std::string> priceDic;
    inline static std::function<void(int level, int stars)> onLevelWinEvent;
    inline static bool IsHeartEmpty = true;
    inline static int starNumTransferToCoin = 0;
    inline static int starNumPreviousOnLevel = 0;
    inline static bool isChallengeMod = false;
    inline static bool isModGrow = false;
    inline static std::array<bool, 4> m_PreItemUse{};
    inline static int curGameUseTool_Hammer = 0;
    inline static int curGameUseTool_FlyBroom = 0;
    inline static int curGameUseTool_MagicCap = 0;
    inline static int64_t m_NoAdsTime = 604800;
    inline static bool CanDailyBonusShow = false;
    inline static bool isAlreadyShowNovice = true;
    inline static bool isAlreadyShowWeekly = true;
    inline static bool isAlreadyFail = false;
    inline static bool isAlreadyFailForWeekly = false;
    inline static int SkinSaleActivityCode_Summer = 1;
    inline static bool specialSaleState = true;
    inline static int GoldAdsMaxCount = 5;
    inline static bool isTall = false;
    inline static std::string tmpStringBuilder;

    // Puts every run-time value back to its default (a new run; tests).
    static void ResetRuntimeValues();

    // ---- 3. Named singletons on the "GameData" object ----------------------------------------
    using InstanceFactory = std::function<engine::Component&(engine::GameObject&)>;

    // The component registered under `name`, made on first use; none for an unknown name.
    static engine::Component* getInstance(const std::string& name);
    template <typename T> static T* getInstance(const std::string& name) {
        return dynamic_cast<T*>(getInstance(name));
    }
    static bool IsCreatedInstance(const std::string& name);
    static void RemoveInstance(const std::string& name);
    static bool IsDestroying() { return m_IsDestroying; }

    // The component classes that getInstance may create, by class name. "LevelSounds" is
    // known from the start; other singleton classes add their factory once.
    static void RegisterInstanceType(const std::string& name, InstanceFactory factory);

    // The "GameData" object, or none.
    static engine::GameObject* Container();

    // Component callbacks.
    void Awake() override;
    void Start() override;
    void OnApplicationQuit() override;

    // ---- 4. Store prices of the consumable products --------------------------------------------
    void CallIapConsumeDetails();
    static void SetPriceDic(const std::string& id, const std::string& price);
    static std::string GetConsumePriceByID(const std::string& id);

    // ---- 5. Hearts --------------------------------------------------------------------------
    static constexpr int HeartPeriodSeconds = 1800;
    static int getHeart();
    static void setHeart(int hearts);
    static bool getHeartUse();
    static void setHeartUse(bool use);
    static int GetHeartUpperLimitCount();
    static int getTimer();
    static void setTimer(int seconds);
    static float getTimeStamp();
    static void SetTimeStamp(float stamp);
    // One refill step: hearts earned since the last step, the timer, the notification.
    static void UpdateHeart();
    // The quit-time part: a last refill step and the hearts-full notification when needed.
    static void HandleQuitHearts();

    // ---- 6. Neighbouring families used by the hearts ------------------------------------------
    static bool IsVIPPlayer();
    static bool GetActivityIsUseHeart();
    static void SetActivityIsUseHeart(bool used);
    // Rebuilds the list of levels with one or two stars (day events); run once per process.
    static void ConstructUnFullStarLevelData();
    static bool GetIsPlayAds();                     // offers
    static bool GetIsHaveMapsActivtyEnergyReward(); // activity slots

    // ---- 7. The key families ---------------------------------------------------------------
    // Sections 8 to 16 below hold one family each, defined in its own file:
    //   8  settings, accounts, one-time flags   M_GameData_Settings.cpp
    //   9  skin ownership                       M_GameData_Skins.cpp
    //   10 progress, levels and chapters        M_GameData_Progress.cpp
    //   11 gold, lives and boosters             M_GameData_Stock.cpp (hearts: section 5)
    //   12 activity slots and energy            M_GameData_Activities.cpp
    //   13 day events                           M_GameData_DayEvent.cpp (also defines
    //                                           ConstructUnFullStarLevelData, section 6)
    //   14 offers, VIP and no-ads               M_GameData_Offers.cpp (also defines
    //                                           IsVIPPlayer and GetIsPlayAds, section 6)
    //   15 daily rewards, ad timers, rate-us    M_GameData_Daily.cpp
    //   16 monthly and seasonal events          M_GameData_Monthly.cpp
    // Keys are built with the encodings of section 1. A saved value that the game reads as a
    // property is a getter Name() and a setter Name(value).

    // ---- 8. Settings, accounts and one-time flags (M_GameData_Settings.cpp) -------------------
    // Sound and music each keep the state applied now and the player's own choice ("Real").
    static bool getIsAudioOpen();
    static bool getIsMusicOpen();
    // Writes the applied state; with isReal also the player's choice.
    static void setIsAudioOpen(bool open, bool isReal);
    static void setIsMusicOpen(bool open, bool isReal);
    static bool isAudioOpen();
    static void isAudioOpen(bool open);
    static bool isMusicOpen();
    static void isMusicOpen(bool open);
    // Applies the player's choices again.
    static void resumeAudiostates();
    // −1 until the player picks a language, else a LanguageType number.
    static int LanguageSelectType();
    static void LanguageSelectType(int type);
    static bool IsPrivacyProvided();
    static void IsPrivacyProvided(bool provided);

    // Accounts and cloud save.
    static std::string GetFBID();
    // Points the data-server client at the new id first, then saves it ("" signs out).
    static void SetFBID(const std::string& id);
    static std::string PlayerFBID();
    static void PlayerFBID(const std::string& id);
    static bool IsNewRecord();
    static void IsNewRecord(bool hold);
    static int AiDataCollectHistoryID();
    static void AiDataCollectHistoryID(int id);

    // One-time flags, tips and indexes kept for other screens.
    static bool isGuideOpened(int level);
    static void guideEnd(int level);
    static bool HasGiftAdsGuided();
    static void HasGiftAdsGuided(bool shown);
    static bool HasTaskGuided();
    static void HasTaskGuided(bool shown);
    static int TatagumTips();
    static void TatagumTips(int value);
    static int BuildModeNewTips();
    static void BuildModeNewTips(int value);
    // The getter answers true whatever was saved; the title scene only ever writes false.
    static bool IfHasShowTaskToday();
    static void IfHasShowTaskToday(bool shown);
    static bool IsFirstOpenGame();
    static void IsFirstOpenGame(bool first);
    static int rwOwnStar();
    static void rwOwnStar(int stars);
    static void SetLoadingIndex(int index);
    static int GetLoadingIndex();
    static int CurrentDecorateIndex();
    static void CurrentDecorateIndex(int index);
    static int CurrentSurplusGiftIndex();
    static void CurrentSurplusGiftIndex(int index);
    // The run-time tall-screen flag (isTall).
    static bool IsScreenTall();
    static void IsScreenTall(bool tall);
    static void CheckIsScreenTall();

    // Keys of the older account and college screens; nothing else calls them.
    static std::string GetUserName();
    static void SetUserName(const std::string& name);
    static std::string GetUserMail();
    static void SetUserMail(const std::string& mail);
    static int GetUserCollege();
    static void SetUserCollege(int college);
    static bool GetIsCollegeUnlock();
    static void SetIsCollegeUnlock(bool unlocked);
    static bool IsFirsTimeUnlockCollege();
    static void RecordFirsTimeUnlockCollege();
    static bool GetIsCollegeOpen();
    static void SetIsCollegeOpen(bool open);
    static bool GetIsCollegeActive();
    static void SetIsCollegeActive(bool active);
    static int GetChallengeRound();
    static void SetChallengeRound(int round);
    static M_Functions::WinnerInfo getWinnerInfo(int level);
    static void setWinnerInfo(int level, const M_Functions::WinnerInfo& info);

    // A message of the older social feature; nothing makes or reads these any more.
    struct MessageInfo {
        std::string Type;
        std::string Name;
        std::string FBID;
        std::string ReQuestID;
        std::string Message;
    };
    inline static std::vector<MessageInfo> M_Messages;

    // ---- 9. Skin ownership (M_GameData_Skins.cpp) ---------------------------------------------
    // Keys are built from the enumerators' names (a number outside an enumeration is written as
    // its digits); a role without a chosen skin wears "pf".
    static std::string GetPlayerWearSkinName(RoleType role);
    static void SetPlayerWearSkinName(RoleType role, const std::string& skinName);
    static bool GetPlayerOwnSkin(RoleType role, const std::string& skinName);
    static void SetPlayerOwnSkin(RoleType role, const std::string& skinName);
    // The forms taking a whole "RoleOwnRoleSkin" key.
    static bool GetPlayerOwnSkin(const std::string& key);
    static void SetPlayerOwnSkin(const std::string& key);
    static bool GetMapOwnSkin(MapType map, MapSkinType skinType);
    static void SetMapOwnSkin(MapType map, MapSkinType skinType);
    static void SetMapWearSkinType(MapType map, MapSkinType skinType);
    // The skin the map draws: the stored choice, Default when none is stored.
    static MapSkinType GetMapWearSkinType(MapType map);
    // Key builders (write nothing).
    static std::string GetRoleSkinsKey(RoleType role, const std::string& skinName);
    static std::string GetPlayerOwnSkinKey(RoleType role, const std::string& skinName);
    static std::string GetPlayerOwnSkinKeyByRoleSkinKey(const std::string& roleSkinKey);
    static std::string GetMapSkinInfoKey(MapType map, MapSkinType skinType);
    // Dresses a hero animation in the skin its role wears.
    static void SetRoleWearSkin(RoleType role, engine::SkeletonAnimation& animation);
    // Marks owned every role skin of a cloud snapshot's list (keys separated by single spaces).
    static void RestoreOwnSkins(const std::string& ownSkinsSaveInfoStr);

    // ---- 10. Progress, levels and chapters (M_GameData_Progress.cpp) ---------------------------
    // Levels count from 1, maps (chapters) from 0; an activity level's id is 110000 + activity
    // index x 100000 + activity map x 10000 + level.
    static int getLastLevel();
    // Raises the newest level (never lowers it outside test mode); milestones send their
    // attribution event.
    static void setLastLevel(int n);
    // The level being played: "MapLevel", or the activity level's id while one is played and
    // isNoActivity is false.
    static int getMapLevel(bool isNoActivity);
    static void setMapLevel(int n);
    static void setMapLevel_Next(int n);
    static void ResetMapLevel();
    static bool IsNewLevel();
    static int getLevelStar(int level);
    static void setLevelStar(int level, int star);
    static int getTotalStar(int endLevel);
    static int GetLevelScore(int level);
    static void SetLevelScore(int level, int score); // only a better score is written
    static int GameMapID();
    static void GameMapID(int mapId); // clamped to the last map
    static bool IsMapLoadToTop();
    static void IsMapLoadToTop(bool value);
    static bool getIsOpenNewLevel();
    static void setIsOpenNewLevel(bool value);
    static bool IsNewItemUnlock();
    static void IsNewItemUnlock(bool value);
    static bool getTurnNextLevel();
    static void setTurnNextLevel(bool value);
    static bool IsPlayedInCurrentMap();
    // Chapters from Vals._LevelCountPerMap.
    static int GetMapIdFromMapLevel(int level);
    static int TotalLevelCountBefore(int mapID);
    static int GetLevelCountFromLevel(int level);
    static int GetBtnIndexFromLevel(int level);
    static bool IsFirstLevelInMap(int level);
    // Map button state (M_LevelState), computed once from the level file's "GM" line.
    static int getLevelState(int level);
    static void setLevelState(int level, int state);
    // Failures since the last win (at most 5), the easing they give, the win streak.
    static void SetLevelEnd(int level, bool isFail);
    static int GetLevelFailTime(int level);
    static float GetLevelCollectionRate(int level);
    static int FailTimes();
    static void FailTimes(int value);
    static void SetWinLevel(int level);
    static void CheckFirstPlay();
    static void TriggerLevelWinEvent(int level, int starCount);
    static std::string GetLevelInfo();
    static bool isLastLevelContainsItem(int itemId);
    static int getMapIndex();
    static void setMapIndex(int index);
    static int getPreLevelInMap(int map);
    static void setPreLevelInMap(int map, int count);
    static void SetStarNumTransferToCoin(int n) { starNumTransferToCoin = n; }
    static int GetStarNumTransferToCoin() { return starNumTransferToCoin; }
    static void SetStarNumPreviousOnLevel(int n) { starNumPreviousOnLevel = n; }
    static int GetStarNumPreviousOnLevel() { return starNumPreviousOnLevel; }

    // ---- 11. Gold, lives and boosters (M_GameData_Stock.cpp; hearts stay in section 5) ----------
    // Gold lives in the obscured store; it has no floor and no cap (callers check first).
    static int GetPlayerGold();
    static void SetPlayerGold(int gold);
    static void AddPlayerGold(int amount, ResourceItemType source);
    static void AddPlayerGold(int amount, UseResourceType use);
    static void AddHeart();
    // Unlimited lives: a window from a stamp for a number of seconds. The first reader that
    // finds it over refills the hearts to the cap and deletes it.
    static bool IsLifeUnlimited();
    static int GetLifeUnlimitedTimeLeft();
    static std::optional<std::string> GetLifeUnlimitedTime();
    static void SetUnlimitedLivesTimeStamp(int seconds, ResourceItemType source);
    static void AddUnlimitedLivesTime(int seconds);
    static void ClearUnlimitedLivesTime();
    static std::string GetUnlimitedLivesTimeStamp();
    static int GetUnlimitedLivesTime();
    // Boosters.
    static int getToolCount(M_Tool_Type kind);
    static void AddTool(M_Tool_Type kind, int n, ResourceItemType source);
    static void UseTool(M_Tool_Type kind);
    static void ResetTool(M_Tool_Type kind, int n);
    static int getToolUnlockNum();
    static void setToolUnlockNum(int n);
    static void CheckUnlockTools();
    // Free booster time, at most 6 hours.
    static int GetToolFreeTimeLeft(M_Tool_Type kind);
    static void SetToolFreeTimeStamp(M_Tool_Type kind, int seconds);
    static void AddToolFreeTime(M_Tool_Type kind, int seconds);
    static void ClearToolFreeTime(M_Tool_Type kind);
    static std::string GetToolFreeTimeStamp(M_Tool_Type kind);
    static int GetToolFreeTime(M_Tool_Type kind);
    // Pre-level items (slots 1 to 4).
    static int GetPreItemUnlock();
    static void SetPreItemUnlock(int n); // only raises
    static void CheckPreitem();
    static int GetPreItem(int index);
    static void AddPreItem(int index, int count);
    static void UsePreItem(int index);
    // Boosters of each kind used in the level being played.
    static int CurGameUseTool_Hammer() { return curGameUseTool_Hammer; }
    static int CurGameUseTool_FlyBroom() { return curGameUseTool_FlyBroom; }
    static int CurGameUseTool_MagicCap() { return curGameUseTool_MagicCap; }
    // Grants the rewards of a pack in order; an empty list is an error and grants nothing.
    static void GetGiftInPackReward(const std::vector<ActivityReward>& list, PackType packType,
                                    bool isGoldChest);

    // ---- 12. Activity slots and energy activities (M_GameData_Activities.cpp) ------------------
    // Solo slot (Ice, Pearl, RichMan; Challenge has no ladder).
    static int GetActivityIndex();
    static void SetActivityIndex(int index); // sends "Activity:<name>:Start" first
    static int GetActivityMap(int index);
    static void SetActivityMap(int map, int index);
    static int GetActivityLevel();
    static void SetActivityLevel(int level);
    static bool GetIsInActivity();
    static void SetIsInActivity(bool value);
    static bool IsActivityLevel() { return GetIsInActivity(); }
    static bool GetActivityWin();
    static void SetActivityWin(bool value);
    static bool GetActivityIsEnd();
    static void SetActivityIsEnd(int value);
    static int64_t GetActivityEndTimeStamp();
    static void SetActivityEndTimeStamp(int64_t stamp);
    static int64_t GetActivityCountdown();     // max(0, end - now)
    static int64_t GetActivityCountdownLong(); // end - now
    static int GetActivityNextRewardIndex();
    static void SetActivityNextRewardIndex(int index);
    static bool GetActivityTakePrize();
    static void SetActivityTakePrize(bool value);
    static int64_t getActivityChallengeStartTime();
    static void setActivityChallengeStartTime(int64_t stamp);
    // Energy slot (OneWin, TotalWin).
    static int GetActivityEnergyIndex();
    static void SetActivityEnergyIndex(int index); // index >= 0 sends ":Start" first
    static int GetActivityEnergyBefIndex();
    static void SetActivityEnergyBefIndex(int index);
    static bool GetIsInActivityEnergy();
    static void SetIsInActivityEnergy(bool value);
    static bool GetIsFirstIntoActivityEnergy();
    static void SetIsFirstIntoActivityEnergy(bool value);
    static bool GetActivityEnergyIsEnd();
    static void SetActivityEnergyIsEnd(int value);
    static int64_t GetActivityEnergyEndTimeStamp();
    static void SetActivityEnergyEndTimeStamp(int64_t stamp);
    static int64_t GetActivityEnergyCountdown();
    static bool GetActivityEnergyTakePrize();
    static void SetActivityEnergyTakePrize(bool value);
    static int GetActivityEnergyOneWinBefLv();
    static void SetActivityEnergyOneWinBefLv(int value);
    static int GetActivityEnergyOneWinCurLv();
    static void SetActivityEnergyOneWinCurLv(int lv); // exactly 4 finishes OneWin
    static int GetActivityEnergyOneWinGetReward();
    static void SetActivityEnergyOneWinGetReward(int value); // at most 3
    static int GetActivityEnergyTotalWinBefLv();
    static void SetActivityEnergyTotalWinBefLv(int value);
    static int GetActivityEnergyTotalWinCurLv();
    static void SetActivityEnergyTotalWinCurLv(int value); // at most 20
    static bool GetActivityEnergyTotalWinComplete();
    static void SetActivityEnergyTotalWinComplete(int value);
    static std::vector<ActivityReward> GetMapsActivtyEnergyReward();
    inline static bool isOpenActvivtyEnergyPopup = false;
    static bool GetIsOpenActvivtyEnergyPopup() { return isOpenActvivtyEnergyPopup; }
    static void SetIsOpenActvivtyEnergyPopup(bool v) { isOpenActvivtyEnergyPopup = v; }
    // Day of the last daily draw.
    static int GetRefreshActivityDay();
    static void SetRefreshActivityDay(int day);
    // The month's finished record (the calendar's stamps).
    static bool IsActivityHaveFinished(ActivityName name);
    static void SetActivityFinished(ActivityName name);
    static void AddActivityStamp();
    static int MonthlyActivityCalendarStamp();
    static void MonthlyActivityCalendarStamp(int value);
    static int MonthlyActivityCalendarRefreshTime();
    static void MonthlyActivityCalendarRefreshTime(int yyyymm);
    static bool CheckAndClearState(); // true once per month, at its first call
    static void ClearAllActivityFinishedState();
    // The three steps of every finishing activity: one stamp per activity and month.
    static void FinishActivityForMonth(ActivityName name);
    inline static bool isOpenMonthlyActivityCalendarPopup = false;
    static bool GetIsShowMonthlyActivityCalendar() { return isOpenMonthlyActivityCalendarPopup; }
    static void SetIsShowMonthlyActivityCalendar(bool v) { isOpenMonthlyActivityCalendarPopup = v; }
    // Once-a-day pop-up flags by activity word.
    static bool CanShowCurrentActivityFirstOfDay(int64_t leftTime, const std::string& word);
    static void SetShowCurrentActivityFirstOfDay(const std::string& word);

    // ---- 13. Day events (M_GameData_DayEvent.cpp) -----------------------------------------------
    // Levels won with one or two stars, rebuilt once per process and kept current by
    // setLevelStar.
    inline static std::vector<int> m_UnFullStarLevelList;
    static int GetCanChallengeLevelCount() {
        return static_cast<int>(m_UnFullStarLevelList.size());
    }
    static void AddCanChallengeLevel(int level);
    static void RemoveCanChallengeLevel(int level);
    static constexpr int m_ChallengeCount = 3;
    inline static bool bCanShowChallengeUnFullLevel = false;
    // Day windows: seconds to the end of the event's last whole day; 0 or less when not running.
    static int GetDeliciousCandyTimeLeftInSeconds();
    static int GetLuckyEggsTimeLeftInSeconds();
    static int GetCandyBoomTimeLeftInSeconds();
    static int GetLilySaleTimeLeftInSeconds();
    static int GetChallengeUnFullTimeLeftInSeconds();
    static void RefreshDeliciousCandy(int day);
    static void RefreshLuckyEggs(int day);
    static void RefreshCandyBoom(int day);
    static void RefreshLilySale(int day);
    static void RefreshChallengeUnFullActivity(int day);
    static void RefreshJoker();
    static void CleanDeliciousCandy();
    static void CleanLuckyEggs();
    static void CleanCandyBoom();
    // DeliciousCandy: six stages of six colours in a drawn order.
    static int DeliciousCandyLevel();
    static void DeliciousCandyLevel(int stage); // zeroes the count; stage 6 finishes the month
    static int DeliciousCandyCollectCount();
    static void DeliciousCandyCollectCount(int n);
    static std::vector<int> GetDeliciousCandyTargetList();
    static void refreshDeliciousCandyTargetList();
    static bool IsDeliciousCandyComplete();
    static void IsDeliciousCandyComplete(bool complete); // early completion moves the day back
    static bool IsDeliciousCandyPopupReadyShow();
    static void IsDeliciousCandyPopupReadyShow(bool ready);
    static int GetDeliciousCandyNeedCountByLevel(int stage);
    static float DeliciousCandyCollectRate();
    // LuckyEggs.
    static int LuckyEggsLevel();
    static void LuckyEggsLevel(int opened);
    static std::vector<int> GetLuckyEggsState();
    static void OpenLuckyEgg(int i);
    static std::vector<int> GetLuckyEggsColor();
    static std::array<int, 6> GetLuckyEggsRewards(); // opens slots by force when eggs run short
    static void SetLuckyEggsRewardsOpen(int i);
    static int LuckyEggsRewardsCount();
    static bool IsLuckyEggsGiftReady();
    static void IsLuckyEggsGiftReady(bool ready);
    static int LastLuckyEggsId();
    static void LastLuckyEggsId(int id);
    static int GetLuckyEggsRandomRewards();
    static int GetNormalEggRewardID(int i);
    static bool IsLuckyEggReady();
    static void IsLuckyEggReady(bool ready);
    // The reward of an ordinary egg cracked but not yet claimed ("LuckyEggsPendingRewardType",
    // -1 when none, and "LuckyEggsPendingRewardNumber"): saved before the egg is marked open,
    // cleared by the claim, shown again when the pop-up next opens.
    static int LuckyEggsPendingRewardType();
    static int LuckyEggsPendingRewardNumber();
    static void SetLuckyEggsPendingReward(int type, int number);
    static void ClearLuckyEggsPendingReward();
    static bool IsLuckyEggsComplete();
    static void IsLuckyEggsComplete(bool complete);
    // CandyBoom.
    static int CandyBoomLevel();
    static void CandyBoomLevel(int size);
    static int CandyBoomLevelNext();
    static void CandyBoomLevelNext(int size);
    static int CandyBoomTargetCollectCount();
    static void CandyBoomTargetCollectCount(int n);
    static bool IsCandyBoomPopupReadyShow();
    static void IsCandyBoomPopupReadyShow(bool ready);
    static int CandyBoomTargetNeedCount();
    static float CandyBoomProgressRate();
    static void refreshCandyBoomActivityData();
    // LilySale.
    static int LilySaleCanBuyCount();
    static void LilySaleCanBuyCount(int n); // 0 finishes the month and sends ":Complete"
    // ChallengeUnFullLevel.
    static int GetChallengeUnFullLevel(int slot);
    static void SetChallengeUnFullLevel(int slot, int level);
    static int GetHasChallengeUnFullCount();
    static void SetHasChallengeUnFullCount(int n);
    static int GetCurrentChallengeLevel();
    static void SetCurrentChallengeLevel(int level);
    static int GetIsGetChallengePrize();
    static void SetIsGetChallengePrize(int taken);
    // Re-arms the novice or weekly offer's pop-up after a failed level, once per run each.
    static void OnLevelFailedAction();

    // ---- 14. Offers, VIP and no-ads (M_GameData_Offers.cpp) -----------------------------------
    static void SetIsPlayAds(bool on); // turning ads off restarts the unlimited-lives window now
    static void SetNoAdsTimeStamp();
    static std::string GetNoAdsTimeStamp();
    static bool CheckNoAdsTimeLeft();
    static VIPState GetVIPState();
    static void SetVIPState(VIPState state);
    static int GetIsReceivedVIPRewarding();
    static void SetIsReceivedVIPRewarding(int value);
    static bool IsVIP199UpdateShowed();
    static void IsVIP199UpdateShowed(bool shown);
    static int ShowVipTimeInDay();
    static void ShowVipTimeInDay(int day);
    static bool rwHasCheapOffer();
    static void rwHasCheapOffer(bool has);
    static bool SpecialSaleState() { return specialSaleState; }
    static void SpecialSaleState(bool v) { specialSaleState = v; }
    // Novice offer: a 48-hour window from the first check at level 25 or above, for players
    // first asked below 25.
    static bool CanShowNoviceActivity();
    static bool IsNewPlayerForNovice();
    static int IsAlreadyBuyNovice();
    static void IsAlreadyBuyNovice(int value);
    static int GetNoviceLeftTimeInSeconds();
    static int64_t NoviceEndTimeStamp();
    static void NoviceEndTimeStamp(int64_t stamp);
    // Weekly offer: a 48-hour window from the first check of each week.
    static bool CanShowWeeklyActivity();
    static int GetWeeklyLeftTimeInSeconds();
    static int IsAlreadyBuyWeekly();
    static void IsAlreadyBuyWeekly(int value);
    static int64_t WeeklyActivityWeekdays();
    static void WeeklyActivityWeekdays(int64_t week);
    static int64_t WeeklyEndTimeStamp();
    static void WeeklyEndTimeStamp(int64_t stamp);
    // Summer skin sale: seven days per campaign code.
    static bool CanShowSkinSale_Summer();
    static int GetSkinSaleLeftTimeInSeconds_Summer();
    static int64_t SkinEndTimeStamp_Summer();
    static void SkinEndTimeStamp_Summer(int64_t stamp);
    static int SkinRecordActivityCode_Summer();
    static void SkinRecordActivityCode_Summer(int code);
    // Piggy bank, by week.
    static bool CanShowGoldenPigBtn();
    static bool IsNewShowGoldenPigBtn(bool newLevel);
    static void CheckGoldenPigNewWeek();
    static int GetGoldenPigCoinNum();
    static void SetGoldenPigCoinNum(int coins);
    static void AddGoldenPigCoinNum(int coins);
    static int64_t GoldenPigBuyTimeWeekly();
    static void GoldenPigBuyTimeWeekly(int64_t week);
    static int IsAlreadyBuyGoldenPigWeekly();
    static void IsAlreadyBuyGoldenPigWeekly(int value);
    static void SetIsDestroyGoldenPigBtn(bool destroyed);
    static bool GetIsDestroyGoldenPigBtn();
    // Gold pack: up to "TodaysGoldPackTimes" packs of one hour each, a new cycle after 20 hours.
    static bool GetIsGoldPackReady();
    static int GetGoldPackLevel();
    static int64_t GetGoldPackStartTime();
    static int GetGoldPackLeftTime();
    static int GetTodaysGoldPackTimes();
    static void SetTodaysGoldPackTime(int packs);
    static void GoldPackOut(bool isTimeOut);
    // Holiday award.
    static SantaClausAwardType SantaClausAward();
    static void SantaClausAward(SantaClausAwardType award);
    static int64_t TempVipEndStamp();
    static void TempVipEndStamp(int64_t stamp);
    static int AddOneMoveChance();
    static void AddOneMoveChance(int n);
    static int AddRewardMoveChance();
    static void AddRewardMoveChance(int n);

    // ---- 15. Daily rewards, ad timers and the rate-us gate (M_GameData_Daily.cpp) -------------
    static bool CheckFreeTurnReward();
    static void SetDailyBonusClaimed();
    static int GetTurnRewardTime();
    static void SetTurnRewardTime(int day);
    static int GetDailyBonusID();
    static void SetDailyBonusID(int id); // marks today claimed first
    static std::array<int, 9> GetBonusTypes();
    static void SetBonusTypes(int box, BonusType type);
    static void ResetBonusTypes();
    // Gold chests of a joker day.
    static bool CheckGoldChestReady();
    static std::array<int, 3> GoldChestLevels();
    static int GetChestLevel(int level);
    static bool CheckGoldChestCanShow();
    static int GoldChestTimeLeft();
    static std::string GetGoldChestTimerInfo();
    static int GoldChestTimerInDay();
    static void GoldChestTimerInDay(int day);
    static int goldChestStartLevel();
    static void goldChestStartLevel(int level);
    static int goldChestTakeState();
    static void goldChestTakeState(int state);
    // Victory extras.
    static void CheckVictoryReward();
    static int GetVictoryDayTime();
    static void SetVictoryDayTime(int day);
    static int GetVictoryHeartTime();
    static void SetVictoryHeartTime(int n);
    static int GetVictoryGoldTime();
    static void SetVictoryGoldTime(int n);
    // Rewarded-video pacing.
    static void resetRewardAdsCDTime(AdsCDType kind);
    static int GetRewardAdsCDTime(AdsCDType kind);
    static int GetPreGiftAdsCount();
    static void UsePreGiftAds();
    static void ResetPreGiftAdsCount();
    static int GetPreGiftRefreshDate();
    static void SetPreGiftRefreshDate(int day);
    // Gold for video.
    static bool IsGoldAdsReady();
    static void IsGoldAdsReady(bool ready);
    static int GoldAdsTimeCountDownInSeconds();
    static int64_t GetTimeLong();
    static int GetGoldAdsCount();
    static void SetGoldAdsCount(int n);
    static bool HasGoldAdsPrizeGot();
    static void SetGoldAdsPrizeGot(int got);
    // Others.
    static int GetDoubleMoneyAdsShowDay();
    static void SetDoubleMoneyAdsShowDay(int day);
    static int GetDoubleMoneyAdsShowTimes();
    static void SetDoubleMoneyAdsShowTimes(int n);
    static bool GetBuyMovesIsLookAds();
    static void SetBuyMovesIsLookAds(int value);
    static int GiftLevel();
    static void GiftLevel(int level);
    static bool rwIsFirstGift();
    static void rwIsFirstGift(bool first);
    // Rate-us gate.
    static bool GetIsReadyToShowFabulous();
    static bool IsPlayerClickFiveStar();
    static void IsPlayerClickFiveStar(bool gave);
    static int ContinuousPlayingDays();
    static void ContinuousPlayingDays(int days);

    // ---- 16. Monthly and seasonal events (M_GameData_Monthly.cpp) -----------------------------
    // Month values are yyyymm; a window ends at the first second of its end month, and a
    // stored end month 13 reads as January of the next year.
    enum class WaterTree : std::int32_t {
        Sapling = 0,
        TallSapling = 1,
        Tree = 2,
        TallTree = 3,
        BlossomTree = 4,
        FruitTree = 5,
    };
    enum class FertilezerFlowerState : std::int32_t {
        State1 = 1,
        State2 = 2,
        State3 = 3,
        MaxState = 3
    };
    static constexpr int m_NeedWateringDropOnce = 100;
    static constexpr std::array<int, 5> m_GrowthExp{200, 200, 200, 200, 200};
    static constexpr int m_NeedFertilizerOnce = 60;
    static constexpr std::array<std::array<int, 3>, 8> m_kRewardCombination{{
        {1, 2, 3},
        {4, 5, 6},
        {7, 8, 9},
        {1, 4, 7},
        {2, 5, 8},
        {3, 6, 9},
        {1, 5, 9},
        {3, 5, 7},
    }};
    static constexpr std::array<int, 3> m_NeedSkillTimes{40, 60, 100};
    static constexpr int m_ValentineDayTotalHeart = 9;
    static constexpr std::array<int, 4> m_ValentineDayTargetHeart{1, 4, 7, 9};
    inline static bool bNeedShowDoubleSweetUI = false;
    inline static bool m_bGotValentineDayHeart = false;
    inline static bool m_bIsAutoOpenValentineUI = false;
    inline static bool bFirstOpenMontlyUI = false;
    static int WateringMonthStartTime();
    static void WateringMonthStartTime(int yyyymm);
    static int WateringMonthEndTime();
    static void WateringMonthEndTime(int yyyymm);
    static int64_t GetWateringStartTime();
    static void SetWateringStartTime(int64_t stamp);
    static int GetWateringDropCount();
    static void SetWateringDropCount(int n);
    static void AddWateringDropCount();
    static WaterTree GetWateringTreeGrowthState();
    static void SetWateringTreeGrowthState(WaterTree state);
    static int GetWateringTreeTotalExp();
    static void SetWateringTreeTotalExp(int exp);
    static bool GetWateringPrize();
    static void SetWateringPrize(bool taken);
    static int GetNeedWateringExp(int stage);
    static int GetWateringTimeLeftInSeconds(); // the first open call stamps the start
    static void ResetWateringActivity();
    static int FertilizerMonthStartTime();
    static void FertilizerMonthStartTime(int yyyymm);
    static int FertilizerMonthEndTime();
    static void FertilizerMonthEndTime(int yyyymm);
    static int64_t GetFertilizerStartTime();
    static void SetFertilizerStartTime(int64_t stamp);
    static int GetFertilizerCount();
    static void SetFertilizerCount(int n);
    static void AddFertilizerCount();
    static int GetFlowersFertilizerCount(int flower);
    static void SetFlowersFertilizerCount(int flower, int n);
    static int GetFlowersCombinationReward(int line);
    static void SetFlowersCombinationReward(int line, int state);
    static bool IsFlowerLineComplete(int line); // each of its flowers used more than twice
    static int GetFertilizerTimeLeftInSeconds();
    static void ResetFertilizerActivity();
    static int DoubleSweetMonthStartTime();
    static void DoubleSweetMonthStartTime(int yyyymm);
    static int DoubleSweetMonthEndTime();
    static void DoubleSweetMonthEndTime(int yyyymm);
    static int64_t DoubleSweetEndTimeStamp();
    static void DoubleSweetEndTimeStamp(int64_t stamp);
    static int DoubleSweetHaveGetPrize();
    static void DoubleSweetHaveGetPrize(int taken);
    static int DoubleSweetStage();
    static void DoubleSweetStage(int stage);
    static int DoubleSweetLaunchSkillTime();
    static void DoubleSweetLaunchSkillTime(int launches); // a threshold asks for the pop-up
    static int GetDoubleSweetLeftTimeOfMonthSeconds();
    static int GetDoubleSweetLeftTimeInSeconds(); // negative once the player's 48 h are over
    static bool IsInDoubleSweetActivityTime();
    static bool CanReceiveDoubleSweetReward();
    static void ResetDoubleSweetActivity();
    static int GetValentineDayProgress();
    static void SetValentineDayProgress(int hearts);
    static int GetValentineDayPrize(int i);
    static void SetValentineDayPrize(int i);
    static int GetValentineDayFreeToolTime();
    static void SetValentineDayFreeToolTime(int n);
    static int GetValentineDayTimeLeftInSeconds();
    static int GetMonthlyActivityPrize(int i);
    static void SetMonthlyActivityPrize(int i);
    static bool CanShowMonthlyActivityCalendarBtn();
    static bool IsNewShowMonthlyActivityCalendarBtn();

private:
    static engine::GameObject& CreateContainer();
};
