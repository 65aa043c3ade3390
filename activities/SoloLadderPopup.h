#pragma once
// What the two ladder pop-ups (Ice, Pearl) share: the steps, the marker and the buttons set on
// their templates, the flags of a run, and the behaviour of their close, Play, countdown and
// return from the background. The views (what a step looks like as it is won or lost) are the
// pop-ups' own.
#include <array>
#include <vector>

#include "activities/ActivityPopupBase.h"
#include "engine/Curve.h"
#include "engine/Render.h"

namespace engine {
class Image;
class Text;
class Transform;
} // namespace engine

class SoloLadderPopup : public ActivityPopupBase {
public:
    // Editor data.
    std::vector<engine::Ref<engine::Image>> level;  // step k at k - 1
    std::array<engine::SpriteRef, 3> levelSprite{}; // ahead, current, passed
    engine::Ref<engine::Text> countDown;
    engine::AnimationCurve snowAnimCurve = engine::AnimationCurve::EaseInOut(0, 0, 1, 1);
    engine::Ref<engine::Transform> step; // the player's marker
    engine::Ref<engine::GameObject> playButton;

    // Run time.
    int activityLevel = 1; // the step the view treats as current
    bool canPlay = true;
    bool isEnd = false; // closed, or a level started

protected:
    // The end flag, then the base's slide-out.
    void SlideOut();
    // The close: once only; the daily draw again when the run expired while open, then the
    // map's pop-up chain goes on.
    void CloseLadder();
    // Play: the current step's level, once, and only while no sequence runs.
    void PlayStep();
    void CloseClicked();
    // The countdown of the run from now; an expired run closes the pop-up unless a payment
    // waits, which is still paid.
    void StartCountdown();
    void OnExpired();
    // Back from the background: the time left again; a closed run closes the pop-up.
    void Resumed(bool pause);

    int StepCount() const { return static_cast<int>(level.size()); }
    engine::Transform* StepTrans(int k) const; // step k from 1, null outside
    engine::GameObject* Ornament(int k) const; // the step's first child
    void ShowImage(int k, bool on);
    void SetSprite(int k, const engine::SpriteRef& sprite);
    void ShowPlay(bool on);
};
