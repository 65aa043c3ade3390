#pragma once
// The replay challenge's pop-up: three slots filled by old levels brought up to three stars,
// the progress towards the set, the time left, and the button that sends the player back to
// the map or, with the set full, opens the map's gift that pays the event's reward.
#include <array>
#include <vector>

#include "activities/ActivityPopupBase.h"
#include "engine/Routine.h"

namespace engine {
class RectTransform;
class Text;
class Transform;
} // namespace engine

class ActivityChallengeUnFullLevel : public ActivityPopupBase {
public:
    static constexpr int kSlots = 3;
    static constexpr float kBarWidth = 850;

    // ---- template (one entry per slot) ------------------------------------------------------
    engine::Ref<engine::Text> m_Timer;
    std::array<engine::Ref<engine::GameObject>, kSlots> m_FinishedObjs{};
    std::array<engine::Ref<engine::GameObject>, kSlots> m_NoTargetObjs{};
    std::array<engine::Ref<engine::Text>, kSlots> m_Levels{};
    // Three stars with the children "star", "star2" and "star3".
    std::array<engine::Ref<engine::GameObject>, kSlots> m_ChallengeLevelStar{};
    std::array<engine::Ref<engine::GameObject>, kSlots> m_GouObjs{};
    engine::Ref<engine::Text> m_Progress;
    engine::Ref<engine::RectTransform> m_ProgressBar;
    engine::Ref<engine::Text> m_PlayBtnTxt;
    engine::Ref<engine::Transform> m_PrizeTrans;

    // ---- state ------------------------------------------------------------------------------
    bool isEnd = false;
    bool isWaitingPrize = false; // the map's gift was opened for the prize
    int animatedSlot = -1;       // the slot filled since the last opening (0-based), if any

    void InitPopupBase() override;
    void ClosePopupBase() override;
    void CallBack() override;
    void SetChallengeLevelInfo();
    void PlayButtonClick();
    void CloseButtonClick();
    void ClickPrize();
    void ShowPirzeUI();

private:
    void AnimateSlot(int i, int level);
    engine::Routine UnFullLevelTimer();
};
