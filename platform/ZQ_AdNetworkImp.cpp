/*
 * Drives the second ad network with one small state machine per placement: None, Loading, Loaded,
 * ReqShow, Showing and back to None. A request passes through ReqAds, DelayReq and ReqImp, and the
 * SDK's answers move the record on, raise mediation events and send tracking. Nothing loads before
 * m_status is Inited; earlier requests only leave a record that OnInitializationComplete picks up.
 * Timers and banner callbacks carry a placement id and look the driver up when they run, instead
 * of holding pointers.
 */
#include "platform/ZQ_AdNetworkImp.h"

#include <exception>

#include "engine/App.h"
#include "engine/Debug.h"
#include "foundation/helpers/Common_Expand.h"
#include "foundation/tuning/Vals.h"
#include "platform/ZQ_AdsSDK.h"
#include "platform/ZQ_SDKAgent.h"
#include "platform/ZQ_SDKConfig.h"

namespace {

// Passed with every show, though ShowAds uses it for banners alone.
constexpr AdNetworkSdk::BannerPosition kBannerPosition = AdNetworkSdk::BannerPosition::TopCenter;

// The product's ids at the second network; the values here stand in until the real ones are
// set.
std::string GameId(const char* setting, const char* fallback) {
    std::string id = engine::Settings::GetString(setting, fallback);
    // Both tests are needed: "512734a" has seven characters but is refused for its last one. A
    // refused id is logged and still returned.
    const bool digits = id.size() == 7 && id.find_first_not_of("0123456789") == std::string::npos;
    if (!digits)
        engine::Debug::LogError(std::string("ZQ_AdNetworkImp: setting ") + setting + " \"" + id +
                                "\" is not a seven-digit game id");
    return id;
}

// Errors raised by the SDK are logged; the driver goes on.
template <class F> void Guard(ZQ_AdNetworkImp& self, const char* what, F&& f) {
    try {
        f();
    } catch (const std::exception& e) {
        self.Log(std::string(what) + " raised: " + e.what());
    }
}

} // namespace

// Both ids are read and checked on either platform; ZQ_Init picks one later.
ZQ_AdNetworkImp::ZQ_AdNetworkImp()
    : cfg_android_game_id(GameId("ads_android_game_id", "5127340")),
      cfg_ios_game_id(GameId("ads_ios_game_id", "5127341")) {}

void ZQ_AdNetworkImp::Log(const std::string& text) {
    if (m_enable_log) engine::Debug::Log("ZQ_AdNetworkImp " + text);
}

// ---------------------------------------------------------------------------------------
// The mediation's calls

void ZQ_AdNetworkImp::ZQ_Init(bool isNoadsPlayer) {
    // On the first call these requests come before the SDK is started, so they only create the
    // records, which load when initialisation completes. A player with ads off gets no
    // interstitial record here but still gets rewarded ads.
    if (!isNoadsPlayer) ZQ_ReqInterAds();
    ZQ_ReqRewardAds();
    const bool ios = engine::Application::platform() == engine::RuntimePlatform::IPhonePlayer;
    // Test mode needs both flags; while cfg_test_mode is false, Vals is not even asked.
    Init(ios ? cfg_ios_game_id : cfg_android_game_id, cfg_test_mode && Vals::Inst()._isTestMod);
}

// Count -1 here and in the next two means that each completed show is followed by a reload.
void ZQ_AdNetworkImp::ZQ_ReqInterAds() {
    ReqAds(false, cfg_interstitial_ad_id, -1, cfg_retry_load_times);
}
void ZQ_AdNetworkImp::ZQ_ReqRewardAds() {
    ReqAds(false, cfg_rewarded_ad_id, -1, cfg_retry_load_times);
}
void ZQ_AdNetworkImp::ZQ_ReqBannerAds() {
    ReqAds(true, cfg_banner_ad_id, -1, cfg_retry_load_times);
}
bool ZQ_AdNetworkImp::ZQ_IsInterAdsReady() {
    return IsAdsReady(cfg_interstitial_ad_id);
}
bool ZQ_AdNetworkImp::ZQ_IsRewardAdsReady() {
    return IsAdsReady(cfg_rewarded_ad_id);
}
bool ZQ_AdNetworkImp::ZQ_IsBannerReady() {
    return IsAdsReady(cfg_banner_ad_id);
}
bool ZQ_AdNetworkImp::ZQ_ShowInterAds() {
    return ShowAds(cfg_interstitial_ad_id, kBannerPosition);
}
bool ZQ_AdNetworkImp::ZQ_ShowRewardAds() {
    return ShowAds(cfg_rewarded_ad_id, kBannerPosition);
}
bool ZQ_AdNetworkImp::ZQ_ShowBannerAds() {
    return ShowAds(cfg_banner_ad_id, kBannerPosition);
}
void ZQ_AdNetworkImp::ZQ_HideBanner() {
    HideAds(cfg_banner_ad_id);
}

// ---------------------------------------------------------------------------------------
// Initialisation, records and loads

void ZQ_AdNetworkImp::Init(const std::string& game_id, bool test_mode) {
    // A second call while starting or started does nothing; after a failure the status is None
    // again and a new call may try.
    if (m_status != Status::None) return;
    AdNetworkSdk::Sdk& sdk = AdNetworkSdk::Current();
    if (!sdk.isSupported()) {
        Log("ads are not supported on this device");
        return;
    }
    // Set before Initialize, since OnInitializationComplete ignores an answer that finds any other
    // status.
    m_status = Status::Initing;
    Guard(*this, "Initialize", [&] { sdk.Initialize(game_id, test_mode, this); });
}

void ZQ_AdNetworkImp::OnInitializationComplete() {
    if (m_status != Status::Initing) return;
    // Must precede the loop, because DelayReq turns requests away until the status is Inited.
    m_status = Status::Inited;
    // Records made while the SDK was starting load now, in order of creation.
    for (std::size_t i = 0; i < m_ads.size(); ++i)
        DelayReq(*m_ads[i], -1);
    Log("initialisation complete");
}

void ZQ_AdNetworkImp::OnInitializationFailed(AdNetworkSdk::InitError error,
                                             const std::string& message) {
    // The records stay in m_ads, so a later start that succeeds still loads them.
    m_status = Status::None;
    engine::Debug::LogError("ZQ_AdNetworkImp initialisation failed: " +
                            std::string(AdNetworkSdk::Name(error)) + " " + message);
}

// The pointer stays good when m_ads grows: the vector moves its unique_ptrs, not the records they
// own.
ZQ_AdNetworkImp::Ads* ZQ_AdNetworkImp::FindAds(const std::string& id) {
    for (const std::unique_ptr<Ads>& a : m_ads)
        if (a->Id == id) return a.get();
    return nullptr;
}

// Keeps one record per id. A repeated request overwrites the two limits but leaves the status
// alone, so for a placement that is loading, loaded or showing it starts nothing.
void ZQ_AdNetworkImp::ReqAds(bool banner, const std::string& id, int count, int retry_load_times) {
    Ads* ads = FindAds(id);
    if (!ads) {
        auto made = std::make_unique<Ads>();
        made->Banner = banner;
        made->Id = id;
        made->Count = count;
        // Taken before the move below, which leaves made empty.
        ads = made.get();
        m_ads.push_back(std::move(made));
    }
    ads->Count = count;
    ads->RetryLoadTimes = retry_load_times;
    DelayReq(*ads, -1);
}

void ZQ_AdNetworkImp::DelayReq(Ads& ads, float delay) {
    if (ads.Status != AdsStatus::None || m_status != Status::Inited) return;
    // The -1 from ReqAds and from initialisation means load now; reloads and retries pass a
    // positive delay and go through the timer.
    if (delay <= 0) {
        ReqImp(ads);
        return;
    }
    // Bound to the persistent agent; the record is found again by its id when the time comes.
    Common_Expand::delayCall(
        &ZQ_SDKAgent::Instance(),
        [id = ads.Id] {
            // Existing, not Instance: a late timer must not create the mediation object.
            ZQ_AdsSDK* mediation = ZQ_AdsSDK::Existing();
            if (!mediation) return;
            if (Ads* again = mediation->network().FindAds(id)) mediation->network().ReqImp(*again);
        },
        m_ads_req_cd);
}

void ZQ_AdNetworkImp::ReqImp(Ads& ads) {
    // Checked again because things can change during the wait; a direct ReqAds may have started
    // this placement already.
    if (ads.Status != AdsStatus::None || m_status != Status::Inited) return;
    // Set before calling the SDK, so an answer given inside the call is not overwritten
    // afterwards.
    ads.Status = AdsStatus::Loading;
    AdNetworkSdk::Sdk& sdk = AdNetworkSdk::Current();
    if (ads.Banner) {
        // Banners answer through these callbacks, other placements through the listener interface;
        // both end in the same OnAd methods.
        const std::string id = ads.Id;
        AdNetworkSdk::BannerLoadCallbacks callbacks;
        callbacks.loaded = [id] {
            if (ZQ_AdsSDK* m = ZQ_AdsSDK::Existing()) m->network().OnAdLoaded(id);
        };
        // The banner error brings only a message, so Undetermined fills the error code.
        callbacks.error = [id](const std::string& message) {
            if (ZQ_AdsSDK* m = ZQ_AdsSDK::Existing())
                m->network().OnAdFailedToLoad(id, AdNetworkSdk::LoadError::Undetermined, message);
        };
        Guard(*this, "LoadBanner", [&] { sdk.LoadBanner(id, std::move(callbacks)); });
    } else {
        Guard(*this, "Load", [&] { sdk.Load(ads.Id, this); });
    }
}

void ZQ_AdNetworkImp::OnAdLoaded(const std::string& placementId) {
    Ads* ads = FindAds(placementId);
    if (!ads) return;
    // Must come before BannerLoaded, which may show the banner at once through ShowAds, and that
    // accepts only a Loaded record.
    ads->Status = AdsStatus::Loaded;
    if (placementId == cfg_banner_ad_id)
        if (ZQ_AdsSDK* m = ZQ_AdsSDK::Existing()) m->BannerLoaded(placementId);
    Log("loaded " + placementId);
    ZQ_TrackLoaded(placementId);
}

void ZQ_AdNetworkImp::OnAdFailedToLoad(const std::string& placementId,
                                       AdNetworkSdk::LoadError error, const std::string& message) {
    Ads* ads = FindAds(placementId);
    if (!ads) return;
    // Back to None first, or DelayReq would refuse the retry.
    ads->Status = AdsStatus::None;
    // With a limit of 15 and a count starting at 0, failures 1 to 15 each schedule a retry; the
    // 16th leaves the record idle until it is requested again.
    if (ads->RetryLoadTimes <= 0) {
        DelayReq(*ads, m_ads_req_cd);
    } else if (ads->LoadFailTimes < ads->RetryLoadTimes) {
        ++ads->LoadFailTimes;
        DelayReq(*ads, m_ads_req_cd);
    }
    Log("failed to load " + placementId + ": " + std::string(AdNetworkSdk::Name(error)) + " " +
        message);
    ZQ_TrackLoadFail(placementId);
}

// ---------------------------------------------------------------------------------------
// Shows

bool ZQ_AdNetworkImp::IsAdsReady(const std::string& id) {
    Ads* ads = FindAds(id);
    return ads && ads->Status == AdsStatus::Loaded;
}

bool ZQ_AdNetworkImp::IsAdsShowing(const std::string& id) {
    Ads* ads = FindAds(id);
    return ads && ads->Status == AdsStatus::Showing;
}

// True means only that the show was handed to the SDK; the outcome comes later through the
// OnAdShow methods. False means no loaded ad, and the mediation then asks for one.
bool ZQ_AdNetworkImp::ShowAds(const std::string& id, AdNetworkSdk::BannerPosition position) {
    Ads* ads = FindAds(id);
    if (!ads || ads->Status != AdsStatus::Loaded) return false;
    // Blocks a second show while the first awaits its answer; set before the SDK call so that
    // OnAdShowStart can already move it on.
    ads->Status = AdsStatus::ReqShow;
    AdNetworkSdk::Sdk& sdk = AdNetworkSdk::Current();
    if (ads->Banner) {
        AdNetworkSdk::BannerShowCallbacks callbacks;
        const auto driver = [] {
            ZQ_AdsSDK* m = ZQ_AdsSDK::Existing();
            return m ? &m->network() : nullptr;
        };
        callbacks.show = [id, driver] {
            if (ZQ_AdNetworkImp* d = driver()) d->OnAdShowStart(id);
        };
        // A hidden banner counts as a finished show: Undetermined becomes a Dismiss event and the
        // record may load again.
        callbacks.hide = [id, driver] {
            if (ZQ_AdNetworkImp* d = driver())
                d->OnAdShowComplete(id, AdNetworkSdk::Completion::Undetermined);
        };
        callbacks.click = [id, driver] {
            if (ZQ_AdNetworkImp* d = driver()) d->OnAdShowClick(id);
        };
        Guard(*this, "ShowBanner", [&] {
            sdk.SetBannerPosition(position);
            sdk.ShowBanner(id, std::move(callbacks));
        });
    } else {
        Guard(*this, "Show", [&] { sdk.Show(id, this); });
    }
    return true;
}

// Does not touch the record's status; the hide callback given to ShowBanner does that through
// OnAdShowComplete.
bool ZQ_AdNetworkImp::HideAds(const std::string& id) {
    Ads* ads = FindAds(id);
    if (!ads || !ads->Banner) return false;
    Guard(*this, "HideBanner", [] { AdNetworkSdk::Current().HideBanner(); });
    return true;
}

void ZQ_AdNetworkImp::OnAdShowStart(const std::string& placementId) {
    Ads* ads = FindAds(placementId);
    if (!ads) return;
    // Changed before the event goes out, so a callback that asks about the placement sees it as
    // showing.
    ads->Status = AdsStatus::Showing;
    ZQ_CallBack(placementId, SDKAds::CallBackType::Show);
    Log("show start " + placementId);
    ZQ_TrackShow(placementId);
}

void ZQ_AdNetworkImp::OnAdShowClick(const std::string& placementId) {
    if (FindAds(placementId)) Log("show click " + placementId);
}

void ZQ_AdNetworkImp::OnAdShowComplete(const std::string& placementId,
                                       AdNetworkSdk::Completion state) {
    Ads* ads = FindAds(placementId);
    if (!ads) return;
    ads->Status = AdsStatus::None;
    // A Count of 2 becomes 1 and then 0 with a reload each time, and the third show ends without
    // one; -1 is not counted down and reloads without limit.
    if (ads->Count != 0) {
        if (ads->Count > 0) --ads->Count;
        DelayReq(*ads, m_ads_req_cd);
    }
    // Completed alone gives Complete; every other state is reported as Dismiss.
    ZQ_CallBack(placementId, state == AdNetworkSdk::Completion::Completed
                                 ? SDKAds::CallBackType::Complete
                                 : SDKAds::CallBackType::Dismiss);
    Log("show complete " + placementId + " " + std::to_string(static_cast<int>(state)));
    ZQ_TrackComplete(placementId);
}

void ZQ_AdNetworkImp::OnAdShowFailure(const std::string& placementId, AdNetworkSdk::ShowError error,
                                      const std::string& message) {
    Ads* ads = FindAds(placementId);
    if (!ads) return;
    ads->Status = AdsStatus::None;
    // The reload after a failed show gets its full number of retries again, and Count is not used
    // up.
    ads->LoadFailTimes = 0;
    DelayReq(*ads, m_ads_req_cd);
    Log("show failed " + placementId + ": " + std::string(AdNetworkSdk::Name(error)) + " " +
        message);
    // A show that failed ends like a skipped one: the caller's cancel runs and the ad lock is
    // released, so no reward button waits for an answer that never comes.
    ZQ_CallBack(placementId, SDKAds::CallBackType::Dismiss);
}

void ZQ_AdNetworkImp::ZQ_CallBack(const std::string& adid, SDKAds::CallBackType evt) {
    // These literals equal the defaults of the cfg ad id fields and must change with them, or the
    // events are dropped. Mind the names: "video" is the interstitial, "rewardedVideo" the Video
    // type.
    SDKAds::AdsType type;
    if (adid == "video")
        type = SDKAds::AdsType::Inter;
    else if (adid == "rewardedVideo")
        type = SDKAds::AdsType::Video;
    else if (adid == "ads_banner")
        type = SDKAds::AdsType::Banner;
    else
        return;
    if (ZQ_AdsSDK* m = ZQ_AdsSDK::Instance()) m->CallBackAction(type, evt);
}

// ---------------------------------------------------------------------------------------
// Tracking

void ZQ_AdNetworkImp::UpStatisticsEvent(const std::string& eventId) {
    ZQ_SDKAgent::Instance().Event_Custom(eventId);
}

// Banner ids match neither branch, here and in the next two methods, so banners send no tracking
// events.
void ZQ_AdNetworkImp::ZQ_TrackShow(const std::string& id) {
    if (id == cfg_interstitial_ad_id)
        UpStatisticsEvent(ZQ_SDKConfig::Event_Count_Ads_Inter_OnShow);
    else if (id == cfg_rewarded_ad_id)
        UpStatisticsEvent(ZQ_SDKConfig::Event_Count_Ads_Video_OnShow);
}

void ZQ_AdNetworkImp::ZQ_TrackLoaded(const std::string& id) {
    if (id == cfg_interstitial_ad_id)
        UpStatisticsEvent(ZQ_SDKConfig::Event_Count_Ads_Inter_Loaded);
    else if (id == cfg_rewarded_ad_id)
        UpStatisticsEvent(ZQ_SDKConfig::Event_Count_Ads_Video_Loaded);
}

void ZQ_AdNetworkImp::ZQ_TrackLoadFail(const std::string& id) {
    if (id == cfg_interstitial_ad_id)
        UpStatisticsEvent(ZQ_SDKConfig::Event_Count_Ads_Inter_LoadFail);
    else if (id == cfg_rewarded_ad_id)
        UpStatisticsEvent(ZQ_SDKConfig::Event_Count_Ads_Video_LoadFail);
}

void ZQ_AdNetworkImp::ZQ_TrackComplete(const std::string& id) {
    if (id == cfg_rewarded_ad_id) UpStatisticsEvent(ZQ_SDKConfig::Event_Count_Ads_Video_OnComplete);
}
