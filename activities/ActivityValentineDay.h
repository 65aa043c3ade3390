#pragma once
// The ValentineDay pop-up: the hearts won in the event's week fill a bar of nine, and four
// prizes unlock at 1, 4, 7 and 9 hearts. A prize is granted as it is taken, then shown in the
// reward-claim pop-up. Opened by the map's chain after a new heart, the bar grows to it.
#include <array>
#include <vector>

#include "activities/ActivityPopupBase.h"
#include "engine/Routine.h"

namespace engine {
class RectTransform;
class SkeletonGraphic;
class Text;
class Transform;
} // namespace engine

class ActivityValentineDay : public ActivityPopupBase {
public:
    engine::Ref<engine::Text> m_ProgressTxt; // hearts "/" 9
    engine::Ref<engine::RectTransform> m_ProgressRect;
    // Button i has the children "prize" + (i + 1) and "getprize" + (i + 1).
    std::array<engine::Ref<engine::GameObject>, 4> m_PrizeBtn;
    engine::Ref<engine::SkeletonGraphic> m_centerAni;
    engine::Ref<engine::Transform> m_Effect;
    engine::Ref<engine::Transform> m_OpenEffect;
    std::vector<engine::Ref<engine::Transform>> m_LoopEffects;

    static constexpr float kBarWidth = 1075;

    void InitPopupBase() override;
    void ClosePopupBase() override;

    void ClickPrize(int index);
    void CloseButtonClick();

    void UpdatePrizeBtn();
    void UpdatePrizeBtnEffect();
    engine::Routine UpdateCenterAniDefault(int progress);
    void UpdateCenterAniAuto();

private:
    bool isEnd = false;
};
