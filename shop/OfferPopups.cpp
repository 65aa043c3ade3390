/*
 * Carries an offer from tap to close. BuyOffer filters the tap, Buy raises the owner's pending
 * flag and calls the store, and the store's answer lowers the flag before the caller's grant runs.
 * Grants go through GrantGold and GrantBoosters, ShowClaim displays them, and ClosePack or MoveOut
 * takes the pop-up away. The flags belong to the pop-ups and come in by reference, so no purchase
 * state is kept here.
 */
#include "shop/OfferPopups.h"

#include <memory>

#include "engine/Resources.h"
#include "engine/Scene.h"
#include "engine/Transform.h"
#include "engine/Ui.h"
#include "foundation/enums/M_Tool_Type.h"
#include "foundation/enums/ResourceType.h"
#include "foundation/helpers/Common_Expand.h"
#include "foundation/saved/M_GameData.h"
#include "foundation/sound/LevelSounds.h"
#include "foundation/tuning/M_Functions.h"
#include "foundation/helpers/GameHooks.h"
#include "shop/ShopSignals.h"
#include "platform/Aux_PlatformAndroid.h"
#include "shop/GetGoldenPig.h"
#include "shop/GoldPack.h"
#include "shop/Popup_Novice.h"
#include "shop/Popup_SkinSale.h"
#include "shop/Popup_Weekly.h"
#include "shop/RedeemGiftManager.h"
#include "shop/RemoveAds.h"
#include "shop/SpecialOfferManager.h"
#include "foundation/widgets/WidgetKit.h"
#include "ui/UIMovement.h"

namespace OfferPopups {

engine::GameObject& MakePanelPopup(engine::GameObject& root, int sortingOrder,
                                   engine::Vector2 panelSize, engine::Color panelColor) {
    WidgetKit::MakeCanvasOn(root, sortingOrder);
    // Both the outer holder and the panel are named "Scaler", which is why MoveOut looks for
    // "Scaler/Scaler"; renaming either would make it destroy the pop-up without the movement. The
    // curtain is created before the panel so that it lies behind it.
    engine::GameObject& outer = WidgetKit::MakePanel(root.transform(), "Scaler", {0, 0},
                                                     {1080, 1920}, engine::Color{0, 0, 0, 0});
    WidgetKit::MakePanel(outer.transform(), "Curtain", {0, 0}, {1080, 1920},
                         engine::Color{0, 0, 0, 0.6f});
    return WidgetKit::MakePanel(outer.transform(), "Scaler", {0, 0}, panelSize, panelColor);
}

const engine::Template* FindOrRegister(const char* path, void (*registerTemplate)()) {
    const engine::Template* t = engine::Resources::FindTemplate(path);
    if (!t && registerTemplate) {
        registerTemplate();
        // Looked up again because registerTemplate returns nothing. The result is still null if it
        // registered some other path, and Open then returns null.
        t = engine::Resources::FindTemplate(path);
    }
    return t;
}

void PushSound() {
    if (LevelSounds* s = LevelSounds::Instance())
        s->PlayAudio(M_Functions::M_AudioName::UI_PushButton);
}

bool InMap() {
    return engine::SceneManager::GetActiveScene().name == "MapSence";
}

engine::GameObject* Child(engine::Component& c, const std::string& path) {
    engine::Transform* t = c.transform().Find(path);
    return t ? &t->gameObject() : nullptr;
}

RewardClaimItemData Line(RewardClaimItemType type, int number, int id) {
    RewardClaimItemData d;
    d.type = type;
    d.number = number;
    d.id = id;
    return d;
}

void ShowClaim(std::vector<RewardClaimItemData> lines, std::function<void()> onClaim) {
    RewardClaimPopup* claim = RewardClaimPopup::Create();
    if (!claim) {
        // Without a claim pop-up the follow-up runs at once, so whatever the caller chained to it
        // isn't lost.
        if (onClaim) onClaim();
        return;
    }
    claim->Init(
        std::move(lines),
        [onClaim = std::move(onClaim)](const std::vector<RewardClaimItemData>&) {
            if (onClaim) onClaim();
        },
        0.5f, false);
}

bool Buy(bool& pending, engine::Component& owner, const std::string& productId,
         const std::string& buyScene, std::function<void()> onSuccess) {
    if (pending) return false;
    // Raised before the store call: an answer that came while iapBuy was still running would lower
    // it, and raising it afterwards would block every later purchase of this owner.
    pending = true;
    // The flag lives in the owner: reach it only while the owner exists. The grant runs even
    // when the pop-up has gone meanwhile (the store has taken the money).
    auto clear = [owner = engine::Ref<engine::Component>(&owner), flag = &pending] {
        if (owner) *flag = false;
    };
    Aux_PlatformAndroid::iapBuy(
        productId, buyScene,
        [clear, onSuccess = std::move(onSuccess)] {
            // Lowered before the grant, so onSuccess already sees the owner as free to buy again.
            clear();
            if (onSuccess) onSuccess();
        },
        clear);
    // True means that the request went to the store, not that it was paid.
    return true;
}

std::string TimerText(int seconds) {
    return M_Functions::GetTimerInHMS(seconds);
}

engine::Routine CountDown(engine::Ref<engine::Text> text, int (*secondsLeft)(),
                          std::function<void()> atEnd) {
    while (true) {
        // Asked afresh every round instead of subtracting one, so late wake-ups don't add up to a
        // wrong time. The last text is written before atEnd runs, and a text that has gone doesn't
        // stop the countdown.
        const int left = secondsLeft();
        if (engine::Text* t = text.get()) t->text = TimerText(left);
        if (left <= 0) {
            if (atEnd) atEnd();
            co_return;
        }
        co_await engine::WaitForSeconds{1.0f};
    }
}

bool BuyOffer(bool& pending, engine::Component& owner, const char* guardKey, bool bought,
              const std::string& productId, const char* countedEvent,
              std::function<void()> onSuccess) {
    // The order matters: while a purchase waits, the tap guard isn't consulted at all.
    if (pending || Common_Expand::isTimeLock(guardKey, 0.5f) || bought) return false;
    if (!Buy(pending, owner, productId, "MainScene", std::move(onSuccess))) return false;
    // Counted once the store call has been made, so refused taps don't count but purchases
    // cancelled later do.
    Aux_PlatformAndroid::umengEvent_Count(countedEvent);
    return true;
}

bool GrantGold(int gold) {
    // Off the map AddGoldFly isn't called. If it answers false on the map, the gold takes the
    // direct path below, so 500 gold is credited by one path and not by both.
    const bool flown = InMap() && GameHooks::Map().AddGoldFly(gold, ResourceItemType::IAP, 9);
    if (!flown) {
        M_GameData::AddPlayerGold(gold, ResourceItemType::IAP);
        Aux_PlatformAndroid::umengBonus_Gold(9, gold, "default");
    }
    return flown;
}

void GrantBoosters(ResourceItemType source) {
    M_GameData::AddTool(M_Tool_Type::Hammer, 1, source);
    M_GameData::AddTool(M_Tool_Type::FlyBroom, 1, source);
    M_GameData::AddTool(M_Tool_Type::MagicCap, 1, source);
}

void MoveOut(engine::Component& popup) {
    if (engine::GameObject* panel = Child(popup, "Scaler/Scaler"))
        UIMovement::GetInstance().UI_MoveOut(panel, true, 0.9f);
    else
        engine::Destroy(&popup.gameObject());
}

void ClosePack(engine::Component& popup, bool& isEnd, const char* guardKey,
               const std::function<void()>& first) {
    // isEnd is tested first, so a pack already closing leaves the guard alone. A tap the guard
    // refuses leaves isEnd false, and a later tap can still close the pack.
    if (isEnd || Common_Expand::isTimeLock(guardKey, 1.0f)) return;
    // Set before first() runs, so a close triggered from inside it returns at once.
    isEnd = true;
    if (first) first();
    MoveOut(popup);
    // Sent as soon as the move-out has been started, without waiting for the panel to be gone.
    ShopSignals::offerPackClosed().Invoke();
}

} // namespace OfferPopups

// Registers everything up front; a pop-up opened through Open without this would still be
// registered on demand by FindOrRegister.
void OfferPopups::RegisterTemplates() {
    GetGoldenPig::RegisterTemplate();
    Popup_Novice::RegisterTemplate();
    Popup_Weekly::RegisterTemplate();
    Popup_SkinSale::RegisterTemplate();
    SpecialOfferManager::RegisterTemplate();
    // Placed by scenes, opened by nothing of the game's own.
    RemoveAds::RegisterTemplate();
    GoldPack::RegisterTemplate();
    RedeemGiftManager::RegisterTemplate();
    RedeemMessage::RegisterTemplate();
}
