// The weekly pack's pop-up. Sections: template · opening and the countdown · buying and the
// grant · closing.
#include "shop/Popup_Weekly.h"

#include "engine/Transform.h"
#include "engine/Ui.h"
#include "foundation/enums/ResourceType.h"
#include "foundation/helpers/Common_Expand.h"
#include "foundation/saved/M_GameData.h"
#include "foundation/text/LanguageUtil.h"
#include "foundation/helpers/GameHooks.h"
#include "shop/ShopSignals.h"
#include "shop/OfferPopups.h"
#include "foundation/widgets/WidgetKit.h"
#include "ui/UIMovement.h"

// ---- template ---------------------------------------------------------------------------------

void Popup_Weekly::RegisterTemplate() {
    engine::Resources::RegisterTemplate(kTemplate, [](engine::GameObject& root) {
        engine::GameObject& panel =
            OfferPopups::MakePanelPopup(root, 260, {880, 1100}, engine::Color{0.85f, 0.93f, 1, 1});
        auto& p = root.AddComponent<Popup_Weekly>();
        // Both click handlers hold this Ref and resolve it at the click, so they do nothing once
        // the component is gone.
        engine::Ref<Popup_Weekly> ref(&p);
        const engine::Color dark{0.1f, 0.2f, 0.35f, 1};
        p.m_transform = &panel;
        p.Title_UP =
            &WidgetKit::MakeText(panel.transform(), "Title_UP", "", {0, 460}, {780, 90}, 56, dark);
        p.Title_DOWN = &WidgetKit::MakeText(panel.transform(), "Title_DOWN", "", {0, 370},
                                            {780, 80}, 40, dark);
        // This text is fixed and not built from the constants. It has to be changed together with
        // kGold (280) and kUnlimitedLives (7200 seconds, which is the 2h here).
        WidgetKit::MakeText(panel.transform(), "Goods",
                            "280 gold + lollipop, rocket, flying saucer + 2h lives", {0, 100},
                            {800, 90}, 36, dark);
        p.time = &WidgetKit::MakeText(panel.transform(), "Time", "", {0, -60}, {500, 80}, 44, dark);
        WidgetKit::MakeButton(panel.transform(), "BuyBtn", "Buy", {0, -330}, {420, 150},
                              engine::Color{0.3f, 0.7f, 0.3f, 1}, [ref] {
                                  if (Popup_Weekly* w = ref.get()) w->ClickBuyBtn();
                              });
        WidgetKit::MakeButton(panel.transform(), "CloseBtn", "X", {390, 500}, {110, 110},
                              engine::Color{0.7f, 0.3f, 0.3f, 1}, [ref] {
                                  if (Popup_Weekly* w = ref.get()) w->ClickCloseBtn();
                              });
    });
}

Popup_Weekly* Popup_Weekly::Open() {
    return OfferPopups::Open<Popup_Weekly>(kTemplate, &RegisterTemplate);
}

// ---- opening and the countdown ----------------------------------------------------------------

void Popup_Weekly::Start() {
    // The panel's Ref is set by the template. If it is gone, only the move-in is left out and the
    // titles and the countdown still start.
    if (engine::GameObject* panel = m_transform.get()) UIMovement::GetInstance().UI_MoveIn(panel);
    LanguageUtil& lang = LanguageUtil::instance();
    // The template leaves both titles empty; they are filled here from the language table, so the
    // text follows the language in use when the pop-up opens.
    if (engine::Text* t = Title_UP.get()) {
        t->text = lang.GetUI("weekly_specail_offer");
        Common_Expand::SetFont(t);
    }
    if (engine::Text* t = Title_DOWN.get()) {
        t->text = lang.GetUI("weekly_specail_offer1");
        Common_Expand::SetFont(t);
    }
    StartCoroutine("TimerCount", TimerCount());
}

// At the end of the window the countdown calls ClickCloseBtn, so running out of time takes the
// same path as the close button.
engine::Routine Popup_Weekly::TimerCount() {
    return OfferPopups::CountDown(time, &M_GameData::GetWeeklyLeftTimeInSeconds,
                                  [this] { ClickCloseBtn(); });
}

// ---- buying and the grant ---------------------------------------------------------------------

void Popup_Weekly::ClickBuyBtn() {
    // The answer can come after the pop-up is destroyed, so the grant is given a Ref and not this.
    engine::Ref<Popup_Weekly> self(this);
    // The shared purchase path gets the pending flag, the name of the click lock, whether the pack
    // is already bought, the product and the event name. The saved flag counts as bought only at
    // exactly 1.
    OfferPopups::BuyOffer(purchasePending, *this, "WeeklyBuyButtonClick",
                          M_GameData::IsAlreadyBuyWeekly() == 1, kProduct, "TryBuyWeekly",
                          [self] { GrantPurchase(self); });
}

// Grants the pack at the store's answer, with or without the pop-up. The goods are put into the
// saved data before the claim is shown, so the claim only displays them and a player who leaves it
// early loses nothing.
void Popup_Weekly::GrantPurchase(engine::Ref<Popup_Weekly> popup) {
    using T = RewardClaimItemType;
    // With an argument this call sets the flag that ClickBuyBtn reads. It comes first, so the pack
    // already counts as bought while the goods are being granted.
    M_GameData::IsAlreadyBuyWeekly(1);
    // GrantGold also tells whether the top bar took part; the two calls that touch the map's top
    // bar depend on that result.
    const bool onTopBar = OfferPopups::GrantGold(kGold);
    // Bought: its top-bar button goes.
    if (onTopBar) ShopSignals::offerBought().Invoke(ShopSignals::OfferButton::Weekly, 0.5f);
    OfferPopups::GrantBoosters(ResourceItemType::IAP);
    M_GameData::SetUnlimitedLivesTimeStamp(kUnlimitedLives, ResourceItemType::IAP);
    // This has to follow the new time stamp for unlimited lives, or the map's check would still
    // work with the old one.
    if (onTopBar) GameHooks::Map().CheckHeadTime();
    OfferPopups::ShowClaim(
        {OfferPopups::Line(T::Gold, kGold, 9), OfferPopups::Line(T::Lollipop, 1, 9),
         OfferPopups::Line(T::Rocket, 1, 9), OfferPopups::Line(T::FlyingSaucer, 1, 9),
         OfferPopups::Line(T::FreeHeart, kUnlimitedLives / 60, 9)},
        [popup] {
            // The pop-up closes only when the claim calls back, and only if it still exists by
            // then.
            if (Popup_Weekly* w = popup.get()) w->ClickCloseBtn();
        });
}

// ---- closing ----------------------------------------------------------------------------------

void Popup_Weekly::ClickCloseBtn() {
    // The isEnd flag is passed on to the shared closing path together with this pop-up's own lock
    // name.
    OfferPopups::ClosePack(*this, isEnd, "WeeklyUIClose", nullptr);
}
