#pragma once
// The VIP weekly offer: a store subscription that makes the player a VIP (ads off, the VIP
// perks) and, once a day, brings half an hour of unlimited lives and six free pre-level gift
// boxes. The map's top bar and its pop-up chain open it; the chain hands it the step that
// follows its close (AutoStart), which runs once when the offer goes.
#include <functional>

#include "engine/Curve.h"
#include "engine/Object.h"

namespace engine {
class RectTransform;
class Template;
class Text;
} // namespace engine

class SpecialOfferManager : public engine::Component {
public:
    static constexpr const char* kTemplate = "LevelRes/UI/SpecialOfferManager";
    static constexpr const char* kProduct = "com.fizzlepop.free.vip.week499";
    static constexpr const char* kTermsPath = "/ios/Terms_of_sevrice.html";
    static constexpr const char* kPrivacyPath = "/ios/privacy_policy.html";
    // The setting that names the web host of the terms and the privacy policy.
    static constexpr const char* kWebHostSetting = "web_host_url";
    static constexpr int kExtraLives = 1800;
    static constexpr int kExtraGiftBoxes = 6;
    static void RegisterTemplate();
    static SpecialOfferManager* Open();

    // Template.
    engine::Ref<engine::GameObject> m_kBottomTipObj, curtainObj, alreadyVIP, Notice;
    engine::AnimationCurve _intoCur;
    const engine::Template* popupBonus = nullptr;
    engine::Ref<engine::Text> Termsofservice, Privacypolicy;

    // Run time.
    engine::Ref<engine::GameObject> m_Scaler, ButtonClose, BuyButton;
    engine::Ref<engine::RectTransform> bottomTipRectTrans;
    bool isEnd = false;
    bool purchasePending = false;
    std::function<void()> _closeCallBack;

    void Start() override;
    void OnDisable() override;
    void OnButtonClick(engine::GameObject& go);
    void OnClickTermsOfService();
    void OnClickPrivacyPolicy();
    void AutoStart(std::function<void()> callBack);

    // The grant of a successful purchase; `offer` may be gone.
    static void GrantPurchase(engine::Ref<SpecialOfferManager> offer);

private:
    void Close();
    void TipOut();
    static void OpenPage(const char* path);
};
