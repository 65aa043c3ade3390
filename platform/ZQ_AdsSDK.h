#pragma once

// Ad mediation: which of the two networks serves an advertisement, and the callback tables
// that carry the networks' events back to the game. Rewarded videos and interstitials go to
// the first network named by `firstPlayform` when it has one loaded, else to the second
// network's driver; banners to the first network; splash ads always to the Huawei network.
//
// Both networks report through CallBackAction(type, event), which runs the permanent list of
// the key (analytics, the release of the facade's ad lock) and then the one-shot list (the
// callbacks of the rewarded video being shown), which is emptied after each dispatch.
//
// The SDK agent is the only caller. The component lives on a hidden persistent object made on
// first use from the "LevelRes/ZQ_AdsSDK" settings (JSON: {"firstPlayform": "HuaWei"}).

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/Object.h"
#include "platform/SDKAds.h"

class ZQ_AdNetworkImp;

class ZQ_AdsSDK : public engine::Component {
public:
    using AdsType = SDKAds::AdsType;
    using CallBackType = SDKAds::CallBackType;
    using AdsPlatform = SDKAds::AdsPlatform;
    using CallBackList = std::vector<std::function<void()>>;

    static constexpr const char* kTemplatePath = "LevelRes/ZQ_AdsSDK";

    // The mediation, made on first use; none (with the error "no ZQ_AdsSDK pfb") when its
    // settings are missing.
    static ZQ_AdsSDK* Instance();
    // The mediation when it has been made, else none (never makes it).
    static ZQ_AdsSDK* Existing();

    ZQ_AdsSDK();
    ~ZQ_AdsSDK() override;

    void InitAds(bool isNoadsPlayer);
    void InitCallBacks();
    void ShowVideo();
    void ShowInter();
    bool isVideoReady();
    bool isInterReady();
    void ShowBanner(bool isShow);
    void BannerLoaded(const std::string& adUnitId);
    void ShowSplash();
    void SetCallBackOrig(const SDKAds::CallBackUnit& unit);
    void SetCallBackRuntime(const SDKAds::CallBackUnit& unit);
    void CallBackAction(AdsType adsType, CallBackType callBackType);
    void SetFirstPlatform(AdsPlatform platform) { firstPlayform = platform; }

    AdsPlatform firstPlayform = AdsPlatform::HuaWei;
    bool isNoAds = false;
    bool BannerShow = false;
    std::map<std::string, CallBackList> CallBacks_Orig;
    std::map<std::string, CallBackList> CallBacks_Runtime;
    ZQ_AdNetworkImp& network() { return *m_network_ads; }

private:
    std::unique_ptr<ZQ_AdNetworkImp> m_network_ads;
};
