#pragma once

// The game's one gateway to the maker's SDK library behind the current Android activity: Java
// calls by method name, the library's answers (JavaCall, a '|'-separated text sent to the
// hidden persistent object "ZQ_SDKManager"), the start-up of the store, analytics,
// attribution and ads, store purchases, analytics events, local notifications, and the ad
// operations over the ad mediation (ZQ_AdsSDK).

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/Android.h"
#include "engine/Debug.h"
#include "engine/Object.h"
#include "foundation/enums/ResourceType.h"
#include "platform/PlatformCall.h"
#include "platform/ZQ_Channel.h"

class ZQ_SDKAgent : public engine::Component {
public:
    static constexpr const char* kObjectName = "ZQ_SDKManager";
    static constexpr char CallBack_Tag = '|';
    static constexpr int NOTIFY_COME_BACK = 1;
    static constexpr int NOTIFY_HEART_FULL = 2;
    enum class eLevelState { Fail = -1, Start = 0, Win = 1 };

    // Attribution account settings: the app token and the event tokens.
    static constexpr const char* AdjustAppToken = "fzpop7app0tk";
    static constexpr const char* AdjustToken_StartTest = "st0rt1";
    static constexpr const char* AdjustToken_FirstVideo = "fvid01";

    // The agent, made with its hidden object on first use; it survives scene changes.
    static ZQ_SDKAgent& Instance();

    void Awake() override;

    ZQ_Channel Channel;
    bool isInit = false;
    bool isAdsInit = false;
    std::string buyItemScene;
    std::function<void()> Iap_CallBack_OK;
    std::function<void()> Iap_CallBack_Cancel;
    std::function<void(bool)> FB_CallBack_Login;
    bool NeedRecordQuitApp = false;

    // --- the bridge -----------------------------------------------------------------------
    // Start-up: channel, analytics, attribution, ads, then the library's own set-up. Once.
    void InitSDK();
    // A Java method of the current activity; nothing (0, "") without one.
    template <class R = void, class... A> R call(std::string_view method, A&&... args) {
        if (!isAndroidValid()) {
            if constexpr (std::is_same_v<R, void>)
                return;
            else
                return R{};
        }
        if (engine::Debug::enabled()) engine::Debug::Log("调用了   " + std::string(method));
        return activity_.Call<R>(method, std::forward<A>(args)...);
    }
    bool isAndroidValid();
    // Every message of the Java library.
    void JavaCall(const std::string& raw);
    void AndroidQuitGame();
    // Runs the action after the delay, bound to the agent (scene changes do not cancel it).
    void HuaWeiAdsDelayCall(std::function<void()> action, float delaySeconds);

    // --- purchases ------------------------------------------------------------------------
    void IapBuy(const std::string& productId, std::function<void()> ok,
                std::function<void()> cancel);
    void IapConsumeDetails(const std::string& productId);
    // The business events of a "Purchase" message's list; the product ids it names (none
    // when the text is not a JSON array).
    std::optional<std::vector<std::string>> IapPurchasedInfo(const std::string& json);
    // coin111, skinsummerredhw, vipweek499: the id's parts after the edition prefix.
    static std::string GetIapProductName(const std::string& productId);
    // The product of the running purchase (the one a "Purchase" list must name).
    std::string pendingProductId;

    // --- analytics and attribution -------------------------------------------------------
    void Event_Custom(std::string_view eventId);
    void Event_Custom(std::string_view eventId, int value);
    void Event_Level(int level, int state, const std::string& category, int score);
    void Event_Resource(ResourceType currency, ResourceItemType itemType, int count,
                        ResourceEvent flow, const std::string& detail);
    void Event_Resource_Add(int bonusId, int count, const std::string& detail);
    void Event_Resource_Cost(const std::string& name, int count, int golds,
                             const std::string& detail);
    void Adjust_SimpleEvent(const std::string& token);
    // Named events with parameters: nothing is sent.
    void FirebaseEvent(const std::string&) {}
    void FirebaseEvent(const std::string&, const std::string&, const std::string&) {}
    void FirebaseEvent(const std::string&, const std::string&, int) {}
    void FirebaseEvent(const std::string&, const std::string&, float) {}
    void FirebaseEvent(const std::string&, const std::vector<std::string>&,
                       const std::vector<std::string>&) {}
    // The privacy answer and the automatic play's notes go no further.
    void SetPrivacy(bool) {}
    void SaveAiInfo(const std::string&) {}

    // --- social login ----------------------------------------------------------------------
    // The social-login SDK is never started by the game: a login sets the ad lock and fails
    // at once.
    void FB_Login(std::function<void(bool)> result);
    // The login's current access token (none without a login).
    std::string FB_AccessToken() const { return {}; }

    // --- local notifications ---------------------------------------------------------------
    void Notification_come_back();
    void Notification_heart_full(int delayInSeconds);
    void Cancel_Notification_heart_full();

    // --- advertisements ---------------------------------------------------------------------
    // Start-up of the ad mediation with its five permanent callbacks (analytics, the release
    // of the facade's ad lock 60 s after a close). Once.
    void InitAds();
    void InitOrigCallBacks();
    bool IsInterstitialAdsAvailable();
    // Shows an interstitial when one is ready; nothing runs `close`.
    void ShowInterstitialAds(const std::string& eventId, std::function<void()> close);
    bool HasRewardVideo();
    // The three actions run a quarter second after the network reports the video shown,
    // completed and closed; a newer request replaces them. Nothing runs without a video.
    void ShowRewardVideo(const std::string& eventId, std::function<void()> shown,
                         std::function<void()> end, std::function<void()> cancel);
    void ShowBanner(); // past level 10 with ads on
    void HideBanner();
    void ShowSplash();
    // An "ADS" message for the Huawei bridge (none: the message had no name).
    void ReceiveJavaAdsMessage(const std::optional<std::string>& name);
    static constexpr const char* kFirstVideoKey = "AdjustEvent_FirstVideoAdsShow";

    // What the game asked of the ad operations, in order (tests read it).
    std::vector<PlatformCall> adCalls;

private:
    void OnPurchase(const std::vector<std::string>& fields);
    void RunPurchaseOk();
    void RecordAd(std::string name, std::vector<std::string> args);
    // Running in the editor with no activity: the ad operations do nothing.
    bool WithoutAndroidSide();

    engine::android::JavaObject activity_;
    bool activityCached_ = false;
};
