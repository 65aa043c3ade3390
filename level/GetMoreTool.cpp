/*
 * Builds and runs the pop-up that trades gold or a store purchase for boosters. RegisterTemplate
 * creates the object tree, and FindParts later looks the parts up by the same names, so both must
 * change together. InitItemPark picks the booster, the price and the entry movement; Start fills
 * the remaining texts and begins polling the gold. A gold purchase passes from OnButtonClick
 * through the reward pop-up to Claim and Leave, with isEnd barring a second press, while the store
 * pack has its own flag, isIAPEnd, and leaves the panel open.
 */
#include "level/GetMoreTool.h"

#include "engine/Debug.h"
#include "engine/Ease.h"
#include "engine/Resources.h"
#include "engine/Scene.h"
#include "engine/Transform.h"
#include "engine/Tween.h"
#include "engine/Ui.h"
#include "foundation/enums/EnumInfo.h"
#include "foundation/helpers/Common_Expand.h"
#include "foundation/saved/M_GameData.h"
#include "foundation/sound/LevelSounds.h"
#include "foundation/text/LanguageManager.h"
#include "foundation/tweens/MyDotweenAdd.h"
#include "level/ToolManager.h"
#include "platform/Aux_PlatformAndroid.h"
#include "foundation/enums/ResourceType.h"
#include "foundation/enums/RewardClaimItem.h"
#include "foundation/helpers/GameHooks.h"
#include "foundation/widgets/WidgetKit.h"

using engine::Color;
using engine::GameObject;

namespace {

// One row per booster. An empty product goes with packTools and packGold of 0, and callers test
// the product before using the two counts.
struct Kind {
    LanguageText name, description;
    const char* product; // "" without a store pack
    int packTools, packGold;
    UseResourceType spend;
    RewardClaimItemType claim;
};

// By booster kind 0-4. The exchange and the mirror have no claim entry or spend of their own:
// their gold purchase is booked as the hammer's.
const Kind& KindOf(M_Tool_Type t) {
    // Rows are indexed by the numeric value of M_Tool_Type, so their order must match the enum.
    // The table is static, which lets callers keep the returned reference.
    static const Kind kinds[5] = {
        {LanguageText::Tool_Lollipop, LanguageText::BuyTool_Text_Lollipop,
         "com.fizzlepop.free.itempack1", 5, 100, UseResourceType::BuyHammer,
         RewardClaimItemType::Lollipop},
        {LanguageText::Tool_FireWork, LanguageText::BuyTool_FireWork,
         "com.fizzlepop.free.itempack2", 5, 100, UseResourceType::BuyFlyBroom,
         RewardClaimItemType::Rocket},
        {LanguageText::Tool_Saucer, LanguageText::BuyTool_Saucer, "com.fizzlepop.free.itempack3", 3,
         400, UseResourceType::BuyMagicCap, RewardClaimItemType::FlyingSaucer},
        {LanguageText::Tool_Glove, LanguageText::BuyTool_Glove, "", 0, 0,
         UseResourceType::BuyHammer, RewardClaimItemType::Lollipop},
        {LanguageText::Tool_FairyWand, LanguageText::BuyTool_FairyWand, "", 0, 0,
         UseResourceType::BuyHammer, RewardClaimItemType::Lollipop},
    };
    const int k = static_cast<int>(t);
    // An unknown kind falls back to row 0; callers that must tell the two apart ask Known first.
    return kinds[k >= 0 && k < 5 ? k : 0];
}

// One line of the reward-claim pop-up.
RewardClaimLine Line(RewardClaimItemType type, int number) {
    return RewardClaimLine{static_cast<int>(type), number, 0};
}

bool Known(M_Tool_Type t) {
    const int k = static_cast<int>(t);
    return k >= 0 && k < 5;
}

void Sound(const char* name) {
    if (LevelSounds* s = LevelSounds::Instance()) s->PlayAudio(name);
}

engine::Text* TextAt(GameObject& root, std::string_view path) {
    engine::Transform* t = root.transform().Find(path);
    return t ? t->gameObject().GetComponent<engine::Text>() : nullptr;
}

} // namespace

std::string GetMoreTool::PackProduct(M_Tool_Type kind) {
    // Without the Known test an unknown kind would get the product of row 0.
    return Known(kind) ? KindOf(kind).product : "";
}

void GetMoreTool::RegisterTemplate() {
    engine::Resources::RegisterTemplate(kTemplate, [](GameObject& root) {
        WidgetKit::MakeCanvasOn(root, 160);
        auto& panel = root.AddComponent<GetMoreTool>();
        engine::Ref<GetMoreTool> self(&panel);
        GameObject& body = WidgetKit::MakePopupPanel(root, {900, 1000});
        // FindParts and the tap paths look for "Curtain/Scaler", so they depend on this name.
        body.name = "Scaler";
        GameObject& bg = WidgetKit::MakePanel(body.transform(), "Background_Level", {0, 0},
                                              {900, 1000}, Color{0.95f, 0.9f, 0.8f, 1});
        const Color ink{0.3f, 0.15f, 0.1f, 1};
        WidgetKit::MakeText(bg.transform(), "Text_Title", "", {0, 420}, {800, 100}, 60, ink);
        WidgetKit::MakeText(bg.transform(), "Text_Item", "", {0, 300}, {800, 80}, 48, ink);
        GameObject& item = WidgetKit::MakePanel(bg.transform(), "Item", {0, 120}, {240, 240},
                                                Color{1, 1, 1, 0.5f});
        WidgetKit::MakePanel(item.transform(), "Image", {0, 0}, {200, 200},
                             Color{0.9f, 0.6f, 0.3f, 1});
        WidgetKit::MakeText(bg.transform(), "Text_Discribe", "", {0, -80}, {800, 120}, 36, ink);
        // The handler is passed in before its button exists, so it looks the button up by path at
        // the press. The path is kept as a raw pointer; pass string literals only.
        auto tap = [self](const char* path) {
            return [self, path] {
                if (GetMoreTool* p = self.get())
                    if (engine::Transform* t = p->transform().Find(path))
                        p->OnButtonClick(&t->gameObject());
            };
        };
        WidgetKit::MakeButton(bg.transform(), "Button_Close", "X", {380, 430}, {110, 110},
                              Color{0.7f, 0.3f, 0.3f, 1},
                              tap("Curtain/Scaler/Background_Level/Button_Close"));
        engine::Button& buy = WidgetKit::MakeButton(bg.transform(), "Buy", "", {0, -330},
                                                    {420, 150}, Color{0.3f, 0.7f, 0.3f, 1},
                                                    tap("Curtain/Scaler/Background_Level/Buy"));
        WidgetKit::MakeText(buy.transform(), "Text_Buy", "", {-90, 0}, {200, 100}, 44, ink);
        GameObject& bar = WidgetKit::MakePanel(buy.transform(), "GoldBar", {100, 0}, {180, 90},
                                               Color{1, 0.85f, 0.3f, 1});
        WidgetKit::MakeText(bar.transform(), "Text_Count", "", {0, 0}, {180, 90}, 44, ink);
        // The store pack, brought in from below when the gold is short.
        engine::Button& pack = WidgetKit::MakeButton(root.transform(), "IAP", "", {0, -1500},
                                                     {900, 260}, Color{0.6f, 0.8f, 1, 1}, [self] {
                                                         if (GetMoreTool* p = self.get())
                                                             p->OnItemPackIPABuy();
                                                     });
        WidgetKit::MakeText(pack.transform(), "ToolCount", "", {-250, 0}, {200, 100}, 44, ink);
        WidgetKit::MakeText(pack.transform(), "GoldCount", "", {0, 0}, {200, 100}, 44, ink);
        WidgetKit::MakeText(pack.transform(), "Price", "", {250, 0}, {300, 100}, 40, ink);
        // Stays hidden at y -1500 until BringInPack activates it and moves it to 0; Leave moves it
        // back to the same -1500.
        pack.gameObject().SetActive(false);
        GameObject& gold = WidgetKit::MakePanel(root.transform(), "GoldRect", {-300, 860},
                                                {320, 90}, Color{1, 0.85f, 0.3f, 1});
        WidgetKit::MakeText(gold.transform(), "Text_Gold", "", {0, 0}, {320, 90}, 44, ink);
    });
}

void GetMoreTool::FindParts() {
    GameObject& go = gameObject();
    auto find = [&go](std::string_view path) -> GameObject* {
        engine::Transform* t = go.transform().Find(path);
        return t ? &t->gameObject() : nullptr;
    };
    if (GameObject* body = find("Curtain/Scaler")) m_transform = &body->transform();
    Button_Close = find("Curtain/Scaler/Background_Level/Button_Close");
    Button_Buy = find("Curtain/Scaler/Background_Level/Buy");
    m_IAPObj = find("IAP");
    Button_Pack = m_IAPObj;
    Text_Title = TextAt(go, "Curtain/Scaler/Background_Level/Text_Title");
    Text_Item = TextAt(go, "Curtain/Scaler/Background_Level/Text_Item");
    Text_Buy = TextAt(go, "Curtain/Scaler/Background_Level/Buy/Text_Buy");
    m_Text_Discribe = TextAt(go, "Curtain/Scaler/Background_Level/Text_Discribe");
    m_GoldCount = TextAt(go, "Curtain/Scaler/Background_Level/Buy/GoldBar/Text_Count");
    m_IAPToolCount = TextAt(go, "IAP/ToolCount");
    m_IAPGoldlCount = TextAt(go, "IAP/GoldCount");
    m_PriceCount = TextAt(go, "IAP/Price");
    _text_gold = TextAt(go, "GoldRect/Text_Gold");
    // A template already set is kept. The lookup may leave null, which OnButtonClick and OpenShop
    // answer with a warning.
    if (!Shop) Shop = engine::Resources::FindTemplate(kShopTemplate);
}

void GetMoreTool::InitItemPark(M_Tool_Type m_Type, ToolManager* m_toolMan) {
    // The refs must be filled before any text is written: a null ref is skipped silently and its
    // label would stay blank.
    FindParts();
    m_toolManager = m_toolMan;
    m_toolType = m_Type;
    const bool known = Known(m_Type);
    const Kind& kind = KindOf(m_Type);
    if (known && kind.product[0] != '\0') {
        if (engine::Text* t = m_IAPToolCount.get()) t->text = std::to_string(kind.packTools);
        if (engine::Text* t = m_IAPGoldlCount.get()) t->text = std::to_string(kind.packGold);
        if (engine::Text* t = m_PriceCount.get())
            t->text = LanguageManager::GetGameText(LanguageText::DynamicPrice_offline);
    }
    m_GoldNeed = known ? GoldNeeds[static_cast<std::size_t>(m_Type)] : GoldNeeds[0];
    if (engine::Text* t = Text_Item.get())
        t->text = known ? LanguageManager::GetGameText(kind.name) : "";
    if (engine::Text* t = m_Text_Discribe.get())
        if (known) t->text = LanguageManager::GetGameText(kind.description);
    // VIP players pay 80 percent, cut to a whole number: 190 becomes 152 and 690 becomes 552. This
    // must come before the label and the gold test, as both use the reduced price.
    if (M_GameData::IsVIPPlayer()) m_GoldNeed = static_cast<int>(m_GoldNeed * 0.8);
    if (engine::Text* t = m_GoldCount.get()) t->text = std::to_string(m_GoldNeed);
    // Decided once, on the gold held now: too little brings in the pack, enough slides the body
    // instead. IPARectTrans is set only in the first case, and Leave relies on that to know
    // whether a pack has to go back.
    if (M_GameData::GetPlayerGold() < m_GoldNeed) {
        if (GameObject* pack = m_IAPObj.get())
            if (pack->transform().isRect())
                IPARectTrans = static_cast<engine::RectTransform*>(&pack->transform());
        StartCoroutine(BringInPack());
    } else if (engine::Transform* body = m_transform.get()) {
        if (engine::Transform* bg = body->Find("Background_Level"))
            engine::Tweens::MoveY(*bg, 170, 0.5f).SetLink(gameObject());
    }
}

engine::Routine GetMoreTool::BringInPack() {
    co_await engine::WaitForSeconds{0.5f};
    engine::RectTransform* pack = IPARectTrans.get();
    // Both may have changed during the wait: the pack can be gone, or Leave may already be closing
    // the panel, and then nothing should slide in.
    if (!pack || isEnd) co_return;
    pack->gameObject().SetActive(true);
    engine::Tweens::AnchorPosY(*pack, 0, 0.5f).SetLink(gameObject());
}

void GetMoreTool::Start() {
    if (!m_transform) FindParts();
    if (engine::Text* t = Text_Title.get()) {
        Common_Expand::SetFont(t);
        t->text = LanguageManager::GetGameText(LanguageText::BuyTool_Title);
    }
    if (engine::Text* t = Text_Buy.get()) t->text = LanguageManager::GetGameText(LanguageText::Buy);
    RefreshGold();
    StartCoroutine(RefreshGoldLoop());
    // An earlier InitItemPark left the offline price text in this label; a booster with a product
    // gets the Buy text and the store's price instead.
    const std::string product = PackProduct(m_toolType);
    if (!product.empty())
        if (engine::Text* t = m_PriceCount.get())
            t->text = LanguageManager::GetGameText(LanguageText::Buy) + " " +
                      M_GameData::GetConsumePriceByID(product);
}

void GetMoreTool::OnButtonClick(GameObject* go) {
    // isEnd is already true during the reward and the closing fade, so late presses are dropped.
    if (isEnd || !go) return;
    Sound("UI_PushButton");
    if (go == Button_Close.get()) {
        Leave();
        return;
    }
    if (go != Button_Buy.get()) return;
    if (M_GameData::GetPlayerGold() < m_GoldNeed) {
        if (Shop)
            engine::Instantiate(*Shop, engine::Vector3::zero(), engine::Vector3::zero());
        else
            engine::Debug::LogWarning("booster panel: not enough gold and no coin shop to open");
        // Ends the running refresh loop before starting another, so one loop is left. A
        // BringInPack still in its wait ends too.
        StopAllCoroutines();
        StartCoroutine(RefreshGoldLoop());
        return;
    }
    // The gold and the boosters are saved together at the press, so that closing the game
    // while the reward shows loses nothing; the claim only shows what was granted.
    isEnd = true;
    // isEnd is raised before this, so a second press cannot spend again. Spending is adding a
    // negative amount: 200 gold at a price of 190 leaves 10.
    M_GameData::AddPlayerGold(-m_GoldNeed, KindOf(m_toolType).spend);
    M_GameData::AddTool(m_toolType, 3, ResourceItemType::BuyTool);
    RefreshGold();
    // Without a claim pop-up the boosters are claimed at once.
    engine::Ref<GetMoreTool> self(this);
    // The grant is done by now; the callback only carries on to Claim, and is skipped if the panel
    // is gone.
    GameHooks::Ui().ShowRewardClaimLines({Line(KindOf(m_toolType).claim, 3)}, 0.5f, [self] {
        if (GetMoreTool* p = self.get()) p->Claim();
    });
}

void GetMoreTool::Claim() {
    // An unknown kind is not reported, yet the tools are refilled and the panel closes. m_GoldNeed
    // still holds the price paid, discount included.
    if (Known(m_toolType))
        Aux_PlatformAndroid::umengGoldCost("BuyTool", 3, m_GoldNeed, EnumName(m_toolType));
    if (ToolManager* tm = m_toolManager.get()) tm->ReFillTool();
    Leave();
}

void GetMoreTool::Leave() {
    // A purchase has set this already, but the close button arrives here with it still false;
    // BringInPack reads it too.
    isEnd = true;
    // Null unless InitItemPark found the gold short. The slide back takes 0.5 s, so it ends before
    // the panel is destroyed at 0.9 s.
    if (engine::RectTransform* pack = IPARectTrans.get()) {
        engine::Ref<engine::RectTransform> ref(pack);
        engine::Tweens::AnchorPosY(*pack, -1500, 0.5f).SetLink(gameObject()).OnComplete([ref] {
            if (engine::RectTransform* p = ref.get()) p->gameObject().SetActive(false);
        });
    }
    // The panel fades out with its dimmer and the whole pop-up goes 0.9 s later (its body
    // hangs under the dimmer, which the pop-up mover's layout does not know).
    Aux_PlatformAndroid::showAdBanner(false, true);
    if (engine::Transform* curtain = transform().Find("Curtain"))
        MyDotweenAdd::FadeTo(&curtain->gameObject(), 0.0f, 0.9f, engine::Ease::Linear);
    engine::Destroy(gameObject(), 0.9f);
}

void GetMoreTool::OnItemPackIPABuy() {
    // isIAPEnd rises only when the store reports success, so a failed attempt can be repeated.
    if (isIAPEnd) return;
    Sound("UI_PushButton");
    const std::string product = PackProduct(m_toolType);
    if (!product.empty()) {
        engine::Ref<GetMoreTool> self(this);
        // Copied for the callback, so the grant follows the booster ordered rather than the
        // field's value when the store answers.
        const M_Tool_Type type = m_toolType;
        Aux_PlatformAndroid::iapBuy(
            product, "Tool_" + EnumName(type),
            [self, type] {
                GetMoreTool* p = self.get();
                if (!p || p->isIAPEnd) return;
                // Set before granting, so a repeated success callback adds nothing. Row 0, for
                // example, gives 100 gold and 5 boosters once.
                p->isIAPEnd = true;
                const Kind& kind = KindOf(type);
                M_GameData::AddPlayerGold(kind.packGold, ResourceItemType::IAP);
                M_GameData::AddTool(type, kind.packTools, ResourceItemType::IAP);
                p->RefreshGold();
                GameHooks::Ui().ShowRewardClaimLines(
                    {Line(RewardClaimItemType::Gold, kind.packGold),
                     Line(kind.claim, kind.packTools)},
                    0.5f, {});
                Aux_PlatformAndroid::GAEvent("itempack" + EnumName(type));
                Aux_PlatformAndroid::showAdBanner(false, false);
            },
            [] {});
    }
    // Counts the press, not the result: it also runs for a booster without a product.
    Aux_PlatformAndroid::umengEvent_Count("TryBuyItemPack" + EnumName(m_toolType));
}

void GetMoreTool::OpenShop() {
    if (Common_Expand::isTimeLock("OpenShop", 0.3f)) return;
    if (Shop)
        engine::Instantiate(*Shop, engine::Vector3::zero(), engine::Vector3::zero());
    else
        engine::Debug::LogWarning("booster panel: no coin shop to open");
    StopAllCoroutines();
    StartCoroutine(RefreshGoldLoop());
}

void GetMoreTool::RefreshGold() {
    GoldCountCurrent = M_GameData::GetPlayerGold();
    if (engine::Text* t = _text_gold.get()) t->text = std::to_string(GoldCountCurrent);
    // Only a rise calls refreshTools: 50 to 150 does, 150 to 110 does not. GoldCountLast starts at
    // -1, so a first reading of 0 or more counts as a rise.
    if (GoldCountCurrent > GoldCountLast)
        if (ToolManager* tm = m_toolManager.get()) tm->refreshTools();
    GoldCountLast = GoldCountCurrent;
}

engine::Routine GetMoreTool::RefreshGoldLoop() {
    // Runs until its coroutine is stopped. Polling picks up gold that changed outside this panel
    // within about half a second.
    for (;;) {
        co_await engine::WaitForSeconds{0.5f};
        RefreshGold();
    }
}
