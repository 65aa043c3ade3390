#pragma once

// The iOS edition's native store bridge. Outside iOS the native store does not exist: every
// native call fails with a logged missing-method error, so the bridge stays inert. The title
// makes it at start and copies the saved VIP state into it.

#include <functional>
#include <string>
#include <vector>

#include "engine/Object.h"
#include "foundation/saved/OfferEnums.h"

namespace engine {
class Text;
} // namespace engine

class ZQ_SDK_IAPManager : public engine::Component {
public:
    static constexpr const char* kObjectName = "ZQ_SDK_IAPManager";
    static constexpr const char* kBusyToast =
        "Please try again after the last purchase is completed!";

    std::vector<std::string> productInfo;
    bool iOS7 = false;
    VIPState _VIPState = VIPState::Not_Subscribed;
    std::function<void()> callBackSuccess, callBackFail;
    bool isBuying = false;
    engine::Ref<engine::Text> text; // where IOSToU writes

    // The persistent bridge, made on first use.
    static ZQ_SDK_IAPManager& GetInstance();

    // The product ids of every list, each followed by "|", to the native store.
    void InitProductList();
    // One purchase at a time: while one runs only a toast answers.
    void Buy(const std::string& productId, std::function<void()> success,
             std::function<void()> fail);
    // Copies the saved VIP state.
    void GetNonConsumeList();

    // Answers of the native store.
    void ProvideContent(const std::string& text);
    void FailedPurchase();
    void ShowProductList(const std::string& text);
    void GetiOSVersion(const std::string& text);
    void IOSToU(const std::string& text);
    void RestoreProduct();

    // The native operations: false (with the missing-method error) outside iOS.
    bool InitIAPManager();
    bool TestMsg();
    bool TestSendString(const std::string& text);
    bool TestGetString();
    bool IsProductAvailable();
    bool RequstProductInfo(const std::string& productId);
    bool BuyProduct(const std::string& productId);
    bool Restore();
    bool InitProduct(const std::string& productIds);

    void Awake() override;

private:
    static bool Native(const char* method);
    static inline engine::Ref<ZQ_SDK_IAPManager> instance_;
};
