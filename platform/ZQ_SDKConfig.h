#pragma once

// Static tables of the SDK: the store's product lists and their kinds, the kinds of the
// Java side's messages, and the snake-case event names.

#include <string>
#include <utility>
#include <vector>

class ZQ_SDKConfig {
public:
    ZQ_SDKConfig() = delete;

    // Product list kinds, as "AddIapItems" names them.
    static constexpr const char* IAP_TYPE_CONSUME = "SKU_consumes";
    static constexpr const char* IAP_TYPE_NOCONSUME = "SKU_noconsumes";
    static constexpr const char* IAP_TYPE_SUBSCRIBE = "SKU_subscribes";

    // Message kinds (field 1 of a Java message). The agent handles the first five; the others
    // are named but take the unknown-kind path.
    static constexpr const char* CALLBACK_IAP_PURCHASED = "Purchase";
    static constexpr const char* CALLBACK_IAP_CANCELED = "Canceled";
    static constexpr const char* CALLBACK_IAP_RESTORE = "Restore";
    static constexpr const char* CALLBACK_IAP_CONSUME = "IAP_consumes";
    static constexpr const char* CALLBACK_ADS = "ADS";
    static constexpr const char* CALLBACK_IAP_REAWARD = "ReAward";
    static constexpr const char* CALLBACK_IAP_NOVICE = "IAP_novice";
    static constexpr const char* CALLBACK_IAP_PIG = "IAP_pig";
    static constexpr const char* CALLBACK_IAP_SKINSALE = "IAP_skinsale";
    static constexpr const char* CALLBACK_IAP_TOOL = "IAP_tool";
    static constexpr const char* CALLBACK_IAP_BUYMOVES = "IAP_buymoves";
    static constexpr const char* CALLBACK_IAP_GETHEART = "IAP_getheart";

    // Event names (the ad load and show ones go out as design events from the ad drivers; the
    // others are handed to FirebaseEvent, which sends nothing).
    static constexpr const char* Event_Count_Level_Enter = "level_enter";
    static constexpr const char* Event_Count_Level_Win = "level_win";
    static constexpr const char* Event_Count_Level_Fail = "level_fail";
    static constexpr const char* Event_Count_Level_Quit = "level_quit";
    static constexpr const char* Event_Count_Level_Retry = "level_retry";
    static constexpr const char* Event_Count_IAP_PayFail = "iap_pay_fail";
    static constexpr const char* Event_Count_UseProp = "prop_consum";
    static constexpr const char* Event_Count_ObtainProp = "prop_obtain";
    static constexpr const char* Event_Screen_Home = "ui_screen_home";
    static constexpr const char* Event_Screen_LevelStart = "ui_screen_levelStart";
    static constexpr const char* Event_Screen_LevelPlay = "ui_screen_levelPlay";
    static constexpr const char* Event_Screen_Shop = "ui_screen_shop";
    static constexpr const char* Event_Screen_Setting = "ui_screen_setting";
    static constexpr const char* Event_Count_Ads_Video_ButtonClick = "ads_RVbutton_click";
    static constexpr const char* Event_Count_Ads_Inter_OnShow = "ads_interstitial_show";
    static constexpr const char* Event_Count_Ads_Inter_Loaded = "ads_interstitial_loaded";
    static constexpr const char* Event_Count_Ads_Inter_LoadFail = "ads_interstitial_loadFail";
    static constexpr const char* Event_Count_Ads_Video_OnShow = "ads_RV_show";
    static constexpr const char* Event_Count_Ads_Video_Loaded = "ads_RV_loaded";
    static constexpr const char* Event_Count_Ads_Video_LoadFail = "ads_RV_loadFail";
    static constexpr const char* Event_Count_Ads_Video_OnComplete = "ads_RV_complete";
    static constexpr const char* Event_Count_Ads_Splash_Loaded = "ads_Splash_loaded";
    static constexpr const char* Event_Count_Ads_Splash_LoadFail = "ads_Splash_loadFail";

    // The product that is not consumed, and the subscriptions.
    static inline std::vector<std::string> IAP_SKU_noconsumes = {
        "com.vizorezevi.fizzlepop.noads",
    };
    static inline std::vector<std::string> IAP_SKU_subscribes = {
        "com.fizzlepop.free.vip.week",
        "com.fizzlepop.free.vip.week499",
    };
    // The shipped consumables list (the channel rewrites one entry of IAP_SKU_consumes; a
    // reset of the engine puts this back).
    static const std::vector<std::string>& DefaultConsumes();

    // Install-attribution event tokens of the newest-level milestones (settings of the
    // attribution account), as (level, token).
    static inline std::vector<std::pair<int, std::string>> AttributionLevelTokens = {
        {6, "lv6f2k"},   {31, "lv31mq"},  {71, "lv71hd"},
        {181, "lv181t"}, {301, "lv301w"}, {431, "lv431c"},
    };

    // The consumable product ids, in their fixed order (one entry is rewritten per channel
    // at start-up, so the list is not const). Made from the shipped list by a call, not by
    // copying another static: the order in which statics of different files start is not
    // one every compiler keeps.
    static inline std::vector<std::string> IAP_SKU_consumes = DefaultConsumes();
};
