#pragma once

// The Android facade, a persistent Glb singleton through which the game asks for ads,
// purchases, analytics, the player's avatar and redeem gifts. It forwards to the SDK agent and
// keeps the game-side ad rules: one ad or purchase at a time (the ad lock), a daily allowance
// of rewarded videos, a tip when no ad is available, and an interstitial when the player comes
// back to the app. The operations are static and act on Glb<Aux_PlatformAndroid>::Inst().
// Its legacy Java hook (Config::AuxAndroid) and the iOS bridges (Is4Ios) are off: their
// forwards do nothing here.

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "engine/Object.h"
#include "engine/Render.h"
#include "engine/Routine.h"
#include "engine/WebRequest.h"

class ShopManager;
class TilteManager;

class Aux_PlatformAndroid : public engine::Component {
public:
    // Pages named to the iOS bridge and the legacy hook.
    static constexpr const char* PAGE_MAIN = "main";
    static constexpr const char* PAGE_HOME = "home";
    static constexpr const char* PAGE_PAUSE = "pause";
    static constexpr const char* PAGE_EXIT = "exit";
    static constexpr const char* PAGE_SWITCHIN = "switchin";
    static constexpr const char* PAGE_APPOUT = "appout";
    static constexpr const char* PAGE_SUCCESS = "success";
    static constexpr const char* PAGE_FAIL = "fail";
    static constexpr const char* PAGE_GIFT = "gift";
    // Gold sources of umengBonus_Gold.
    static constexpr int BonusID_Gold_Unkown = 0;
    static constexpr int BonusID_Gold_System = 1;
    static constexpr int BonusID_Gold_Daily = 2;
    static constexpr int BonusID_Gold_GoldPack = 3;
    static constexpr int BonusID_Gold_StarPack = 4;
    static constexpr int BonusID_Gold_WatchAds = 5;
    static constexpr int BonusID_Gold_JokerGift = 6;
    static constexpr int BonusID_Gold_Activity = 7;
    static constexpr int BonusID_Gold_Task = 8;
    static constexpr int BonusID_Gold_IAP = 9;
    static constexpr int BonusID_Gold_GoldAds = 10;
    enum class eUmengLevelState { Fail = -1, Start = 0, Win = 1 };

    // --- analytics -------------------------------------------------------------------------
    static void GAEvent(std::string_view eventID);
    static void GAEvent(std::string_view eventID, int value);
    static void umengEvent_Count(std::string_view eventID);
    static void umengLevel(int level, eUmengLevelState state, const std::string& progression01,
                           int score);
    static void umengBonus_Gold(int id, int golds, const std::string& detail);
    static void umengGoldCost(const std::string& name, int count, int golds,
                              const std::string& detail);
    static void umengPlayerLevel(int) {} // legacy and iOS forwards only
    static void SetGroup(const std::string&) {}

    // --- advertisements --------------------------------------------------------------------
    static void showAdBanner(bool show, bool isOnTop);
    static void showAdSpalsh();
    // An interstitial under the ad lock: false when refused (the lock is set) and, in this
    // build, always (the close action is kept but never run).
    static bool showAdInter(const std::string& EventPoint, const std::string& pageTime,
                            std::function<void()> funcEnd = {});
    static bool hasAdIntertitial(const std::string& kind = {});
    // A rewarded video is ready and, when asked, today's allowance is not used up.
    static bool hasAdVideo(bool dayFlag);
    // The no-ads tip (replacing one still shown); without force only when no video is ready.
    static bool ShowNoAdsTip(bool force);
    // A rewarded video; without one the tip is shown instead and no action ever runs.
    static void showAdVideo(const std::string& eventPoint, std::function<void()> funcShown,
                            std::function<void()> funcEnd, std::function<void()> funcCancel);
    // Rewarded videos left today (refilled on the first read of a new day).
    static int rwAdsVideoLeft();
    static void rwAdsVideoLeft(int left);
    static bool showAdIcon(bool, float, float, float, float) { return false; }
    static void showAdNative(int, int, int, int) {}
    static void hideAdNative() {}
    static void cancelAdInterHome() {}
    static void removeAds() {}
    static void OnAdInterShow() {}
    static void PauseAudios() {}
    static void ResumeAudios() {}
    static void onAdVideoClick() {}
    static void onAdVideoLoadSucceeded() {}
    static void onScreenUnlock() {}
    static void OnAdInterClosed();
    static void onAdVideoShown(const std::string& text);
    static void onAdVideoClosed(const std::string& text);
    static void onAdVideoNotFound(const std::string& text);
    // The ad lock: an interstitial, a rewarded video, a purchase or a social login is under way.
    static bool isAdInterPlaying();

    // Answers for the desktop SDK's rewarded video that waits (tests and headless runs): shown
    // ("AdsRewardOpen") and then watched ("AdsRewardComplete") or closed early
    // ("AdsRewardOff"); or watched and then closed. The caller's actions run a quarter second
    // after the events arrive, at the next frame. False when no video waits.
    static bool AnswerVideo(bool shown, bool completed);
    static bool AnswerVideoThenClose();
    static bool VideoWaiting();

    // --- purchases -------------------------------------------------------------------------
    static void iapBuy(const std::string& productId, const std::string& buyScene,
                       std::function<void()> funcOk, std::function<void()> funcCancel);
    static void IapConsumeDetails(const std::string& productId);
    static void ConsumeBack(const std::string& productId, const std::string& price);
    static void onIapOk(const std::string& text);
    static void onIapCancel(const std::string& text);
    static void Restore() {}
    static void RestoreSuccess();
    static void RedeemSuccess(const std::string& data);
    static void RedeemFailed(const std::string&) {}

    // --- social login and the avatar -------------------------------------------------------
    static void FBLogin(TilteManager* title);
    static void FBLogOut(TilteManager* title);
    static void FBAutoLogin() {}
    static bool isFBLoggedIn() { return false; } // the login SDK is never started
    static void onSocialLoggedin(bool ok);
    static void SetPlayerSocialID(const std::string& id);
    // The avatar once downloaded, else none (and a download starts when a social id is saved
    // and none runs); callers ask again later.
    static engine::SpriteRef GetPlayerFacebookPic();

    static void appExit() {}
    static bool isIos() { return Is4Ios; }
    static void onMsg(const std::string& text);

    void OnApplicationFocus(bool focused) override;

    // The iOS switch (false: the Android side answers).
    static inline bool Is4Ios = false;
    bool _isAdInterPlaying = false;
    bool isFirstTime = true;
    std::function<void()> _adInterFuncEnd;
    std::function<void()> _adVideoFuncShowOk, _adVideoFuncEnd, _adVideoFuncCancel;
    std::function<void()> _iapFuncOk, _iapFuncCancel;
    engine::Ref<engine::GameObject> mNoAdsObj;
    engine::Ref<TilteManager> m_titleManager;
    engine::SpriteRef m_HeadSprite;
    // The open coin shop, none otherwise.
    static inline engine::Ref<ShopManager> m_shop;
    // Avatar downloads started (one at a time).
    int headDownloads = 0;

private:
    engine::Routine DownloadHead(std::string url);
    bool headDownloading_ = false;
};
