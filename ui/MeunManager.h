#pragma once

// Stand-in for the in-level menu: records the calls the board makes; the back key opens the
// quit-level pop-up and the next press closes it.

#include <string>

#include "engine/Object.h"
#include "engine/StandIn.h"

class MeunManager : public engine::Component {
public:
    void Update() override;

    // Closes the menu's button group and shows or hides the booster buttons.
    void CheckButtonsHide(bool hideButtons, bool showTools) {
        STAND_IN("MeunManager.CheckButtonsHide");
        lastHideButtons = hideButtons;
        lastShowTools = showTools;
        ++checkButtonsHideCalls;
    }
    // Opens the gift board of the energy activity, which sends one gift per saved reward
    // onto the board (here at once, without the board's own animation).
    void OfferActiveGifts();
    // Opens the language pop-up.
    void OnLanguageClick() {
        STAND_IN("MeunManager.OnLanguageClick");
        ++languageClickCalls;
    }

    // Hides the double-sweet stage badge.
    void CloseDoubleSweetUI() {
        STAND_IN("MeunManager.CloseDoubleSweetUI");
        ++closeDoubleSweetCalls;
    }
    // Picks one booster button to hint.
    void toolUseGuide(bool checkAdsGuide) {
        STAND_IN("MeunManager.toolUseGuide");
        (void)checkAdsGuide;
        ++toolUseGuideCalls;
    }

    // The booster button the tutorial points at: it stays below until the guide brings it in.
    std::string GuideToolName;
    // Points the tutorial at booster button 1 to 3: the level's m_toolGuidePos becomes the
    // button's world position 760 up and the button is brought in; any other number gives
    // (0, 0).
    void SetGuideToolsInfo(int button);

    int closeDoubleSweetCalls = 0;
    int toolUseGuideCalls = 0;
    bool lastHideButtons = false;
    bool lastShowTools = false;
    int checkButtonsHideCalls = 0;
    int offerActiveGiftsCalls = 0;
    int languageClickCalls = 0;
};
