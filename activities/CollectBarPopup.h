#pragma once
// What the two bar pop-ups of the collection events (CandyBoom, DeliciousCandy) share: a bar
// of what was collected toward the target, the gift box it fills, the Play button that claims
// the full bar (or closes the pop-up before), the prize preview and the event's countdown.
#include <vector>

#include "activities/ActivityPopupBase.h"
#include "engine/Routine.h"
#include "foundation/enums/ActivityInfo.h"

namespace engine {
class GameObject;
class RectTransform;
class SkeletonGraphic;
class Text;
class Transform;
} // namespace engine

class CollectBarPopup : public ActivityPopupBase {
public:
    engine::Ref<engine::SkeletonGraphic> _giftAnim; // the gift box the bar fills
    engine::Ref<engine::RectTransform> Rect_Bar;
    float minScore = 40;
    float maxScore = 560;
    float currentScore = 0;
    engine::Ref<engine::Text> Text_target, Text_Play, Text_timer, TitleText;
    engine::Ref<engine::GameObject> textAddCount;
    engine::Ref<engine::Transform> m_PrizeTrans;
    bool isEnd = false;
    bool isFull = false;

protected:
    // The close's first part, once only: the end flag and the base's slide-out; false when
    // the pop-up was closed before.
    bool SlideOutOnce();
    // Play's first part: nothing while the pop-up is busy or closed; a bar not yet full closes
    // the pop-up. True when the full bar is to be claimed (the pop-up is busy from then on).
    bool StartClaim();
    void CloseClicked();
    // The Play label fades out, reads "play" again and fades back in.
    void ResetPlayLabel();
    // The map's gift box of `size` for the event; ends when its box and pack are gone.
    engine::Routine PayGift(ActivityName event, int size);
    // The preview of `rewards` 70 units above the prize anchor (the pop-up without one).
    void ShowPrizeTips(const std::vector<ActivityReward>& rewards);
    // The event's time left, shown once a second; the pop-up closes when none is left.
    void StartTimer(int (*secondsLeft)());

    bool closed_ = false;

private:
    engine::Routine TimerRoutine(int (*secondsLeft)());
};
