#include "platform/Aux_PlatformAndroid.h"

#include "foundation/helpers/Common_Expand.h"
#include "foundation/saved/M_GameData.h"
#include "foundation/tuning/M_Functions.h"
#include "foundation/enums/ResourceType.h"
#include "platform/ZQ_SDKAgent.h"
#include "shop/ShopManager.h"

#include "engine/App.h"
#include "engine/Debug.h"
#include "engine/Resources.h"
#include "foundation/tuning/Vals.h"
#include "engine/StandIn.h"

#include "foundation/helpers/Glb.h"

bool Aux_PlatformAndroid::showAdInter(const std::string& EventPoint, const std::string& pageTime,
                                      std::function<void()> funcEnd) {
    (void)funcEnd;
    Record("showAdInter", {EventPoint, pageTime});
    GAEvent(EventPoint);
    return false;
}

bool Aux_PlatformAndroid::isAdInterPlaying() {
    STAND_IN("Aux_PlatformAndroid.isAdInterPlaying");
    return Glb<Aux_PlatformAndroid>::Inst()._isAdInterPlaying;
}

void Aux_PlatformAndroid::Record(std::string name, std::vector<std::string> args) {
    engine::StandIns::Reach("Aux_PlatformAndroid." + name);
    Glb<Aux_PlatformAndroid>::Inst().calls.push_back({std::move(name), std::move(args)});
}

void Aux_PlatformAndroid::showAdVideo(const std::string& eventPoint,
                                      std::function<void()> funcShown,
                                      std::function<void()> funcEnd,
                                      std::function<void()> funcCancel) {
    Record("showAdVideo", {eventPoint});
    Aux_PlatformAndroid& self = Glb<Aux_PlatformAndroid>::Inst();
    self.pendingVideo = {std::move(funcShown), std::move(funcEnd), std::move(funcCancel), true};
    const unsigned request = ++self.videoRequests;
    // The desktop's video answers by itself when the "video_answer" setting says how: a second
    // later it has been shown and, for "ok", watched to its end ("cancel": closed early). A
    // newer request takes over, so this answer is dropped once another video was asked for.
    // Without the setting the video waits for AnswerVideo.
    const std::string answer = engine::Settings::GetString("video_answer");
    if (answer == "ok" || answer == "cancel")
        Common_Expand::delayCall(
            &self,
            [request, ok = answer == "ok"] {
                if (Glb<Aux_PlatformAndroid>::Inst().videoRequests == request)
                    AnswerVideo(true, ok);
            },
            1.0f);
}

void Aux_PlatformAndroid::iapBuy(const std::string& productId, const std::string& buyScene,
                                 std::function<void()> funcOk, std::function<void()> funcCancel) {
    Record("iapBuy", {productId, buyScene});
    engine::Debug::Log("内购：" + productId);
    Glb<Aux_PlatformAndroid>::Inst().pendingPurchase = {
        std::move(funcOk), std::move(funcCancel), {}, true};
    // The desktop store answers by itself when the "store_answer" setting says how ("ok" or
    // "cancel"), a frame later as the Java side would; else the request waits for
    // AnswerPurchase.
    const std::string answer = engine::Settings::GetString("store_answer");
    if (answer == "ok" || answer == "cancel")
        Common_Expand::delayCall(
            &Glb<Aux_PlatformAndroid>::Inst(), [ok = answer == "ok"] { AnswerPurchase(ok); }, 1);
}

bool Aux_PlatformAndroid::AnswerVideo(bool shown, bool completed) {
    Pending p = std::move(Glb<Aux_PlatformAndroid>::Inst().pendingVideo);
    Glb<Aux_PlatformAndroid>::Inst().pendingVideo = {};
    if (!p.waiting) return false;
    if (shown && p.a) p.a();
    if (completed) {
        if (p.b) p.b();
    } else if (p.c) {
        p.c();
    }
    return true;
}

bool Aux_PlatformAndroid::AnswerPurchase(bool ok) {
    Pending p = std::move(Glb<Aux_PlatformAndroid>::Inst().pendingPurchase);
    Glb<Aux_PlatformAndroid>::Inst().pendingPurchase = {};
    if (!p.waiting) return false;
    if (ok && p.a) p.a();
    if (!ok && p.b) p.b();
    return true;
}

bool Aux_PlatformAndroid::VideoWaiting() {
    return Glb<Aux_PlatformAndroid>::Inst().pendingVideo.waiting;
}

bool Aux_PlatformAndroid::PurchaseWaiting() {
    return Glb<Aux_PlatformAndroid>::Inst().pendingPurchase.waiting;
}

bool Aux_PlatformAndroid::AnswerVideoThenClose() {
    Pending p = std::move(Glb<Aux_PlatformAndroid>::Inst().pendingVideo);
    Glb<Aux_PlatformAndroid>::Inst().pendingVideo = {};
    if (!p.waiting) return false;
    if (p.a) p.a();
    if (p.b) p.b();
    if (p.c) p.c();
    return true;
}

bool Aux_PlatformAndroid::hasAdVideo(bool dayFlag) {
    Record("hasAdVideo", {dayFlag ? "1" : "0"});
    return adVideoReady;
}

void Aux_PlatformAndroid::ShowNoAdsTip(bool force) {
    Record("ShowNoAdsTip", {force ? "1" : "0"});
    static engine::Ref<engine::GameObject> shown;
    if (engine::GameObject* old = shown.get()) engine::Destroy(*old);
    const std::string& path = Vals::Inst()._noAdsGo;
    const engine::Template* t =
        engine::Resources::FindTemplate(path.empty() ? std::string("LevelRes/UI/NoticeNoAds") : path);
    if (t) shown = &engine::Instantiate(*t, engine::Vector3{}, engine::Vector3{});
}

void Aux_PlatformAndroid::RedeemSuccess(const std::string& data) {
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
        M_GameData::rwHasCheapOffer(false);
        gold = 599;
        fly = GoldFlyType::Buy_SpecialOffer;
        M_GameData::SetUnlimitedLivesTimeStamp(3600, ResourceItemType::Free);
    } else if (data == "5") {
        gold = 88;
        fly = GoldFlyType::Redeem_Gold88;
    } else {
        engine::Debug::LogError("RedeemSuccess: unknown code \"" + data + "\"");
        return;
    }
    // Saved before any coin flies: a closed shop or a scene change loses nothing.
    M_GameData::AddPlayerGold(gold, ResourceItemType::Free);
    ShopManager* shop = m_shop.get();
    if (!shop || !M_Functions::isShopOpen) return;
    shop->flyingGold += gold;
    shop->refreshGold();
    shop->GiftGoldFly(engine::Vector3{0, 0, 0}, fly, nullptr, false, true);
    (void)Common_Expand::isTimeLock("lockCloseButton", 1.0f);
}

void Aux_PlatformAndroid::umengBonus_Gold(int id, int golds, const std::string& detail) {
    Record("umengBonus_Gold", {std::to_string(id), std::to_string(golds), detail});
    static const char* const kNames[] = {"System",   "Daily",     "GoldPack", "StarPack", "WatchAds",
                                         "JokerGift", "Activity", "Task",     "IAP"};
    const char* name = id >= 1 && id <= 9 ? kNames[id - 1] : "Unkown";
    ZQ_SDKAgent::Instance().Event_Resource(ResourceType::Gold, ResourceItemType::Unkown, golds,
                                           ResourceEvent::Resource, name);
}
