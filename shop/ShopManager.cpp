// The coin shop. Sections: fly plans and the product table · template · opening · buying and
// the grant · coin fly · closing.
#include "shop/ShopManager.h"

#include "shop/GoldCoinFly.h"

#include <algorithm>
#include <cmath>

#include "engine/Camera.h"
#include "engine/Debug.h"
#include "engine/Render.h"
#include "engine/Resources.h"
#include "engine/Scene.h"
#include "engine/Transform.h"
#include "engine/Tween.h"
#include "engine/Ui.h"
#include "foundation/helpers/Common_Expand.h"
#include "foundation/saved/M_GameData.h"
#include "foundation/sound/LevelSounds.h"
#include "foundation/text/LanguageManager.h"
#include "foundation/tuning/M_Functions.h"
#include "foundation/enums/M_Tool_Type.h"
#include "shop/ShopSignals.h"
#include "platform/Aux_PlatformAndroid.h"
#include "foundation/enums/ResourceType.h"
#include "shop/ShopProducts.h"
#include "ui/RewardClaimPopup.h"
#include "foundation/widgets/WidgetKit.h"

// ---- fly plans and the product table ----------------------------------------------------------

GoldFlyPlan PlanGoldFly(GoldFlyType type) {
    using G = GoldFlyType;
    // For the products in the table below, coins × goldPerCoin + firstOffset has to equal the
    // product's gold. GrantPurchase holds back the product's gold in flyingGold and each landing
    // coin gives back its share, so a plan with another sum would leave the counter off.
    // Buy_Gold550 gives 22 × 25 = 550.
    switch (type) {
    case G::GoldPack:
        // The coin count is drawn anew at each call, so a caller that needs the count twice must
        // keep the plan.
        return {15 + M_Functions::RandomInt(10), 2, 0, false, 3};
    case G::Ads_Gold:
        return {25, 2, 0, true, 5};
    case G::Buy_Gold100:
        return {20, 5, 0, true, -1};
    case G::Buy_Gold550:
        return {22, 25, 0, true, -1};
    case G::Buy_Gold1200:
        return {24, 50, 0, true, -1};
    case G::Buy_SpecialOffer:
        return {20, 30, -1, true, -1};
    case G::Redeem_Gold88:
        return {22, 4, 0, true, 0};
    case G::Buy_Pack100:
        return {20, 5, 0, true, -1};
    case G::Buy_Pack150:
        return {20, 10, 0, true, -1};
    case G::Buy_Pack400:
        // 20 × 15 − 10 = 290, the gold of giantpack; the −10 is taken from one coin only.
        return {20, 15, -10, true, -1};
    case G::Buy_Gold320:
        return {20, 16, 0, true, -1};
    case G::Buy_Pack4:
        return {20, 60, 0, true, -1};
    case G::Buy_Pack5:
        return {20, 200, 0, true, -1};
    case G::Buy_Pack6:
        return {20, 440, 0, true, -1};
    default:
        // The source here is 0, not −1, so coGiftGoldFly counts this gold as a bonus too.
        return {20, 5, 0, false, 0};
    }
}

namespace {

using G = GoldFlyType;
// Rows follow the field order of ShopProduct. Three rows, coin550, coin1200 and beginnerspack,
// have no slot in kSlotProducts, so the shop draws no button for them, but GrantPurchase still
// grants them by id. Only coin100 leaves the advertisements on.
const ShopProduct kProducts[] = {
    {"com.vizorezevi.fizzlepop.coin100", 100, 0, 0, 0, G::Buy_Gold100, false, true,
     "TryBuyCoin100"},
    {"com.vizorezevi.fizzlepop.coin550", 550, 0, 0, 0, G::Buy_Gold550, true, true, "TryBuyCoin550"},
    {"com.vizorezevi.fizzlepop.coin1200", 1200, 0, 0, 0, G::Buy_Gold1200, true, true,
     "TryBuyCoin1200"},
    {"com.fizzlepop.free.coins320", 320, 0, 0, 0, G::Buy_Gold320, true, true, "TryBuyCoin320"},
    {"com.fizzlepop.free.beginnerspack", 100, 4, 0, 0, G::Buy_Pack100, true, false,
     "TryBuybeginner"},
    {"com.fizzlepop.free.sweetpack", 200, 2, 2, 0, G::Buy_Pack150, true, true, "TryBuySweet"},
    {"com.fizzlepop.free.giantpack", 290, 4, 2, 2, G::Buy_Pack400, true, true, "TryBuyGiant"},
    {"com.fizzlepop.free.package4", 1200, 6, 3, 3, G::Buy_Pack4, true, true, "TryBuyPack4"},
    {"com.fizzlepop.free.package5", 4000, 15, 7, 6, G::Buy_Pack5, true, true, "TryBuyPack5"},
    {"com.fizzlepop.free.package6", 8800, 30, 20, 15, G::Buy_Pack6, true, true, "TryBuyPack6"},
};

void Sound(const std::string& name) {
    if (LevelSounds* s = LevelSounds::Instance()) s->PlayAudio(name);
}

} // namespace

const ShopProduct* FindShopProduct(const std::string& id) {
    // The match is exact and the first row wins, so ids must stay unique. The returned pointer
    // leads into the static table and stays valid for the whole run.
    for (const ShopProduct& p : kProducts)
        if (id == p.id) return &p;
    return nullptr;
}

std::vector<RewardClaimItemData> ShopProductLines(const ShopProduct& p, int magnification) {
    std::vector<RewardClaimItemData> lines;
    auto add = [&lines](RewardClaimItemType t, int n) {
        RewardClaimItemData d;
        d.type = t;
        d.number = n;
        lines.push_back(d);
    };
    // The gold line comes first and is added whatever its number.
    add(RewardClaimItemType::Gold, p.gold * magnification);
    // beginnerspack stops here: its claim lists 100 gold, while GrantPurchase still saves its 4
    // lollipops.
    if (!p.showsBoosters) return lines;
    // A booster with a count of zero gets no line. sweetpack at magnification 2 gives 400 gold, 4
    // lollipops and 4 rockets, and no saucer line.
    if (p.lollipops > 0) add(RewardClaimItemType::Lollipop, p.lollipops * magnification);
    if (p.rockets > 0) add(RewardClaimItemType::Rocket, p.rockets * magnification);
    if (p.saucers > 0) add(RewardClaimItemType::FlyingSaucer, p.saucers * magnification);
    return lines;
}

// ---- template ---------------------------------------------------------------------------------

void ShopManager::RegisterTemplate() {
    // The coin template is registered first because the shop's builder looks it up at its end to
    // fill _FlyGold.
    engine::Resources::RegisterTemplate(kFlyGold, [](engine::GameObject& root) {
        root.AddComponent<engine::RectTransform>().sizeDelta = {64, 64};
        root.AddComponent<engine::Image>().color = engine::Color{1, 0.82f, 0.2f, 1};
    });
    engine::Resources::RegisterTemplate(kTemplate, [](engine::GameObject& root) {
        WidgetKit::MakeCanvasOn(root, 300);
        auto& shop = root.AddComponent<ShopManager>();
        // The button callbacks capture this Ref and test it at the press, instead of keeping a
        // bare pointer to the shop.
        engine::Ref<ShopManager> ref(&shop);
        const engine::Color dark{0.25f, 0.12f, 0.10f, 1};
        engine::GameObject& curtain = WidgetKit::MakePanel(
            root.transform(), "Curtain", {0, 0}, {1080, 1920}, engine::Color{0, 0, 0, 0.7f});
        shop.Image_Curtain = curtain.GetComponent<engine::Image>();
        engine::GameObject& scaler =
            WidgetKit::MakePanel(root.transform(), "Scaler", {0, -40}, {1000, 1600},
                                 engine::Color{0.96f, 0.9f, 0.8f, 1});
        engine::GameObject& gold = WidgetKit::MakePanel(scaler.transform(), "Panel_Gold", {0, 0},
                                                        {1000, 1600}, engine::Color{0, 0, 0, 0});
        // This fully transparent panel covers the whole scaler, so it is kept from catching taps.
        gold.GetComponent<engine::Image>()->raycastTarget = false;
        // The count must match the sizes of kSlotProducts, BuyButtons and priceTexts, which share
        // one index. Rows go down in steps of 185: slot 0 sits at y 560 and slot 6 at −550.
        for (int i = 0; i < 7; ++i) {
            const std::string id = kSlotProducts[static_cast<std::size_t>(i)];
            const ShopProduct* p = FindShopProduct(id);
            // An id without a table row still gets a button, captioned "0 gold".
            std::string caption = std::to_string(p ? p->gold : 0) + " gold";
            if (p && p->lollipops > 0) caption += " + boosters";
            engine::Button& b =
                WidgetKit::MakeButton(gold.transform(), "BuyButton" + std::to_string(i), caption,
                                      {-120, 560.0f - 185.0f * static_cast<float>(i)}, {640, 160},
                                      engine::Color{0.35f, 0.65f, 0.35f, 1}, [ref, id] {
                                          if (ShopManager* s = ref.get()) s->ui_btnBuy(id);
                                      });
            // Start shows the buttons one after another, so they begin hidden.
            b.gameObject().SetActive(false);
            shop.BuyButtons[static_cast<std::size_t>(i)] = &b.gameObject();
            shop.priceTexts[static_cast<std::size_t>(i)] = &WidgetKit::MakeText(
                gold.transform(), "Price" + std::to_string(i), "",
                {320, 560.0f - 185.0f * static_cast<float>(i)}, {260, 100}, 44, dark);
        }
        engine::GameObject& top = WidgetKit::MakePanel(
            root.transform(), "Top", {0, 880}, {1080, 140}, engine::Color{0.2f, 0.15f, 0.35f, 1});
        // The cast holds only while MakePanel gives its objects a RectTransform.
        shop._top = static_cast<engine::RectTransform*>(&top.transform());
        engine::GameObject& icon = WidgetKit::MakePanel(top.transform(), "GoldIcon", {-330, 0},
                                                        {90, 90}, engine::Color{1, 0.82f, 0.2f, 1});
        shop._goldImgTrans_shop = &icon;
        shop._gold = &WidgetKit::MakeText(top.transform(), "Gold", "", {-120, 0}, {300, 100}, 56);
        WidgetKit::MakeButton(top.transform(), "Button_Close", "X", {450, 0}, {110, 110},
                              engine::Color{0.7f, 0.3f, 0.3f, 1}, [ref] {
                                  if (ShopManager* s = ref.get()) s->ui_btnCancel();
                              });
        engine::GameObject& snow = WidgetKit::MakePanel(root.transform(), "Snowfield", {0, -900},
                                                        {1080, 160}, engine::Color{1, 1, 1, 0.9f});
        snow.SetActive(false);
        shop.snowfield = &snow;
        engine::GameObject& restore = WidgetKit::MakePanel(
            top.transform(), "Restore", {250, 0}, {160, 90}, engine::Color{0.5f, 0.5f, 0.6f, 1});
        restore.SetActive(false);
        shop.restoreObj = &restore;
        shop._FlyGold = engine::Resources::FindTemplate(kFlyGold);
        shop._FlyGoldCurve = engine::AnimationCurve::EaseInOut(0, 0, 1, 1);
    });
}

ShopManager* ShopManager::Open() {
    const engine::Template* t = engine::Resources::FindTemplate(kTemplate);
    // The first opening registers the templates if nothing has done so before; later ones reuse
    // them.
    if (!t) {
        RegisterTemplate();
        t = engine::Resources::FindTemplate(kTemplate);
    }
    return engine::Instantiate(*t, engine::Vector3{}, engine::Vector3{})
        .GetComponent<ShopManager>();
}

// ---- opening ----------------------------------------------------------------------------------

void ShopManager::Start() {
    // The top strip goes down by the screen's safe-area inset.
    const int safe = M_Functions::GetSafeAreaHeight();
    // With a screen height of 2400 and a safe height of 2300 the strip moves down by 100. A safe
    // height of zero or less means no move.
    const int inset = safe > 0 ? engine::Screen::height() - safe : 0;
    if (inset != 0)
        if (engine::RectTransform* t = _top.get())
            engine::Tweens::AnchorPosY(*t, t->anchoredPosition().y - static_cast<float>(inset),
                                       0.01f)
                .SetLink(*this);
    // The lookup goes by name, so "Scaler" and "Panel_Gold" must stay the same as in
    // RegisterTemplate.
    if (engine::Transform* s = transform().Find("Scaler")) {
        m_Scaler = &s->gameObject();
        s->localScale = engine::Vector3{1, 1, 1};
        if (engine::Transform* p = s->Find("Panel_Gold")) m_Panel_Gold = &p->gameObject();
    }
    // Called without an argument, SantaClausAward only reads the state. The snow shows while the
    // next purchase would be doubled; GrantPurchase is what uses the award up.
    if (M_GameData::SantaClausAward() == SantaClausAwardType::ShopPreferences)
        if (engine::GameObject* snow = snowfield.get()) {
            snow->SetActive(true);
            if (snow->transform().isRect()) {
                auto& rt = static_cast<engine::RectTransform&>(snow->transform());
                const float y = rt.anchoredPosition().y;
                // The strip starts at −1000 and rises to the height set in the template, which is
                // why y is read before the move.
                rt.SetAnchoredPosition({rt.anchoredPosition().x, -1000});
                engine::Tweens::AnchorPosY(rt, y, 0.5f).SetLink(*snow);
            }
        }
    // GrantPurchase and its claim callback read this flag to choose between the shop's counter and
    // the closed-shop path.
    M_Functions::isShopOpen = true;
    // This has to come before refreshGold, which passes head on to the bar. Without a listener
    // head stays empty.
    ShopSignals::topBarWanted().Invoke(head);
    Aux_PlatformAndroid::m_shop = this;
    refreshGold();
    for (std::size_t i = 0; i < BuyButtons.size(); ++i) {
        engine::Ref<engine::GameObject> b = BuyButtons[i];
        // Slot 3 appears between 0.4 and 0.8 s, so neighbours may overlap or swap order. Slot 0
        // can draw a negative time, hence the clamp to zero below.
        const float at = 0.2f * static_cast<float>(i) + engine::Random::Range(-0.2f, 0.2f);
        Common_Expand::delayCall(
            this,
            [b] {
                if (engine::GameObject* g = b.get()) g->SetActive(true);
            },
            std::max(0.0f, at));
    }
    if (engine::Image* c = Image_Curtain.get()) {
        // The template's alpha, 0.7, is kept as the fade's target before the curtain is made
        // clear.
        const float a = c->color.a;
        c->color.a = 0;
        engine::Tweens::Fade(*c, a, 0.5f).SetLink(*c);
    }
    Aux_PlatformAndroid::umengEvent_Count("OpenShop");
    if (Aux_PlatformAndroid::Is4Ios) {
        // On this platform the restore panel is shown and the method ends, so the price texts are
        // not filled here.
        if (engine::GameObject* r = restoreObj.get()) r->SetActive(true);
        return;
    }
    const std::string offline = LanguageManager::GetGameText(LanguageText::DynamicPrice_offline);
    for (std::size_t i = 0; i < priceTexts.size(); ++i)
        if (engine::Text* t = priceTexts[i].get()) {
            t->text = offline;
            t->text = M_GameData::GetConsumePriceByID(kSlotProducts[i]);
        }
}

void ShopManager::refreshGold() {
    // The counter shows saved gold less what is still in the air. With 500 gold, buying giantpack
    // saves 790 and holds back 290, so it stays at 500 and climbs as coins land. A hidden or
    // disabled text is left alone, but the signal below is still raised.
    if (engine::Text* t = _gold.get(); t && t->enabled() && t->gameObject().activeInHierarchy())
        t->text = std::to_string(M_GameData::GetPlayerGold() - flyingGold);
    ShopSignals::shopGoldChanged().Invoke(head);
}

void ShopManager::UpdateChristmasImage() {
    (void)M_GameData::SantaClausAward();
}

// ---- buying and the grant ---------------------------------------------------------------------

void ShopManager::ui_btnBuy(const std::string& productName) {
    Sound(M_Functions::M_AudioName::UI_PushButton);
    // One purchase at a time: another tap while the store has not answered does nothing.
    if (purchasePending) return;
    // The call also starts the lock, so it comes after the pending test: a tap dropped for a
    // pending purchase does not reach it.
    if (Common_Expand::isTimeLock("btn", 1.0f)) return;
    // Set before iapBuy, so that an answer arriving inside that call still has the last word and
    // clears it.
    purchasePending = true;
    engine::Ref<ShopManager> self(this);
    // The product id is captured by value and the grant runs even if the shop has gone, with a
    // null shop. The failure callback only frees the next purchase.
    Aux_PlatformAndroid::iapBuy(
        productName, "MainScene",
        [self, productName] {
            ShopManager* s = self.get();
            if (s) s->purchasePending = false;
            GrantPurchase(productName, s);
        },
        [self] {
            if (ShopManager* s = self.get()) s->purchasePending = false;
        });
}

void ShopManager::GrantPurchase(const std::string& productId, ShopManager* shop) {
    bool isDouble = false;
    int magnification = 1;
    // The award doubles one purchase and is then set to Empty. A doubled giantpack saves 580 gold,
    // 8 lollipops, 4 rockets and 4 saucers.
    if (M_GameData::SantaClausAward() == SantaClausAwardType::ShopPreferences) {
        isDouble = true;
        magnification = 2;
        M_GameData::SantaClausAward(SantaClausAwardType::Empty);
    }
    const ShopProduct* p = FindShopProduct(productId);
    std::vector<RewardClaimItemData> lines;
    int reserved = 0;
    if (p) {
        lines = ShopProductLines(*p, magnification);
        // Everything is saved now; the claim pop-up and the coins only show it.
        M_GameData::AddPlayerGold(p->gold * magnification, ResourceItemType::IAP);
        // The boosters are saved under other names than the table's: lollipops as Hammer, rockets
        // as FlyBroom, saucers as MagicCap.
        if (p->lollipops > 0)
            M_GameData::AddTool(M_Tool_Type::Hammer, p->lollipops * magnification,
                                ResourceItemType::IAP);
        if (p->rockets > 0)
            M_GameData::AddTool(M_Tool_Type::FlyBroom, p->rockets * magnification,
                                ResourceItemType::IAP);
        if (p->saucers > 0)
            M_GameData::AddTool(M_Tool_Type::MagicCap, p->saucers * magnification,
                                ResourceItemType::IAP);
        if (p->adsOff) {
            M_GameData::SetIsPlayAds(false);
            Aux_PlatformAndroid::cancelAdInterHome();
        }
        Aux_PlatformAndroid::umengEvent_Count(p->event);
        // The open shop's counter waits for the coins.
        if (shop && M_Functions::isShopOpen) {
            // The amount is held back after the gold is saved and before refreshGold below,
            // otherwise the counter would jump to the full sum ahead of the coins. With no open
            // shop, reserved stays 0.
            reserved = p->gold * magnification;
            shop->flyingGold += reserved;
        }
    }
    if (shop) shop->refreshGold();
    RewardClaimPopup* claim = RewardClaimPopup::Create();
    if (!claim) return;
    engine::Ref<ShopManager> self(shop);
    // The claim may come long after this call, so it gets plain copies. An id outside the table
    // has a total of 0, and then no coins fly.
    const GoldFlyType fly = p ? p->fly : GoldFlyType::Default;
    const int total = p ? p->gold * magnification : 0;
    claim->Init(
        std::move(lines),
        [self, fly, isDouble, reserved, total](const std::vector<RewardClaimItemData>&) {
            ShopManager* s = self.get();
            // The shop may be destroyed, or closed and waiting for its destruction. In the second
            // case its held-back gold is released first, so that the redraw shows the full saved
            // sum.
            if (!s || !M_Functions::isShopOpen) {
                if (s) s->flyingGold = std::max(0, s->flyingGold - reserved);
                // Saved already: on the map its coins fly into the bar, else the bar redraws.
                ShopSignals::closedShopGoldClaimed().Invoke(total, fly, isDouble, [self] {
                    if (ShopManager* open = self.get()) open->refreshGold();
                });
                if (s) s->refreshGold();
                return;
            }
            if (total > 0 && s->_goldImgTrans_shop) {
                // Normally this adds 0. If nothing was held back at the grant, the full total is
                // added now, because the landing coins will take it off again.
                s->flyingGold += total - reserved;
                // The gold was saved by the grant, so `saved` is true. The lock taken right after
                // makes ui_btnCancel ignore presses for a second while the coins set off.
                s->GiftGoldFly(s->_goldImgTrans_shop->transform().position(), fly, nullptr,
                               isDouble, true);
                (void)Common_Expand::isTimeLock("lockCloseButton", 1.0f);
            } else {
                s->flyingGold = std::max(0, s->flyingGold - reserved);
            }
            s->refreshGold();
        },
        0.5f, false);
}

// ---- coin fly ---------------------------------------------------------------------------------

void ShopManager::GiftGoldFly(engine::Vector3 startPos, GoldFlyType m_type,
                              std::function<void()> callBackFun, bool isDouble, bool saved) {
    // The coroutine takes its parameters by value, so they live in its frame across the waits;
    // references to this call's arguments would dangle.
    StartCoroutine(coGiftGoldFly(startPos, m_type, std::move(callBackFun), isDouble, saved));
}

engine::Routine ShopManager::coGiftGoldFly(engine::Vector3 startPos, GoldFlyType m_type,
                                           std::function<void()> callBackFun, bool isDouble,
                                           bool saved) {
    // The plan is made once, so that the counted gold and the loop use the same coin count even
    // when it is random.
    const GoldFlyPlan plan = PlanGoldFly(m_type);
    // A negative source means the gold is not counted as a bonus, as with the bought packs.
    // Ads_Gold reports 0 + 25 × 2 = 50.
    if (plan.analyticsSource >= 0)
        Aux_PlatformAndroid::umengBonus_Gold(
            plan.analyticsSource, plan.firstOffset + plan.coins * plan.goldPerCoin, "default");
    // The target is read once, so coins do not follow the icon if it moves later. Without an icon
    // they fly to the origin.
    const engine::Vector3 end =
        _goldImgTrans_shop ? _goldImgTrans_shop->transform().position() : engine::Vector3{};
    // All coins of one flight share this flag, so the offset is applied exactly once, by whichever
    // coin lands first. With no offset it starts out false.
    auto offsetPending = std::make_shared<bool>(plan.firstOffset != 0);
    for (int i = 0; i < plan.coins; ++i) {
        // This gives 0.6 to 1.2, or 0.48 to 0.96 for a standing plan.
        float d = engine::Random::Range(-0.2f, 0.4f) + 0.8f;
        if (plan.standing) d *= 0.8f;
        if (!_FlyGold) break;
        engine::GameObject& coin =
            engine::Instantiate(*_FlyGold, engine::Vector3{}, engine::Vector3{});
        coin.transform().SetParent(&transform(), false);
        engine::Ref<ShopManager> self(this);
        engine::Ref<engine::GameObject> coinRef(&coin);
        // The values are copied out of the plan because a coin can land after the coroutine has
        // ended and its frame is gone.
        const int perCoin = plan.goldPerCoin;
        const int offset = plan.firstOffset;
        const float pushMin = plan.standing ? 100.0f : 64.0f,
                    pushMax = plan.standing ? 600.0f : 384.0f;
        FlyGoldCoin(coin, startPos, end, d, pushMin, pushMax, _FlyGoldCurve, plan.standing)
            .OnComplete(
                [self, coinRef, perCoin, offset, offsetPending, isDouble, saved, callBackFun] {
                    ShopManager* s = self.get();
                    if (!s) return;
                    int g = perCoin;
                    // For Buy_Pack400 the first coin to land is worth 15 − 10 = 5 and the other 19
                    // are worth 15 each, 290 together.
                    if (*offsetPending) {
                        g += offset;
                        *offsetPending = false;
                    }
                    // Doubling comes after the offset, so the sum is exactly twice the plan: 10 +
                    // 19 × 30 = 580, matching the doubled amount GrantPurchase held back.
                    if (isDouble) g *= 2;
                    if (!saved)
                        M_GameData::AddPlayerGold(g, ResourceItemType::IAP);
                    else
                        s->flyingGold = std::max(0, s->flyingGold - g);
                    // Land redraws the counter, so the saved gold or flyingGold must already be
                    // changed when it runs.
                    s->Land(coinRef.get(), g, callBackFun);
                });
        // The short random wait spreads the coins out instead of starting them all together.
        co_await engine::WaitForSeconds{engine::Random::Range(0.0f, 0.005f)};
    }
    refreshGold();
}

void ShopManager::Land(engine::GameObject* coin, int gold, const std::function<void()>& callBack) {
    // The coin may already be gone; its gold is still recorded and shown.
    if (coin) engine::Destroy(coin);
    landedCoins.push_back(gold);
    refreshGold();
    if (callBack) callBack();
    Sound(M_Functions::M_AudioName::Collect_Coin);
}

// ---- closing ----------------------------------------------------------------------------------

void ShopManager::ui_btnCancel() {
    // The same key is locked when a claim's coins set off. isEnd stops a second press that arrives
    // before the object is gone.
    if (Common_Expand::isTimeLock("lockCloseButton", 1.0f) || isEnd) return;
    isEnd = true;
    Sound(M_Functions::M_AudioName::UI_PushButton);
    // Cleared at once rather than left to OnDisable, so a claim that comes before the destruction
    // already takes the closed-shop path.
    M_Functions::isShopOpen = false;
    engine::Destroy(&gameObject());
}

void ShopManager::OnDisable() {
    // Covers a shop that goes away or is switched off without its close button, such as when the
    // scene is left.
    M_Functions::isShopOpen = false;
}

void ShopManager::OnDestroy() {
    M_Functions::isShopOpen = false;
    // Another shop may have put itself here in its Start, so only this shop's own entry is
    // cleared.
    if (Aux_PlatformAndroid::m_shop.get() == this) Aux_PlatformAndroid::m_shop.reset();
    ShopSignals::shopGone().Invoke(head);
}
