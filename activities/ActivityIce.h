#pragma once
// The Ice pop-up: the ladder of steps, the marker on the step to play, the gift pack on the last
// step. It opens in one of four states (payment, just won, reset after a loss, plain), starts
// the step's level from Play and starts the map's payment of a won reward step.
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

class ActivityIce : public ActivityPopupBase {
public:
    static constexpr const char* kTemplate = ActivityPopups::kIce;
    static constexpr const char* kSnowSugarTemplate = "LevelRes/UI/IceSnowSugar";
    static void RegisterTemplate();

    // Editor data.
    std::vector<engine::Ref<engine::Image>> level;  // step k at k - 1; the last carries the gift
    std::array<engine::SpriteRef, 3> levelSprite{}; // ahead, current, passed
    const engine::Template* snowAnimGo = nullptr;
    engine::Ref<engine::SkeletonGraphic> giftPackAnim;
    engine::Ref<engine::Text> countDown;
    engine::AnimationCurve snowAnimCurve = engine::AnimationCurve::EaseInOut(0, 0, 1, 1);
    engine::Ref<engine::Transform> step; // the player's marker
    engine::Ref<engine::GameObject> playButton;
    engine::Ref<engine::Transform> m_PrizeTrans;

    // Run time.
    int activityLevel = 1;
    engine::Ref<engine::SkeletonGraphic> snowSugarAnim;
    bool canPlay = true;
    bool isEnd = false;

    void InitPopupBase() override;
    void ClosePopupBase() override;
    void ClosePopup() override;
    void playButtonClick();
    void CloseButtonClick();
    void ShowPirzeUI();
    void OnApplicationPause(bool pause) override;

    // The sequences, started by the opening (public for tests).
    engine::Routine GetRewardsSequence();
    engine::Routine WinAnim();
    engine::Routine ResetLevel();

private:
    void InitPopup();
    int StepCount() const { return static_cast<int>(level.size()); }
    engine::Transform* StepTrans(int k) const; // step k from 1, null outside
    engine::GameObject* Ornament(int k) const;
    void ShowImage(int k, bool on);
    void SetSprite(int k, int sprite);
    void ShowPlay(bool on);
    engine::SkeletonGraphic* NewSnowSugar(int k);
    void OnExpired();
    std::vector<engine::Ref<engine::SkeletonGraphic>> sugars_; // every snow sugar made
};
