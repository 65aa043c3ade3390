#include "platform/Aux_PlatformAndroid.h"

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

void Aux_PlatformAndroid::showAdVideo(const std::string& eventPoint, std::function<void()> funcShown,
                                      std::function<void()> funcEnd,
                                      std::function<void()> funcCancel) {
    Record("showAdVideo", {eventPoint});
    Glb<Aux_PlatformAndroid>::Inst().pendingVideo = {std::move(funcShown), std::move(funcEnd),
                                                     std::move(funcCancel), true};
}

void Aux_PlatformAndroid::iapBuy(const std::string& productId, const std::string& buyScene,
                                 std::function<void()> funcOk, std::function<void()> funcCancel) {
    Record("iapBuy", {productId, buyScene});
    engine::Debug::Log("内购：" + productId);
    Glb<Aux_PlatformAndroid>::Inst().pendingPurchase = {std::move(funcOk), std::move(funcCancel),
                                                        {}, true};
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
