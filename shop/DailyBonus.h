#pragma once
// The daily bonus board: seven days on a board, the seventh with three boxes. When it opens the
// boxes pop up one by one, today's label jumps in, and the board fades into the claim pop-up
// with today's prize (three on the seventh day). The board advances one day per board; after
// the seventh it starts over with closed boxes.
#include <array>
#include <functional>
#include <vector>

#include "engine/Curve.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/Render.h"
#include "engine/Routine.h"
#include "foundation/saved/OfferEnums.h"

namespace engine {
class CanvasGroup;
class Image;
class Template;
class Text;
} // namespace engine

// One prize of the board: a kind and a count (only gold has a count other than 1).
struct BonusData {
    BonusType Type = BonusType::Null;
    int Count = 1;
};

class DailyBonus : public engine::Component {
public:
    static constexpr const char* kTemplate = "LevelRes/UI/DailyBonus";
    static void RegisterTemplate();
    // Creates the board at the origin; `onClose` goes on after the claim pop-up (the map's
    // chain with the delay in seconds).
    static DailyBonus* Open(std::function<void(float)> onClose);

    // Template.
    const engine::Template* PopupBonus = nullptr;
    engine::Ref<engine::Image> m_DownBg, m_Curtain, m_upBg;
    std::array<engine::Ref<engine::Image>, 9> BonusIcons{};
    std::array<engine::Ref<engine::GameObject>, 7> Nomus{};
    std::array<engine::Ref<engine::Text>, 7> Days{};
    std::vector<engine::SpriteRef> BoxIcons; // by BonusType; 0 the closed box
    engine::Ref<engine::CanvasGroup> Lines;
    engine::AnimationCurve m_Curves, m_todayCurves;
    engine::Ref<engine::GameObject> VIPReward;

    // Run time.
    std::vector<BonusData> BonusDatas;
    std::array<int, 9> m_BoxTypes{};
    int m_CurrentDay = 0;
    std::array<float, 6> Rates{1, 1, 1, 1, 0, 0}; // Gold .. Tool_Mirror
    float TotalRate = 0;
    int DayTime = 0;
    std::function<void(float)> _onClose;

    engine::Color Color_Day{1, 1, 1, 0};
    engine::Color Color_AlreadyDay{46 / 255.0f, 147 / 255.0f, 194 / 255.0f, 0};
    engine::Color Color_Today{1, 228 / 255.0f, 0, 1};
    engine::Color Color_TodayOutline{232 / 255.0f, 59 / 255.0f, 79 / 255.0f, 1};
    engine::Color Color_TodayShadow{0, 0, 0, 128 / 255.0f};

    void Start() override;
    // One draw: gold for a new player's first board, a lollipop for the second, then by the
    // weights.
    BonusData GetRandomData();
    // Shows each box's saved content and the claimed marks.
    void RefreshBoxes();

    // The board's state while it opens (tests).
    bool revealed = false;

private:
    engine::Routine Reveal();
    void ShowToday();
    void CloseBoard();
};
