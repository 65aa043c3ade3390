#pragma once

// The second ad network's driver: initialises its SDK, keeps one record per placement with its
// own load and show state, loads placements once the SDK is ready, retries failed loads on a
// timer, reloads after every show, and turns the SDK's listener calls into mediation events
// and tracking events. Created and owned by ZQ_AdsSDK, its only caller.
//
// Its game ids at the network are the settings "ads_android_game_id" and "ads_ios_game_id"
// (seven digits each).

#include <memory>
#include <string>
#include <vector>

#include "platform/AdNetworkSdk.h"
#include "platform/SDKAds.h"

class ZQ_AdNetworkImp : public AdNetworkSdk::InitListener,
                        public AdNetworkSdk::LoadListener,
                        public AdNetworkSdk::ShowListener {
public:
    enum class Status { None = 0, Initing = 1, Inited = 2 };
    enum class AdsStatus { None = 0, Loading = 1, Loaded = 2, ReqShow = 3, Showing = 4 };

    // One placement.
    struct Ads {
        bool Banner = false;
        AdsStatus Status = AdsStatus::None;
        std::string Id;
        int Count = 0;           // reloads still allowed after shows; -1: no limit
        int RetryLoadTimes = -1; // retries after failed loads; 0 or less: no limit
        int LoadFailTimes = 0;
    };

    ZQ_AdNetworkImp();

    // --- what the mediation calls ----------------------------------------------------------
    void ZQ_Init(bool isNoadsPlayer);
    void ZQ_ReqInterAds();
    void ZQ_ReqRewardAds();
    void ZQ_ReqBannerAds();
    bool ZQ_IsInterAdsReady();
    bool ZQ_IsRewardAdsReady();
    bool ZQ_IsBannerReady();
    bool ZQ_ShowInterAds();
    bool ZQ_ShowRewardAds();
    bool ZQ_ShowBannerAds();
    void ZQ_HideBanner();

    // --- inner operations ------------------------------------------------------------------
    void Init(const std::string& game_id, bool test_mode);
    void ReqAds(bool banner, const std::string& id, int count, int retry_load_times);
    void DelayReq(Ads& ads, float delay);
    void ReqImp(Ads& ads);
    bool ShowAds(const std::string& id, AdNetworkSdk::BannerPosition position);
    bool HideAds(const std::string& id);
    bool IsAdsReady(const std::string& id);
    bool IsAdsShowing(const std::string& id);
    Ads* FindAds(const std::string& id);
    void ZQ_CallBack(const std::string& adid, SDKAds::CallBackType evt);
    void ZQ_TrackShow(const std::string& id);
    void ZQ_TrackLoaded(const std::string& id);
    void ZQ_TrackLoadFail(const std::string& id);
    void ZQ_TrackComplete(const std::string& id);
    void UpStatisticsEvent(const std::string& eventId);
    void Log(const std::string& text);

    // --- the SDK's listener calls ------------------------------------------------------------
    void OnInitializationComplete() override;
    void OnInitializationFailed(AdNetworkSdk::InitError error, const std::string& message) override;
    void OnAdLoaded(const std::string& placementId) override;
    void OnAdFailedToLoad(const std::string& placementId, AdNetworkSdk::LoadError error,
                          const std::string& message) override;
    void OnAdShowFailure(const std::string& placementId, AdNetworkSdk::ShowError error,
                         const std::string& message) override;
    void OnAdShowStart(const std::string& placementId) override;
    void OnAdShowClick(const std::string& placementId) override;
    void OnAdShowComplete(const std::string& placementId, AdNetworkSdk::Completion state) override;

    bool m_enable_log = true;
    float m_ads_req_cd = 10.0f;
    Status m_status = Status::None;
    // Records, in order of creation; each lives as long as the driver.
    std::vector<std::unique_ptr<Ads>> m_ads;
    int cfg_retry_load_times = 15;
    bool cfg_test_mode = false;
    std::string cfg_android_game_id;
    std::string cfg_ios_game_id;
    std::string cfg_banner_ad_id = "ads_banner";
    std::string cfg_rewarded_ad_id = "rewardedVideo";
    std::string cfg_interstitial_ad_id = "video";
};
