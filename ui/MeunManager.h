#pragma once
// The menu of the map and level scenes: the settings group (music, sound, quit) that folds out
// of the menu button, the back key, and in a level the booster buttons by the unlock count,
// the booster that gets a guide animation, the DoubleSweet badge and a few hooks the board,
// the level rules and the tutorial call.
#include <array>
#include <functional>
#include <string>

#include "engine/Object.h"

class ActiveGifts;
class ExitLevelManager;
class ToolManager;
namespace engine {
class Image;
class Template;
class Text;
class Transform;
} // namespace engine

class MeunManager : public engine::Component {
public:
    // The menu's look on an interface canvas of its own; the menu finds it by name. The level's
    // canvas also holds the win-streak gift board; the map's sits over the map's top bar.
    static constexpr const char* kCanvasName = "MenuCanvas";
    static engine::GameObject& BuildCanvas(engine::Transform* parent, bool inLevel = true);

    engine::Ref<engine::GameObject> mainMenu, MusicButton, AudioButton, QuitButton;
    engine::Ref<engine::Transform> m_buttons;
    engine::Ref<engine::Image> MusicOn, AudioOn, MusicOff, AudioOff;
    std::array<engine::Ref<ToolManager>, 5> Tools{}; // Tool1 .. Tool5
    const engine::Template* LanguageUIObj = nullptr;
    engine::Ref<ExitLevelManager> m_exitPop;
    engine::Ref<engine::GameObject> _btnTestWin, m_DoubleSweetGo, m_DoubleSweetFly;
    engine::Ref<engine::Text> m_DoubleSweetTimes;
    bool isInLevel = false;
    bool isHide = true;
    // The booster button the tutorial points at: it stays below until the guide brings it in.
    std::string GuideToolName;
    // Points the tutorial at booster button 1 to 3: the level's m_toolGuidePos becomes the
    // button's world position 760 up and the button is brought in; any other number gives
    // (0, 0).
    void SetGuideToolsInfo(int button);

    void Start() override;
    void Update() override;

    void OnButtonClick(engine::GameObject* go);
    // Folds the group open or shut; a click in a level moves the booster buttons out of the way.
    void CheckButtonsHide(bool isClick, bool isReset);
    void CheckButtonState();
    void CheckTools();
    void toolUseGuide(bool checkAdsGuide);
    // The choice of toolUseGuide, `draw` giving r in [0, 120): the button index guided and
    // how: 'a' the video offer, 'b' the buy guide, 'g' the guide, 0 nothing.
    std::pair<int, char> ToolGuideChoice(bool checkAdsGuide,
                                         const std::function<int()>& draw) const;
    bool IsHaveFreeUseTool() const;
    // The win-streak gift board (under the menu's canvas).
    engine::Ref<ActiveGifts> _activeGifts;
    // Opens the gift board, which sends one gift per reward of the held step onto the board.
    void OfferActiveGifts();
    void CloseDoubleSweetUI();
    void DoubleSweetFly();
    void OnLanguageClick();
    void ui_btnTestWin();

private:
    void Back();
    void QuitToTitle();
    void OpenExitPop();
    static void ShowInterstitial(const std::string& eventId);
    ToolManager* Tool(int i) const;
    bool toolsChecked_ = false;
};
