#pragma once
// The CandyBoom pop-up: the bar of the special blasts collected toward the cycle's target, the
// gift box of this cycle and the next one beside it. When the target is reached Play opens the
// box: the map's gift box and pack pay the cycle's gift, a new cycle starts, and the claw cuts
// the opened box away, brings the next one forward and refills the stand.
#include "activities/CollectBarPopup.h"
#include "engine/Routine.h"

namespace engine {
class SkeletonGraphic;
class Transform;
class TrackEntry;
struct SkeletonEvent;
} // namespace engine

// The bar, its texts, the prize anchor and the flags are CollectBarPopup's; _giftAnim is the box
// of this cycle.
class ActivityCandyBoom : public CollectBarPopup {
public:
    engine::Ref<engine::SkeletonGraphic> _giftAnim_Next; // the box of the next cycle
    engine::Ref<engine::SkeletonGraphic> _clampAnim;     // the claw
    engine::Ref<engine::Transform> Trans_GiftPos;        // parent of the next box
    engine::Ref<engine::Transform> Trans_GiftUIPos;      // parent of the current box
    engine::Ref<engine::Transform> Trans_GiftPosStand;   // parent of the box being refilled

    void InitPopupBase() override;
    void ClosePopupBase() override;

    // Buttons.
    void PlayButtonClick();
    void CloseButtonClick() { CloseClicked(); }
    void ShowPirzeUI();
    void AddCount();

private:
    void DrawProgress();
    void OnClawEvent(const engine::SkeletonEvent& e);
    void OnClawComplete(engine::TrackEntry& e);
    engine::Routine RewardRoutine();
    int clawEventId_ = 0, clawCompleteId_ = 0;
};
