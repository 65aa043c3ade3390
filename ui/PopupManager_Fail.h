#pragma once
// The pop-up of a lost level: it counts the failure (before the player can touch anything),
// plays the hero's lose animation, breaks a heart before the player's eyes and offers Try
// again (the level-start pop-up of the same level), three extra moves for a rewarded video,
// or Close (the map).
#include <array>
#include <string>

#include "engine/Curve.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/Routine.h"
#include "foundation/enums/RoleType.h"

namespace engine {
class CanvasGroup;
class Image;
class SkeletonGraphic;
class Text;
class Template;
} // namespace engine

class PopupManager_Fail : public engine::Component {
public:
    static constexpr const char* kTemplate = "LevelRes/UI/PopupFail";
    static constexpr const char* kFailLightSkeleton = "LevelRes/Skeletons/FailLight";
    static void RegisterTemplate();

    int m_level = 0;
    bool isEnd = false;
    bool hasAddStepAdsAwarded = false;
    bool isBannerShow = true;
    engine::Vector3 offsetPosOfHeart{0, 0, 0};
    engine::Ref<engine::GameObject> lightBg;
    // The set-up before the first frame has run (the failure is counted).
    bool isSetUp = false;
    // The heart that flew to the break point, -1 none (tests and the window read it).
    int flownHeart = -1;
    RoleType roleType = RoleType::RoleRed;

    // Template parts.
    engine::Ref<engine::GameObject> Button_Close, Button_TryAgain, adsButton, LevelInfo, Go_Heart,
        Go_Text, Go_BrokeHeart, Go_HeartBreakAnim, _bottomActivityGos, m_DoubleSweetGo, LightBgPos;
    engine::Ref<engine::Text> Text_TryAgain, Text_Level;
    engine::Ref<engine::SkeletonGraphic> FailLight, LoseMan, m_DoubleSweetAni;
    engine::Ref<engine::Image> Curtain;
    engine::Ref<engine::CanvasGroup> heartGroup, tryAgainGroup;
    std::array<engine::Ref<engine::GameObject>, 7> Go_Hearts{};
    engine::AnimationCurve _heartMove, _heartScale;
    const engine::Template* lightBgTemplate = nullptr;
    const engine::Template* m_GetMovesPopup = nullptr;

    void Start() override;
    void OnDestroy() override;
    // "Button_Close", "TryAgain" or "AdsButton".
    void OnButtonClick(const std::string& name);
    // Called by the curtain once closed.
    void LoadLevelScene(bool isReplay);

private:
    void SetUp();
    void ShowHearts();
    void ShowButtons();
    void LeaveAnimation(bool retry);
    void ToMap();
    void TryAgain();
    void AdsReward();
    void DoubleSweetLoss();
    engine::Routine ShowRoutine();
};
