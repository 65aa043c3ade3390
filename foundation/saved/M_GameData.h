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

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>

#include "engine/Object.h"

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
    static bool getIsAudioOpen();
    // Rebuilds the list of levels with one or two stars (day events); run once per process.
    static void ConstructUnFullStarLevelData();
    // Read by the board (stand-ins until their families land, see the .cpp of each family).
    static int getLastLevel();                       // progress
    static int getMapLevel(bool isNoActivity);       // progress
    static bool isGuideOpened(int level);            // settings and one-time flags
    static bool IsLifeUnlimited();                   // lives
    static bool GetIsPlayAds();                      // offers
    static bool GetIsHaveMapsActivtyEnergyReward();  // activities

    // ---- 7. Later key families ------------------------------------------------------------
    // Each family adds one block below, in this order, defined in its own file:
    //   progress, levels and chapters        M_GameData_Progress.cpp
    //   gold, lives and boosters             M_GameData_Stock.cpp (hearts stay in section 5)
    //   offers, VIP and no-ads               M_GameData_Offers.cpp (IsVIPPlayer stays above)
    //   settings, accounts, one-time flags   M_GameData_Settings.cpp (getIsAudioOpen above)
    //   daily rewards, ad timers, rate-us    M_GameData_Daily.cpp
    //   activity slots and energy            M_GameData_Activity.cpp (the heart flag above)
    //   monthly and seasonal events          M_GameData_Monthly.cpp
    //   day events                           M_GameData_DayEvent.cpp (takes over
    //                                        ConstructUnFullStarLevelData)
    //   skin ownership                       M_GameData_Skins.cpp
    // Keys are built with the encodings of section 1.

private:
    static engine::GameObject& CreateContainer();
};
