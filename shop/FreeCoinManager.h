#pragma once
// The free-coins pop-up: 20 gold a watched video, five videos a local day with a wait between
// them, and once the fifth is claimed a chest of half an hour of unlimited lives. The day's
// count and times live in the saved state; the pop-up only shows them.
#include "engine/Object.h"
#include "engine/Routine.h"
#include "engine/Tween.h"

namespace engine {
class Image;
class RectTransform;
class Text;
} // namespace engine

class FreeCoinManager : public engine::Component {
public:
    static constexpr const char* kTemplate = "LevelRes/UI/FreeCoinManager";
    static constexpr int m_AdsMaxCount = 5;
    static constexpr int kGoldPerVideo = 20;
    static constexpr float kBarWidth = 824;
    static void RegisterTemplate();
    static FreeCoinManager* Open();

    engine::Ref<engine::GameObject> m_Scaler;
    engine::Ref<engine::Text> m_ProgressText, m_CdTimer;
    engine::Ref<engine::RectTransform> m_ProgressBar;
    engine::Ref<engine::GameObject> m_AdsButton, m_CdButton, m_ParticalEffect;
    engine::Ref<engine::Image> m_RewardImg;
    engine::Tween m_kRewardImgTweener1, m_kRewardImgTweener2;

    void Start() override;
    void Init();
    void UpdateUIInfo();
    engine::Routine TimerCount();
    void AdsButtonClick();
    void RewardButtonClick();
    void CloseButtonClick();

private:
    void VideoEnd();
    bool videoPending_ = false;
    bool isEnd_ = false;
    engine::RoutineHandle timer_{};
};
