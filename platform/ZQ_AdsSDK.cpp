/*
 * Routes the game's ad requests to one of two networks and brings the results back to registered
 * callbacks. Instance builds one persistent object from a settings text, whose firstPlayform
 * decides whether HuaWei is tried first; for videos and interstitials m_network_ads steps in when
 * HuaWei has nothing loaded. Events return through CallBackAction under a joined type and event
 * key, which runs the lasting callbacks and then the one-time ones.
 */
#include "platform/ZQ_AdsSDK.h"

#include <exception>

#include "engine/Debug.h"
#include "engine/Json.h"
#include "engine/Resources.h"
#include "platform/HuaWeiAds.h"
#include "platform/ZQ_AdNetworkImp.h"

namespace {

// A static inside a function is built on first use, so it does not depend on the order in which
// files initialise their globals.
engine::Ref<ZQ_AdsSDK>& Live() {
    static engine::Ref<ZQ_AdsSDK> live;
    return live;
}

const char* Bool(bool b) {
    return b ? "True" : "False";
}

// The network named by the settings; a bad value keeps the default and says so.
SDKAds::AdsPlatform ReadFirstPlatform(const std::string& text) {
    using SDKAds::AdsPlatform;
    std::string bad;
    const nlohmann::json data = engine::ParseJson(text, &bad);
    if (data.is_discarded() || !data.is_object()) {
        engine::Debug::LogError("ZQ_AdsSDK: \"LevelRes/ZQ_AdsSDK\" is not a JSON object; "
                                "firstPlayform stays HuaWei");
        return AdsPlatform::HuaWei;
    }
    const auto it = data.find("firstPlayform");
    if (it == data.end()) return AdsPlatform::HuaWei;
    // Takes a name or the enum's number: "HuaWei" or 1, "Mopub" or 0. Anything else, such as 2,
    // "huawei" or 1.0, reaches the error below, while a missing key gives the default silently.
    if (it->is_string()) {
        if (*it == "HuaWei") return AdsPlatform::HuaWei;
        if (*it == "Mopub") return AdsPlatform::Mopub;
    } else if (it->is_number_integer()) {
        if (*it == 1) return AdsPlatform::HuaWei;
        if (*it == 0) return AdsPlatform::Mopub;
    }
    engine::Debug::LogError("ZQ_AdsSDK: firstPlayform " + it->dump() +
                            " names no ad network; HuaWei kept");
    return AdsPlatform::HuaWei;
}

// Runs the callbacks present when the dispatch starts, by index, skipping empty ones.
void RunList(const ZQ_AdsSDK::CallBackList& list) {
    // Both bounds matter: n leaves out callbacks added during the run, and list.size() ends the
    // loop if a callback shortens the list.
    const std::size_t n = list.size();
    for (std::size_t i = 0; i < n && i < list.size(); ++i)
        if (list[i]) list[i]();
}

} // namespace

// Never creates the object, which is why timers and late SDK callbacks use it and accept null.
ZQ_AdsSDK* ZQ_AdsSDK::Existing() {
    return Live().get();
}

ZQ_AdsSDK* ZQ_AdsSDK::Instance() {
    if (ZQ_AdsSDK* ads = Live().get()) return ads;
    // Loaded before the object is made, so a failure leaves nothing behind and the next call tries
    // again.
    const std::optional<engine::TextAsset> settings = engine::Resources::LoadText(kTemplatePath);
    if (!settings) {
        engine::Debug::LogError("no ZQ_AdsSDK pfb");
        return nullptr;
    }
    engine::GameObject& go = engine::GameObject::Create("ZQ_AdsSDK");
    go.SetHideFlags(engine::HideFlags::HideAndDontSave);
    engine::DontDestroyOnLoad(go);
    ZQ_AdsSDK& ads = go.AddComponent<ZQ_AdsSDK>();
    ads.firstPlayform = ReadFirstPlatform(settings->text);
    Live() = &ads;
    return &ads;
}

// The twelve keys exist from the start, so nothing can register before them.
ZQ_AdsSDK::ZQ_AdsSDK() : m_network_ads(std::make_unique<ZQ_AdNetworkImp>()) {
    InitCallBacks();
}
ZQ_AdsSDK::~ZQ_AdsSDK() = default;

void ZQ_AdsSDK::InitAds(bool isNoadsPlayer) {
    // Does nothing after the constructor has made the keys, so callbacks registered before InitAds
    // are kept.
    InitCallBacks();
    isNoAds = isNoadsPlayer;
    m_network_ads->ZQ_Init(isNoadsPlayer);
}

void ZQ_AdsSDK::InitCallBacks() {
    if (!CallBacks_Orig.empty()) return; // the keys are made once
    engine::Debug::Log("ZQ_AdsSDK 初始化回调：");
    for (AdsType ads : SDKAds::kAdsTypes)
        for (CallBackType evt : SDKAds::kCallBackTypes) {
            const std::string key = SDKAds::Key(ads, evt);
            CallBacks_Orig[key] = {};
            CallBacks_Runtime[key] = {};
            engine::Debug::Log(key);
        }
}

void ZQ_AdsSDK::ShowVideo() {
    engine::Debug::Log("ZQ_AdsSDK ShowVideo  ");
    if (firstPlayform == AdsPlatform::HuaWei && HuaWeiAds::IsRewardLoaded()) {
        HuaWeiAds::PlayRewardAds();
        return;
    }
    // False means nothing was loaded: this call shows no video and only starts a load for a later
    // one.
    if (!m_network_ads->ZQ_ShowRewardAds()) m_network_ads->ZQ_ReqRewardAds();
}

void ZQ_AdsSDK::ShowInter() {
    engine::Debug::Log("ZQ_AdsSDK ShowInter");
    if (firstPlayform == AdsPlatform::HuaWei && HuaWeiAds::Get_Insert_Ads_IsLoadComplete()) {
        HuaWeiAds::PlayInsertAds();
        return;
    }
    // Asked for directly, an interstitial is loaded even for a player with ads off.
    if (!m_network_ads->ZQ_ShowInterAds()) m_network_ads->ZQ_ReqInterAds();
}

bool ZQ_AdsSDK::isVideoReady() {
    if (firstPlayform == AdsPlatform::HuaWei && HuaWeiAds::IsRewardLoaded()) return true;
    // Asking also starts a load when the placement is idle; while one is loading or loaded,
    // repeated polling starts nothing more.
    m_network_ads->ZQ_ReqRewardAds();
    return m_network_ads->ZQ_IsRewardAdsReady();
}

bool ZQ_AdsSDK::isInterReady() {
    if (firstPlayform == AdsPlatform::HuaWei && HuaWeiAds::InsertAdsIsLoadComplete) return true;
    // With ads off the question is only answered and no load begins.
    if (!isNoAds) m_network_ads->ZQ_ReqInterAds();
    return m_network_ads->ZQ_IsInterAdsReady();
}

void ZQ_AdsSDK::ShowBanner(bool isShow) {
    // Remembered because the load may finish later, when BannerLoaded reads it to decide whether
    // to show.
    BannerShow = isShow;
    if (engine::Debug::enabled())
        engine::Debug::Log(std::string("是否显示banner = ") + Bool(isShow));
    // Banners have no fallback: with HuaWei first, the second network is not asked.
    if (firstPlayform == AdsPlatform::HuaWei) {
        if (isShow)
            HuaWeiAds::LoadBannerAds();
        else
            HuaWeiAds::DestroyBannerAds();
        return;
    }
    if (!isShow) {
        m_network_ads->ZQ_HideBanner();
        return;
    }
    if (!m_network_ads->ZQ_ShowBannerAds()) m_network_ads->ZQ_ReqBannerAds();
}

void ZQ_AdsSDK::BannerLoaded(const std::string& adUnitId) {
    engine::Debug::Log("11加载banner:" + adUnitId);
    // A banner asked for before it had loaded shows as soon as it arrives.
    if (BannerShow && firstPlayform != AdsPlatform::HuaWei) m_network_ads->ZQ_ShowBannerAds();
}

void ZQ_AdsSDK::ShowSplash() {
    HuaWeiAds::LoadSplashAds();
}

// Adds to the lasting list, which dispatch does not clear; registering the same action twice runs
// it twice per event.
void ZQ_AdsSDK::SetCallBackOrig(const SDKAds::CallBackUnit& unit) {
    const std::string key = unit._Key();
    auto it = CallBacks_Orig.find(key);
    if (it == CallBacks_Orig.end()) return;
    it->second.push_back(unit._Action);
    engine::Debug::Log("ZQ_AdsSDK 添加事件：" + key);
}

void ZQ_AdsSDK::SetCallBackRuntime(const SDKAds::CallBackUnit& unit) {
    const std::string key = unit._Key();
    auto it = CallBacks_Runtime.find(key);
    if (it == CallBacks_Runtime.end()) {
        engine::Debug::Log("ZQ_AdsSDK 事件不在？？？" + key);
        return;
    }
    // Replaces instead of adding, so only the latest registration for a key gets the answer.
    it->second.clear();
    it->second.push_back(unit._Action);
    engine::Debug::Log("ZQ_AdsSDK 添加运行时事件：" + key);
}

void ZQ_AdsSDK::CallBackAction(AdsType adsType, CallBackType callBackType) {
    const std::string key = SDKAds::Key(adsType, callBackType);
    try {
        if (auto it = CallBacks_Orig.find(key); it != CallBacks_Orig.end()) RunList(it->second);
        auto it = CallBacks_Runtime.find(key);
        if (it == CallBacks_Runtime.end()) return;
        RunList(it->second);
        // Emptied after the run, so a runtime callback answers one event and must be registered
        // again for the next.
        CallBacks_Runtime[key] = {};
    } catch (const std::exception& e) {
        // Caught here so that a failing callback does not unwind into the ad network code that
        // reported the event.
        engine::Debug::LogError("ZQ_AdsSDK " + key + ": " + e.what());
    }
}
