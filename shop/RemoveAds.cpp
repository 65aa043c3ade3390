// The remove-ads offer. Sections: template · opening · clicks, buying and closing.
#include "shop/RemoveAds.h"

#include "engine/Transform.h"
#include "engine/Ui.h"
#include "foundation/helpers/Common_Expand.h"
#include "foundation/saved/M_GameData.h"
#include "foundation/text/LanguageManager.h"
#include "platform/Aux_PlatformAndroid.h"
#include "shop/OfferPopups.h"
#include "ui/EventTriggerListener.h"
#include "foundation/widgets/WidgetKit.h"
#include "ui/UIMovement.h"

// ---- template ---------------------------------------------------------------------------------

void RemoveAds::RegisterTemplate() {
    engine::Resources::RegisterTemplate(kTemplate, [](engine::GameObject& root) {
        // The pop-up's own panel is fully transparent; the visible colour is on Background_Level.
        // Start finds the buttons by path, so these names and this nesting have to stay as they
        // are.
        engine::GameObject& panel =
            OfferPopups::MakePanelPopup(root, 260, {820, 760}, engine::Color{0, 0, 0, 0});
        auto& p = root.AddComponent<RemoveAds>();
        const engine::Color dark{0.2f, 0.15f, 0.1f, 1};
        engine::GameObject& bg =
            WidgetKit::MakePanel(panel.transform(), "Background_Level", {0, 0}, {820, 760},
                                 engine::Color{0.96f, 0.9f, 0.8f, 1});
        p.Title = &WidgetKit::MakeText(bg.transform(), "Title", "", {0, 280}, {740, 100}, 60, dark);
        // Buy and Button_Close are plain panels and not Buttons, so they do nothing until Start
        // gives them click listeners.
        engine::GameObject& buy = WidgetKit::MakePanel(bg.transform(), "Buy", {0, -200}, {420, 150},
                                                       engine::Color{0.3f, 0.7f, 0.3f, 1});
        p.Cost = &WidgetKit::MakeText(buy.transform(), "Cost", "", {0, 0}, {400, 120}, 52);
        engine::GameObject& close =
            WidgetKit::MakePanel(panel.transform(), "Button_Close", {360, 330}, {110, 110},
                                 engine::Color{0.7f, 0.3f, 0.3f, 1});
        WidgetKit::MakeText(close.transform(), "Text", "X", {0, 0}, {110, 110}, 64);
    });
}

RemoveAds* RemoveAds::Open() {
    return OfferPopups::Open<RemoveAds>(kTemplate, &RegisterTemplate);
}

// ---- opening ----------------------------------------------------------------------------------

void RemoveAds::Start() {
    // Title and Cost are set by the template, but the panel and both buttons are looked up here.
    // The buttons are searched for only under a panel that was found.
    m_transform = OfferPopups::Child(*this, "Scaler/Scaler");
    if (engine::GameObject* t = m_transform.get()) {
        if (engine::Transform* c = t->transform().Find("Button_Close"))
            Button_Close = &c->gameObject();
        if (engine::Transform* b = t->transform().Find("Background_Level/Buy"))
            Button_Buy = &b->gameObject();
    }
    engine::Ref<RemoveAds> self(this);
    // Both buttons share one handler, which is told the clicked object and picks the action from
    // it. A button that was not found is skipped, and the Ref makes a click after the pop-up's end
    // do nothing.
    for (engine::GameObject* b : {Button_Close.get(), Button_Buy.get()})
        if (b)
            EventTriggerListener::Get(*b).onClick = [self](engine::GameObject& go) {
                if (RemoveAds* r = self.get()) r->OnButtonClick(go);
            };
    if (engine::GameObject* t = m_transform.get()) UIMovement::GetInstance().UI_MoveIn(t);
    Common_Expand::SetFont(Title.get());
    Common_Expand::SetFont(Cost.get());
    if (engine::Text* t = Title.get())
        t->text = LanguageManager::GetGameText(LanguageText::Title_RemoveAds);
}

// ---- clicks, buying and closing ---------------------------------------------------------------

void RemoveAds::OnButtonClick(engine::GameObject& go) {
    // The sound comes before the isEnd test, so a tap during the move-out is still heard but has
    // no other effect.
    OfferPopups::PushSound();
    if (isEnd) return;
    // The clicked object is compared by address. A button whose Ref is empty gives null, which
    // cannot match a real object.
    if (&go == Button_Close.get()) {
        Close();
    } else if (&go == Button_Buy.get()) {
        // "ads" is the guard every rewarded-video button shares.
        if (purchasePending || Common_Expand::isTimeLock("ads", 3.0f)) return;
        // The purchase may be answered after the offer is closed and destroyed, so the callback
        // keeps a Ref and not this.
        engine::Ref<RemoveAds> self(this);
        // A purchase that Buy does not accept leaves here, so the try event counts only accepted
        // ones.
        if (!OfferPopups::Buy(purchasePending, *this, kProduct, "RemoveAds",
                              [self] { GrantPurchase(self); }))
            return;
        Aux_PlatformAndroid::umengEvent_Count("TryBuyNoads");
    }
}

// Static, so ads are switched off even when the offer is gone by the time of the answer. The
// setting is saved first, then the call to the Android side follows, and closing comes last
// because it is the only step that needs the pop-up.
void RemoveAds::GrantPurchase(engine::Ref<RemoveAds> offer) {
    M_GameData::SetIsPlayAds(false);
    Aux_PlatformAndroid::cancelAdInterHome();
    if (RemoveAds* r = offer.get()) r->Close();
}

// Reached from the close button and from a successful purchase. If the player closes the offer
// while the store is still working, the later answer finds isEnd set and does not start a second
// move-out.
void RemoveAds::Close() {
    if (isEnd) return;
    isEnd = true;
    // Without a panel there is nothing to move, so the object is destroyed directly; otherwise it
    // would stay on screen with its clicks already ignored.
    if (engine::GameObject* t = m_transform.get())
        UIMovement::GetInstance().UI_MoveOut(t, true, 0.9f);
    else
        engine::Destroy(&gameObject());
}
