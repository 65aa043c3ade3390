#pragma once
// One booster button at the bottom of the level: it shows whether its booster is in stock,
// free for a while, free once after a watched video, or empty; a tap arms the booster (the board
// then waits for a target), taps it off again, starts the rewarded video or opens the purchase
// panel. The board asks every button to consume one use once it has applied a booster.

#include <string>

#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/Routine.h"
#include "foundation/enums/M_Tool_Type.h"

namespace engine {
class SkeletonAnimation;
class MeshRenderer;
class TextMesh;
class Transform;
class TrackEntry;
struct PointerEventData;
class Template;
} // namespace engine
class M_GamePlay;

class ToolManager : public engine::Component {
public:
    static constexpr const char* kSkeleton = "LevelRes/Skeletons/ToolButton";
    static constexpr const char* kTag = "ToolButton";

    // The level's row of five booster buttons (hidden until the menu sets one up), under a
    // parent "Tools" under `bar`. Returns the buttons, in order.
    static std::vector<ToolManager*> CreateButtons(engine::Transform& bar);
    // The menu's rule for the level's buttons: buttons 1 to 3 get the hammer, fly broom and
    // magic cap as the saved unlock count allows (1-2: the hammer; 3-4: and the fly broom; 5:
    // all three); the others stay hidden.
    static void InitUnlockedButtons(const std::vector<ToolManager*>& buttons);
    // The animation names of a booster's button by role ("" where the booster has none).
    enum class Role {
        Loop_Normal,
        Loop_Empty,
        Loop_Active,
        Supply,
        Loop_Guide,
        Free_Use,
        Free_Use_Active,
        Ads_Use,
        Buy_Guide
    };
    static const std::string& AnimationName(M_Tool_Type kind, Role role);
    // The free time's text: minutes, a colon and seconds, no leading zeros (5:7, 360:0).
    static std::string FreeTimeText(int seconds);

    M_Tool_Type m_toolType = M_Tool_Type::Hammer;
    engine::Ref<engine::SkeletonAnimation> m_animation;
    engine::Ref<engine::Transform> m_transform;
    engine::Vector2 m_origPos{};
    float m_origScale = 1;
    int m_origLayer = 0;
    engine::Ref<engine::MeshRenderer> m_renderer;
    engine::Ref<engine::GameObject> Button_Tool;
    engine::Ref<engine::GameObject> Text_Count;
    engine::Ref<engine::GameObject> Go_FreeBoard;
    engine::Ref<engine::TextMesh> Text_FreeTime;
    engine::Ref<engine::Transform> m_adsEffect;
    const engine::Template* m_ItemPark = nullptr;
    engine::Ref<M_GamePlay> m_gamePlay;
    bool isActive = false;
    bool isToolFree = false;
    bool isFreeToolUsed = false;
    int m_freeTimeLeft = 0;
    bool bHasOneFreeTime = false;
    bool bCanAdsUseTools = false;
    bool isGuiding = false;
    float time = 1.7f;
    // What the two texts show (the count and the free time).
    std::string obscuredToolCount, obscuredToolTime;

    void Start() override;
    void Update() override;

    void InitButtonTool(M_Tool_Type m_type);
    void OnButtonClick(engine::GameObject* go, engine::Vector3 worldPosition);
    void OnButtonClick(engine::GameObject* go, const engine::PointerEventData& eventData);
    void ResetAnimation(bool isUpdate);
    void ReBackTool();
    void TryUseTool(M_Tool_Type type);
    void ReFillTool();
    void refreshTools();
    void HideOrShow(bool isHide);
    void GuideThisTool();
    void GuideBuyThisTool();
    void GuideAdsUseThisTool();
    bool CanGuideForBuyTool() const { return !bHasOneFreeTime && !bCanAdsUseTools; }
    void RefreshFreeUseThisTool();
    void CheckToolFree();
    void setToolActive();
    void setToolActiveFree();

    // The animation playing on track 0, "" when none.
    std::string CurrentAnimation() const;

private:
    void TakeParts();
    void Play(const std::string& name, bool loop);
    void Raise();
    void ArmBoard();
    void GuideReset(float seconds);
    void ShowCount(bool shown, int count);
    engine::Routine RefreshFreeTime();
    bool started_ = false;
    bool bound_ = false;
    int guideRun_ = 0;
};
