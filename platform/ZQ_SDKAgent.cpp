/*
 * Carries requests from the game to the Java library and the ad mediation, and routes their
 * answers back. Outgoing work goes through call(), which does nothing without an activity; answers
 * arrive as one separated text in JavaCall, which dispatches on the first field. A purchase keeps
 * its callbacks and product id in members until the answer comes, so one purchase is pending at a
 * time. Ad requests are recorded, checked against the editor case and passed to the mediation,
 * whose events come back through callbacks registered here. InitSDK has to run first, as it sets
 * up channel, analytics, ads and store.
 */
#include "platform/ZQ_SDKAgent.h"

#include <exception>

#include <nlohmann/json.hpp>

#include "engine/App.h"
#include "engine/Prefs.h"
#include "foundation/enums/EnumInfo.h"
#include "foundation/helpers/Common_Expand.h"
#include "foundation/helpers/Glb.h"
#include "foundation/saved/M_GameData.h"
#include "foundation/tuning/Config.h"
#include "foundation/tuning/M_Functions.h"
#include "foundation/tuning/Vals.h"
#include "platform/AnalyticsSink.h"
#include "platform/Aux_PlatformAndroid.h"
#include "platform/HuaWeiAds.h"
#include "platform/LocalNotification.h"
#include "platform/ZQ_AdsSDK.h"
#include "platform/ZQ_IAP_Products.h"
#include "platform/ZQ_SDKConfig.h"
#include "platform/ZQ_SDKJavaMethod.h"
#include "platform/ZQ_SDKServerHelper.h"

namespace {

engine::Ref<ZQ_SDKAgent>& Live() {
    static engine::Ref<ZQ_SDKAgent> live;
    return live;
}

// Keeps empty fields, so positions stay fixed: "a||b" gives "a", "", "b". An empty text gives one
// empty field, which is why JavaCall may read field 0 without a check.
std::vector<std::string> Split(const std::string& raw, char tag) {
    std::vector<std::string> fields;
    std::string::size_type start = 0;
    for (;;) {
        const auto at = raw.find(tag, start);
        fields.push_back(
            raw.substr(start, at == std::string::npos ? std::string::npos : at - start));
        if (at == std::string::npos) break;
        start = at + 1;
    }
    return fields;
}

} // namespace

ZQ_SDKAgent& ZQ_SDKAgent::Instance() {
    if (ZQ_SDKAgent* agent = Live().get()) return *agent;
    engine::GameObject& go = engine::GameObject::Create(kObjectName);
    // Hidden, unsaved and kept across scene loads, because the Java side addresses the object by
    // name at any time and delayed calls are bound to the agent.
    go.SetHideFlags(engine::HideFlags::HideAndDontSave);
    engine::DontDestroyOnLoad(go);
    ZQ_SDKAgent& agent = go.AddComponent<ZQ_SDKAgent>();
    Live() = &agent;
    return agent;
}

void ZQ_SDKAgent::Awake() {
    adCalls.reserve(16); // the banner's shows and hides of a level
    RegisterMessage("JavaCall",
                    [this](const engine::MessageArg& arg) { JavaCall(arg.AsString()); });
}

bool ZQ_SDKAgent::isAndroidValid() {
    if (!Config::HasAndroidConnect) return false;
    if (activityCached_) return static_cast<bool>(activity_);
    if (engine::Application::platform() != engine::RuntimePlatform::Android) return false;
    activity_ = engine::android::CurrentActivity();
    // Only a found activity is cached. A null one leaves the flag false, so the next call asks
    // again instead of settling on failure.
    activityCached_ = static_cast<bool>(activity_);
    return activityCached_;
}

// ---------------------------------------------------------------------------------------
// Start-up

void ZQ_SDKAgent::InitSDK() {
    if (isInit) return;
    // Set before the work starts, so a second call made during start-up returns at once as well.
    isInit = true;
    // Has to come first: the analytics build name needs the channel's prefix and version, and the
    // consumables list registered below must already hold the channel's violet pack id.
    Channel.Init();
    // Analytics, under the build name; then attribution with its start event.
    AnalyticsSink::Send("analytics_start", {Channel.GetVersionNameWithPrefix()});
    AnalyticsSink::Send("attribution_start", {});
    Adjust_SimpleEvent(AdjustToken_StartTest);
    InitAds();
    // Analytics, attribution and ads have been started by now; without an activity only the Java
    // library's own set-up is left out.
    if (!isAndroidValid()) return;
    engine::Debug::Log("初始化SDK");
    call(ZQ_SDKJavaMethod::SDK_SetDebugEnable, Vals::Inst()._isDebug);
    // The debug flag and the three product lists are handed over before SDK_InitSDK, so the
    // library has them when it starts. A product missing from these lists is not registered here
    // by any other way.
    call(ZQ_SDKJavaMethod::IAP_AddIapItems, ZQ_SDKConfig::IAP_TYPE_CONSUME,
         ZQ_SDKConfig::IAP_SKU_consumes);
    call(ZQ_SDKJavaMethod::IAP_AddIapItems, ZQ_SDKConfig::IAP_TYPE_NOCONSUME,
         ZQ_SDKConfig::IAP_SKU_noconsumes);
    call(ZQ_SDKJavaMethod::IAP_AddIapItems, ZQ_SDKConfig::IAP_TYPE_SUBSCRIBE,
         ZQ_SDKConfig::IAP_SKU_subscribes);
    call(ZQ_SDKJavaMethod::SDK_InitSDK);
}

void ZQ_SDKAgent::AndroidQuitGame() {
    call(ZQ_SDKJavaMethod::Android_Quit);
}

void ZQ_SDKAgent::HuaWeiAdsDelayCall(std::function<void()> action, float delaySeconds) {
    Common_Expand::delayCall(this, std::move(action), delaySeconds);
}

// ---------------------------------------------------------------------------------------
// Messages

void ZQ_SDKAgent::JavaCall(const std::string& raw) {
    const std::vector<std::string> f = Split(raw, CallBack_Tag);
    const std::string& kind = f[0];
    // A purchase list carries receipts, tokens and signatures: only its size is logged.
    if (kind == ZQ_SDKConfig::CALLBACK_IAP_PURCHASED)
        engine::Debug::Log("JavaCall: Purchase (" + std::to_string(raw.size()) + " bytes)");
    else
        engine::Debug::Log("JavaCall: " + raw);

    if (kind == ZQ_SDKConfig::CALLBACK_IAP_PURCHASED) {
        OnPurchase(f);
    } else if (kind == ZQ_SDKConfig::CALLBACK_IAP_CANCELED) {
        // The callback is moved out and the member cleared before it runs, so a callback that
        // starts a new purchase does not have its new cancel action wiped afterwards.
        if (std::function<void()> cancel = std::move(Iap_CallBack_Cancel)) {
            Iap_CallBack_Cancel = nullptr;
            cancel();
        }
        // The two fields are joined again with the separator Split removed; with fewer than two
        // fields after the kind the facade gets an empty text.
        Aux_PlatformAndroid::onIapCancel(f.size() >= 3 ? f[1] + "|" + f[2] : std::string());
    } else if (kind == ZQ_SDKConfig::CALLBACK_IAP_RESTORE) {
        if (f.size() >= 2) engine::Debug::Log("Restore: " + f[1]);
    } else if (kind == ZQ_SDKConfig::CALLBACK_IAP_CONSUME) {
        if (f.size() >= 3) {
            engine::Debug::Log("IAP_consumes: " + f[1]);
            Aux_PlatformAndroid::ConsumeBack(f[1], f[2]);
        }
    } else if (kind == ZQ_SDKConfig::CALLBACK_ADS) {
        // A missing field and an empty one stay distinct: no separator after the kind gives no
        // name, while a trailing separator gives an empty name.
        ReceiveJavaAdsMessage(f.size() >= 2 ? std::optional<std::string>(f[1]) : std::nullopt);
    } else {
        engine::Debug::LogError("JavaCall: unknown message kind \"" + kind + "\"");
    }
}

// Grants at most once per purchase: the callback is taken out and cleared before it runs, so a
// repeated answer finds nothing and returns. Clearing first also keeps a callback that ok() may
// store for a next purchase.
void ZQ_SDKAgent::RunPurchaseOk() {
    std::function<void()> ok = std::move(Iap_CallBack_OK);
    Iap_CallBack_OK = nullptr;
    if (!ok) return;
    ok();
    // The player data goes to the server five seconds after the grant, and only when a callback
    // really ran.
    Common_Expand::delayCall(
        this, [] { ZQ_SDKServerHelper::Instance().SetPlayerDataToServer(); }, 5.0f);
}

void ZQ_SDKAgent::OnPurchase(const std::vector<std::string>& f) {
    // A bare answer grants the running purchase. A list grants it only when it names the
    // pending product; its business events go out either way.
    if (f.size() < 2) {
        RunPurchaseOk();
        return;
    }
    // Called before the check for a waiting callback, because it is what sends the business
    // events; a list arriving with no purchase running is still reported but grants nothing.
    const std::optional<std::vector<std::string>> ids = IapPurchasedInfo(f[1]);
    if (!ids || !Iap_CallBack_OK) return;
    // The id is compared whole. With "com.fizzlepop.free.coin111" pending, a list naming only
    // coin140 leaves the callback stored and grants nothing.
    if (std::find(ids->begin(), ids->end(), pendingProductId) != ids->end()) {
        RunPurchaseOk();
    } else {
        engine::Debug::LogError("purchase answer names none of the pending product " +
                                pendingProductId + ": nothing granted");
    }
}

// ---------------------------------------------------------------------------------------
// Purchases

void ZQ_SDKAgent::IapBuy(const std::string& productId, std::function<void()> ok,
                         std::function<void()> cancel) {
    Glb<Aux_PlatformAndroid>::Inst()._isAdInterPlaying = true;
    // Callbacks and product id are stored before the Java call, since the answer is judged by
    // them. A new purchase overwrites those of an earlier one that had no answer yet.
    Iap_CallBack_Cancel = std::move(cancel);
    Iap_CallBack_OK = std::move(ok);
    pendingProductId = productId;
    call(ZQ_SDKJavaMethod::IAP_IapBuy, productId);
}

void ZQ_SDKAgent::IapConsumeDetails(const std::string& productId) {
    // The desktop's stand-in store has no prices of its own: it quotes the product table's.
    if (engine::android::DesktopSdk* sdk = engine::android::DesktopSide())
        if (!sdk->prices.count(productId)) {
            const std::string price = ZQ_IAP_Products::DefaultDisplayPrice(productId);
            if (!price.empty()) sdk->prices[productId] = price;
        }
    call(ZQ_SDKJavaMethod::IAP_ConsumeDetails, productId);
}

// Returns no value for text that is not a JSON array, but an empty list for an array without
// usable items. Sending analytics is part of the work, so parsing the same list twice would report
// its purchases twice.
std::optional<std::vector<std::string>> ZQ_SDKAgent::IapPurchasedInfo(const std::string& json) {
    // With exceptions switched off, bad JSON comes back as a discarded value, which the next check
    // turns into "no value".
    const nlohmann::json list = nlohmann::json::parse(json, nullptr, false);
    if (list.is_discarded() || !list.is_array()) {
        engine::Debug::LogError("内购成功产品信息：not a JSON list (" +
                                std::to_string(json.size()) + " bytes)");
        return std::nullopt;
    }
    std::vector<std::string> ids;
    static const char* const kKeys[] = {"itemType", "productID",        "receipt",
                                        "token",    "developerPayload", "signature"};
    for (const nlohmann::json& item : list) {
        // The && chain matters: item[key] is read only once the item is known to be an object that
        // contains the key, as indexing a constant JSON object with an absent key is not allowed.
        bool complete = item.is_object();
        for (const char* key : kKeys)
            complete = complete && item.contains(key) && item[key].is_string();
        if (!complete) {
            engine::Debug::LogError("内购成功产品信息：an item lacks a key; the rest is skipped");
            // Items before the incomplete one stay in the result and their events have been sent.
            // If the second of three lacks "token", only the first id is returned.
            break;
        }
        const std::string productId = item["productID"].get<std::string>();
        const ZQ_IAP_Products::Entry row = ZQ_IAP_Products::Find(productId);
        // The amount is the table's cents, not a price from the message: coin550 is sent as "USD",
        // "499", its item type, its full id and "coin550". An id missing from the table is sent
        // with 0 and "cart".
        AnalyticsSink::Send("business",
                            {"USD", std::to_string(row.price), item["itemType"].get<std::string>(),
                             productId, std::string(row.cartType)});
        ids.push_back(productId);
    }
    std::string named;
    for (const std::string& id : ids)
        named += (named.empty() ? "" : ", ") + id;
    engine::Debug::Log("内购成功产品信息：" + named);
    if (ids.empty()) {
        engine::Debug::Log("内购成功，但没有产品信息");
        Event_Custom("PurchasedItempProvide");
    }
    return ids;
}

std::string ZQ_SDKAgent::GetIapProductName(const std::string& productId) {
    std::string rest = productId;
    // rfind with position 0 tests whether the id starts with the prefix, and at most one prefix is
    // removed. An id with neither prefix only loses its dots.
    for (const char* prefix : {"com.fizzlepop.free.", "com.vizorezevi.fizzlepop."})
        if (rest.rfind(prefix, 0) == 0) {
            rest = rest.substr(std::string(prefix).size());
            break;
        }
    std::string name;
    for (char c : rest)
        if (c != '.') name += c;
    return name;
}

// ---------------------------------------------------------------------------------------
// Analytics and attribution

void ZQ_SDKAgent::Event_Custom(std::string_view eventId) {
    AnalyticsSink::Send("design", {eventId});
}

void ZQ_SDKAgent::Event_Custom(std::string_view eventId, int value) {
    AnalyticsSink::Send("design", {eventId, std::to_string(value)});
}

void ZQ_SDKAgent::Event_Level(int level, int state, const std::string& category, int score) {
    std::string levelName = std::to_string(level);
    // Pads to four digits so that names sort by level: 7 becomes "Level_0007", while 12345 stays
    // "Level_12345".
    if (levelName.size() < 4) levelName.insert(0, 4 - levelName.size(), '0');
    levelName = "Level_" + levelName;
    const char* status = state == -1  ? "fail"
                         : state == 0 ? "start"
                         : state == 1 ? "complete"
                                      : "undefined";
    // Normal levels are grouped by 300, with a zero put before one-digit stages: level 300 is
    // "stage01", 301 is "stage02", 2700 is "stage09" and 2701 is "stage10". Other categories send
    // an empty stage.
    std::string stage;
    if (category == "Normal")
        stage = std::string(level - 1 < 2700 ? "stage0" : "stage") +
                std::to_string((level - 1) / 300 + 1);
    // A score of 0 is sent as an empty field, so analytics cannot tell it from no score.
    AnalyticsSink::Send("progression", {status, category, stage, levelName,
                                        score != 0 ? std::to_string(score) : std::string()});
}

void ZQ_SDKAgent::Event_Resource(ResourceType currency, ResourceItemType itemType, int count,
                                 ResourceEvent flow, const std::string& detail) {
    const char* f = flow == ResourceEvent::Sink       ? "sink"
                    : flow == ResourceEvent::Resource ? "source"
                                                      : nullptr;
    // A flow that is neither Sink nor Resource sends nothing at all.
    if (!f) return;
    AnalyticsSink::Send("resource", {f, std::string(EnumName(currency)), std::to_string(count),
                                     std::string(EnumName(itemType)), detail});
}

void ZQ_SDKAgent::Event_Resource_Add(int bonusId, int count, const std::string& detail) {
    // Position is meaning here: bonus id 1 is "System" and 9 is "IAP". Ids outside 1 to 9 take the
    // fallback name, so a new id needs an entry at the end and a wider range check below.
    static const char* const kNames[] = {"System",   "Daily",    "GoldPack",
                                         "StarPack", "WatchAds", "JokerGift",
                                         "Activity", "Task",     "IAP"};
    const char* itemType = bonusId >= 1 && bonusId <= 9 ? kNames[bonusId - 1] : "Unkown";
    AnalyticsSink::Send("resource", {"source", "Gold", std::to_string(count), itemType, detail});
}

void ZQ_SDKAgent::Event_Resource_Cost(const std::string& name, int count, int golds,
                                      const std::string& detail) {
    (void)count; // the count is not sent
    // The amount reported is the gold spent, not the number of items bought.
    AnalyticsSink::Send("resource", {"sink", "Gold", std::to_string(golds), name, detail});
}

void ZQ_SDKAgent::Adjust_SimpleEvent(const std::string& token) {
    AnalyticsSink::Send("attribution", {token});
}

void ZQ_SDKAgent::FB_Login(std::function<void(bool)> result) {
    // Sets the same flag that an ad's close releases a minute later, then reports failure before
    // returning, so the caller's callback runs inside this call.
    Glb<Aux_PlatformAndroid>::Inst()._isAdInterPlaying = true;
    if (result) result(false); // the SDK is not initialised
}

// ---------------------------------------------------------------------------------------
// Notifications

void ZQ_SDKAgent::Notification_come_back() {
    // The earlier reminder under this id is cancelled first, so calling again restarts the
    // countdown instead of adding a second one.
    LocalNotification::CancelNotification(NOTIFY_COME_BACK);
    // 172680 seconds are 47 hours 58 minutes, two minutes short of two days; test mode waits 25
    // seconds.
    const int delay = M_Functions::IsTestMod() ? 25 : 172680;
    if (engine::Debug::enabled())
        engine::Debug::Log("启动通知： 【NOTIFY_COME_BACK】" + std::to_string(delay));
    LocalNotification::SendNotification(NOTIFY_COME_BACK, delay, "Time to Fizzlepop!",
                                        "Sweet Fizzlepop is Waiting for You !");
}

void ZQ_SDKAgent::Notification_heart_full(int delayInSeconds) {
    Cancel_Notification_heart_full();
    // Test mode ignores the caller's delay and uses 25 seconds.
    const int delay = M_Functions::IsTestMod() ? 25 : delayInSeconds;
    if (engine::Debug::enabled())
        engine::Debug::Log("启动通知： 【NOTIFY_HEART_FULL】" + std::to_string(delay));
    LocalNotification::SendNotification(NOTIFY_HEART_FULL, delay, "Your heart if full!",
                                        "Your heart is full.Let's play with Sweet Fizzlepop!");
}

void ZQ_SDKAgent::Cancel_Notification_heart_full() {
    LocalNotification::CancelNotification(NOTIFY_HEART_FULL);
}

// ---------------------------------------------------------------------------------------
// Advertisements: the agent's side of the ad mediation

namespace {

// Runs a caller's ad callback a quarter second after the network's event, on the agent.
std::function<void()> AfterAQuarter(std::function<void()> action) {
    // Two closures are needed: the outer one sits in the mediation's table and runs on the event,
    // the inner one waits out the delay. The inner one holds its own copy of the action, because
    // the one-shot list is emptied after the dispatch, before the quarter second is over.
    return [action = std::move(action)] {
        Common_Expand::delayCall(
            &ZQ_SDKAgent::Instance(),
            [action] {
                // Callers may pass an empty callback. An exception from a callback is logged here,
                // so it does not reach the code that runs delayed calls.
                if (!action) return;
                try {
                    action();
                } catch (const std::exception& e) {
                    engine::Debug::LogError(std::string("ad callback raised: ") + e.what());
                }
            },
            0.25f);
    };
}

// The facade's ad lock is released a minute after an ad was closed: the cool-down before the
// next interstitial.
void ReleaseAdLockLater() {
    Common_Expand::delayCall(
        &ZQ_SDKAgent::Instance(),
        [] { Glb<Aux_PlatformAndroid>::Inst()._isAdInterPlaying = false; }, 60.0f);
}

void Design(const char* eventId) {
    ZQ_SDKAgent::Instance().Event_Custom(eventId);
}

} // namespace

void ZQ_SDKAgent::RecordAd(std::string name, std::vector<std::string> args) {
    adCalls.push_back({std::move(name), std::move(args)});
}

bool ZQ_SDKAgent::WithoutAndroidSide() {
    // Both conditions count: an editor run that has an activity goes on to the mediation, and so
    // does a build outside the editor even without one.
    return M_Functions::IsEditorMod() && !isAndroidValid();
}

void ZQ_SDKAgent::InitAds() {
    if (WithoutAndroidSide() || isAdsInit) return;
    // Set before the mediation is fetched, so when its settings are missing later calls return
    // early and do not try again.
    isAdsInit = true;
    engine::Debug::Log("启动广告");
    // The recorded value is the no-ads flag, the reverse of the saved setting: "0" when ads are
    // played, "1" when they are not.
    RecordAd("InitAds", {M_GameData::GetIsPlayAds() ? "0" : "1"});
    ZQ_AdsSDK* ads = ZQ_AdsSDK::Instance();
    if (!ads) return;
    ads->InitAds(!M_GameData::GetIsPlayAds());
    InitOrigCallBacks();
}

void ZQ_SDKAgent::InitOrigCallBacks() {
    using SDKAds::AdsType;
    using SDKAds::CallBackType;
    ZQ_AdsSDK* ads = ZQ_AdsSDK::Instance();
    if (!ads) return;
    // These go to the permanent lists and so report each ad, whoever asked for it; a caller's own
    // callbacks go to the one-shot lists in ShowRewardVideo. Only the two Dismiss entries release
    // the ad lock, as the cool-down counts from the close.
    ads->SetCallBackOrig({AdsType::Inter, CallBackType::Show, [] { Design("Ads:Inter:OnShow"); }});
    ads->SetCallBackOrig({AdsType::Inter, CallBackType::Dismiss, [] {
                              Design("Ads:Inter:OnClose");
                              ReleaseAdLockLater();
                          }});
    ads->SetCallBackOrig({AdsType::Video, CallBackType::Show, [] { Design("Ads:Video:OnShow"); }});
    ads->SetCallBackOrig(
        {AdsType::Video, CallBackType::Complete, [] { Design("Ads:Video:OnComplete"); }});
    ads->SetCallBackOrig({AdsType::Video, CallBackType::Dismiss, [] {
                              Design("Ads:Video:OnClose");
                              ReleaseAdLockLater();
                          }});
}

bool ZQ_SDKAgent::IsInterstitialAdsAvailable() {
    if (WithoutAndroidSide()) return false;
    ZQ_AdsSDK* ads = ZQ_AdsSDK::Instance();
    const bool ready = ads && ads->isInterReady();
    engine::Debug::Log(std::string("广告：检查是否有插屏 -> ") + (ready ? "True" : "False"));
    return ready;
}

void ZQ_SDKAgent::ShowInterstitialAds(const std::string& eventId, std::function<void()> close) {
    (void)close; // no interstitial reports its close to the caller
    // Recorded before the checks, so the request shows up in adCalls even when no ad can be shown.
    RecordAd("ShowInterstitialAds", {eventId});
    if (WithoutAndroidSide()) return;
    engine::Debug::Log("广告：展示插屏？");
    if (ZQ_AdsSDK* ads = ZQ_AdsSDK::Instance()) ads->ShowInter();
}

bool ZQ_SDKAgent::HasRewardVideo() {
    if (WithoutAndroidSide()) return false;
    ZQ_AdsSDK* ads = ZQ_AdsSDK::Instance();
    return ads && ads->isVideoReady();
}

void ZQ_SDKAgent::ShowRewardVideo(const std::string& eventId, std::function<void()> shown,
                                  std::function<void()> end, std::function<void()> cancel) {
    using SDKAds::AdsType;
    using SDKAds::CallBackType;
    RecordAd("ShowRewardVideo", {eventId});
    if (WithoutAndroidSide()) return;
    ZQ_AdsSDK* ads = ZQ_AdsSDK::Instance();
    if (!ads) return;
    // Each replaces what its key held: only the newest request's callbacks run.
    ads->SetCallBackRuntime({AdsType::Video, CallBackType::Show, AfterAQuarter(std::move(shown))});
    ads->SetCallBackRuntime(
        {AdsType::Video, CallBackType::Complete, AfterAQuarter(std::move(end))});
    ads->SetCallBackRuntime(
        {AdsType::Video, CallBackType::Dismiss, AfterAQuarter(std::move(cancel))});
    engine::Debug::Log("广告：展示视频？？？");
    // Without a loaded video the method ends here and itself runs none of the three actions; a
    // caller that must react can ask HasRewardVideo first.
    if (!ads->isVideoReady()) return;
    engine::Debug::Log("广告：展示视频！");
    Event_Custom("Ads:Video:ReadyToShow");
    ads->ShowVideo();
    // The stored flag limits the attribution event to the first video shown, across restarts too.
    // It is sent when the show is requested, without waiting for the video to complete.
    if (engine::Prefs::GetInt(kFirstVideoKey, 0) == 0) {
        Adjust_SimpleEvent(AdjustToken_FirstVideo);
        engine::Prefs::SetInt(kFirstVideoKey, 1);
    }
}

void ZQ_SDKAgent::ShowBanner() {
    RecordAd("ShowBanner", {});
    if (WithoutAndroidSide()) return;
    const bool playAds = M_GameData::GetIsPlayAds();
    const int level = M_GameData::getLastLevel();
    if (engine::Debug::enabled())
        engine::Debug::Log(std::string("显示banner1") + (playAds ? "True" : "False") + " " +
                           std::to_string(level));
    // Level 10 still shows no banner, 11 is the first that does, and only while the player has ads
    // on.
    if (level > 10 && playAds)
        if (ZQ_AdsSDK* ads = ZQ_AdsSDK::Instance()) ads->ShowBanner(true);
}

void ZQ_SDKAgent::HideBanner() {
    RecordAd("HideBanner", {});
    if (WithoutAndroidSide()) return;
    // Hiding checks neither level nor ads setting, so a banner can still be taken down after the
    // player has switched ads off.
    if (ZQ_AdsSDK* ads = ZQ_AdsSDK::Instance()) ads->ShowBanner(false);
}

void ZQ_SDKAgent::ShowSplash() {
    RecordAd("ShowSplash", {});
    if (ZQ_AdsSDK* ads = ZQ_AdsSDK::Instance()) ads->ShowSplash();
}

void ZQ_SDKAgent::ReceiveJavaAdsMessage(const std::optional<std::string>& name) {
    // A message without a name is recorded with no arguments, one with an empty name with a single
    // empty argument.
    RecordAd("ReceiveJavaAdsMessage",
             name ? std::vector<std::string>{*name} : std::vector<std::string>{});
    HuaWeiAds::ReceiveJavaAdsMessage(name);
}
