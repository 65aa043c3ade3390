#pragma once
// The Ice pop-up: the ladder of steps, the marker on the step to play, the gift pack on the last
// step. It opens in one of four states (payment, just won, reset after a loss, plain), starts
// the step's level from Play and starts the map's payment of a won reward step.
#include <vector>

#include "activities/ActivityPopups.h"
#include "activities/SoloLadderPopup.h"
#include "engine/Routine.h"

namespace engine {
class SkeletonGraphic;
class Template;
class Transform;
} // namespace engine

class ActivityIce : public SoloLadderPopup {
public:
    static constexpr const char* kTemplate = ActivityPopups::kIce;
    static constexpr const char* kSnowSugarTemplate = "LevelRes/UI/IceSnowSugar";
    static void RegisterTemplate();

    // Editor data besides the ladder's (the last step of `level` carries the gift).
    const engine::Template* snowAnimGo = nullptr;
    engine::Ref<engine::SkeletonGraphic> giftPackAnim;
    engine::Ref<engine::Transform> m_PrizeTrans;

    // Run time.
    engine::Ref<engine::SkeletonGraphic> snowSugarAnim;

    void InitPopupBase() override;
    void ClosePopupBase() override { SlideOut(); }
    void ClosePopup() override { CloseLadder(); }
    void playButtonClick() { PlayStep(); }
    void CloseButtonClick() { CloseClicked(); }
    void ShowPirzeUI();
    void OnApplicationPause(bool pause) override { Resumed(pause); }

    // The sequences, started by the opening (public for tests).
    engine::Routine GetRewardsSequence();
    engine::Routine WinAnim();
    engine::Routine ResetLevel();

private:
    void InitPopup();
    void SetSprite(int k, int sprite) { SoloLadderPopup::SetSprite(k, levelSprite[sprite]); }
    engine::SkeletonGraphic* NewSnowSugar(int k);
    std::vector<engine::Ref<engine::SkeletonGraphic>> sugars_; // every snow sugar made
};
