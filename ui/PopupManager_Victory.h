#pragma once
// The victory pop-up: the one place a win is written into the saved state. On its first frame
// it saves the stars, the win streak, the newest level, the failure count, the level's task
// counters, the running activities' progress and the piggy bank's coins, and queues the win's
// fly-in records for the map; then it lights the stars one by one and, after 2 s, offers Next
// (or the Lily-sale cards). Next and Close lead to the map, Replay into the level again.
#include <array>
#include <memory>
#include <vector>

#include "activities/ZQ_TaskManager.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/Routine.h"

class Victory_ChoiceItem;
namespace engine {
class SkeletonAnimation;
class Template;
struct Sprite;
class Text;
class SkeletonGraphic;
} // namespace engine

class PopupManager_Victory : public engine::Component {
public:
    // The open victory pop-up, none otherwise.
    static inline engine::Ref<PopupManager_Victory> _inst;

    // The template under which the level scene registers the pop-up.
    static constexpr const char* kTemplate = "LevelRes/UI/PopupVictory";
    static constexpr const char* kDoubleSweetSkeleton = "LevelRes/Skeletons/DoubleSweetStage";
    static constexpr const char* kChoiceBgSkeleton = "LevelRes/Skeletons/VictoryChoiceBg";
    static void RegisterTemplate();

    // Template references.
    std::array<engine::Ref<engine::GameObject>, 3> Stars{}; // Star1..Star3
    engine::Ref<engine::Text> Text_Level, Text_Next, canBuyText;
    engine::Ref<engine::GameObject> _btnNext, _choicesGo, m_DoubleSweetGo;
    engine::Ref<engine::SkeletonGraphic> m_DoubleSweetAni;
    std::shared_ptr<const engine::Sprite> _CollectDeliciousCandySpr, _CollectMultyCandySpr;
    engine::Vector3 _starOffset{0, 0, 0};
    engine::Vector3 _starScale{1, 1, 1};

    // State.
    int m_level = 0;
    int star = 0;
    bool _isLocked = false;
    bool _isNewLevel = false;
    bool isStarUpgrade = false;
    bool isInGoldPig = false;
    std::vector<DouleCollectData> _douleCollectDatas;
    DouleCollectData _curCollectData;
    // The stars lit so far (tests and the window read it).
    int litStars = 0;
    // The exit delay the after-stars routine waited for (0 without the Lily-sale exit).
    float exitDelay = 0;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    // ---- the Lily sale's offer cards (PopupManager_Victory_Choice.cpp) ----------------------
    // The hundreds are the stars that offer the goods.
    enum class GoodsType : int {
        Lollipop1 = 101,
        Rocket1 = 102,
        FlyingSaucer1 = 103,
        Gold111 = 104,
        Heart1 = 105,
        Lollipop5 = 201,
        Rocket5 = 202,
        FlyingSaucer5 = 203,
        Gold140 = 204,
        Unlimited3hr = 301,
        Unlimited12hr = 302,
        Gold600 = 303,
        Gold1000 = 304,
        Double = 305,
    };
    std::array<engine::Ref<Victory_ChoiceItem>, 3> _victory_ChoiceItems{};
    std::vector<engine::Ref<Victory_ChoiceItem>> showChoiceItems;
    std::vector<int> _claimStates; // per shown card: 1 open, -1 bought
    std::array<int, 3> ShowBtnWeightList{60, 30, 10};
    std::array<int, 3> ShowBtnNum{1, 2, 3};
    const engine::Template* Shop = nullptr;
    engine::Ref<engine::SkeletonAnimation> _choiceBgAni;
    std::shared_ptr<const engine::Sprite> _productToolLollipopSpr, _productToolRocketSpr,
        _productToolFlyingSaucerSpr, _rewardHeartSpr, _productGoldSpr, _productHeartTimeSpr;
    // A free claim for a rewarded video (a template control may lead to it).
    int _freeRewardCount = 0;
    bool _isFreeRewardGold = true;
    // One store purchase of the cards waits at a time.
    bool choicePurchasePending = false;
    // The goods the cards show, in card order (tests and the window read it).
    std::vector<GoodsType> shownGoods;

    // The candidates for the stars lit (table order), before the draw.
    std::vector<GoodsType> ChoiceCandidates(int lightStar) const;
    void InitChoiceItemNew();
    void ChoiceDoubleClick(Victory_ChoiceItem& item);
    void ChoiceSpecialGold(Victory_ChoiceItem& item);
    void ChoiceSpecialBuy(Victory_ChoiceItem& item);
    void ChoiceFreeClick();
    void UpdateClaimState();
    void SetItemBought(Victory_ChoiceItem& item);
    // Next shows, bound to ui_btnNext.
    void ShowNext();

    void ui_btnNext();
    void ui_btnClose();
    void ui_btnReplay();
    // Called when the curtain has closed: starts the scene load.
    void LoadLevelScene(bool isReplay);

private:
    void SaveResult();
    void ActivityRecords();
    void GoldenPig();
    void DoubleSweetStageShow();
    void LightStar(int i);
    void Leave(bool isReplay);
    engine::Routine StarRoutine();
    engine::Routine AfterStars();
    engine::Routine LoadRoutine(bool isReplay);
    static void Queue(const AddFlyProcessData& data);
};
