#pragma once

// Stand-in for the Android facade, a persistent Glb singleton. Its own Android connection is
// off in this build (Config::AuxAndroid), so it only records each call (and reports it
// through the stand-in counts). The operations are static and record on
// Glb<Aux_PlatformAndroid>::Inst(), so both `Aux_PlatformAndroid::GAEvent(id)` and
// `Glb<Aux_PlatformAndroid>::Inst().GAEvent(id)` reach the one instance.

#include <functional>
#include <string>
#include <vector>

#include "engine/Object.h"
#include "platform/PlatformCall.h"

class ShopManager;

class Aux_PlatformAndroid : public engine::Component {
public:
    static void umengEvent_Count(const std::string& eventID) {
        Record("umengEvent_Count", {eventID});
    }
    static void GAEvent(const std::string& eventID) { Record("GAEvent", {eventID}); }
    static void GAEvent(const std::string& eventID, int value) {
        Record("GAEvent", {eventID, std::to_string(value)});
    }
    static void umengPlayerLevel(int level) { Record("umengPlayerLevel", {std::to_string(level)}); }
    enum class eUmengLevelState { Fail = -1, Start = 0, Win = 1 };
    // Level progression analytics: the level, its state and its category ("Normal" or the
    // activity's name).
    static void umengLevel(int level, eUmengLevelState state, const std::string& progression01,
                           int score) {
        Record("umengLevel", {std::to_string(level), std::to_string(static_cast<int>(state)),
                              progression01, std::to_string(score)});
    }
    static void SetGroup(const std::string& groupName) { Record("SetGroup", {groupName}); }
    static void showAdBanner(bool show, bool isOnTop) {
        Record("showAdBanner", {show ? "1" : "0", isOnTop ? "1" : "0"});
    }
    // No interstitial is available on the desktop: the request is recorded, its event point
    // sent as a design event, and the answer is false (funcEnd is not called).
    static bool showAdInter(const std::string& EventPoint, const std::string& pageTime,
                            std::function<void()> funcEnd = {});
    static void hideAdNative() { Record("hideAdNative", {}); }
    // Asks the advertising agent to load and show a splash advertisement.
    static void showAdSpalsh() { Record("showAdSpalsh", {}); }
    static void showAdNative(int x, int y, int width, int height) {
        Record("showAdNative", {std::to_string(x), std::to_string(y), std::to_string(width),
                                std::to_string(height)});
    }
    static void showAdIcon(bool show, float width, float height, float x, float y) {
        Record("showAdIcon",
               {show ? "1" : "0", std::to_string(static_cast<int>(width)),
                std::to_string(static_cast<int>(height)), std::to_string(static_cast<int>(x)),
                std::to_string(static_cast<int>(y))});
    }
    static void IapConsumeDetails(const std::string& productId) {
        Record("IapConsumeDetails", {productId});
    }
    // An interstitial is showing.
    static bool isAdInterPlaying();
    static void umengGoldCost(const std::string& name, int count, int golds,
                              const std::string& detail) {
        Record("umengGoldCost", {name, std::to_string(count), std::to_string(golds), detail});
    }
    // A rewarded video: recorded and kept waiting for its answer (AnswerVideo), as the Java
    // side would answer later; with the "video_answer" setting at "ok" or "cancel" the desktop
    // answers by itself a second later. A new request replaces one still waiting.
    static void showAdVideo(const std::string& eventPoint, std::function<void()> funcShown,
                            std::function<void()> funcEnd, std::function<void()> funcCancel);
    // A store purchase: recorded ("内购：" and the id in the log) and kept for AnswerPurchase.
    static void iapBuy(const std::string& productId, const std::string& buyScene,
                       std::function<void()> funcOk, std::function<void()> funcCancel);
    // Answers of the side that shows videos and takes payments (tests, headless play): the
    // waiting request's callbacks run in the order the Java side would call them. False when
    // nothing waits.
    static bool AnswerVideo(bool shown, bool completed);
    // The same, with the ad layer's close report after the completion (both callbacks run,
    // completion first).
    static bool AnswerVideoThenClose();
    // A rewarded video is loaded and, with the day flag, today's allowance is not used up
    // (the desktop's answer is settable: adVideoReady).
    static bool hasAdVideo(bool dayFlag);
    static inline bool adVideoReady = true;
    // The no-ads strip in place of a video (replacing one still showing); `force` shows it
    // even when a video would be ready.
    static void ShowNoAdsTip(bool force);
    static bool AnswerPurchase(bool ok);
    static bool VideoWaiting();
    static bool PurchaseWaiting();

    struct Pending {
        std::function<void()> a, b, c;
        bool waiting = false;
    };
    Pending pendingVideo, pendingPurchase;
    // Videos asked for so far (the desktop's own answer belongs to one request).
    unsigned videoRequests = 0;

    bool _isAdInterPlaying = false;
    // The facade's iOS switch (false: the Android side answers).
    static inline bool Is4Ios = false;
    // The open coin shop, none otherwise.
    static inline engine::Ref<ShopManager> m_shop;
    // Cancels the pending home interstitial (nothing on Android).
    static void cancelAdInterHome() { Record("cancelAdInterHome", {}); }
    // Gold-gained analytics with the source id's item type.
    static void umengBonus_Gold(int id, int golds, const std::string& detail);
    // The Android side's message for a redeemed code ("1" to "5"); the gold is saved first and,
    // while the coin shop is open, flown into it.
    static void RedeemSuccess(const std::string& data);
    std::vector<PlatformCall> calls;

private:
    static void Record(std::string name, std::vector<std::string> args);
};
