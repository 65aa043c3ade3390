#pragma once
// The DeliciousCandy pop-up: six stages, each asking for candies of one colour. The bar shows
// the stage's count toward its need; when the need is met Play opens the stage's gift box (the
// map's gift box and pack pay it and raise the stage), the stage's lollipop jumps to the
// finished row and the next one becomes active. After the sixth gift the event is complete.
#include <array>
#include <vector>

#include "activities/CollectBarPopup.h"
#include "activities/Lollipop.h"
#include "engine/Routine.h"
#include "foundation/enums/ActivityReward.h"

namespace engine {
class Image;
class Transform;
} // namespace engine

struct DeliciousCandyConfig {
    std::vector<int> Target_Counts; // need shown for each stage
    std::vector<LollipopSprites> lollipopPairs;
    std::vector<ActiveLollipopTranInfos> activeLollipopTranInfos;
    std::vector<ActiveLollipopTranInfos> otherLollipopTranInfos;
    std::vector<ActivityRewardGroup> rewardGroups; // not read: the configuration pays
};

// The bar, its texts, the gift box, the prize anchor and the flags are CollectBarPopup's.
class ActivityDeliciousCandy : public CollectBarPopup {
public:
    static constexpr int kStages = 6;

    DeliciousCandyConfig config;
    std::vector<engine::Ref<Lollipop>> Lollipops; // stage order
    engine::Ref<engine::Transform> Tran_Active, Tran_Completes, Tran_Ready;
    engine::Ref<engine::Image> Img_target;
    engine::Ref<engine::Image> Img_Bar_Bg;
    std::vector<int> targetList;
    int candyLevel = 0;
    int candyCollectCount = 0;

    void InitPopupBase() override;
    void ClosePopupBase() override;

    // Buttons.
    void PlayButtonClick();
    void CloseButtonClick() { CloseClicked(); }
    void ShowPirzeUI();
    void AddCount();

private:
    void DrawProgress();
    void PlaceLollipops();
    void ChangeStage();
    void RedrawNewStage();
    int Need(int stage) const;
    const LollipopSprite* SpritesOf(int stage) const;
    const ActiveLollipopTrans* Place(const std::vector<ActiveLollipopTranInfos>& list, int i) const;
    Lollipop* LollipopAt(int i) const;
    engine::Routine RewardRoutine(int stage);
};
