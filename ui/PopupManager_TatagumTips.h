#pragma once
// The gum-roll notice: a title, the right way and the wrong way to deal with the rolls, and an
// OK button that wakes after a three-second countdown. OK saves that the notice was seen.
// Level data decides when it shows; the game itself only writes the flag.
#include <cstdint>

#include "engine/Object.h"

namespace engine {
class Button;
class Text;
} // namespace engine

class PopupManager_TatagumTips : public engine::Component {
public:
    static constexpr const char* kTemplate = "LevelRes/UI/TatagumTips";
    static void RegisterTemplate();
    static PopupManager_TatagumTips* Open();

    engine::Ref<engine::Text> TextTitle, TextGreen, TextRed, TextButton;
    engine::Ref<engine::Button> ButtonTake;
    bool IsClick = false;
    int Countdown = 3;
    std::int64_t RecordTime = 0;

    void Start() override;
    void Update() override;
    void OnSureButtonClick();
    void UpdateButtonCountdown();
    void UpdateButtonCountdown_Text(int Seconds);
};
