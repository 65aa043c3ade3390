/*
 * Gives the game static entry points for analytics, adverts, purchases, redeemed gifts and social
 * login. Requests mostly go on to ZQ_SDKAgent, while the single object behind Self() keeps the
 * callbacks of the advert or purchase under way and the flag that an advert is playing. The
 * handlers for closing, cancelling and success later take those callbacks from it. Purchases and
 * gifts are written to M_GameData, and the screens hear of gifts and logins through
 * PlatformSignals.
 */
#include "platform/Aux_PlatformAndroid.h"

#include <ctime>

#include "engine/App.h"
#include "engine/Debug.h"
#include "engine/Prefs.h"
#include "engine/Resources.h"
#include "foundation/enums/GoldFlyType.h"
#include "foundation/enums/M_Tool_Type.h"
#include "foundation/enums/ResourceType.h"
#include "foundation/helpers/Common_Expand.h"
#include "foundation/helpers/Glb.h"
#include "foundation/saved/M_GameData.h"
#include "foundation/tuning/M_Functions.h"
#include "foundation/tuning/Vals.h"
#include "platform/DebugConsole.h"
#include "platform/PlatformSignals.h"
#include "platform/PngSize.h"
#include "platform/ZQ_SDKAgent.h"

namespace {

Aux_PlatformAndroid& Self() {
    return Glb<Aux_PlatformAndroid>::Inst();
}

ZQ_SDKAgent& Agent() {
    return ZQ_SDKAgent::Instance();
}

// Splits at each '|' and keeps empty parts: "a|b" gives "a" and "b", "a|" gives "a" and "", and an
// empty text gives one empty part. The result therefore has at least one element.
std::vector<std::string> Split(const std::string& text) {
    std::vector<std::string> out;
    std::string::size_type start = 0;
    for (;;) {
        const auto at = text.find('|', start);
        out.push_back(text.substr(start, at == std::string::npos ? std::string::npos : at - start));
        if (at == std::string::npos) break;
        start = at + 1;
    }
    return out;
}

// Today's local day of the year, 1 to 366.
int DayOfYear() {
    const std::time_t local = static_cast<std::time_t>(M_Functions::GetTimeStampToInt64());
    std::tm tm{};
    gmtime_r(&local, &tm); // the stamp is local time counted as if it were UTC
    // tm_yday counts from 0, so 1 January gives 1 and 31 December of a leap year gives 366. The
    // result is never 0, the default that rwAdsVideoLeft uses for a day not yet stored.
    return tm.tm_yday + 1;
}

} // namespace

// ---------------------------------------------------------------------------------------
// Analytics

void Aux_PlatformAndroid::GAEvent(std::string_view eventID) {
    Agent().Event_Custom(eventID);
}

void Aux_PlatformAndroid::GAEvent(std::string_view eventID, int value) {
    Agent().Event_Custom(eventID, value);
}

void Aux_PlatformAndroid::umengEvent_Count(std::string_view eventID) {
    Agent().Event_Custom(eventID);
}

void Aux_PlatformAndroid::umengLevel(int level, eUmengLevelState state,
                                     const std::string& progression01, int score) {
    Agent().Event_Level(level, static_cast<int>(state), progression01, score);
}

void Aux_PlatformAndroid::umengBonus_Gold(int id, int golds, const std::string& detail) {
    Agent().Event_Resource_Add(id, golds, detail);
}

void Aux_PlatformAndroid::umengGoldCost(const std::string& name, int count, int golds,
                                        const std::string& detail) {
    Agent().Event_Resource_Cost(name, count, golds, detail);
}

// ---------------------------------------------------------------------------------------
// Advertisements

void Aux_PlatformAndroid::showAdBanner(bool show, bool isOnTop) {
    (void)isOnTop;
    if (show)
        Agent().ShowBanner();
    else
        Agent().HideBanner();
}

void Aux_PlatformAndroid::showAdSpalsh() {
    Agent().ShowSplash();
}

// The flag covers reward videos too: showAdVideo raises it, so showAdInter refuses while it is
// set.
bool Aux_PlatformAndroid::isAdInterPlaying() {
    return Self()._isAdInterPlaying;
}

// Returns false on both paths, so the result does not tell a caller whether an advert was
// requested. What must follow the advert belongs in `funcEnd`.
bool Aux_PlatformAndroid::showAdInter(const std::string& EventPoint, const std::string& pageTime,
                                      std::function<void()> funcEnd) {
    (void)pageTime;
    Aux_PlatformAndroid& self = Self();
    // A copy is kept for OnAdInterClosed, because the original is moved to the agent below.
    self._adInterFuncEnd = funcEnd;
    if (self._isAdInterPlaying) return false;
    self._isAdInterPlaying = true;
    Agent().Event_Custom(EventPoint);
    // Called for the ready or not-ready event it sends. Its answer is not used: the advert is
    // requested either way.
    hasAdIntertitial();
    Agent().ShowInterstitialAds(EventPoint, std::move(funcEnd));
    return false; // the legacy hook's answer
}

// More than a query: every call sends an analytics event, so polling it would inflate the counts.
bool Aux_PlatformAndroid::hasAdIntertitial(const std::string& kind) {
    (void)kind;
    const bool ready = Agent().IsInterstitialAdsAvailable();
    Agent().Event_Custom(ready ? "Ads:Inter:Ready" : "Ads:Inter:NotReady");
    return ready;
}

void Aux_PlatformAndroid::OnAdInterClosed() {
    // Taken out and cleared before it runs, because the callback may ask for another advert and so
    // store a new one, which clearing afterwards would wipe. The explicit null is needed since a
    // moved-from std::function has an unspecified value.
    std::function<void()> end = std::move(Self()._adInterFuncEnd);
    Self()._adInterFuncEnd = nullptr;
    if (end) end();
}

// With `dayFlag` set, the daily allowance must have something left before the agent is asked.
// Without it the allowance is neither read nor renewed.
bool Aux_PlatformAndroid::hasAdVideo(bool dayFlag) {
    if (M_Functions::IsVersion_CN) return false;
    if (!dayFlag || rwAdsVideoLeft() > 0) return Agent().HasRewardVideo();
    engine::Debug::Log("今天次数用完！");
    return false;
}

// True means that no video can be offered and the caller should stop; false means go on. Editor
// mode counts as having a video. With `force` set, both checks are skipped and the notice appears
// regardless.
bool Aux_PlatformAndroid::ShowNoAdsTip(bool force) {
    if (!force && (M_Functions::IsEditorMod() || hasAdVideo(true))) return false;
    Aux_PlatformAndroid& self = Self();
    // The previous notice goes first, so repeated taps do not stack copies.
    if (engine::GameObject* old = self.mNoAdsObj.get()) engine::Destroy(*old);
    self.mNoAdsObj = {};
    const std::string& path = Vals::Inst()._noAdsGo;
    const engine::Template* t = engine::Resources::FindTemplate(
        path.empty() ? std::string("LevelRes/UI/NoticeNoAds") : path);
    if (t) self.mNoAdsObj = &engine::Instantiate(*t, engine::Vector3{}, engine::Vector3{});
    // True even when no template was found: the answer is about the advert, not about the notice
    // having been made.
    return true;
}

void Aux_PlatformAndroid::showAdVideo(const std::string& eventPoint,
                                      std::function<void()> funcShown,
                                      std::function<void()> funcEnd,
                                      std::function<void()> funcCancel) {
    // Leaves before the callbacks are stored, so without a video none of the three runs and the
    // notice is the only response.
    if (ShowNoAdsTip(false)) return;
    Aux_PlatformAndroid& self = Self();
    // Copies stay here for the onAdVideo handlers, while the originals are moved to the agent.
    self._adVideoFuncShowOk = funcShown;
    self._adVideoFuncEnd = funcEnd;
    self._adVideoFuncCancel = funcCancel;
    self._isAdInterPlaying = true;
    Agent().ShowRewardVideo(eventPoint, std::move(funcShown), std::move(funcEnd),
                            std::move(funcCancel));
    // The allowance is spent when the video is requested, not when it is watched. With _adVideoMax
    // at 5, the first request of a day reads 5 and stores 4.
    rwAdsVideoLeft(rwAdsVideoLeft() - 1);
}

// Reading also renews: the first call on a new day stores that day and resets the count to
// _adVideoMax. Calls later that day return what is stored.
int Aux_PlatformAndroid::rwAdsVideoLeft() {
    const int today = DayOfYear();
    const int max = Vals::Inst()._adVideoMax;
    if (today != engine::Prefs::GetInt("lastPlayDay", 0)) {
        engine::Prefs::SetInt("lastPlayDay", today);
        engine::Prefs::SetInt("rwAdsVideoLeft", max);
    }
    return engine::Prefs::GetInt("rwAdsVideoLeft", max);
}

// Does not touch the stored day. On a new day the reading form must run first, or its renewal
// would overwrite the value set here; showAdVideo keeps that order by reading inside the argument.
void Aux_PlatformAndroid::rwAdsVideoLeft(int left) {
    engine::Prefs::SetInt("rwAdsVideoLeft", left);
}

void Aux_PlatformAndroid::onAdVideoShown(const std::string&) {
    // Runs a copy, so the callback stays alive even if it starts another video and the stored one
    // is replaced.
    if (std::function<void()> f = Self()._adVideoFuncShowOk) f();
}

void Aux_PlatformAndroid::onAdVideoClosed(const std::string&) {
    Aux_PlatformAndroid& self = Self();
    // Copied before the other two are cleared, and run last: it may start another video, whose
    // fresh callbacks must not be wiped.
    std::function<void()> end = self._adVideoFuncEnd;
    self._adVideoFuncShowOk = nullptr;
    self._adVideoFuncCancel = nullptr;
    if (end) end();
}

void Aux_PlatformAndroid::onAdVideoNotFound(const std::string&) {
    if (std::function<void()> f = Self()._adVideoFuncCancel) f();
}

bool Aux_PlatformAndroid::AnswerVideo(bool shown, bool completed) {
    engine::android::DesktopSdk* sdk = engine::android::DesktopSide();
    // Without a desktop SDK there is nothing to answer and the result is false. The last argument
    // is the opposite of `completed` here, while AnswerVideoThenClose passes true for all three.
    return sdk && sdk->AnswerVideo(shown, completed, !completed);
}

bool Aux_PlatformAndroid::AnswerVideoThenClose() {
    engine::android::DesktopSdk* sdk = engine::android::DesktopSide();
    return sdk && sdk->AnswerVideo(true, true, true);
}

bool Aux_PlatformAndroid::VideoWaiting() {
    const engine::android::DesktopSdk* sdk = engine::android::DesktopSide();
    return sdk && sdk->videoWaiting;
}

void Aux_PlatformAndroid::OnApplicationFocus(bool focused) {
    if (!focused) return;
    if (Common_Expand::isTimeLock(M_Functions::OnApplicationResume_ads, 5.0f)) {
        // The time lock uses up the first-time pass as well, so the next gain of focus that gets
        // past the lock asks for an advert.
        isFirstTime = false;
        return;
    }
    // The first gain of focus is let through without an advert. The second, if not locked, reaches
    // showAdInter, which still refuses while another advert is playing.
    if (isFirstTime) {
        isFirstTime = false;
        return;
    }
    showAdInter(M_Functions::Event_Count_AdsShow_Inter_WakeUp, PAGE_MAIN, nullptr);
}

// ---------------------------------------------------------------------------------------
// Purchases

void Aux_PlatformAndroid::iapBuy(const std::string& productId, const std::string& buyScene,
                                 std::function<void()> funcOk, std::function<void()> funcCancel) {
    engine::Debug::Log("内购：" + productId);
    Aux_PlatformAndroid& self = Self();
    // Kept for onIapOk and onIapCancel; the originals are moved to the agent further down.
    self._iapFuncOk = funcOk;
    self._iapFuncCancel = funcCancel;
    // Set before the purchase starts, because onIapCancel reports this scene as the place of a
    // failed one.
    Agent().buyItemScene = buyScene;
    if (Is4Ios) return; // the iOS store bridge is not part of this build
    Agent().IapBuy(productId, std::move(funcOk), std::move(funcCancel));
    if (M_Functions::IsEditorMod()) {
        // In editor mode the purchase succeeds at once. The callback is taken out first, so a
        // later onIapOk does not find it again.
        std::function<void()> ok = std::move(self._iapFuncOk);
        self._iapFuncOk = nullptr;
        if (ok) ok();
    }
}

void Aux_PlatformAndroid::IapConsumeDetails(const std::string& productId) {
    Agent().IapConsumeDetails(productId);
}

void Aux_PlatformAndroid::ConsumeBack(const std::string& productId, const std::string& price) {
    M_GameData::SetPriceDic(productId, price);
}

void Aux_PlatformAndroid::onIapCancel(const std::string& text) {
    DebugConsole::log("iap cancel " + text, engine::Color{1, 1, 1, 1}, false);
    Aux_PlatformAndroid& self = Self();
    // Both callbacks are cleared before the cancel callback runs, so it can start a new purchase
    // and have that one's callbacks kept.
    std::function<void()> cancel = std::move(self._iapFuncCancel);
    self._iapFuncCancel = nullptr;
    self._iapFuncOk = nullptr;
    if (cancel) cancel();
    // Must come before showAdInter, which turns the request down while this flag is set.
    self._isAdInterPlaying = false;
    if (M_GameData::GetIsPlayAds())
        showAdInter(M_Functions::Event_Count_AdsShow_Inter_IapCancel, PAGE_MAIN, nullptr);
    // The text is expected as code, '|', product id: "3|abc" reports respondcode "3" and looks up
    // the name of "abc". A text without '|' gives one part, and no failure event is sent.
    const std::vector<std::string> f = Split(text);
    if (f.size() >= 2) {
        const std::string name = ZQ_SDKAgent::GetIapProductName(f[1]);
        engine::Debug::Log("内购失败：" + name + "   场景：" + Agent().buyItemScene);
        Agent().FirebaseEvent("iap_pay_fail", {"product_name", "location", "respondcode"},
                              {name, Agent().buyItemScene, f[0]});
    }
}

void Aux_PlatformAndroid::onIapOk(const std::string& text) {
    DebugConsole::log("iap ok " + text, engine::Color{1, 1, 1, 1}, false);
    Aux_PlatformAndroid& self = Self();
    // A success is settled in one way only: by the kept callback if there is one, otherwise by the
    // product table below. Doing both would grant the goods twice.
    std::function<void()> ok = std::move(self._iapFuncOk);
    self._iapFuncOk = nullptr;
    self._iapFuncCancel = nullptr;
    if (ok) {
        ok();
        return;
    }
    // Reached when no callback is kept, as when no iapBuy of this run is waiting. The whole text
    // must equal a product id; an unknown one grants nothing. A new product that can arrive this
    // way needs its own branch.
    const ResourceItemType iap = ResourceItemType::IAP;
    if (text == "com.vizorezevi.fizzlepop.package1") {
        M_GameData::AddPlayerGold(599, iap);
        M_GameData::SetUnlimitedLivesTimeStamp(3600, iap);
    } else if (text == "com.vizorezevi.fizzlepop.coin1200") {
        M_GameData::AddPlayerGold(1200, iap);
        M_GameData::SetIsPlayAds(false);
    } else if (text == "com.vizorezevi.fizzlepop.coin550") {
        M_GameData::AddPlayerGold(550, iap);
        M_GameData::SetIsPlayAds(false);
    } else if (text == "com.fizzlepop.free.sweetpack") {
        M_GameData::AddPlayerGold(150, iap);
        M_GameData::SetIsPlayAds(false);
        M_GameData::AddTool(M_Tool_Type::Hammer, 4, iap);
        M_GameData::AddTool(M_Tool_Type::FlyBroom, 2, iap);
    } else if (text == "com.fizzlepop.free.giantpack") {
        M_GameData::AddPlayerGold(400, iap);
        M_GameData::SetIsPlayAds(false);
        M_GameData::AddTool(M_Tool_Type::Hammer, 4, iap);
        M_GameData::AddTool(M_Tool_Type::FlyBroom, 2, iap);
        M_GameData::AddTool(M_Tool_Type::MagicCap, 2, iap);
    } else if (text == "com.vizorezevi.fizzlepop.coin100") {
        M_GameData::AddPlayerGold(100, iap);
    } else if (text == "com.fizzlepop.free.beginnerspack") {
        M_GameData::AddPlayerGold(100, iap);
        M_GameData::SetIsPlayAds(false);
        M_GameData::AddTool(M_Tool_Type::Hammer, 4, iap);
    }
}

void Aux_PlatformAndroid::RestoreSuccess() {
    // The saved switch is what onIapCancel checks before it asks for an advert. The two calls
    // after it deal with adverts of the running session, the banner among them.
    M_GameData::SetIsPlayAds(false);
    cancelAdInterHome();
    showAdBanner(false, false);
}

void Aux_PlatformAndroid::RedeemSuccess(const std::string& data) {
    engine::Debug::Log("redeem gift:" + data + "?");
    // Most gifts only choose an amount and a kind of flight here and share the saving at the end.
    // Gift "4" grants everything itself and returns, and an unknown code returns before anything
    // is saved.
    int gold = 0;
    GoldFlyType fly = GoldFlyType::Default;
    if (data == "1") {
        gold = 100;
        fly = GoldFlyType::Buy_Gold100;
    } else if (data == "2") {
        gold = 550;
        fly = GoldFlyType::Buy_Gold550;
        M_GameData::SetIsPlayAds(false);
        cancelAdInterHome();
    } else if (data == "3") {
        gold = 1200;
        fly = GoldFlyType::Buy_Gold1200;
    } else if (data == "4") {
        // At once, whether the shop is open or not: no coins fly.
        M_GameData::rwHasCheapOffer(false);
        M_GameData::AddPlayerGold(599, ResourceItemType::Free);
        M_GameData::SetUnlimitedLivesTimeStamp(3600, ResourceItemType::Free);
        PlatformSignals::redeemedGoldSaved().Invoke();
        return;
    } else if (data == "5") {
        gold = 88;
        fly = GoldFlyType::Redeem_Gold88;
    } else {
        return;
    }
    // Saved before any coin flies: a closed shop or a scene change loses nothing.
    M_GameData::AddPlayerGold(gold, ResourceItemType::Free);
    // The gold is already saved, so listeners must only show it and not add it again. Gift "1"
    // sends 100 and true; only gift "5" sends false, with 88.
    PlatformSignals::redeemedGoldFlies().Invoke(gold, fly, data != "5");
}

// ---------------------------------------------------------------------------------------
// Social login and the avatar

void Aux_PlatformAndroid::FBLogin(TilteManager* title) {
    // Passes on the title together with the field that onSocialLoggedin reads, and does so before
    // the login starts, since the answer needs it.
    PlatformSignals::titleKept().Invoke(title, Self().m_titleManager);
    Agent().FB_Login([](bool ok) { onSocialLoggedin(ok); });
}

void Aux_PlatformAndroid::FBLogOut(TilteManager* title) {
    PlatformSignals::titleKept().Invoke(title, Self().m_titleManager);
    // An empty id stands for logged out: GetPlayerFacebookPic then starts no download.
    M_GameData::SetFBID("");
}

void Aux_PlatformAndroid::onSocialLoggedin(bool ok) {
    PlatformSignals::socialLoginEnded().Invoke(Self().m_titleManager, ok);
}

void Aux_PlatformAndroid::SetPlayerSocialID(const std::string& id) {
    M_GameData::SetFBID(id);
}

// Answers at once, with null until a download has succeeded, so callers have to ask again later.
// The first call with an id and a configured endpoint starts the download.
engine::SpriteRef Aux_PlatformAndroid::GetPlayerFacebookPic() {
    Aux_PlatformAndroid& self = Self();
    if (self.m_HeadSprite) return self.m_HeadSprite;
    const std::string id = M_GameData::GetFBID();
    // One download at a time, however often the pop-ups ask.
    if (id.empty() || self.headDownloading_) return nullptr;
    const std::string endpoint = engine::Settings::GetString("avatar_endpoint");
    if (endpoint.empty()) return nullptr; // no picture service configured
    // The address carries the login's access token: it is never logged.
    std::string url = endpoint + id + "/picture?access_token=" + Agent().FB_AccessToken() +
                      "&width=" + std::to_string(165) + "&height=" + std::to_string(165);
    // Set before the coroutine starts, so a further call made while it runs does not start a
    // second one.
    self.headDownloading_ = true;
    ++self.headDownloads;
    self.StartCoroutine(self.DownloadHead(std::move(url)));
    return nullptr;
}

engine::Routine Aux_PlatformAndroid::DownloadHead(std::string url) {
    std::unique_ptr<engine::WebRequest> req = engine::WebRequest::Get(std::move(url));
    req->Send();
    // The request is owned by the coroutine's frame, which lives across the wait, so the plain
    // pointer in the condition stays valid.
    engine::WebRequest* r = req.get();
    co_await engine::WaitUntil{[r] { return r->isDone(); }};
    // Cleared before the result is checked, so that after a failed request or an unusable answer
    // the next call can try again.
    headDownloading_ = false;
    if (!r->succeeded()) co_return;
    const engine::Vector2 size = PngSize::Of(r->text(), 8192);
    // A width of zero or less marks an answer that could not be read as a picture, such as an
    // error page sent with a success status.
    if (size.x <= 0) {
        engine::Debug::LogError("avatar: the answer is not a picture");
        co_return;
    }
    m_HeadSprite = engine::Sprite::Create("PlayerHead", size, engine::Vector2{0, 0});
}

void Aux_PlatformAndroid::onMsg(const std::string& text) {
    DebugConsole::log(text, engine::Color{1, 1, 1, 1}, false);
}
