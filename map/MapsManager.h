#pragma once
// The map scene's controller: one chapter of the level sequence (the saved map id), panels of
// three level buttons bottom to top, the end panel with its door, and the marker on the
// current level. It builds the chapter when the scene starts, opens the curtain over it and
// opens a level's start pop-up when its button is tapped.

#include <array>
#include <cstdint>
#include <functional>
#include <vector>

#include "engine/AsyncOperation.h"
#include "engine/Curve.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/Render.h"
#include "engine/Routine.h"
#include "foundation/enums/ActivityInfo.h"
#include "shop/GoldFlyType.h"

class Map_BtnLevel;
class Map_GiftJoker;
class Map_Mid_Items;
enum class PackType : std::int32_t;
namespace engine {
class Canvas;
class Graphic;
class Image;
class ScrollRect;
class SkeletonGraphic;
struct PointerEventData;
class RectTransform;
class Template;
class TrackEntry;
class Transform;
struct SkeletonEvent;
} // namespace engine

class MapsManager : public engine::Component {
public:
    static inline engine::Ref<MapsManager> _inst;
    static constexpr int _cloudSegLen = 30;

    // Chapter layout.
    int spacing = 1100;
    int offsetLength = 50;
    int mapSliceCount = 10;
    std::vector<engine::Ref<engine::GameObject>> panels;
    std::vector<const engine::Template*> panelPrafabs; // 12: three groups of four
    engine::Ref<engine::GameObject> panel_end;
    const engine::Template* _btnLevelPfb = nullptr;
    std::vector<engine::Ref<engine::Transform>> _btnLevelTransList;
    engine::Ref<engine::RectTransform> _viewRootTrans;
    engine::Ref<engine::Transform> _cloudsRootTrans;
    engine::Ref<engine::Transform> _glbScaleTrans;
    engine::Ref<engine::GameObject> Step;
    bool _inDraging = false;
    float _styleChangeDis = 256;
    engine::Ref<engine::GameObject> backGround;
    std::vector<engine::Ref<engine::Image>> _bgList;
    float Scroll_Y = 0;

    // Scrolling and the chapter pull.
    engine::Ref<engine::ScrollRect> _scrollRect;
    engine::AnimationCurve positionCurve, scaleCurve, _colorCurve;
    std::array<engine::Ref<engine::Canvas>, 3> _Curtain_Canvas{};
    std::array<engine::Ref<engine::Graphic>, 3> _CurtainList_BG{};
    std::array<engine::Color, 3> _color{engine::Color::white(), engine::Color::white(),
                                        engine::Color::white()};
    std::array<engine::Ref<engine::Transform>, 3> mapBGs{};
    int currentMap = 0;
    float currentValue = 0;
    int _skipFrame = 1;
    engine::Ref<engine::GameObject> _loadBar_Go;
    engine::Ref<engine::RectTransform> _loadBar_Image;
    float _barStart = 200, _barEnd = 630, _barFillTime = 0.8f;
    float _loadTime = 0, _currentBar = 0;
    float defalutY = 10000.01f, lastScrollY = 10000.01f;
    int direction = 1;
    float _distanceChange = 0;
    engine::Ref<Map_Mid_Items> _midItem;

    // The end panel's door.
    engine::Ref<engine::Transform> _doorRing;
    engine::Ref<engine::SkeletonGraphic> _fingerAmin;

    // Progress.
    bool isTurnNext = false;
    bool isGoingNextLevel = false;
    bool isTaskOpen = false;
    bool isMapLock2 = false;
    int mapIndex = 0;
    int preLevelInMap = 0;
    bool isLoading = false;
    bool isPopupOpened = false;
    engine::AsyncOperation async;
    bool _isJokerAni = false;
    engine::Ref<engine::GameObject> GoldPigIcon, MonthlyActivityBtnIcon, Task_Icon;
    bool m_bShowJokerActivity = false;

    // Pop-ups, head and test.
    const engine::Template* m_PopupCanvas = nullptr;
    const engine::Template* m_LoadingCanvas = nullptr; // when the scene has no MapSource
    engine::Ref<engine::Image> headFrameBig, headFrameSmall, m_HeadImg;
    std::array<engine::SpriteRef, 4> headFrameSprite{};
    engine::Ref<engine::GameObject> m_loadingImg, ScreenShot;
    int headImgTries = 0;

    // ---- gold bought while the shop is closed flies into the top bar (MapsManager_Gold.cpp) --
    const engine::Template* _giftFlyGold = nullptr;
    engine::AnimationCurve _giftFlyGoldCurve = engine::AnimationCurve::EaseInOut(0, 0, 1, 1);
    // `saved`: the gold is saved already and the coins only show it on the bar's counter.
    void AddFlyGold(engine::Vector2 startPos, GoldFlyType m_type, std::function<void()> callBackFun,
                    bool isDouble, bool saved = true);
    engine::Routine coGiftGoldFly(engine::Vector3 startPos, GoldFlyType m_type,
                                  std::function<void()> callBackFun, bool isDouble, bool saved);

    void Awake() override;
    void Start() override;
    void OnDisable() override;
    void OnDestroy() override;

    void initBtnLevels();
    void OnBtnLevelClick(Map_BtnLevel& btnLevel);
    void OpenNextLevelPopup(int level);
    void glbScaleAni(float from, float to, float time);
    void ShowRow(int row);
    void UpdateHeadFrameImage();
    void InitHeadImg();
    void changeHeadImg(const engine::SpriteRef& sprite);
    void UpdateMapSkin();
    engine::Routine refreshSprites();
    void OnButtonClick(engine::GameObject& obj);
    float getScrollY() const { return Scroll_Y; }
    static engine::Transform* rCloudsRoot();
    static float rChangeDis();
    // Loads the next chapter (the curtain's hand-over of a chapter change).
    void LoadNewScene();

    // ---- the marker's step and the door ------------------------------------------------
    void SetUpEndPanel();
    engine::Routine OpenNextLevel();
    engine::Routine StepToNextLevel(int newLevel);
    engine::Routine StepMoveInFirstLevelOfMap(engine::Ref<engine::Transform> stepTrans);
    void OnNextMapClick(engine::GameObject& sender, engine::PointerEventData& e);
    void ChangeMap(int mapChange);
    void TryStepToNextLevel(bool isClaimed, int m_adsID);
    void ShowFinger();
    // How long the step waits for a new-item tag's icon to fly to the top bar.
    static constexpr float kUnlockIconWait = 2.0f;
    // The state of the last step (tests): the marker moved, the door opened.
    bool lastStepMoved = false, lastStepMapEnd = false;
    float lastStepTimer = 0;

    // ---- the pop-up chain (MapsManager_Chain.cpp) ----------------------------------------
    // Something of the chain was shown on this visit (the daily VIP offer then waits).
    bool m_HaveUIShow = false;
    float VIPdelay = 0.5f;
    engine::Ref<engine::GameObject> AddFlyGo; // the fly-in canvas while it runs
    const engine::Template* m_Popup_FirstDialog = nullptr;
    // True once, on the first visit at level 2 (then saved as shown).
    bool NeedShowFirstDialog();
    void ShowFirstDailog(bool bMonth);
    // The chain's steps in their order; each pop-up's close calls the next one.
    void ShowFirstDialogEnd();
    void DailyBonusClose(float delay);
    void FabulousClose(float delay);
    void AddFlyShowEnd();
    void ShowMonthlyRefreshEnd();
    void TaskPopupShowEnd();
    void VIPPopupShowEnd();
    void NoviceOrWeeklyShowEnd();
    // The chain waits for the novice or weekly offer it opened and goes on when it is gone.
    void HoldChainUntilGone(engine::GameObject* offer);
    void ActivityValentineDayShowEnd();
    void AcitivityLuckyEggsShowEnd();
    void AcitivityDeliciousCandyShowEnd();
    void AcitivityCandyBoomShowEnd();
    void ActivityPopupShowEnd(); // the solo pop-up closed
    void OnActivityWateringTreeEnd();
    void OnActivityLilySaleEnd();
    void OnDoubleSweetShowEnd();
    void OnFertilizerFlowerEnd();
    void OnActivityChallengeUnFullLeveEnd();
    void ActivityPopupEnergyShowEnd(bool isOpen);
    void OnMonthlyActivityCalendarShowEnd(bool isOpen);
    // The play button of the energy pop-ups: the step to a new level, else the start pop-up.
    void ActivityEnergyPlay();

    // ---- the daily activity draw (MapsManager_Draw.cpp) -----------------------------------
    std::vector<ActivityInfoContainer> tmpCandidateActivity; // the other candidates
    std::vector<ActivityInfoContainer> allCandidateActivity; // the preferred candidates
    std::vector<ActivityName> activityList;                  // the month-event candidates
    bool isNeedOpenActivityPopup = false;                    // the chain shows the solo pop-up
    int lastActivityLevel = 0; // the solo level (or dice point) before a lost run was put back
    // Closes what has ended, counts what runs and, once per local day, starts new activities.
    void RefreshAllActivityNew();
    // Whether the solo run goes on (and whether the chain is to show its pop-up).
    bool UpdateActivity();
    // Whether the energy run goes on.
    bool UpdateActivityEnergy();
    // Starts a month event when none runs; shows the buttons of the month events.
    void RefreshSpecialActivity();
    bool bHasSprcialActivity();

    // ---- the map's rewards: gift box, packs, the joker and its gold chests ---------------
    engine::Ref<engine::SkeletonGraphic> _giftBoxAnim;
    int giftID = 1;
    engine::Ref<engine::GameObject> m_packGo, m_onceMorePackGo;
    bool bIsInAdsPackGift = false;
    const engine::Template* _packInMap = nullptr;
    engine::Ref<Map_GiftJoker> _giftJoker;
    const engine::Template* _goldChest = nullptr;
    int chestCount = 1;
    engine::AnimationCurve _jumpCurve;
    // The map's open pack icons with their ad ids.
    std::vector<std::pair<engine::Ref<engine::GameObject>, int>> m_openPacks;

    // Builds the gift box, its tap target and the joker on the map canvas.
    static void BuildRewardObjects(MapsManager& map, engine::GameObject& canvas);
    engine::GameObject* openPackInMap(PackType type, std::function<void()> callback);
    engine::Routine OpenActivityIceRewards(int index);
    engine::Routine OpenActivityPearlRewards(int index);
    engine::Routine OpenActivityRichManRewards(int index);
    engine::Routine OpenActivityTotalWinRewards(int index);
    engine::Routine OpenActivityChallengeUnFullRewards(int index);
    engine::Routine OpenActivityWateringTreeRewards(int index);
    engine::Routine OpenActivityFertilizerRewards(int index);
    engine::Routine OpenDeliciousCandyRewards(int index);
    engine::Routine OpenCandyBoomRewards(int index);
    engine::Routine OpenLuckyEggsRewards(int index);
    engine::Routine OpenGoldChest(int index);
    void OpenActivityDoubleSweetRewards(int index);
    void ClickToOpenGift();
    void State_Event(engine::TrackEntry& e, const engine::SkeletonEvent& ev);
    void State_Event2(engine::TrackEntry& e, const engine::SkeletonEvent& ev);
    void State_Event3(engine::TrackEntry& e, const engine::SkeletonEvent& ev);
    void State_Event4(engine::TrackEntry& e, const engine::SkeletonEvent& ev);
    void State_Event_Ice(engine::TrackEntry& e, const engine::SkeletonEvent& ev);
    void State_Event_Pearl(engine::TrackEntry& e, const engine::SkeletonEvent& ev);
    void State_Event_RichMan(engine::TrackEntry& e, const engine::SkeletonEvent& ev);
    void State_Event_TotalWin(engine::TrackEntry& e, const engine::SkeletonEvent& ev);
    void State_Event_ChallengeUnFull(engine::TrackEntry& e, const engine::SkeletonEvent& ev);
    void State_Event_WateringTree(engine::TrackEntry& e, const engine::SkeletonEvent& ev);
    void State_Event_Fertilizer(engine::TrackEntry& e, const engine::SkeletonEvent& ev);
    void State_Complete(engine::TrackEntry& e);
    // The box as the marker step shows it at a gift level (idle, waiting for the tap).
    void ShowGiftBoxIdle();
    // The box, a pack or (with onceMore) the once-more pop-up still up.
    bool GiftBusy(bool onceMore) const;

    void showJoker(int standLevel, bool isNew);
    void checkAndShowJoker(int newLevel);
    engine::Routine coGiftJoker(int newLevel, bool isNew);
    engine::Routine JokerJump_MapEnd(bool isMapMove);
    engine::Routine coGoldChestJoker();
    engine::Routine JokerJump(int levelId, int index, bool isMapMove, bool isChestLevel);
    void MapsManager_Event(engine::TrackEntry& e, const engine::SkeletonEvent& ev);
    // Closes the open pack icons of this ad (its reward was claimed).
    void CloseOpenPacks(int adsId);
    // The joker's opening of a gift level's gift on the marker step.
    engine::Routine JokerOpenGift();
    // The stops of the hop walk from newLevel to endLevel (levels, in order).
    static std::vector<int> GiftJokerStops(int newLevel, int endLevel);

private:
    using BoxHandler = void (MapsManager::*)(engine::TrackEntry&, const engine::SkeletonEvent&);
    engine::Routine openBox(int index, BoxHandler handler, bool waitOnceMore);
    void subscribeBox(BoxHandler handler);
    void boxEvent(BoxHandler handler, PackType kind, std::function<void()> after);
    int boxCompleteId_ = 0;
    std::vector<std::pair<BoxHandler, int>> boxEventIds_;

public:
    // ---- scrolling ------------------------------------------------------------------------
    void onScrollDragStart(engine::GameObject& sender, engine::PointerEventData& e);
    void onScrollDrag(engine::GameObject& sender, engine::PointerEventData& e);
    void onScrollDragEnd(engine::GameObject& sender, engine::PointerEventData& e);
    void onBtnLevelDragStart(engine::GameObject& sender, engine::PointerEventData& e);
    void onBtnLevelDrag(engine::GameObject& sender, engine::PointerEventData& e);
    void onBtnLevelDragEnd(engine::GameObject& sender, engine::PointerEventData& e);
    void LateUpdate() override;
    // The scroll limits: the content rests between the first row (scroll 0) and the last
    // panel row; a drag may pull up to kOverPull past either end (where the chapter pulls
    // wait), and once let go the map springs back by at most kSpringStep a frame.
    static constexpr float kOverPull = 300.0f;
    static constexpr float kSpringStep = 100.0f;
    void KeepInScrollLimits();
    void SpeedUpMidItems();
    void AddSpeedMidItems(float distance);
    void ShowEnvironmentItems();
    engine::Routine showMidItems();

private:
    void fireworks();
    void hideBar();
    bool blocked() const;
};
