#pragma once
// Pieces the map's paid offers share: their pop-up layout (root -> "Scaler" -> {"Curtain",
// "Scaler" (the panel)}), the claim pop-up that shows what a purchase granted, and the
// one-purchase-at-a-time store call.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/Routine.h"
#include "ui/RewardClaimPopup.h"

enum class ResourceItemType : std::int32_t;

namespace engine {
class Button;
class Template;
class Text;
class Transform;
} // namespace engine

namespace OfferPopups {

// The pop-up's panel ("Scaler/Scaler") on a template root that gets an overlay canvas.
engine::GameObject& MakePanelPopup(engine::GameObject& root, int sortingOrder,
                                   engine::Vector2 panelSize, engine::Color panelColor);
// The template of the path, registering it first through `registerTemplate` when missing;
// then an instance at the origin and its component.
template <class T> T* Open(const char* path, void (*registerTemplate)());
const engine::Template* FindOrRegister(const char* path, void (*registerTemplate)());

void PushSound();
bool InMap();
engine::GameObject* Child(engine::Component& c, const std::string& path);

RewardClaimItemData Line(RewardClaimItemType type, int number, int id);
// Shows the lines in the claim pop-up (0.5 s); `onClaim` runs when its show ends.
void ShowClaim(std::vector<RewardClaimItemData> lines, std::function<void()> onClaim);

// A store purchase that waits for its answer: while `pending` is set, another does nothing
// (the answer to the first would otherwise run the second's grant). A cancel clears it and
// changes nothing else. False when refused.
bool Buy(bool& pending, engine::Component& owner, const std::string& productId,
         const std::string& buyScene, std::function<void()> onSuccess);

// The seconds-left text of the offers' countdowns.
std::string TimerText(int seconds);

// The once-a-second countdown of a timed offer: `text` shows the seconds left; at 0 or less
// `atEnd` runs (the offer closes) and the countdown ends.
engine::Routine CountDown(engine::Ref<engine::Text> text, int (*secondsLeft)(),
                          std::function<void()> atEnd);

// The buy tap of an offer: refused while a purchase waits, by the tap guard `guardKey`
// (0.5 s) or when it was `bought` already; else the store purchase of `productId`
// ("MainScene") and the counted event `countedEvent`. False when refused.
bool BuyOffer(bool& pending, engine::Component& owner, const char* guardKey, bool bought,
              const std::string& productId, const char* countedEvent,
              std::function<void()> onSuccess);

// A purchase's gold, saved at once: on the map it flies into the top bar's counter, elsewhere
// the gold-gained analytics are sent here. True when it flew into the map's top bar.
bool GrantGold(int gold);

// One lollipop, one rocket and one flying saucer, with the analytics source.
void GrantBoosters(ResourceItemType source);

// Moves the pop-up's panel ("Scaler/Scaler") out, which destroys the pop-up; without a panel
// the pop-up goes at once.
void MoveOut(engine::Component& popup);

// The close of a timed pack, once (`isEnd`) and behind the tap guard `guardKey` (1 s):
// `first` runs, the panel moves out and the map's pop-up chain goes on, also after an opening
// from the top bar.
void ClosePack(engine::Component& popup, bool& isEnd, const char* guardKey,
               const std::function<void()>& first);

} // namespace OfferPopups

#include "engine/Resources.h"

template <class T> T* OfferPopups::Open(const char* path, void (*registerTemplate)()) {
    const engine::Template* t = FindOrRegister(path, registerTemplate);
    if (!t) return nullptr;
    return engine::Instantiate(*t, engine::Vector3{}, engine::Vector3{}).template GetComponent<T>();
}

namespace OfferPopups {
// Registers the templates of the map's offer pop-ups (the piggy bank, the novice, weekly,
// skin-sale and VIP offers) and those a scene places (the remove-ads offer, the gold bag, the
// redeem pop-up and its message box).
void RegisterTemplates();
} // namespace OfferPopups
