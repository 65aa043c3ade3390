#pragma once
// Pieces the map's paid offers share: their pop-up layout (root -> "Scaler" -> {"Curtain",
// "Scaler" (the panel)}), the claim pop-up that shows what a purchase granted, and the
// one-purchase-at-a-time store call.
#include <functional>
#include <string>
#include <vector>

#include "engine/Math.h"
#include "engine/Object.h"
#include "ui/RewardClaimPopup.h"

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

} // namespace OfferPopups

#include "engine/Resources.h"

template <class T> T* OfferPopups::Open(const char* path, void (*registerTemplate)()) {
    const engine::Template* t = FindOrRegister(path, registerTemplate);
    if (!t) return nullptr;
    return engine::Instantiate(*t, engine::Vector3{}, engine::Vector3{}).template GetComponent<T>();
}

namespace OfferPopups {
// Registers the templates of the map's offer pop-ups (the piggy bank, the novice, weekly,
// skin-sale, VIP and remove-ads offers).
void RegisterTemplates();
} // namespace OfferPopups
