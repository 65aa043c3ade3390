#pragma once

// M_GameData: the one facade over the player's saved state, plus the hidden persistent
// "GameData" object that carries the named singletons.
//
// Every getter reads the preferences when called and every setter writes them at once;
// nothing is cached. Definitions are split by key family:
//   M_GameData.cpp          encodings, the "GameData" object, its singletons, quit
//   M_GameData_Price.cpp    store prices of the consumable products
//   M_GameData_Hearts.cpp   hearts, the refill step and its notification
// Later key families (progress, stock, offers, settings, daily rewards, activities,
// events, skins) add their own section below and their own M_GameData_<Family>.cpp.
//
// Index of this header:
//   1. encodings       2. run-time values      3. singletons and the component
//   4. prices          5. hearts               6. neighbouring families used here
//   7. later families  8. settings, accounts   9. skins

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Object.h"
#include "foundation/tuning/M_Functions.h"
#include "foundation/enums/MapSkinType.h"
#include "foundation/enums/MapType.h"
#include "foundation/enums/RoleType.h"

namespace engine {
class SkeletonAnimation;
}

class M_GameData : public engine::Component {
public:
    // ---- 1. Encodings --------------------------------------------------------------------
    // Flags: written 0/1. Two readings exist; each key family says which one it uses.
    static bool GetFlagIsOne(const std::string& key, int def);
    static bool GetFlagNonZero(const std::string& key, int def);
    static void SetFlag(const std::string& key, bool value);

    // Time stamps: decimal text of local seconds since 1970, default "0" (never set).
    // Text that does not parse is logged and read as 0.
    static int64_t GetStamp(const std::string& key);
    static void SetStamp(const std::string& key, int64_t stamp);
    static void SetStampNow(const std::string& key);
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
    // Read by the board (stand-ins until their families land, see the .cpp of each family).
    static int getLastLevel();                       // progress
    static int getMapLevel(bool isNoActivity);       // progress
    static bool IsLifeUnlimited();                   // lives
    static bool GetIsPlayAds();                      // offers
    static bool GetIsHaveMapsActivtyEnergyReward();  // activities

    // ---- 7. Later key families ------------------------------------------------------------
    // Each family adds one block below, in this order, defined in its own file:
    //   progress, levels and chapters        M_GameData_Progress.cpp
    //   gold, lives and boosters             M_GameData_Stock.cpp (hearts stay in section 5)
    //   offers, VIP and no-ads               M_GameData_Offers.cpp (IsVIPPlayer stays above)
    //   settings, accounts, one-time flags   M_GameData_Settings.cpp (section 8)
    //   daily rewards, ad timers, rate-us    M_GameData_Daily.cpp
    //   activity slots and energy            M_GameData_Activity.cpp (the heart flag above)
    //   monthly and seasonal events          M_GameData_Monthly.cpp
    //   day events                           M_GameData_DayEvent.cpp (takes over
    //                                        ConstructUnFullStarLevelData)
    //   skin ownership                       M_GameData_Skins.cpp (section 9)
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

private:
    static engine::GameObject& CreateContainer();
};
