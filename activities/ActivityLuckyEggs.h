#pragma once
// The LuckyEggs pop-up: sixteen eggs hide six lucky items and ten ordinary rewards. Each newly
// won level readies one hammer, which cracks one egg of the player's choice. Whether the egg
// holds an item is decided as it cracks, by a rule that brings all six items within the
// sixteen eggs; the sixth item opens the gift chest. An ordinary egg's reward is saved until it
// is claimed, so closing the game before the claim loses nothing: the pop-up shows it again.
#include <array>
#include <functional>
#include <vector>

#include "activities/ActivityPopupBase.h"
#include "engine/Curve.h"
#include "engine/Math.h"
#include "engine/Render.h"
#include "engine/Resources.h"
#include "engine/Routine.h"
#include "foundation/enums/RewardClaimItem.h"

namespace engine {
class GameObject;
class Image;
class SkeletonGraphic;
class Text;
class Transform;
} // namespace engine

class ActivityLuckyEggs : public ActivityPopupBase {
public:
    static constexpr int kEggs = 16;
    static constexpr int kItems = 6;

    engine::Ref<engine::GameObject> textAddCount;
    bool isEnd = false;
    engine::Ref<engine::SkeletonGraphic> _giftAnim;  // the gift chest
    engine::Ref<engine::SkeletonGraphic> eggAnim;    // the egg being cracked
    engine::Ref<engine::SkeletonGraphic> hammerAnim; // the hammer
    engine::Ref<engine::Text> Text_timer, Text_Play;
    std::vector<engine::Ref<engine::Image>> targets;          // the six items, shown when found
    std::vector<engine::Ref<engine::Image>> eggs;             // the sixteen eggs
    std::vector<engine::SpriteRef> spr_eggs, spr_breakedeggs; // by colour
    engine::Vector2 hammerOrigPos, hammerOffsetPos;
    std::vector<int> eggsColors = std::vector<int>(kEggs, 0);
    engine::AnimationCurve curve_HammerMove = engine::AnimationCurve::EaseInOut(0, 0, 1, 1);
    int currentIndex = -1;
    const engine::Template* quitTips = nullptr;
    engine::Ref<engine::GameObject> PlayButton;
    engine::Ref<engine::Transform> m_PrizeTrans;
    engine::Ref<engine::Text> TitleText;
    std::vector<RewardClaimItemData> rewardClaimItemDatas;

    void InitPopupBase() override;
    void ClosePopupBase() override;

    // Buttons.
    void OpenEgg(int index);
    void PlayButtonClick();
    void CloseButtonClick();
    void ShowPirzeUI();
    void AddCount();

    void refreshUIState(bool isResetHammer);
    void TryClosePopup();
    void OpenGiftChest();
    RewardClaimItemData GetItemRewardData(bool isItem);
    void ClaimEggReward(const std::vector<RewardClaimItemData>& datas);

    // Whether the egg cracked after `opened` eggs, with `found` items found, holds an item;
    // `draw` gives r (0 to 99) when chance decides.
    static bool HoldsItem(int opened, int found, const std::function<int()>& draw);
    // Grants one claimed line (the pop-up's part, an item shown, is done by the claim).
    static void GrantEggReward(const RewardClaimItemData& line);

private:
    engine::Routine DoOpenGiftChest();
    engine::Routine OpenEggEffect(engine::Vector2 endPos);
    engine::Routine timerCountDown();
    void ShowItem(int k);
    engine::Ref<engine::GameObject> tip_;
    bool closed_ = false;
    bool chestOpening_ = false;
};
