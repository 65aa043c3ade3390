#pragma once
// The watering event's pop-up: 100 water drops per watering give the candy tree 100 growth
// points; every 200 points it grows a stage, from the sapling to the fruit tree, whose single
// prize is claimed in the map's gift pack.
#include "activities/ActivityPopupBase.h"
#include "engine/Routine.h"
#include "foundation/saved/M_GameData.h"

namespace engine {
class BoneFollower;
class SkeletonAnimation;
class Text;
class Transform;
} // namespace engine

class ActivityWateringCandyTree : public ActivityPopupBase {
public:
    engine::Ref<engine::Text> m_Timer;
    engine::Ref<engine::Text> m_CurWaterDrop; // drops "/" 100
    engine::Ref<engine::GameObject> m_WaterBtn;
    engine::Ref<engine::GameObject> m_ClaimBtn;
    engine::Ref<engine::Image> m_ExpProgress; // the growth bar, filled
    engine::Ref<engine::SkeletonAnimation> m_TreeAni;
    M_GameData::WaterTree m_TreeState = M_GameData::WaterTree::Sapling;
    engine::Ref<engine::BoneFollower> m_BoneFollow; // the speech bubble on the tree
    engine::Ref<engine::GameObject> m_HandEffectGo;
    engine::Ref<engine::Transform> m_LoopParticalRect; // the sparkle on the bar's tip
    engine::Ref<engine::GameObject> m_AddWater, m_Clear;
    engine::Ref<engine::Transform> m_StateChangeEffect, m_FlyEffect, m_HitEffect;
    float progressHeight = 0;
    engine::WaitForSeconds oneSecond{1.0f};
    bool isGetRewarding = false;

    void InitPopupBase() override;
    void ClosePopupBase() override;
    void CallBack() override;

    void OnWateringButtonClick();
    void OnClaimPrizeBtnClick();
    void CloseButtonClick();
    void Test_AddWater();
    void Test_Clear();

    void UpdateUIInfo();
    void SetTreeAnimationState(M_GameData::WaterTree state);
    void ChangeTreeAni(M_GameData::WaterTree preTreeState);

    // The bar's last tween, from and to (what the player sees grow).
    float barFrom = 0, barTo = 0;

private:
    engine::Routine Timer();
    void WaterAnimation(int preStage, bool stageChanged);
    bool isEnd = false;
    int treeCompleteId_ = 0;
};
