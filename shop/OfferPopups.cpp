#include "shop/OfferPopups.h"

#include <memory>

#include "engine/Resources.h"
#include "engine/Scene.h"
#include "engine/Transform.h"
#include "engine/Ui.h"
#include "foundation/sound/LevelSounds.h"
#include "foundation/tuning/M_Functions.h"
#include "platform/Aux_PlatformAndroid.h"
#include "shop/GetGoldenPig.h"
#include "shop/Popup_Novice.h"
#include "shop/Popup_SkinSale.h"
#include "shop/Popup_Weekly.h"
#include "shop/RemoveAds.h"
#include "shop/SpecialOfferManager.h"
#include "ui/StandInUi.h"

namespace OfferPopups {

engine::GameObject& MakePanelPopup(engine::GameObject& root, int sortingOrder,
                                   engine::Vector2 panelSize, engine::Color panelColor) {
    StandInUi::MakeCanvasOn(root, sortingOrder);
    engine::GameObject& outer = StandInUi::MakePanel(root.transform(), "Scaler", {0, 0},
                                                     {1080, 1920}, engine::Color{0, 0, 0, 0});
    StandInUi::MakePanel(outer.transform(), "Curtain", {0, 0}, {1080, 1920},
                         engine::Color{0, 0, 0, 0.6f});
    return StandInUi::MakePanel(outer.transform(), "Scaler", {0, 0}, panelSize, panelColor);
}

const engine::Template* FindOrRegister(const char* path, void (*registerTemplate)()) {
    const engine::Template* t = engine::Resources::FindTemplate(path);
    if (!t && registerTemplate) {
        registerTemplate();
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
    pending = true;
    // The flag lives in the owner: reach it only while the owner exists. The grant runs even
    // when the pop-up has gone meanwhile (the store has taken the money).
    auto clear = [owner = engine::Ref<engine::Component>(&owner), flag = &pending] {
        if (owner) *flag = false;
    };
    Aux_PlatformAndroid::iapBuy(
        productId, buyScene,
        [clear, onSuccess = std::move(onSuccess)] {
            clear();
            if (onSuccess) onSuccess();
        },
        clear);
    return true;
}

std::string TimerText(int seconds) {
    return M_Functions::GetTimerInHMS(seconds);
}

} // namespace OfferPopups

void OfferPopups::RegisterTemplates() {
    GetGoldenPig::RegisterTemplate();
    Popup_Novice::RegisterTemplate();
    Popup_Weekly::RegisterTemplate();
    Popup_SkinSale::RegisterTemplate();
    SpecialOfferManager::RegisterTemplate();
    RemoveAds::RegisterTemplate();
}
