#pragma once
// The win-streak track's pop-up: the player's head walks a dotted path of four steps, each
// with a group of gifts that the next newest level starts with. Opening it joins the track;
// while open it counts the track down and closes itself when the track is over.
//
// Sections: gift positions | path points | the pop-up (opening, closing, step buttons and the
// step routine, gift animations, countdown).
#include <vector>

#include "activities/EnergyTrackPopup.h"
#include "engine/Curve.h"
#include "engine/Math.h"
#include "engine/Render.h"
#include "engine/Routine.h"
#include "engine/Tween.h"

namespace engine {
class Image;
class Text;
class Transform;
} // namespace engine

// Where a gift of the track waits (startVc3) and where it sits once its step is reached
// (FlyVc3), both local positions.
class ActivityEnergyOneWinGiftPos : public engine::Component {
public:
    engine::Vector3 startVc3{};
    engine::Vector3 FlyVc3{};

    void InitStartPos();
    void InitFlyPos();
    // A local move to FlyVc3 over `time`, eased by the curve when one is given.
    void ToFlyPos(float time, const engine::AnimationCurve* curve = nullptr);
};

// The points the head walks through to reach one step.
struct PathTran {
    std::vector<engine::Ref<engine::Transform>> pathTrans;
};

class ActivityEnergyOneWin : public EnergyTrackPopup {
public:
    // ---- template ---------------------------------------------------------------------------
    // Path segments in walking order; child 0 of each is the part not yet walked, child 1 the
    // walked one.
    std::vector<engine::Ref<engine::GameObject>> _lineGos;
    std::vector<engine::Ref<engine::GameObject>> _moveGos;    // head anchors of steps 0 to 4
    engine::Ref<engine::GameObject> _headGos;                 // the head
    std::vector<PathTran> pathTrans;                          // steps 1 to 4
    std::vector<engine::Ref<engine::GameObject>> _giftParGos; // gift groups of steps 1 to 4
    // Celebration of steps 1 to 4; its particle system is child 0 of child 0.
    std::vector<engine::Ref<engine::GameObject>> effectGos;
    engine::AnimationCurve Curve_MultyItemLoop_Rotation =
        engine::AnimationCurve::EaseInOut(0, 0, 1, 1);
    engine::AnimationCurve Curve_MultyItemLoop_Scale =
        engine::AnimationCurve::EaseInOut(0, 0, 1, 1);
    engine::AnimationCurve Curve_Shine_MultyItemLoop =
        engine::AnimationCurve::EaseInOut(0, 0, 1, 1);
    engine::Material showMaterial;

    // ---- state (the buttons, flags and steps of the track are EnergyTrackPopup's) -------------
    engine::Ref<engine::GameObject> curEffectGo;
    std::vector<engine::Tween> tws;
    std::vector<engine::Ref<engine::GameObject>> itemGos;
    std::vector<engine::Ref<engine::Image>> _blueLineImgs, _whiteLineImgs;

    // Segments walked at step lv: 5, 8, 12, then 18 from step 4 on; none at 0.
    static int PathFillCount(int lv);

    void InitPopupBase() override;
    void ClosePopupBase() override;
    // Closes and continues the map's pop-up chain (also when the hub ends the track).
    void ClosePopup() override { CloseTrack(); }
    void playButtonClick() { PlayTrack(); }
    void CloseButtonClick() { CloseClicked(); }
    void MoveClick();
    void BackClick();
    void showAni(engine::GameObject& item, float time);
    void ShineItem(engine::GameObject& item, float endValue, float duration,
                   const engine::AnimationCurve& curve);
    void OnApplicationPause(bool paused) override { Resumed(paused); }

private:
    void PathFill(int lv);
    // Every group shown but those of index below hideBelow.
    void ShowGroups(int hideBelow);
    void HideGroupsBelow(int n);
    void PlaceHead(int lv);
    void StartEffect(int index);
    void MoveHead(int lv, bool isBackStart);
    void AfterStepClick();
    engine::Routine StepRoutine(bool isWait, bool isBackStart);
    engine::RoutineHandle _stepCo{};
};
