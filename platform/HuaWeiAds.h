#pragma once

// The game's side of the Huawei ad network, which lives in the maker's Java SDK library:
// outgoing Java calls (no arguments) through the SDK agent, and the "ADS" events the library
// sends back, turned into mediation events, loaded flags, tracking events and 15 s reloads.
// The library loads the first interstitial and rewarded video by itself; the game asks for the
// next one after each show and again 15 s after each failed load.

#include <optional>
#include <string>

class HuaWeiAds {
public:
    HuaWeiAds() = delete;

    static constexpr const char* CALL_JAVA_PLAY_ADS_INSERT_NAME = "showInterstitialAd";
    static constexpr const char* CALL_JAVA_PLAY_ADS_REWARD_NAME = "ShowRewardedVideo";
    static constexpr const char* CALL_JAVA_LOAD_ADS_INSERT_NAME = "loadInterstitialAd";
    static constexpr const char* CALL_JAVA_LOAD_ADS_REWARD_NAME = "LoadRewardAd";
    static constexpr const char* CALL_JAVA_LOAD_ADS_BANNER_NAME = "LoadBannerAd";
    static constexpr const char* CALL_JAVA_LOAD_ADS_SPLASH_NAME = "LoadSplashAd";
    static constexpr const char* CALL_JAVA_DESTROY_ADS_BANNER_NAME = "DestroyBannerAd";
    static constexpr const char* CALL_JAVA_IS_LOAD_REWARD_NAME = "isLoadRewardAd";

    static constexpr const char* Ads_Reward_Open = "AdsRewardOpen";
    static constexpr const char* Ads_Reward_ShowDefeated = "AdsRewardShowDefeated";
    static constexpr const char* Ads_Reward_Off = "AdsRewardOff";
    static constexpr const char* Ads_Reward_Complete = "AdsRewardComplete";
    static constexpr const char* Ads_Reward_LoadDefeated = "AdsRewardLoadDefeated";
    static constexpr const char* Ads_Reward_LoadComplete = "AdsRewardLoadComplete";
    static constexpr const char* Ads_Insert_Show = "AdsInsertShow";
    static constexpr const char* Ads_Insert_Open = "AdsInsertOpen";
    static constexpr const char* Ads_Insert_Leave = "AdsInsertLeave";
    static constexpr const char* Ads_Insert_Click = "AdsInsertClick";
    static constexpr const char* Ads_Insert_Off = "AdsInsertOff";
    static constexpr const char* Ads_Insert_LoadDefeated = "AdsInsertLoadDefeated";
    static constexpr const char* Ads_Insert_LoadComplete = "AdsInsertLoadComplete";
    static constexpr const char* Ads_Splash_LoadComplete = "AdsSplashLoadComplete";
    static constexpr const char* Ads_Splash_LoadDefeated = "AdsSplashLoadDefeated";

    // Set by an interstitial's load, cleared by a failed one; a show leaves it as it is.
    static inline bool InsertAdsIsLoadComplete = false;
    // The same for splash ads (nothing reads it).
    static inline bool SplashAdsIsLoadComplete = false;
    // Seconds between a failed load and the next request.
    static inline float ADS_Load_Cd = 15.0f;

    static void CallJava(const std::string& method);
    static void LoadBannerAds(); // loads and shows the banner
    static void DestroyBannerAds();
    static void LoadSplashAds(); // loads and shows a splash ad
    static void PlayInsertAds(); // shows, then asks for the next
    static void PlayRewardAds(); // shows, then asks for the next

    // Asked of the Java side at every query.
    static bool IsRewardLoaded();
    static bool Get_Insert_Ads_IsLoadComplete();

    // The second field of an "ADS" message (none when it has only the kind).
    static void ReceiveJavaAdsMessage(const std::optional<std::string>& str);
    static void UpStatisticsEvent(const std::string& eventId);

private:
    static void ReloadLater(const char* method);
};
