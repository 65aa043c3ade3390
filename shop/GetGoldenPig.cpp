// The golden piggy bank's pop-up. Sections: template · opening · buying and the payout ·
// closing.
#include "shop/GetGoldenPig.h"

#include <stdexcept>
#include <string>

#include "engine/Debug.h"
#include "engine/Skeleton.h"
#include "engine/Transform.h"
#include "engine/Tween.h"
#include "engine/Ui.h"
#include "foundation/enums/ResourceType.h"
#include "foundation/helpers/Common_Expand.h"
#include "foundation/saved/M_GameData.h"
#include "foundation/text/LanguageManager.h"
#include "foundation/text/LanguageUtil.h"
#include "foundation/tuning/Vals.h"
#include "shop/ShopSignals.h"
#include "shop/OfferPopups.h"
#include "foundation/widgets/WidgetKit.h"
#include "ui/UIMovement.h"

// ---- template ---------------------------------------------------------------------------------

void GetGoldenPig::RegisterTemplate() {
    engine::Resources::RegisterTemplate(kTemplate, [](engine::GameObject& root) {
        engine::GameObject& panel = OfferPopups::MakePanelPopup(
            root, 260, {860, 1100}, engine::Color{0.98f, 0.86f, 0.55f, 1});
        auto& p = root.AddComponent<GetGoldenPig>();
        engine::Ref<GetGoldenPig> ref(&p);
        const engine::Color dark{0.3f, 0.18f, 0.05f, 1};
        p.m_transform = &panel;
        WidgetKit::MakeText(panel.transform(), "Title", "Golden piggy bank", {0, 460}, {760, 100},
                            60, dark);
        engine::GameObject& pigGo = WidgetKit::MakePanel(
            panel.transform(), "Pig", {0, 180}, {360, 300}, engine::Color{1, 0.75f, 0.2f, 1});
        // The skeleton data is assigned before Initialize, which needs it to build the pig.
        // PlayPig checks valid() later, so a pig that could not be built only goes without
        // animation.
        auto& skel = pigGo.AddComponent<engine::SkeletonGraphic>();
        skel.skeletonData = engine::SkeletonData::Load("LevelRes/Skeletons/GoldenPig");
        skel.Initialize(true);
        p.pig = &skel;
        p.coinNum =
            &WidgetKit::MakeText(panel.transform(), "CoinNum", "", {0, -20}, {600, 90}, 56, dark);
        p.introduction = &WidgetKit::MakeText(panel.transform(), "Introduction", "", {0, -150},
                                              {760, 140}, 40, dark);
        engine::Button& buy =
            WidgetKit::MakeButton(panel.transform(), "BuyBtn", "", {0, -380}, {420, 150},
                                  engine::Color{0.3f, 0.7f, 0.3f, 1}, [ref] {
                                      if (GetGoldenPig* g = ref.get()) g->ClickBuyBtn();
                                  });
        p.buyBtn = &buy.gameObject();
        // The caption is looked up by the child name Text, so it depends on MakeButton giving its
        // label that name.
        p.buyText = buy.transform().Find("Text")->gameObject().GetComponent<engine::Text>();
        // Lies exactly where the buy button lies. Both are active in the template, and Start hides
        // the one that does not fit the bank's coins.
        engine::GameObject& cannot =
            WidgetKit::MakePanel(panel.transform(), "CannotBuyBtn", {0, -380}, {420, 150},
                                 engine::Color{0.6f, 0.6f, 0.6f, 1});
        p.cannotBuyBtn = &cannot;
        p.cannotBuyText =
            &WidgetKit::MakeText(cannot.transform(), "Text", "", {0, 0}, {400, 120}, 48);
        // The close button's handler is added when the pop-up starts.
        p.closeBtn = &WidgetKit::MakeButton(panel.transform(), "CloseBtn", "X", {380, 500},
                                            {110, 110}, engine::Color{0.7f, 0.3f, 0.3f, 1}, [] {});
    });
}

GetGoldenPig* GetGoldenPig::Open() {
    return OfferPopups::Open<GetGoldenPig>(kTemplate, &RegisterTemplate);
}

// ---- opening ----------------------------------------------------------------------------------

void GetGoldenPig::PlayPig(const char* name) {
    engine::SkeletonGraphic* s = pig.get();
    // A missing or unbuilt pig is passed over, and the rest of the pop-up opens as usual.
    if (!s || !s->valid()) return;
    try {
        // The animation loops on track 0. A name the skeleton does not know is caught below and
        // logged, so a wrong asset cannot stop Start halfway.
        s->state().SetAnimation(0, name, true);
    } catch (const std::invalid_argument& e) {
        engine::Debug::LogError(e.what());
    }
}

// Fills the texts, picks one of the two buttons by the coins in the bank, and moves the panel in
// last, when its content is complete.
void GetGoldenPig::Start() {
    if (engine::Button* b = closeBtn.get()) {
        // The handler keeps a reference and not the bare pointer, so a click after the pop-up is
        // gone finds null.
        engine::Ref<GetGoldenPig> self(this);
        b->onClick.AddListener([self] {
            if (GetGoldenPig* g = self.get()) g->ClickCloseBtn();
        });
    }
    const std::string offline = LanguageManager::GetGameText(LanguageText::DynamicPrice_offline);
    const std::string price = M_GameData::GetConsumePriceByID(kProduct);
    // Both captions are filled, because which of the buttons stays is settled only by the coin
    // comparison below.
    for (engine::Text* t : {buyText.get(), cannotBuyText.get()})
        if (t) {
            t->text = offline;
            t->text = price;
        }
    const int coins = M_GameData::GetGoldenPigCoinNum();
    const Vals& v = Vals::Inst();
    if (engine::Text* t = coinNum.get())
        t->text = std::to_string(coins) + "/" + std::to_string(v.goldenPigTotalAmount);
    LanguageUtil& lang = LanguageUtil::instance();
    // Two limits make three states. If, say, buying began at 300 and the bank held 500, then 299
    // coins would hide the buy button, 300 to 499 would offer the purchase, and 500 would offer it
    // with the full pig and its own text.
    if (coins < v.goldenPigBuyAmount) {
        PlayPig("kongzhu_daiji");
        if (engine::GameObject* b = buyBtn.get()) b->SetActive(false);
        // The text is a goal line followed by a second one, in which the parameter "value" is
        // replaced by the buying threshold.
        if (engine::Text* t = introduction.get())
            t->text = lang.GetUI("goldPig.goal") + " " +
                      LanguageUtil::ReplaceParam(lang.GetUI("goldPig_goal2"), "value",
                                                 std::to_string(v.goldenPigBuyAmount));
    } else {
        // Tested with >=, so a count above the capacity still shows as full.
        const bool full = coins >= v.goldenPigTotalAmount;
        PlayPig(full ? "manzhu_daiji" : "kongzhu_daiji");
        if (engine::GameObject* b = cannotBuyBtn.get()) b->SetActive(false);
        if (engine::Text* t = introduction.get())
            t->text = lang.GetUI(full ? "goldPig.openTip.full" : "goldPig.openTip");
    }
    if (engine::GameObject* panel = m_transform.get()) UIMovement::GetInstance().UI_MoveIn(panel);
}

// ---- buying and the payout --------------------------------------------------------------------

void GetGoldenPig::ClickBuyBtn() {
    engine::Ref<GetGoldenPig> self(this);
    // The success callback calls the static GrantPurchase with a reference, so the payout does not
    // depend on the pop-up still being there.
    OfferPopups::BuyOffer(purchasePending, *this, "goldenpiggybuyclicked", false, kProduct,
                          "TryBuyPiggy", [self] { GrantPurchase(self); });
}

void GetGoldenPig::GrantPurchase(engine::Ref<GetGoldenPig> popup) {
    // Everything is saved at the store's answer; the claim pop-up only shows the coins.
    const int total = M_GameData::GetGoldenPigCoinNum();
    // The coins were read into total before this point. Read after the bank is emptied below, they
    // would come out as 0 and nothing would be paid.
    M_GameData::GoldenPigBuyTimeWeekly(M_GameData::GetWeekNumberNow());
    // Goes together with the week number saved above: the flag says the bank was bought, the
    // number says in which week.
    M_GameData::IsAlreadyBuyGoldenPigWeekly(1);
    M_GameData::SetGoldenPigCoinNum(0);
    M_GameData::SetIsDestroyGoldenPigBtn(true);
    // Bought: its top-bar button goes.
    if (OfferPopups::GrantGold(total))
        ShopSignals::offerBought().Invoke(ShopSignals::OfferButton::GoldenPig, 0.5f);
    // Shows total and not the saved count, which is already 0. The callback closes this pop-up
    // only if it still exists.
    OfferPopups::ShowClaim({OfferPopups::Line(RewardClaimItemType::Gold, total, 9)}, [popup] {
        if (GetGoldenPig* g = popup.get()) g->ClickCloseBtn();
    });
}

// ---- closing ----------------------------------------------------------------------------------

void GetGoldenPig::ClickCloseBtn() {
    // The close button and the claim's callback both come through here under one lock, so two
    // calls within a second do not start the fade and the move twice.
    if (Common_Expand::isTimeLock("pigClickClose", 1.0f)) return;
    // The pig gets a fade of its own over 0.9 seconds, next to the panel's move.
    if (engine::SkeletonGraphic* s = pig.get()) engine::Tweens::Fade(*s, 0, 0.9f).SetLink(*this);
    OfferPopups::MoveOut(*this);
}
