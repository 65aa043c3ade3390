// The interface's answers to what the board tells it (board/BoardSignals.h).
#include "board/BoardSignals.h"
#include "board/M_GamePlay.h"
#include "engine/Object.h"
#include "foundation/saved/M_GameData.h"
#include "ui/LoadingManager.h"
#include "ui/MeunManager.h"
#include "ui/PopupManager.h"

namespace {

bool Listen() {
    BoardSignals::curtainMade().AddListener([](engine::GameObject& curtain) {
        // The true argument includes inactive children in the search, so a hidden loading screen
        // is found as well.
        if (auto* loading = curtain.GetComponentInChildren<LoadingManager>(true))
            loading->endLoading();
    });
    BoardSignals::turnStarted().AddListener([](M_GamePlay& gp) {
        if (MeunManager* menu = gp._meunManager.get()) menu->CheckButtonsHide(true, true);
    });
    // The flag is raised only if a menu took the offer; without one it keeps the value the sender
    // gave it.
    BoardSignals::activeGiftsDue().AddListener([](bool& offered) {
        if (MeunManager* menu = engine::GameObject::FindObjectOfType<MeunManager>()) {
            menu->OfferActiveGifts();
            offered = true;
        }
    });
    BoardSignals::startPopupMade().AddListener([](engine::GameObject& popup) {
        if (PopupManager* start = popup.GetComponentInChildren<PopupManager>())
            start->InitLevel(M_GameData::getMapLevel(false), -1);
    });
    return true;
}

// Initialising this constant runs Listen during static initialisation, so the answers are attached
// without a call from elsewhere.
[[maybe_unused]] const bool kListening = Listen();

} // namespace
