#pragma once
// The fertilizer event's pop-up: nine flowers in a 3 x 3 grid, 60 fertilizer per use, a flower
// blooms after three uses and pays 15 gold; each of the eight lines through the grid whose
// flowers have all bloomed is paid in the map's gift pack.
#include <string>
#include <vector>

#include "activities/ActivityPopupBase.h"
#include "engine/Render.h"
#include "engine/Routine.h"

namespace engine {
class RectTransform;
class SkeletonGraphic;
class Text;
class Transform;
} // namespace engine

class ActivityFertilizer;

// One flower of the grid.
class ActivityFlowerItem : public engine::Component {
public:
    engine::Ref<engine::GameObject> m_flowerbg; // the unbloomed background
    engine::Ref<engine::GameObject> m_flowerShadow;
    engine::Ref<engine::GameObject> m_flowerLight; // carries an image
    engine::Ref<engine::SkeletonGraphic> m_flowerAni;
    engine::Material m_showMaterial; // the glow
    int m_kCurrentIdx = 0;           // 1..9
    engine::Ref<ActivityFertilizer> m_kFertilezerManager;

    void Init(int idx, ActivityFertilizer* mgr);
    int FlowerIndex() const { return m_kCurrentIdx; }

    // The flower's button: a flower in full bloom takes no more.
    void OnFertilizerFlower();
    // One use arrived: the saved count rises, the growth plays; answers the new count.
    int OnAddOneFertilizerCount();
    // The growth of the current count (then the resting look), or the resting look at once.
    void RefreshFlowerIcon(bool bEndState);
    void RefreshMaxState();
    void Shine(engine::GameObject* m_item, float endValue, float duaring);
    void FadeAnimObj();

private:
    int Count() const;
    int completeId_ = 0;
};

class ActivityFertilizer : public ActivityPopupBase {
public:
    engine::Ref<engine::Text> m_Timer;
    std::vector<engine::Ref<ActivityFlowerItem>> m_kFlowerItemArray; // entry i: flower i + 1
    std::vector<engine::Ref<engine::SkeletonGraphic>> m_RewardItem;  // entry l - 1: line l
    engine::Ref<engine::Text> m_Count;                 // fertilizer towards the next use, "/" 60
    engine::Ref<engine::Text> m_EnergyCount;           // whole uses; the fertilizer flies out of it
    engine::Ref<engine::RectTransform> m_ProgressRect; // full width 1049
    engine::Ref<engine::GameObject> m_AddWater, m_Clear;
    engine::Ref<engine::Text> m_tips;
    std::vector<engine::Ref<engine::Transform>> m_FlyEffectList;
    engine::WaitForSeconds oneSecond{1.0f};
    std::vector<engine::Ref<engine::GameObject>> m_lineObj; // named by their flowers, "1_5_9"

    static constexpr float kBarWidth = 1049;

    void InitPopupBase() override;
    void ClosePopupBase() override;
    void CallBack() override;

    void OnFlowerFertilizerClick(ActivityFlowerItem& flowerItem);
    // A completed line is still unpaid.
    bool CheckPrizeCount();
    void LineMatch(bool haveAni);
    void UpdateUIInfo();
    void RefreshAllMaxState();
    void CloseButtonClick();
    void Test_AddFertilizer();
    void Test_Clear();

private:
    engine::Routine Timer();
    void Arrive(engine::Ref<ActivityFlowerItem> flower, engine::Ref<engine::Transform> effect);
    bool isEnd = false;
};
