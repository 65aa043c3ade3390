#pragma once
// The total-wins track's pop-up: a marker on twenty steps, one step per newest-level win, with
// three prizes of unlimited lives at steps 2, 8 and 20, paid through the map's gift box and
// pack. Beside it the player's hearts and their refill timer, or the unlimited-lives time.
//
// Sections: opening and closing | step routine and prizes | lives area | step buttons.
#include <vector>

#include "activities/EnergyTrackPopup.h"
#include "engine/Routine.h"
#include "engine/Tween.h"

namespace engine {
class Image;
class Text;
} // namespace engine

class ActivityEnergyTotalWin : public EnergyTrackPopup {
public:
    static constexpr int kSteps = 20;

    // ---- template ---------------------------------------------------------------------------
    std::vector<engine::Ref<engine::GameObject>> _moveGos; // marker anchors of steps 0 to 20
    engine::Ref<engine::GameObject> _headGo;               // the marker, on its own canvas
    // One cell per step 1 to 20; child 0 is the picture of a step not yet reached.
    std::vector<engine::Ref<engine::GameObject>> _gridGos;
    std::vector<engine::Ref<engine::GameObject>> _moveLineHeadGos; // line tips of steps 1..n
    engine::Ref<engine::GameObject> _lineHeadGo;
    // The three prize boxes: child 0 shows a prize not yet taken, child 1 is hidden.
    std::vector<engine::Ref<engine::GameObject>> _rewardGos;
    std::vector<engine::Ref<engine::GameObject>> _heartGos;    // the heart on each box
    std::vector<engine::Ref<engine::GameObject>> moveHeartGos; // the heart that goes when paid
    engine::Ref<engine::Text> m_heart, m_Timer;
    engine::Ref<engine::GameObject> AddHeart_Image, LifeUnlimitedImage;
    engine::Ref<engine::GameObject> heartGo;

    // ---- state (the buttons, flags and steps of the track are EnergyTrackPopup's) -------------
    std::vector<engine::Ref<engine::Image>> _greenGridImgs;
    bool isTimerStart = true;
    float m_time = 0;
    // 0: the timer text is redrawn every frame; 1 or 2: when the timer runs out.
    int TimeUnit = 0;

    // Prize tier of a step: -1 below 2, 0 to step 7, 1 to step 19, 2 from 20.
    static int ReturnLv(int s);
    // Minutes and seconds without leading zeros ("4:7").
    static std::string MinutesSeconds(float seconds);

    void InitPopupBase() override;
    void ClosePopupBase() override;
    void ClosePopup() override { CloseTrack(); }
    // The prize pack was claimed (through the hub).
    void CallBack() override;
    void playButtonClick() { PlayTrack(); }
    void CloseButtonClick() { CloseClicked(); }
    void checkTime();
    void MoveClick();
    void BackClick();
    void Update() override;
    void OnApplicationPause(bool paused) override { Resumed(paused); }

    // The marker's drawing order for a step.
    static int HeadOrder(int s) { return s >= 3 && s <= 7 ? 454 : 457; }

private:
    void SetHeadOrder(int s);
    void LineTip(int s);
    void Grid(int s);
    void PrizeStates(int s);
    void ShowHearts();
    engine::Routine StepRoutine(bool isWait);
};
