// The VIP weekly offer. Sections: template · opening · clicks and the links · buying and the
// grant · closing.
#include "shop/SpecialOfferManager.h"

#include "engine/App.h"
#include "engine/Debug.h"
#include "engine/Transform.h"
#include "engine/Tween.h"
#include "engine/Ui.h"
#include "foundation/helpers/Common_Expand.h"
#include "foundation/saved/M_GameData.h"
#include "foundation/text/LanguageManager.h"
#include "foundation/text/LanguageUtil.h"
#include "foundation/helpers/GameHooks.h"
#include "shop/ShopSignals.h"
#include "platform/Aux_PlatformAndroid.h"
#include "foundation/enums/ResourceType.h"
#include "shop/OfferPopups.h"
#include "shop/PopupBonus.h"
#include "ui/EventTriggerListener.h"
#include "foundation/widgets/WidgetKit.h"
#include "ui/UIMovement.h"

// ---- template ---------------------------------------------------------------------------------

void SpecialOfferManager::RegisterTemplate() {
    // The builder ends by looking up PopupBonus::kTemplate, so that template has to be registered
    // before this one. The check keeps a template that is already there from being registered
    // again.
    if (!engine::Resources::FindTemplate(PopupBonus::kTemplate)) PopupBonus::RegisterTemplate();
    engine::Resources::RegisterTemplate(kTemplate, [](engine::GameObject& root) {
        engine::GameObject& panel =
            OfferPopups::MakePanelPopup(root, 260, {900, 1250}, engine::Color{0.93f, 0.85f, 1, 1});
        auto& p = root.AddComponent<SpecialOfferManager>();
        // The link handlers keep a Ref rather than a plain pointer and test it at the click, so a
        // click that comes after the component is gone does nothing.
        engine::Ref<SpecialOfferManager> ref(&p);
        const engine::Color dark{0.25f, 0.1f, 0.35f, 1};
        p.curtainObj = OfferPopups::Child(p, "Scaler/Curtain");
        WidgetKit::MakeText(panel.transform(), "Title", "VIP", {0, 540}, {780, 100}, 64, dark);
        WidgetKit::MakeText(panel.transform(), "Describe",
                            "No ads, 7 hearts, 20% off refills, daily VIP gifts", {0, 300},
                            {800, 160}, 40, dark);
        // Clicks are wired when the offer starts.
        engine::GameObject& close =
            WidgetKit::MakePanel(panel.transform(), "Button_Close", {400, 580}, {110, 110},
                                 engine::Color{0.7f, 0.3f, 0.3f, 1});
        WidgetKit::MakeText(close.transform(), "Text", "X", {0, 0}, {110, 110}, 64);
        engine::GameObject& buy = WidgetKit::MakePanel(
            panel.transform(), "BUY", {0, -200}, {520, 200}, engine::Color{0.3f, 0.7f, 0.3f, 1});
        WidgetKit::MakeText(buy.transform(), "Text1", "Subscribe", {0, 35}, {500, 80}, 52);
        WidgetKit::MakeText(buy.transform(), "Text2", "", {0, -50}, {500, 60}, 32);
        engine::GameObject& already =
            WidgetKit::MakePanel(panel.transform(), "AlreadyVIP", {0, -200}, {520, 200},
                                 engine::Color{0.85f, 0.7f, 0.2f, 1});
        WidgetKit::MakeText(already.transform(), "Text", "VIP", {0, 0}, {500, 120}, 56);
        // This badge has the same place and size as BUY, so the two must not show together. Start
        // and GrantPurchase hide BUY whenever they show it.
        already.SetActive(false);
        p.alreadyVIP = &already;
        engine::GameObject& notice = WidgetKit::MakePanel(
            panel.transform(), "Notice", {0, 60}, {760, 140}, engine::Color{1, 1, 0.85f, 1});
        WidgetKit::MakeText(notice.transform(), "Text", "", {0, 0}, {740, 120}, 36, dark);
        notice.SetActive(false);
        p.Notice = &notice;
        // The links stay above the bottom tip, which slides up to 622 below the centre.
        p.Termsofservice = &WidgetKit::MakeText(panel.transform(), "Termsofservice", "",
                                                {-220, -420}, {380, 60}, 30, dark);
        p.Privacypolicy = &WidgetKit::MakeText(panel.transform(), "Privacypolicy", "", {220, -420},
                                               {380, 60}, 30, dark);
        // Turns a member function into a click handler. The handler ignores which object was
        // clicked, so each link needs its own method.
        auto link = [ref](void (SpecialOfferManager::*fn)()) {
            return [ref, fn](engine::GameObject&) {
                if (SpecialOfferManager* s = ref.get()) (s->*fn)();
            };
        };
        EventTriggerListener::Get(p.Termsofservice->gameObject()).onClick =
            link(&SpecialOfferManager::OnClickTermsOfService);
        EventTriggerListener::Get(p.Privacypolicy->gameObject()).onClick =
            link(&SpecialOfferManager::OnClickPrivacyPolicy);
        // The tip hangs under the root and not under the panel. Its y of -2000 is the resting
        // place that TipOut slides it back to, so the two numbers must stay equal.
        engine::GameObject& tip =
            WidgetKit::MakePanel(root.transform(), "BottomTip", {0, -2000}, {1080, 240},
                                 engine::Color{1, 0.95f, 0.8f, 1});
        WidgetKit::MakeText(tip.transform(), "Text", "Cancel at any time", {0, 0}, {1000, 120}, 40,
                            dark);
        tip.SetActive(false);
        p.m_kBottomTipObj = &tip;
        p._intoCur = engine::AnimationCurve::EaseInOut(0, 0, 1, 1);
        // GrantPurchase uses this pointer while the offer is alive, and looks the template up
        // again when the offer is gone or the pointer is null.
        p.popupBonus = engine::Resources::FindTemplate(PopupBonus::kTemplate);
    });
}

SpecialOfferManager* SpecialOfferManager::Open() {
    return OfferPopups::Open<SpecialOfferManager>(kTemplate, &RegisterTemplate);
}

// ---- opening ----------------------------------------------------------------------------------

void SpecialOfferManager::Start() {
    LanguageUtil& lang = LanguageUtil::instance();
    if (engine::Text* t = Termsofservice.get()) t->text = lang.GetUI("Terms_of_service");
    if (engine::Text* t = Privacypolicy.get()) t->text = lang.GetUI("privacy_title");
    // The buttons are found by path, so renaming the objects in the template breaks the lookup.
    // Without the inner Scaler both button Refs stay empty, nothing slides in, and Close destroys
    // the offer instead of sliding it out.
    m_Scaler = OfferPopups::Child(*this, "Scaler/Scaler");
    if (engine::GameObject* s = m_Scaler.get()) {
        UIMovement::GetInstance().UI_MoveIn(s);
        ButtonClose = OfferPopups::Child(*this, "Scaler/Scaler/Button_Close");
        BuyButton = OfferPopups::Child(*this, "Scaler/Scaler/BUY");
    }
    engine::Ref<SpecialOfferManager> self(this);
    // Both buttons share one handler, which OnButtonClick sorts out by comparing the clicked
    // object with the two Refs. A button that was not found is skipped.
    for (engine::GameObject* b : {ButtonClose.get(), BuyButton.get()})
        if (b)
            EventTriggerListener::Get(*b).onClick = [self](engine::GameObject& go) {
                if (SpecialOfferManager* s = self.get()) s->OnButtonClick(go);
            };
    // A cancelled subscription keeps the BUY button but gives it the renewal texts, while a
    // running one swaps it for the VIP badge. In the remaining case the template's look stays as
    // it is.
    const VIPState state = M_GameData::GetVIPState();
    if (state == VIPState::Cancelled_Subscription) {
        if (engine::GameObject* b = BuyButton.get()) {
            if (engine::Transform* t = b->transform().Find("Text1"))
                if (auto* text = t->gameObject().GetComponent<engine::Text>())
                    text->text = lang.GetUI("vipPanel.renew");
            if (engine::Transform* t = b->transform().Find("Text2"))
                if (auto* text = t->gameObject().GetComponent<engine::Text>())
                    text->text = lang.GetUI("vipPanel.renew.describe");
        }
    } else if (state == VIPState::Subscribe) {
        if (engine::GameObject* b = BuyButton.get()) b->SetActive(false);
        if (engine::GameObject* a = alreadyVIP.get()) a->SetActive(true);
    }
    // The notice is for players who have or had a subscription and is shown a single time. The
    // flag is set even when the Notice object is missing, and GrantPurchase sets it too, so
    // someone who has just bought does not meet the notice at the next opening.
    if (state != VIPState::Not_Subscribed && !M_GameData::IsVIP199UpdateShowed()) {
        if (engine::GameObject* n = Notice.get()) {
            n->SetActive(true);
            if (auto* img = n->GetComponent<engine::Image>()) {
                // The alpha must be zero before the fade to 1 starts, or the panel would show at
                // full strength at once. The tween changes the image alone, not the text on it.
                img->color.a = 0;
                engine::Tweens::Fade(*img, 1, 0.6f).SetEase(engine::Ease::Linear).SetLink(*n);
            }
        }
        M_GameData::IsVIP199UpdateShowed(true);
    }
    Aux_PlatformAndroid::showAdBanner(false, false);
    // The cast is valid only for a rect transform, hence the isRect test. If it fails, the Ref
    // stays empty and both the slide in and TipOut leave the tip where it is.
    if (engine::GameObject* tip = m_kBottomTipObj.get(); tip && tip->transform().isRect())
        bottomTipRectTrans = static_cast<engine::RectTransform*>(&tip->transform());
    Common_Expand::delayCall(
        this,
        [self] {
            SpecialOfferManager* s = self.get();
            // The offer can be closed within the 0.6 seconds of waiting. Without the isEnd test
            // the tip would rise again under an offer that is already leaving.
            if (!s || s->isEnd) return;
            if (engine::GameObject* tip = s->m_kBottomTipObj.get()) tip->SetActive(true);
            // Moves the tip from -2000 up to -622, which is 1378 units in half a second, eased by
            // the curve set in the template.
            if (engine::RectTransform* rt = s->bottomTipRectTrans.get())
                engine::Tweens::AnchorPosY(*rt, -622, 0.5f).SetEase(s->_intoCur).SetLink(*s);
        },
        0.6f);
}

// ---- clicks and the links ---------------------------------------------------------------------

void SpecialOfferManager::OnButtonClick(engine::GameObject& go) {
    // Close sets isEnd at its start, so taps on either button while the panel is sliding out
    // neither play the sound nor start a purchase.
    if (isEnd) return;
    OfferPopups::PushSound();
    if (&go == ButtonClose.get()) {
        Close();
    } else if (&go == BuyButton.get()) {
        // One purchase at a time: a second tap while the store has not answered does nothing.
        engine::Ref<SpecialOfferManager> self(this);
        // The grant is a static function that receives a Ref, so a store answer arriving after the
        // offer is gone still makes the player a VIP. When Buy returns false, the attempt is not
        // counted below.
        if (!OfferPopups::Buy(purchasePending, *this, kProduct, "MainScene",
                              [self] { GrantPurchase(self); }))
            return;
        Aux_PlatformAndroid::umengEvent_Count("TryBuyVip499");
    }
}

void SpecialOfferManager::OpenPage(const char* path) {
    const std::string host = engine::Settings::GetString(kWebHostSetting);
    // With no host there is no address to open, so the click ends in a logged error. The two path
    // constants begin with a slash, which is why host and path are joined without a separator.
    if (host.empty()) {
        engine::Debug::LogError(std::string("VIP offer: no web host set (") + kWebHostSetting +
                                ")");
        return;
    }
    engine::Application::OpenURL(host + path);
}

void SpecialOfferManager::OnClickTermsOfService() {
    OpenPage(kTermsPath);
}

void SpecialOfferManager::OnClickPrivacyPolicy() {
    OpenPage(kPrivacyPath);
}

void SpecialOfferManager::AutoStart(std::function<void()> callBack) {
    // Only stores the step; OnDisable runs it. A second call before the offer goes replaces the
    // first step, which then does not run.
    _closeCallBack = std::move(callBack);
}

// ---- buying and the grant ---------------------------------------------------------------------

void SpecialOfferManager::GrantPurchase(engine::Ref<SpecialOfferManager> offer) {
    // The VIP state, the notice flag and the ads setting are written before anything touches the
    // offer, and they do not depend on it still being there. They are written again on a repeated
    // grant, unlike the extras below.
    M_GameData::SetVIPState(VIPState::Subscribe);
    M_GameData::IsVIP199UpdateShowed(true);
    M_GameData::SetIsPlayAds(false);
    const bool inMap = OfferPopups::InMap();
    // Zero means the extras have not been taken yet. The flag is set to 1 inside the block, so
    // another grant that finds it set skips the lives, the boxes, the bonus pop-up and the close.
    if (M_GameData::GetIsReceivedVIPRewarding() == 0) {
        M_GameData::SetUnlimitedLivesTimeStamp(kExtraLives, ResourceItemType::VIP);
        M_GameData::SetIsReceivedVIPRewarding(1);
        // The boxes are added to what the player still holds: with 2 left, the new count is 2 + 6
        // = 8.
        M_GameData::SetValentineDayFreeToolTime(M_GameData::GetValentineDayFreeToolTime() +
                                                kExtraGiftBoxes);
        if (inMap) GameHooks::Map().CheckHeadTime();
        // Today's VIP gifts are shown in the daily bonus's pure-VIP pop-up.
        const engine::Template* bonus = nullptr;
        if (SpecialOfferManager* s = offer.get()) bonus = s->popupBonus;
        if (!bonus)
            bonus =
                OfferPopups::FindOrRegister(PopupBonus::kTemplate, &PopupBonus::RegisterTemplate);
        if (bonus)
            if (auto* p = engine::Instantiate(*bonus, engine::Vector3{}, engine::Vector3{})
                              .GetComponent<PopupBonus>())
                p->ShowVIPPure();
        // Close sets isEnd, which keeps the tail of this function from calling TipOut a second
        // time. The tail asks the Ref again instead of reusing a pointer, because Close may
        // destroy the offer.
        if (SpecialOfferManager* s = offer.get()) s->Close();
    }
    // Raised on the map whether or not the extras were given, since the VIP state has been set in
    // both cases.
    if (inMap) ShopSignals::vipStarted().Invoke();
    // An offer that stays (today's VIP extras were already taken) shows the player is VIP now;
    // its close button still takes it away.
    if (SpecialOfferManager* s = offer.get()) {
        if (engine::GameObject* b = s->BuyButton.get()) b->SetActive(false);
        if (engine::GameObject* a = s->alreadyVIP.get()) a->SetActive(true);
        if (!s->isEnd) s->TipOut();
    }
}

// ---- closing ----------------------------------------------------------------------------------

void SpecialOfferManager::TipOut() {
    engine::RectTransform* rt = bottomTipRectTrans.get();
    if (!rt) return;
    engine::Ref<engine::GameObject> tip = m_kBottomTipObj;
    // The tip is hidden only when the slide has ended, half a second later. The callback holds a
    // Ref because the tip may be gone by then.
    engine::Tweens::AnchorPosY(*rt, -2000, 0.5f).OnComplete([tip] {
        if (engine::GameObject* t = tip.get()) t->SetActive(false);
    });
}

void SpecialOfferManager::Close() {
    if (isEnd) return;
    // Set before the slide out starts, because the button clicks, the delayed tip and a second
    // Close all test it.
    isEnd = true;
    if (engine::GameObject* s = m_Scaler.get())
        UIMovement::GetInstance().UIMoveOut(s, engine::Vector2{0, 1}, 0.8f, &gameObject(),
                                            curtainObj.get());
    else
        engine::Destroy(&gameObject());
    TipOut();
}

void SpecialOfferManager::OnDisable() {
    // The step that follows the offer runs once, however the offer goes.
    if (!_closeCallBack) return;
    // The step is moved out and the member cleared before the call, so a step that leads back here
    // finds nothing to run. The explicit nullptr is needed because a moved-from std::function is
    // not guaranteed to be empty.
    std::function<void()> next = std::move(_closeCallBack);
    _closeCallBack = nullptr;
    next();
}
