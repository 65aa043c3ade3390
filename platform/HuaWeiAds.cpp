/*
 * Sends ad commands to the Android Java side by method name and handles the text messages that
 * come back. ReceiveJavaAdsMessage turns a message into a callback on the ads SDK, a load flag, a
 * statistics event or a delayed reload, depending on its kind. The load flags and the reload delay
 * are static, shared by all callers, and restored by an engine reset hook.
 */
#include "platform/HuaWeiAds.h"

#include "engine/App.h"
#include "engine/Debug.h"
#include "engine/Engine.h"
#include "platform/ZQ_AdsSDK.h"
#include "platform/ZQ_SDKAgent.h"
#include "platform/ZQ_SDKConfig.h"

namespace {

// The constant exists for its initialiser, which registers the reset hook during static
// initialisation. Static state added to this class needs a line here too, or it survives an engine
// reset.
[[maybe_unused]] const bool kHooked = [] {
    engine::Engine::OnReset("huawei_ads", [] {
        HuaWeiAds::InsertAdsIsLoadComplete = false;
        HuaWeiAds::SplashAdsIsLoadComplete = false;
        HuaWeiAds::ADS_Load_Cd = 15.0f;
    });
    return true;
}();

// With no ads SDK instance the event is dropped.
void Raise(SDKAds::AdsType type, SDKAds::CallBackType evt) {
    if (ZQ_AdsSDK* ads = ZQ_AdsSDK::Instance()) ads->CallBackAction(type, evt);
}

const char* Bool(bool b) {
    return b ? "True" : "False";
}

} // namespace

void HuaWeiAds::CallJava(const std::string& method) {
    if (engine::Debug::enabled()) engine::Debug::Log("调用JAVA" + method + "方法");
    // On other platforms the call ends here, after the log line.
    if (engine::Application::platform() != engine::RuntimePlatform::Android) return;
    ZQ_SDKAgent::Instance().call(method);
}

void HuaWeiAds::LoadBannerAds() {
    engine::Debug::Log("展示banner广告");
    CallJava(CALL_JAVA_LOAD_ADS_BANNER_NAME);
}

void HuaWeiAds::DestroyBannerAds() {
    engine::Debug::Log("销毁banner广告");
    CallJava(CALL_JAVA_DESTROY_ADS_BANNER_NAME);
}

void HuaWeiAds::LoadSplashAds() {
    engine::Debug::Log("展示开屏广告");
    CallJava(CALL_JAVA_LOAD_ADS_SPLASH_NAME);
}

void HuaWeiAds::PlayInsertAds() {
    engine::Debug::Log("播放华为插页广告");
    CallJava(CALL_JAVA_PLAY_ADS_INSERT_NAME);
    // Asks for the next ad right after playing this one; the order matters, as the play call
    // should use the ad already loaded.
    CallJava(CALL_JAVA_LOAD_ADS_INSERT_NAME);
}

void HuaWeiAds::PlayRewardAds() {
    engine::Debug::Log("播放华为视频广告");
    CallJava(CALL_JAVA_PLAY_ADS_REWARD_NAME);
    CallJava(CALL_JAVA_LOAD_ADS_REWARD_NAME);
}

bool HuaWeiAds::IsRewardLoaded() {
    // Asks the Java side at each call and does not pass through CallJava, so the platform check
    // there does not apply.
    return ZQ_SDKAgent::Instance().call<int>(CALL_JAVA_IS_LOAD_REWARD_NAME) != 0;
}

bool HuaWeiAds::Get_Insert_Ads_IsLoadComplete() {
    engine::Debug::Log(std::string("判断插页广告加载完成") + Bool(InsertAdsIsLoadComplete));
    // Answers from the flag set by the last load message, without asking Java.
    return InsertAdsIsLoadComplete;
}

void HuaWeiAds::UpStatisticsEvent(const std::string& eventId) {
    ZQ_SDKAgent::Instance().Event_Custom(eventId);
}

void HuaWeiAds::ReloadLater(const char* method) {
    // Copied into a string that the delayed lambda owns, so the call does not depend on the
    // caller's pointer. The delay is read now; changing ADS_Load_Cd later does not move a reload
    // already scheduled.
    const std::string m = method;
    ZQ_SDKAgent::Instance().HuaWeiAdsDelayCall([m] { CallJava(m); }, ADS_Load_Cd);
}

// Compares the message with the known names in turn. A null or empty message, or an unknown one,
// has no effect beyond the first log line.
void HuaWeiAds::ReceiveJavaAdsMessage(const std::optional<std::string>& str) {
    using SDKAds::AdsType;
    using SDKAds::CallBackType;
    engine::Debug::Log("收到java广告消息:" + str.value_or(""));
    if (!str || str->empty()) return;
    const std::string& e = *str;
    const auto log = [](const std::string& line) { engine::Debug::Log(line); };

    if (e == Ads_Reward_Open) {
        log("打开奖励广告 未做处理");
        // Of all the messages, the reward ad's open, complete and close are the ones passed on to
        // the ads SDK, as Show, Complete and Dismiss.
        Raise(AdsType::Video, CallBackType::Show);
    } else if (e == Ads_Reward_Complete) {
        log("奖励广告完成");
        Raise(AdsType::Video, CallBackType::Complete);
    } else if (e == Ads_Reward_Off) {
        log("奖励广告关闭");
        Raise(AdsType::Video, CallBackType::Dismiss);
    } else if (e == Ads_Reward_ShowDefeated) {
        // The Java side decides what follows; an "AdsRewardOff" after it cancels the video.
        log("奖励广告展示失败未做处理");
    } else if (e == Ads_Reward_LoadComplete) {
        // No flag is kept for reward ads, since IsRewardLoaded asks Java directly.
        log("奖励广告加载完成");
    } else if (e == Ads_Reward_LoadDefeated) {
        log("奖励广告加载失败");
        // Schedules one retry per failure message; if that load fails too, its message schedules
        // the next.
        ReloadLater(CALL_JAVA_LOAD_ADS_REWARD_NAME);
    } else if (e == Ads_Insert_Show) {
        log("插页广告展示成功未做处理");
    } else if (e == Ads_Insert_Open) {
        log("插页广告被打开未做处理");
    } else if (e == Ads_Insert_Leave) {
        log("离开插页广告未做处理");
    } else if (e == Ads_Insert_Click) {
        log("插页广告被点击未做处理");
    } else if (e == Ads_Insert_Off) {
        log("插页广告关闭未做处理");
    } else if (e == Ads_Insert_LoadComplete) {
        const std::string evt = ZQ_SDKConfig::Event_Count_Ads_Inter_Loaded;
        UpStatisticsEvent(evt);
        log("插页广告加载完成，上传统计事件" + evt);
        InsertAdsIsLoadComplete = true;
    } else if (e == Ads_Insert_LoadDefeated) {
        const std::string evt = ZQ_SDKConfig::Event_Count_Ads_Inter_LoadFail;
        UpStatisticsEvent(evt);
        log("插页广告加载失败，上传统计事件" + evt);
        // Cleared before the retry is scheduled, so callers see "not loaded" until a later
        // load-complete message.
        InsertAdsIsLoadComplete = false;
        ReloadLater(CALL_JAVA_LOAD_ADS_INSERT_NAME);
    } else if (e == Ads_Splash_LoadComplete) {
        const std::string evt = ZQ_SDKConfig::Event_Count_Ads_Splash_Loaded;
        UpStatisticsEvent(evt);
        log("开屏广告加载完成，上传统计事件" + evt);
        // Splash ads follow the same pattern as insert ads: event, flag, and a delayed reload on
        // failure.
        SplashAdsIsLoadComplete = true;
    } else if (e == Ads_Splash_LoadDefeated) {
        const std::string evt = ZQ_SDKConfig::Event_Count_Ads_Splash_LoadFail;
        UpStatisticsEvent(evt);
        log("开屏广告加载失败，上传统计事件" + evt);
        SplashAdsIsLoadComplete = false;
        ReloadLater(CALL_JAVA_LOAD_ADS_SPLASH_NAME);
    }
}
