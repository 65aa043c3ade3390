#pragma once
// The Pearl pop-up: the ladder as a path of pearl shells that open as the player goes on, with
// gift boxes on the reward steps 4 and 7, so that a run pays several reward steps. The ladder's
// rules are Ice's; the view differs.
#include <array>
#include <vector>

#include "activities/ActivityPopups.h"
#include "activities/SoloLadderPopup.h"
#include "engine/Render.h"
#include "engine/Routine.h"

namespace engine {
class SkeletonGraphic;
class Template;
class Transform;
} // namespace engine

class ActivityPearl : public SoloLadderPopup {
public:
    static constexpr const char* kTemplate = ActivityPopups::kPearl;
    static constexpr const char* kShellTemplate = "LevelRes/UI/PearlShellStep";
    static void RegisterTemplate();

    // Editor data besides the ladder's.
    std::array<engine::SpriteRef, 2> giftBoxSprite{}; // [1] an opened box on a paid gift step
    const engine::Template* pearlAnimGo = nullptr;
    std::vector<engine::Ref<engine::SkeletonGraphic>> giftBoxAnim; // by reward step: 4, 7
    std::vector<engine::Ref<engine::Transform>> m_PrizeTrans;

    // Run time.
    engine::Ref<engine::SkeletonGraphic> pearlAnim;

    // The steps that carry a gift box in the view.
    static bool IsGiftStep(int k) { return k == 4 || k == 7; }

    void InitPopupBase() override;
    void ClosePopupBase() override { SlideOut(); }
    void ClosePopup() override { CloseLadder(); }
    void playButtonClick() { PlayStep(); }
    void CloseButtonClick() { CloseClicked(); }
    void ShowPirzeUI(int index);
    void OnApplicationPause(bool pause) override { Resumed(pause); }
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
    engine::GameObject* OpenGift(int k) const;
    engine::SkeletonGraphic* Box(int group) const;
    engine::SkeletonGraphic* NewShell(int k);
    std::vector<engine::Ref<engine::SkeletonGraphic>> shells_;
};
