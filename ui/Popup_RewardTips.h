#pragma once
// The prize tooltip of an activity's reward point: one slot per prize (icon and count), grown
// out of the tapped point and raised 200 units, kept on screen; a tap on its close area ends it.
#include <vector>

#include "foundation/enums/ActivityReward.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/Render.h"

namespace engine {
class Image;
class RectTransform;
class Text;
} // namespace engine

class Popup_RewardTips : public engine::Component {
public:
    static constexpr const char* kTemplate = "LevelRes/UI/RewardTips";
    static constexpr int kSlots = 5;
    static void RegisterTemplate();
    // Creates the tooltip and initialises it with the prizes and the anchor.
    static Popup_RewardTips* Open(const std::vector<ActivityReward>& rewardArray,
                                  engine::Vector3 packagePos);

    std::vector<engine::Ref<engine::GameObject>> m_kRewardItemTransArray;
    std::vector<engine::Ref<engine::Image>> m_kItemIconArray;
    std::vector<engine::Ref<engine::Text>> m_kItemCountArray;
    std::vector<engine::SpriteRef> m_kRewardIconSpriteArray;
    engine::Ref<engine::RectTransform> m_kContentTrans;
    std::vector<ActivityReward> m_kRewardInfoArray;
    engine::Vector3 m_kTargetPos{};

    void Init(const std::vector<ActivityReward>& rewardArray, engine::Vector3 packagePos);
    void ClickCloseBtn();
    void Start() override;
    void Update() override;

private:
    void _setContentPos();
    bool placePending_ = false;
    int initFrame_ = 0;
};
