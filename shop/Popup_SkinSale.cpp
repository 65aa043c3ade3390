// The summer skin sale's pop-up. Sections: template · opening and the countdown · showing a
// colour and paging · buying and the grant · closing.
#include "shop/Popup_SkinSale.h"

#include <stdexcept>

#include "engine/Debug.h"
#include "engine/Skeleton.h"
#include "engine/Transform.h"
#include "engine/Tween.h"
#include "engine/Ui.h"
#include "foundation/enums/EnumInfo.h"
#include "foundation/enums/ResourceType.h"
#include "foundation/helpers/Common_Expand.h"
#include "foundation/pools/PoolMaster.h"
#include "foundation/pools/PoolType.h"
#include "foundation/saved/M_GameData.h"
#include "foundation/text/LanguageManager.h"
#include "foundation/tuning/Vals.h"
#include "platform/Aux_PlatformAndroid.h"
#include "shop/OfferPopups.h"
#include "shop/ShopSignals.h"
#include "foundation/widgets/WidgetKit.h"
#include "ui/UIMovement.h"

namespace {

// One page dot is built for each of these; the list of colours itself is filled at run time, so
// Page still checks its index against the dots.
constexpr int kColours = 6;
const engine::Vector3 kSwitchEffectAt{-150, 100, 0};
const char* kSwitchEffect = "LevelRes/Effects/fx_qiehuan";

} // namespace

// ---- template ---------------------------------------------------------------------------------

void Popup_SkinSale::RegisterTemplate() {
    // The effect's template is registered only if none is found under its name, so calling this
    // again leaves an existing one alone.
    if (!engine::Resources::FindTemplate(kSwitchEffect))
        engine::Resources::RegisterTemplate(kSwitchEffect, [](engine::GameObject& root) {
            WidgetKit::MakeCanvasOn(root, 270);
            // The flash takes no raycasts; otherwise it would catch the taps that fall on it while
            // it is shown.
            WidgetKit::MakePanel(root.transform(), "Flash", {0, 0}, {300, 300},
                                 engine::Color{1, 1, 0.8f, 0.5f})
                .GetComponent<engine::Image>()
                ->raycastTarget = false;
        });
    engine::Resources::RegisterTemplate(kTemplate, [](engine::GameObject& root) {
        engine::GameObject& panel =
            OfferPopups::MakePanelPopup(root, 260, {900, 1300}, engine::Color{1, 0.93f, 0.75f, 1});
        auto& p = root.AddComponent<Popup_SkinSale>();
        // The handlers keep this Ref instead of a plain pointer and resolve it at the click, so a
        // click that outlives the component does nothing.
        engine::Ref<Popup_SkinSale> ref(&p);
        const engine::Color dark{0.35f, 0.2f, 0.05f, 1};
        p.m_transform = &panel;
        WidgetKit::MakeText(panel.transform(), "Title", "Summer skin sale", {0, 560}, {780, 100},
                            60, dark);
        engine::GameObject& role = WidgetKit::MakePanel(
            panel.transform(), "Role", {0, 250}, {420, 420}, engine::Color{1, 0.8f, 0.5f, 1});
        p.m_RoleSkeletonAni = &role.AddComponent<engine::SkeletonGraphic>();
        // Turns a member function into a click handler. The Ref and the function pointer are
        // copied into the handler, since the local variables here are gone long before the first
        // click.
        auto call = [ref](void (Popup_SkinSale::*fn)()) {
            return [ref, fn] {
                if (Popup_SkinSale* s = ref.get()) (s->*fn)();
            };
        };
        WidgetKit::MakeButton(panel.transform(), "LeftArrow", "<", {-360, 250}, {110, 140},
                              engine::Color{0.9f, 0.6f, 0.2f, 1},
                              call(&Popup_SkinSale::ClickLeftArrowBtn));
        WidgetKit::MakeButton(panel.transform(), "RightArrow", ">", {360, 250}, {110, 140},
                              engine::Color{0.9f, 0.6f, 0.2f, 1},
                              call(&Popup_SkinSale::ClickRightArrowBtn));
        engine::GameObject& dots = WidgetKit::MakePanel(panel.transform(), "Dots", {0, 0},
                                                        {600, 60}, engine::Color{0, 0, 0, 0});
        // The dots stand 100 apart and are centred: dot 0 is at x = -250 and dot 5 at -250 + 500 =
        // 250. Changing kColours needs a new start value to keep the row centred.
        for (int i = 0; i < kColours; ++i)
            p.m_Dots.emplace_back(
                &WidgetKit::MakePanel(dots.transform(), "Dot" + std::to_string(i),
                                      {-250.0f + 100.0f * static_cast<float>(i), 0}, {40, 40},
                                      engine::Color{0.6f, 0.5f, 0.4f, 1}));
        // The marker is a child of the dot it marks and starts on dot 0, matching the index Start
        // sets. Page moves it by giving it a new parent.
        engine::GameObject& select =
            WidgetKit::MakePanel(p.m_Dots[0]->transform(), "SelectDot", {0, 0}, {30, 30},
                                 engine::Color{1, 0.5f, 0.1f, 1});
        p.m_SelectDots = &select;
        p.time =
            &WidgetKit::MakeText(panel.transform(), "Time", "", {0, -100}, {500, 80}, 44, dark);
        p.priceOld = &WidgetKit::MakeText(panel.transform(), "PriceOld", "", {-180, -220},
                                          {300, 80}, 40, engine::Color{0.5f, 0.5f, 0.5f, 1});
        p.priceNew = &WidgetKit::MakeText(panel.transform(), "PriceNew", "", {180, -220}, {300, 80},
                                          48, dark);
        engine::Button& buy = WidgetKit::MakeButton(panel.transform(), "BuyBtn", "", {0, -420},
                                                    {420, 150}, engine::Color{0.3f, 0.7f, 0.3f, 1},
                                                    call(&Popup_SkinSale::ClickBuyBtn));
        p.BuyButtonObj = &buy.gameObject();
        // The button's label is the child named "Text" that MakeButton makes. The result of Find
        // is used unchecked, so that name has to stay. The label starts empty and gets the price
        // in Start.
        p.btnPrice = buy.transform().Find("Text")->gameObject().GetComponent<engine::Text>();
        engine::GameObject& owned =
            WidgetKit::MakePanel(panel.transform(), "AlreadyBuy", {0, -420}, {420, 150},
                                 engine::Color{0.6f, 0.6f, 0.6f, 1});
        WidgetKit::MakeText(owned.transform(), "Text", "Owned", {0, 0}, {400, 120}, 48);
        // The owned mark lies exactly over the buy button's place, so it starts hidden;
        // RefreshBuyState then shows one of the two and hides the other.
        owned.SetActive(false);
        p.m_AlreadyBuyFlagObj = &owned;
        WidgetKit::MakeButton(panel.transform(), "CloseBtn", "X", {400, 600}, {110, 110},
                              engine::Color{0.7f, 0.3f, 0.3f, 1},
                              call(&Popup_SkinSale::ClickCloseBtn));
    });
}

Popup_SkinSale* Popup_SkinSale::Open() {
    return OfferPopups::Open<Popup_SkinSale>(kTemplate, &RegisterTemplate);
}

// ---- opening and the countdown ----------------------------------------------------------------

void Popup_SkinSale::Start() {
    // The records come from whoever listens to the signal, which fills the list passed to it. If
    // the list stays empty the pop-up still opens, but ShowRole and ClickBuyBtn return early and
    // the arrows only play their sound and effect.
    m_kCurRoleSkinInfoList.clear();
    ShopSignals::skinsWanted().Invoke(m_kSkinName, m_kCurRoleSkinInfoList);
    m_kCurSkinIndex = 0;
    ShowRole();
    if (engine::GameObject* panel = m_transform.get()) UIMovement::GetInstance().UI_MoveIn(panel);
    Common_Expand::delayCall(
        this, [] { SpawnSwitchEffect(); }, 0.35f);
    // ShowRole returns before it touches the skeleton when the list is empty, so the looped
    // animation is also started here. An invalid_argument is logged and not passed on, so that the
    // countdown and the prices below are still set up.
    if (engine::SkeletonGraphic* s = m_RoleSkeletonAni.get(); s && s->valid()) {
        try {
            s->state().SetAnimation(0, "XH2", true);
        } catch (const std::invalid_argument& e) {
            engine::Debug::LogError(e.what());
        }
    }
    StartCoroutine("TimerCount", TimerCount());
    // The offline text is a placeholder written first and replaced by the prices below. With an
    // empty list, priceNew keeps it, while the buy button's label stays as it was.
    const std::string offline = LanguageManager::GetGameText(LanguageText::DynamicPrice_offline);
    for (engine::Text* t : {priceOld.get(), priceNew.get()})
        if (t) t->text = offline;
    if (engine::Text* t = priceOld.get())
        t->text = M_GameData::GetConsumePriceByID(kOldPriceProduct);
    // The first colour's product gives the price for the whole pop-up. Paging does not write the
    // price again, so the colours' products are expected to cost the same.
    if (!m_kCurRoleSkinInfoList.empty()) {
        const std::string price =
            M_GameData::GetConsumePriceByID(m_kCurRoleSkinInfoList.front().m_IPAProductID);
        for (engine::Text* t : {btnPrice.get(), priceNew.get()})
            if (t) t->text = price;
    }
}

// The shared countdown gets the text to write to, the function that tells the seconds left and
// what to do at the end. The end goes through ClickCloseBtn, so it closes just as a click would,
// under the same time lock.
engine::Routine Popup_SkinSale::TimerCount() {
    return OfferPopups::CountDown(time, &M_GameData::GetSkinSaleLeftTimeInSeconds_Summer,
                                  [this] { ClickCloseBtn(); });
}

// ---- showing a colour and paging --------------------------------------------------------------

std::string Popup_SkinSale::SkeletonOf(RoleType role) {
    // A value outside 0 to 5 is only logged. The lookup still runs, so the table's Of decides
    // which name comes back for it.
    const int r = static_cast<int>(role);
    if (r < 0 || r > 5)
        engine::Debug::LogError("skin sale: no character of colour " + std::to_string(r));
    return Vals::Inst()._skillManData.Of(role);
}

// Puts the character at the current index on screen. Start and Page both come through here after
// setting the index, which keeps the skeleton, curRoleType and the buy button in step.
void Popup_SkinSale::ShowRole() {
    // This also covers an empty list: index 0 is not below size 0, so nothing is read.
    if (m_kCurSkinIndex < 0 || m_kCurSkinIndex >= static_cast<int>(m_kCurRoleSkinInfoList.size()))
        return;
    const RoleSkinInfo& info = m_kCurRoleSkinInfoList[static_cast<std::size_t>(m_kCurSkinIndex)];
    curRoleType = info.m_RoleType;
    if (engine::SkeletonGraphic* s = m_RoleSkeletonAni.get()) {
        const std::string data = SkeletonOf(curRoleType);
        // An empty name gives null data, so no load is tried with the bare folder path.
        s->skeletonData =
            data.empty() ? nullptr : engine::SkeletonData::Load("LevelRes/Skeletons/" + data);
        // The order matters: the new data is set, the old animation state dropped and the skeleton
        // rebuilt by force. The skin and animation belong to the rebuilt skeleton, so setting them
        // earlier would lose them.
        s->ClearState();
        s->Initialize(true);
        if (s->valid()) {
            // The skin goes first, so if SetSkin throws, the animation is skipped too. The error
            // is logged and the buy state below is still refreshed.
            try {
                s->skeleton().SetSkin(m_kSkinName);
                s->state().SetAnimation(0, "XH2", true);
            } catch (const std::invalid_argument& e) {
                engine::Debug::LogError(e.what());
            }
        }
    }
    // This stands outside the skeleton checks, so the button is right for the shown colour even
    // when its skeleton did not load.
    RefreshBuyState();
}

// Ownership is read from the saved data at each call and not cached, so the same method serves
// after paging and after a grant. It looks at the shown colour, which may differ from the one just
// bought.
void Popup_SkinSale::RefreshBuyState() {
    if (m_kCurSkinIndex < 0 || m_kCurSkinIndex >= static_cast<int>(m_kCurRoleSkinInfoList.size()))
        return;
    const RoleSkinInfo& info = m_kCurRoleSkinInfoList[static_cast<std::size_t>(m_kCurSkinIndex)];
    const bool owned = M_GameData::GetPlayerOwnSkin(info.m_RoleType, info.m_SkinName);
    if (engine::GameObject* o = m_AlreadyBuyFlagObj.get()) o->SetActive(owned);
    if (engine::GameObject* b = BuyButtonObj.get()) b->SetActive(!owned);
}

// Takes the flash from the pool and gives it back after one second. It is static and uses nothing
// of the pop-up, so the flash can outlast it.
void Popup_SkinSale::SpawnSwitchEffect() {
    PoolMaster& pools = PoolMaster::GetInstance();
    engine::Transform* fx = pools.SpawnItem(PoolType::fx_qiehuan, kSwitchEffectAt, {});
    if (!fx) return;
    engine::Ref<engine::Transform> ref(fx);
    // The delay is handed the pool master, not a pop-up, because the item has to go back even if
    // the pop-up closes within that second. The Ref covers an item that was destroyed in the
    // meantime.
    Common_Expand::delayCall(
        &pools,
        [ref] {
            if (engine::Transform* t = ref.get()) PoolMaster::GetInstance().DespawnItem(t);
        },
        1.0f);
}

void Popup_SkinSale::Page(int step) {
    // Sound and flash come before the empty check, so an arrow answers the tap even when there is
    // no colour to show.
    OfferPopups::PushSound();
    SpawnSwitchEffect();
    const int n = static_cast<int>(m_kCurRoleSkinInfoList.size());
    if (n == 0) return;
    // The remainder of a negative number is negative in C++, hence the added n. With six colours,
    // left from 0 gives -1 % 6 = -1, then -1 + 6 = 5; right from 5 gives 6 % 6 = 0. The early
    // return above keeps n from being zero here.
    m_kCurSkinIndex = ((m_kCurSkinIndex + step) % n + n) % n;
    ShowRole();
    // If the list holds more colours than there are dots, the marker stays on its last dot.
    if (m_kCurSkinIndex < static_cast<int>(m_Dots.size()))
        if (engine::GameObject* dot = m_Dots[static_cast<std::size_t>(m_kCurSkinIndex)].get())
            if (engine::GameObject* sel = m_SelectDots.get()) {
                // The marker is attached without keeping its world position, and its local
                // position is then zeroed to centre it on the new dot.
                sel->transform().SetParent(&dot->transform(), false);
                sel->transform().localPosition = engine::Vector3{0, 0, 0};
            }
}

void Popup_SkinSale::ClickLeftArrowBtn() {
    Page(-1);
}

void Popup_SkinSale::ClickRightArrowBtn() {
    Page(1);
}

// ---- buying and the grant ---------------------------------------------------------------------

void Popup_SkinSale::ClickBuyBtn() {
    // The pending purchase is tested first, so a tap during one does not reach the half-second
    // time lock.
    if (purchasePending || Common_Expand::isTimeLock("SkinSaleBuyButtonClick", 0.5f)) return;
    if (m_kCurSkinIndex < 0 || m_kCurSkinIndex >= static_cast<int>(m_kCurRoleSkinInfoList.size()))
        return;
    // The answer grants the record shown now, whatever is shown when it comes.
    const RoleSkinInfo bought = m_kCurRoleSkinInfoList[static_cast<std::size_t>(m_kCurSkinIndex)];
    // The store may answer after the pop-up is gone, so the callback holds a Ref and its own copy
    // of the record, not a pointer or a reference into the list.
    engine::Ref<Popup_SkinSale> self(this);
    // The try events below are counted only for a purchase that Buy accepted.
    if (!OfferPopups::Buy(purchasePending, *this, bought.m_IPAProductID, "MainScene",
                          [self, bought] { GrantPurchase(self, bought); }))
        return;
    Aux_PlatformAndroid::umengEvent_Count("TryBuySkinPack");
    Aux_PlatformAndroid::GAEvent("TryBuySkinPack_" + EnumName(bought.m_RoleType) + "_" +
                                 bought.m_SkinName);
}

// Static, because the goods are owed whether or not the pop-up still exists; only the button
// refresh needs it.
void Popup_SkinSale::GrantPurchase(engine::Ref<Popup_SkinSale> popup, const RoleSkinInfo& bought) {
    using T = RewardClaimItemType;
    OfferPopups::GrantBoosters(ResourceItemType::IAP);
    // Ownership is saved before the refresh, which reads it back; the other way round the buy
    // button would stay visible.
    M_GameData::SetPlayerOwnSkin(bought.m_RoleType, bought.m_SkinName);
    if (Popup_SkinSale* s = popup.get()) s->RefreshBuyState();
    RewardClaimItemData skin = OfferPopups::Line(T::RoleSkin, 1, 7);
    // The skin's line carries the bought record's image in param, which the booster lines do not
    // need. With no callback for the claim, the pop-up stays open and another colour can be
    // bought.
    skin.param = bought.m_NormalImg;
    OfferPopups::ShowClaim({OfferPopups::Line(T::Lollipop, 1, 9),
                            OfferPopups::Line(T::Rocket, 1, 9),
                            OfferPopups::Line(T::FlyingSaucer, 1, 9), skin},
                           nullptr);
}

// ---- closing ----------------------------------------------------------------------------------

void Popup_SkinSale::ClickCloseBtn() {
    // The lock keeps a double tap, or a tap just as the countdown ends, from starting the fade and
    // the move-out twice.
    if (Common_Expand::isTimeLock("SkinSaleUIClose", 1.0f)) return;
    // The skeleton gets a fade of its own next to the panel's move-out. The link ends the tween
    // with this component, so it does not go on writing to a destroyed graphic.
    if (engine::SkeletonGraphic* s = m_RoleSkeletonAni.get())
        engine::Tweens::Fade(*s, 0, 1.0f).SetLink(*this);
    OfferPopups::MoveOut(*this);
}
