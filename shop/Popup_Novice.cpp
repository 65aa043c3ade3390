// The novice pack's pop-up. Sections: template · opening and the countdown · buying and the
// grant · closing.
#include "shop/Popup_Novice.h"

#include <stdexcept>

#include "engine/Debug.h"
#include "engine/Skeleton.h"
#include "engine/Transform.h"
#include "engine/Ui.h"
#include "foundation/enums/ResourceType.h"
#include "foundation/saved/M_GameData.h"
#include "foundation/text/LanguageManager.h"
#include "shop/ShopSignals.h"
#include "platform/Aux_PlatformAndroid.h"
#include "shop/OfferPopups.h"
#include "shop/Popup_Weekly.h"
#include "foundation/widgets/WidgetKit.h"
#include "ui/UIMovement.h"

// ---- template ---------------------------------------------------------------------------------

void Popup_Novice::RegisterTemplate() {
    engine::Resources::RegisterTemplate(kTemplate, [](engine::GameObject& root) {
        engine::GameObject& panel =
            OfferPopups::MakePanelPopup(root, 260, {880, 1200}, engine::Color{0.95f, 0.85f, 1, 1});
        auto& p = root.AddComponent<Popup_Novice>();
        // The button handlers capture this Ref and test it before use, so a click that arrives
        // after the pop-up is gone does nothing.
        engine::Ref<Popup_Novice> ref(&p);
        const engine::Color dark{0.25f, 0.1f, 0.3f, 1};
        p.m_transform = &panel;
        WidgetKit::MakeText(panel.transform(), "Title", "Novice pack", {0, 510}, {760, 100}, 60,
                            dark);
        engine::GameObject& man = WidgetKit::MakePanel(panel.transform(), "Man", {0, 240},
                                                       {360, 320}, engine::Color{0.8f, 0.6f, 1, 1});
        auto& skel = man.AddComponent<engine::SkeletonGraphic>();
        skel.skeletonData = engine::SkeletonData::Load("LevelRes/Skeletons/NovicePack");
        // Building the skeleton here lets Start find it valid and play the entrance at once.
        skel.Initialize(true);
        p.m_manAni = &skel;
        // This text is fixed and does not read kGold or the lists in GrantPurchase, so a change to
        // the goods has to be repeated here.
        WidgetKit::MakeText(panel.transform(), "Goods",
                            "80 gold + lollipop, rocket, flying saucer + no ads", {0, 10},
                            {800, 90}, 36, dark);
        // The references to this text and the two prices are kept because Start and the countdown
        // write their contents later.
        p.time =
            &WidgetKit::MakeText(panel.transform(), "Time", "", {0, -100}, {500, 80}, 44, dark);
        p.priceOld = &WidgetKit::MakeText(panel.transform(), "PriceOld", "", {-180, -220},
                                          {300, 80}, 40, engine::Color{0.5f, 0.5f, 0.5f, 1});
        p.priceNew = &WidgetKit::MakeText(panel.transform(), "PriceNew", "", {180, -220}, {300, 80},
                                          48, dark);
        WidgetKit::MakeButton(panel.transform(), "BuyBtn", "Buy", {0, -400}, {420, 150},
                              engine::Color{0.3f, 0.7f, 0.3f, 1}, [ref] {
                                  if (Popup_Novice* n = ref.get()) n->ClickBuyBtn();
                              });
        WidgetKit::MakeButton(panel.transform(), "CloseBtn", "X", {390, 550}, {110, 110},
                              engine::Color{0.7f, 0.3f, 0.3f, 1}, [ref] {
                                  if (Popup_Novice* n = ref.get()) n->ClickCloseBtn();
                              });
    });
}

Popup_Novice* Popup_Novice::Open() {
    return OfferPopups::Open<Popup_Novice>(kTemplate, &RegisterTemplate);
}

// ---- opening and the countdown ----------------------------------------------------------------

void Popup_Novice::Start() {
    if (engine::GameObject* panel = m_transform.get()) UIMovement::GetInstance().UI_MoveIn(panel);
    const std::string offline = LanguageManager::GetGameText(LanguageText::DynamicPrice_offline);
    if (engine::Text* t = priceOld.get()) {
        t->text = offline;
        // The old price is the present price of the Popup_Weekly product, not a stored former
        // price of this pack, so a price change there also changes what is shown here.
        t->text = M_GameData::GetConsumePriceByID(Popup_Weekly::kProduct);
    }
    if (engine::Text* t = priceNew.get()) {
        t->text = offline;
        t->text = M_GameData::GetConsumePriceByID(kProduct);
    }
    if (engine::SkeletonGraphic* s = m_manAni.get(); s && s->valid()) {
        s->skeleton().SetToSetupPose();
        engine::Ref<Popup_Novice> self(this);
        // The listener is added before the entrance starts, so that its completion is heard and
        // the idle can follow. If the animation call throws, the error is logged and the countdown
        // below still starts.
        s->state().Complete.AddListener([self](engine::TrackEntry& e) {
            if (Popup_Novice* n = self.get()) n->state_End(e);
        });
        try {
            s->state().SetAnimation(0, "libao1_RC", false);
        } catch (const std::invalid_argument& e) {
            engine::Debug::LogError(e.what());
        }
    }
    StartCoroutine("TimerCount", TimerCount());
}

void Popup_Novice::state_End(engine::TrackEntry& trackEntry) {
    // The name test lets through just the entrance. Each round of the looping idle and the end of
    // the closing animation also arrive here and must not restart the idle.
    if (trackEntry.animationName() != "libao1_RC") return;
    if (engine::SkeletonGraphic* s = m_manAni.get()) s->state().SetAnimation(0, "libao1_XH", true);
}

engine::Routine Popup_Novice::TimerCount() {
    // The time is passed as a function, so the seconds left can be read afresh while counting. The
    // final callback is the handler of the X button, so an expired offer closes in the same way.
    // It captures this directly, so the routine must not outlive the pop-up.
    return OfferPopups::CountDown(time, &M_GameData::GetNoviceLeftTimeInSeconds,
                                  [this] { ClickCloseBtn(); });
}

// ---- buying and the grant ---------------------------------------------------------------------

void Popup_Novice::ClickBuyBtn() {
    engine::Ref<Popup_Novice> self(this);
    // The grant callback holds just a Ref, since the pop-up may be closed before the purchase
    // comes through. The saved mark is compared with 1, the value GrantPurchase writes.
    OfferPopups::BuyOffer(purchasePending, *this, "NoviceBuyButtonClick",
                          M_GameData::IsAlreadyBuyNovice() == 1, kProduct, "TryBuyNovice",
                          [self] { GrantPurchase(self); });
}

// Works without the pop-up: gold, boosters and the no-ads setting go to the saved state, and popup
// is used solely to close the window after the claim. The top-bar signal is sent when GrantGold
// returns true.
void Popup_Novice::GrantPurchase(engine::Ref<Popup_Novice> popup) {
    using T = RewardClaimItemType;
    M_GameData::IsAlreadyBuyNovice(1);
    // Bought: its top-bar button goes.
    if (OfferPopups::GrantGold(kGold))
        ShopSignals::offerBought().Invoke(ShopSignals::OfferButton::Novice, 0.5f);
    OfferPopups::GrantBoosters(ResourceItemType::Unkown);
    // The no-ads part of the pack has two steps: the saved setting is switched off, then the
    // platform side is told to cancel its home ad.
    M_GameData::SetIsPlayAds(false);
    Aux_PlatformAndroid::cancelAdInterHome();
    // These lines are for display, as the goods have been granted above. Gold follows kGold, but
    // the boosters' count of 1 is written here by hand and must be kept in step with
    // GrantBoosters.
    OfferPopups::ShowClaim({OfferPopups::Line(T::Gold, kGold, 9),
                            OfferPopups::Line(T::Lollipop, 1, 9), OfferPopups::Line(T::NoAds, 0, 0),
                            OfferPopups::Line(T::Rocket, 1, 9),
                            OfferPopups::Line(T::FlyingSaucer, 1, 9)},
                           [popup] {
                               if (Popup_Novice* n = popup.get()) n->ClickCloseBtn();
                           });
}

// ---- closing ----------------------------------------------------------------------------------

void Popup_Novice::ClickCloseBtn() {
    // The X button, the countdown and the claim window all end here. The lambda just starts the
    // exit animation and skips it without a valid skeleton; state_End ignores libao1_TC, so
    // removing the pop-up is left to ClosePack.
    OfferPopups::ClosePack(*this, isEnd, "NoviceUIClose", [this] {
        if (engine::SkeletonGraphic* s = m_manAni.get(); s && s->valid()) {
            try {
                s->state().SetAnimation(0, "libao1_TC", false);
            } catch (const std::invalid_argument& e) {
                engine::Debug::LogError(e.what());
            }
        }
    });
}
