#pragma once
// The Pearl pop-up: the ladder as a path of pearl shells that open as the player goes on, with
// gift boxes on the reward steps 4 and 7, so that a run pays several reward steps. The ladder's
// rules are Ice's; the view differs.
#include <array>
#include <vector>

#include "activities/ActivityPopupBase.h"
#include "activities/ActivityPopups.h"
#include "engine/Curve.h"
#include "engine/Render.h"
#include "engine/Routine.h"

namespace engine {
class Image;
class SkeletonGraphic;
class Template;
class Text;
class Transform;
} // namespace engine

class ActivityPearl : public ActivityPopupBase {
public:
    static constexpr const char* kTemplate = ActivityPopups::kPearl;
    static constexpr const char* kShellTemplate = "LevelRes/UI/PearlShellStep";
    static void RegisterTemplate();

    // Editor data.
    std::vector<engine::Ref<engine::Image>> level;
    std::array<engine::SpriteRef, 3> levelSprite{};   // ahead, current, passed
    std::array<engine::SpriteRef, 2> giftBoxSprite{}; // [1] an opened box on a paid gift step
    const engine::Template* pearlAnimGo = nullptr;
    std::vector<engine::Ref<engine::SkeletonGraphic>> giftBoxAnim; // by reward step: 4, 7
    engine::Ref<engine::Text> countDown;
    engine::AnimationCurve snowAnimCurve = engine::AnimationCurve::EaseInOut(0, 0, 1, 1);
    engine::Ref<engine::Transform> step;
    engine::Ref<engine::GameObject> playButton;
    std::vector<engine::Ref<engine::Transform>> m_PrizeTrans;

    // Run time.
    int activityLevel = 1;
    engine::Ref<engine::SkeletonGraphic> pearlAnim;
    bool canPlay = true;
    bool isEnd = false;

    // The steps that carry a gift box in the view.
    static bool IsGiftStep(int k) { return k == 4 || k == 7; }

    void InitPopupBase() override;
    void ClosePopupBase() override;
    void ClosePopup() override;
    void playButtonClick();
    void CloseButtonClick();
    void ShowPirzeUI(int index);
    void OnApplicationPause(bool pause) override;
    // The won step's sequence: on opening after a win (with the delay) and after a payment
    // that leaves reward steps (without).
    void NewPopupProcess(bool haveDelay) override;
    bool IsRewardLevel(int stepLevel) const;
    int GetRewardIndexByLevel(int stepLevel) const;

    engine::Routine GetRewardsSequence();
    engine::Routine NewReset();

private:
    engine::Routine NewProcess(bool haveDelay);
    void InitPopup();
    int StepCount() const { return static_cast<int>(level.size()); }
    engine::Transform* StepTrans(int k) const;
    engine::GameObject* Ornament(int k) const;
    engine::GameObject* OpenGift(int k) const;
    engine::SkeletonGraphic* Box(int group) const;
    void ShowImage(int k, bool on);
    void SetSprite(int k, const engine::SpriteRef& sprite);
    void ShowPlay(bool on);
    engine::SkeletonGraphic* NewShell(int k);
    void OnExpired();
    std::vector<engine::Ref<engine::SkeletonGraphic>> shells_;
};
