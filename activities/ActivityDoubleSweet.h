#pragma once
// The DoubleSweet pop-up: for 48 hours the hero's skill launches on the newest level count
// toward marks at 40, 60 and 100; once the run is over, a player past 40 claims one prize in
// the map's gift pack, the step of the highest mark reached.
#include "activities/ActivityPopupBase.h"
#include "engine/Routine.h"

namespace engine {
class SkeletonGraphic;
class Text;
} // namespace engine

class ActivityDoubleSweet : public ActivityPopupBase {
public:
    engine::Ref<engine::Text> m_Timer;
    engine::Ref<engine::GameObject> m_PrizeTran;  // the prize row
    engine::Ref<engine::Image> m_ProgressRect;    // the launch bar, filled
    engine::Ref<engine::GameObject> m_ActivityUI; // the running view
    engine::Ref<engine::GameObject> m_RewardUI;   // the claim view
    engine::Ref<engine::SkeletonGraphic> m_ActivityState, m_RewardState;
    engine::Ref<engine::GameObject> m_Circle1, m_Circle2, m_Circle3; // marks of 40, 60, 100
    engine::Ref<engine::Image> m_box1, m_box2, m_box3;               // prize boxes of 40, 60, 100
    engine::WaitForSeconds oneSecond{1.0f};
    bool bClickClaimButton = false;

    void InitPopupBase() override;
    void ClosePopupBase() override;
    void CallBack() override;

    void ClaimButtonClick();
    void CloseButtonClick();
    void UpdateUIInfo();
    void UpdateAni();
    void GetRewards();
    engine::Routine CountDown();

    // The bar's fill for a launch count (the marks stand at 0.2, 0.55 and 1).
    static float Fill(int launches);

private:
    bool isEnd = false;
};
