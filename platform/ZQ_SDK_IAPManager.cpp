/*
 * Carries purchase requests to the store and routes its answers back to the caller. Buy parks the
 * two callbacks and raises isBuying; ProvideContent or FailedPurchase later lowers it and runs the
 * matching callback. The operations that would reach the store all go through Native, which logs
 * and returns false, so here a purchase ends in FailedPurchase before Buy returns.
 */
#include "platform/ZQ_SDK_IAPManager.h"

#include "engine/App.h"
#include "engine/Debug.h"
#include "engine/Ui.h"
#include "foundation/saved/M_GameData.h"
#include "platform/PlatformSignals.h"
#include "platform/ZQ_SDKConfig.h"

ZQ_SDK_IAPManager& ZQ_SDK_IAPManager::GetInstance() {
    if (ZQ_SDK_IAPManager* live = instance_.get()) return *live;
    // Reached on the first call, and again whenever instance_ no longer yields an object.
    engine::GameObject& go = engine::GameObject::Create(kObjectName);
    ZQ_SDK_IAPManager& manager = go.AddComponent<ZQ_SDK_IAPManager>();
    instance_ = &manager;
    if (engine::Application::platform() == engine::RuntimePlatform::IPhonePlayer)
        manager.InitIAPManager();
    else
        engine::Debug::Log("This is not iphone platform");
    return manager;
}

void ZQ_SDK_IAPManager::Awake() {
    // Keeps the object across scene changes, so a pending purchase keeps its callbacks.
    engine::DontDestroyOnLoad(gameObject());
}

bool ZQ_SDK_IAPManager::Native(const char* method) {
    // The native iOS store is not part of this build.
    engine::Debug::LogError(std::string("ZQ_SDK_IAPManager: the native method ") + method +
                            " does not exist here");
    return false;
}

bool ZQ_SDK_IAPManager::InitIAPManager() {
    return Native("InitIAPManager");
}
bool ZQ_SDK_IAPManager::TestMsg() {
    return Native("TestMsg");
}
bool ZQ_SDK_IAPManager::TestSendString(const std::string&) {
    return Native("TestSendString");
}
bool ZQ_SDK_IAPManager::TestGetString() {
    return Native("TestGetString");
}
bool ZQ_SDK_IAPManager::IsProductAvailable() {
    return Native("IsProductAvailable");
}
bool ZQ_SDK_IAPManager::RequstProductInfo(const std::string&) {
    return Native("RequstProductInfo");
}
bool ZQ_SDK_IAPManager::BuyProduct(const std::string&) {
    return Native("BuyProduct");
}
bool ZQ_SDK_IAPManager::Restore() {
    return Native("Restore");
}
bool ZQ_SDK_IAPManager::InitProduct(const std::string&) {
    return Native("InitProduct");
}

void ZQ_SDK_IAPManager::InitProductList() {
    engine::Debug::Log("InitProductList");
    std::string ids;
    // Ids "a" and "b" become "a|b|": the last id has its separator too. With all lists empty,
    // InitProduct still gets an empty string.
    for (const auto* list : {&ZQ_SDKConfig::IAP_SKU_consumes, &ZQ_SDKConfig::IAP_SKU_noconsumes,
                             &ZQ_SDKConfig::IAP_SKU_subscribes})
        for (const std::string& id : *list)
            ids += id + "|";
    InitProduct(ids);
}

void ZQ_SDK_IAPManager::Buy(const std::string& productId, std::function<void()> success,
                            std::function<void()> fail) {
    // A refused request runs neither of its callbacks, and those of the running purchase stay
    // untouched.
    if (isBuying) {
        PlatformSignals::busyToastDue().Invoke(kBusyToast, 1.2f);
        return;
    }
    callBackSuccess = std::move(success);
    callBackFail = std::move(fail);
    // The callbacks and the flag must be in place before BuyProduct, because FailedPurchase may
    // run on the next statement and uses both.
    isBuying = true;
    // Without a store the purchase fails at once rather than waiting for an answer that
    // never comes (which would refuse every later purchase).
    if (!BuyProduct(productId)) FailedPurchase();
}

void ZQ_SDK_IAPManager::ProvideContent(const std::string& reply) {
    engine::Debug::Log("success:" + reply);
    // Lowered before the callback runs, so the callback can itself start another Buy.
    isBuying = false;
    if (std::function<void()> ok = std::move(callBackSuccess)) {
        // A moved-from std::function has an unspecified state, so it is emptied explicitly. Doing
        // this before the call keeps a callback that a nested Buy stores from being wiped.
        callBackSuccess = nullptr;
        ok();
    }
}

void ZQ_SDK_IAPManager::FailedPurchase() {
    engine::Debug::Log("failed");
    isBuying = false;
    // Same order as in ProvideContent: flag down, slot emptied, then the call. An empty callback
    // is skipped.
    if (std::function<void()> fail = std::move(callBackFail)) {
        callBackFail = nullptr;
        fail();
    }
}

void ZQ_SDK_IAPManager::ShowProductList(const std::string& reply) {
    productInfo.push_back(reply);
}

void ZQ_SDK_IAPManager::GetiOSVersion(const std::string& reply) {
    // Only the exact reply "yes" sets the flag; any other text clears it.
    iOS7 = reply == "yes";
}

void ZQ_SDK_IAPManager::IOSToU(const std::string& message) {
    if (engine::Text* t = text.get()) t->text = "Msg from Xcode is " + message;
}

void ZQ_SDK_IAPManager::RestoreProduct() {
    Restore();
}

void ZQ_SDK_IAPManager::GetNonConsumeList() {
    _VIPState = M_GameData::GetVIPState();
}
