#pragma once
// An activity's button on the map: its background, icon and countdown backdrop, the
// activity's progress on the button (the energy tracks' wins, the collection bar of
// DeliciousCandy and CandyBoom, the LuckyEggs marks, the Joker's chest marks) and a countdown
// stepped once per second. When the time is over the countdown hides and, for most kinds, the
// daily draw runs, which closes the activity. The hub shows, hides and initialises the buttons.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/Object.h"
#include "engine/Render.h"
#include "engine/Routine.h"

namespace engine {
class Button;
class Image;
class Text;
} // namespace engine

enum class SpecialBtnType : std::int32_t {
    GoldPig = 0,
    Task = 1,
    MainActivity = 2,  // the energy track
    OtherActivity = 3, // the solo track
    DeliciousCandy = 4,
    StableActivity = 5, // LuckyEggs
    RandomActivity = 6, // CandyBoom
    Joker = 7,
    LilySale = 8,
    ChallengeUnFull = 9,
    ValentineDay = 10,
    WateringTree = 11,
    Fertilizer = 12,
    DoubleSweet = 13,
};

class Map_SpecialButton : public engine::Component {
public:
    engine::Ref<engine::Button> _clickBtn;
    engine::Ref<engine::Image> _bgImg;
    engine::Ref<engine::Image> _iconImg;
    engine::Ref<engine::Text> _timeText;
    engine::Ref<engine::Image> _timeBgImg;
    // Energy track: [0] the OneWin pips, [1] the TotalWin bar; Joker: [0..2] the chest marks.
    std::vector<engine::Ref<engine::GameObject>> _valueGos;
    engine::Ref<engine::Image> Img_Bar; // collection bar (filled)
    std::vector<engine::Ref<engine::Image>> LuckyEggItems;
    SpecialBtnType _specialBtnType = SpecialBtnType::GoldPig;
    engine::RoutineHandle _coActivityTime, _coActivityEnergyTime, _coDeliciousActivityTime,
        _coLuckyEggsActivityTime, _coCandyBoomActivityTime, _coJokerActivityTime,
        _coLilySaleActivityTime, _coChallengeUnFullTime, _coValentineDayTime, _coWateringTreeTime,
        _coFertilizerTime, _coDoubleSweetTime;

    // Sprites go into their images (each only when both exist); then the kind's display and
    // countdown. tempCur: a pending energy value (the count before a fly-in lands), else -1.
    void InitData(const engine::SpriteRef& bgSpr, const engine::SpriteRef& iconSpr,
                  const engine::SpriteRef& timeBgSpr, SpecialBtnType specialBtnType, int tempCur);
    void UpdateProcessData(int tempCurVal);
    void setProgress(float rate);
    void AddProgress(float rate);
    void AddLuckyItem(int index);

    // The countdowns, one per kind; a new start stops the one running.
    void SetActivityTime(engine::Text* text);
    void SetActivityEnergyTime(engine::Text* text);
    void SetDeliciousActivityTime(engine::Text* text);
    void SetLuckyEggsActivityTime(engine::Text* text);
    void SetCandyBoomActivityTime(engine::Text* text);
    void SetJokerActivityTime(engine::Text* text);
    void SetLilySaleActivityTime(engine::Text* text);
    void SetChallengeUnFullActivityTime(engine::Text* text);
    void SetValentineDayTime(engine::Text* text);
    void SetWateringTreeTime(engine::Text* text);
    void SetFertilizerTime(engine::Text* text);
    void SetDoubleSweetTime(engine::Text* text);

    // The TotalWin bar's fill at step v (0.1 at 1, 0.2 at 2, 0.45 at 7, 0.5 at 8, 1 at 20).
    static float TotalWinFraction(int v);
    static constexpr float kTotalWinBarWidth = 206.0f;
    // Passes of the countdowns (tests).
    int countdownPasses = 0;

private:
    using Seconds = std::function<std::int64_t()>;
    void StartCountdown(engine::RoutineHandle& slot, engine::Text* text, Seconds left,
                        std::function<bool()> over, std::function<void()> end);
    engine::Routine coCountdown(engine::Ref<engine::Text> text, Seconds left,
                                std::function<bool()> over, std::function<void()> end);
    // The collection bar: the collected count minus what still flies to the button.
    void SetCollectBar(int collected, int need, int flyType);
};
