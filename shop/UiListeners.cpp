// The shop's answers to what the interface tells it (ui/UiSignals.h): the templates of its
// pop-ups that the level scene and the level pop-ups make.
#include "engine/Resources.h"
#include "shop/GetMoreManager.h"
#include "shop/ShopManager.h"
#include "ui/UiSignals.h"

namespace {

bool Listen() {
    UiSignals::levelTemplatesDue().AddListener([] {
        ShopManager::RegisterTemplate();
        GetMoreManager::RegisterTemplate();
    });
    UiSignals::shopTemplateWanted().AddListener([](const engine::Template*& shop) {
        if (!engine::Resources::FindTemplate(ShopManager::kTemplate))
            ShopManager::RegisterTemplate();
        shop = engine::Resources::FindTemplate(ShopManager::kTemplate);
    });
    UiSignals::livesTemplateWanted().AddListener([](const engine::Template*& lives) {
        lives = engine::Resources::FindTemplate(GetMoreManager::kTemplate);
    });
    return true;
}

[[maybe_unused]] const bool kListening = Listen();

} // namespace
