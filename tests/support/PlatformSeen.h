#pragma once

// What the game asked of the platform, for tests: the analytics sink, the agent's ad
// operations, the Java calls and the desktop SDK's notifications; the desktop store's answer
// to a purchase left waiting, and whether the desktop SDK has a rewarded video.

#include <string>
#include <vector>

#include "engine/Android.h"
#include "platform/AnalyticsSink.h"
#include "platform/ZQ_SDKAgent.h"

namespace PlatformSeen {

// Design events with exactly these fields (id, or id and value); any design event when empty.
inline int Design(const std::vector<std::string>& fields = {}) {
    int n = 0;
    for (const SdkEvent& e : AnalyticsSink::events())
        n += e.kind == "design" && (fields.empty() || e.fields == fields) ? 1 : 0;
    return n;
}
inline int Design(const std::string& id) {
    return Design(std::vector<std::string>{id});
}
// Events of a kind whose fields begin with these.
inline int Sent(const std::string& kind, const std::vector<std::string>& prefix = {}) {
    int n = 0;
    for (const SdkEvent& e : AnalyticsSink::events()) {
        if (e.kind != kind || e.fields.size() < prefix.size()) continue;
        bool same = true;
        for (std::size_t i = 0; i < prefix.size(); ++i)
            same = same && e.fields[i] == prefix[i];
        n += same ? 1 : 0;
    }
    return n;
}
// Calls of the agent's ad operations ("ShowBanner", "ShowRewardVideo" ...).
inline int Ads(const std::string& name, const std::vector<std::string>& args = {}) {
    int n = 0;
    for (const PlatformCall& c : ZQ_SDKAgent::Instance().adCalls)
        n += c.name == name && (args.empty() || c.args == args) ? 1 : 0;
    return n;
}
// Java "IapBuy" calls (for this product when given).
inline int Buys(const std::string& productId = {}) {
    int n = 0;
    for (const engine::android::JavaCall& c : engine::android::CallsTo("IapBuy"))
        n += productId.empty() || (!c.args.empty() && std::get<std::string>(c.args[0]) == productId)
                 ? 1
                 : 0;
    return n;
}
// The desktop SDK's notification log entries equal to this ("set 2 25", "cancel 2").
inline int Notifications(const std::string& entry) {
    int n = 0;
    for (const std::string& e : engine::android::Sdk().notificationLog)
        n += e == entry ? 1 : 0;
    return n;
}
inline int NotificationsStarting(const std::string& prefix) {
    int n = 0;
    for (const std::string& e : engine::android::Sdk().notificationLog)
        n += e.rfind(prefix, 0) == 0 ? 1 : 0;
    return n;
}
// What the facade was asked, by the name of the facade operation, read from where the
// operation's effect lands: "GAEvent" and "umengEvent_Count" (design events with these
// fields), "showAdInter" (event id: an interstitial asked of the agent), "showAdBanner"
// ("1"/"0": shown or hidden), "showAdVideo" (event id), "iapBuy" (product id and, for the last
// purchase, its place tag), "umengBonus_Gold" (bonus id, gold, detail).
inline int Asked(const std::string& name, const std::vector<std::string>& args = {}) {
    if (name == "GAEvent" || name == "umengEvent_Count") return Design(args);
    if (name == "showAdInter")
        return Ads("ShowInterstitialAds",
                   args.empty() ? std::vector<std::string>{} : std::vector<std::string>{args[0]});
    if (name == "showAdBanner") {
        if (args.empty()) return Ads("ShowBanner") + Ads("HideBanner");
        return Ads(args[0] == "1" ? "ShowBanner" : "HideBanner");
    }
    if (name == "showAdVideo") return Ads("ShowRewardVideo", args);
    if (name == "iapBuy") {
        if (args.empty()) return Buys();
        if (args.size() > 1 && ZQ_SDKAgent::Instance().buyItemScene != args[1]) return 0;
        return Buys(args[0]);
    }
    if (name == "umengBonus_Gold") {
        if (args.size() < 3) return Sent("resource", {"source", "Gold"});
        static const char* const kNames[] = {"Unkown",   "System",   "Daily",     "GoldPack",
                                             "StarPack", "WatchAds", "JokerGift", "Activity",
                                             "Task",     "IAP"};
        const int id = std::stoi(args[0]);
        return Sent("resource", {"source", "Gold", args[1],
                                 id >= 1 && id <= 9 ? kNames[id] : "Unkown", args[2]});
    }
    return -1; // not an operation this reads
}

inline void Clear() {
    AnalyticsSink::Clear();
    ZQ_SDKAgent::Instance().adCalls.clear();
    engine::android::ClearCalls();
    engine::android::Sdk().notificationLog.clear();
}

// The desktop store answers the purchase waiting for it (ok: bought, else cancelled by the
// player); the answer is delivered at once. False when none waits.
inline bool AnswerPurchase(bool ok) {
    using P = engine::android::DesktopSdk::Purchase;
    if (!engine::android::Sdk().AnswerPurchase(ok ? P::Succeed : P::Cancel)) return false;
    engine::android::Pump(0);
    return true;
}
inline bool PurchaseWaiting() {
    return engine::android::Sdk().waitingPurchase.has_value();
}

// The desktop SDK has a rewarded video at hand (or none, and none to come).
inline void VideoReady(bool ready) {
    engine::android::Sdk().SetRewardedLoaded(ready);
}
inline bool VideoLoaded() {
    return engine::android::Sdk().rewardedLoaded();
}

} // namespace PlatformSeen
