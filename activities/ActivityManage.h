#pragma once
// The map scene's activity hub. It holds every activity's map button and pop-up template,
// opens the pop-ups (from a tap or from the map's pop-up chain), starts and closes the solo
// track (Ice, Pearl, RichMan) and the energy track (OneWin, TotalWin) that the daily draw hands
// it, advances the solo track's reward steps once a reward was claimed, forwards claimed rewards
// to the open event pop-ups and loads the level scene for a solo activity level.
//
// All activity state lives in the saved state; the hub keeps references to scene objects and a
// few transient flags. The map scene creates it (map/MapScene_Activities.cpp) with its buttons
// and templates; each pop-up template is registered by its own file (activities/ActivityPopups.h).
//
// The hub is the activities' way to the map scene: its definitions live with the map
// (map/ActivityManage.cpp), so the pop-ups continue the map's chain, run the daily draw and
// open the map's gift box through it without reaching up into the map themselves.
//
// Sections: templates and buttons | transient state | event buttons | track buttons | taps |
// opening | tracks | rewards | activity levels | test reset | the map scene.

#include <cstdint>
#include <string>
#include <vector>

#include "activities/ZQ_TaskManager.h"
#include "engine/AsyncOperation.h"
#include "engine/Curve.h"
#include "engine/Object.h"
#include "engine/Render.h"
#include "engine/Routine.h"
#include "foundation/enums/ActivityInfo.h"
#include "foundation/enums/ActivityName.h"
#include "foundation/enums/ActivityReward.h"

class ActivityPopupBase;
class Map_SpecialButton;
namespace engine {
class Template;
}

// The pop-up that closed, naming the step of the map's pop-up chain that follows it.
enum class ActivityChainStep : std::int32_t {
    ValentineDay,    // -> ActivityValentineDayShowEnd
    LuckyEggs,       // -> AcitivityLuckyEggsShowEnd
    DeliciousCandy,  // -> AcitivityDeliciousCandyShowEnd
    CandyBoom,       // -> AcitivityCandyBoomShowEnd
    Solo,            // -> ActivityPopupShowEnd (Ice, Pearl, RichMan)
    WateringTree,    // -> OnActivityWateringTreeEnd
    LilySale,        // -> OnActivityLilySaleEnd
    DoubleSweet,     // -> OnDoubleSweetShowEnd
    Fertilizer,      // -> OnFertilizerFlowerEnd
    ChallengeUnFull, // -> OnActivityChallengeUnFullLeveEnd
    Energy,          // -> ActivityPopupEnergyShowEnd(isOpen)
    MonthlyCalendar, // -> OnMonthlyActivityCalendarShowEnd(isOpen)
    MonthlyRefresh,  // -> ShowMonthlyRefreshEnd (the calendar's first close after a draw)
};

class ActivityManage : public engine::Component {
public:
    // The map scene's hub; none outside the map scene.
    static ActivityManage* instance() { return _instance.get(); }
    static ActivityManage* Instance() { return _instance.get(); }

    // ---- templates and buttons (set by the map scene, read by code) ------------------------
    std::vector<const engine::Template*> activityPopups;       // solo, by ActivityName 0..2
    std::vector<const engine::Template*> activityEnergyPopups; // by energy index ([0] none)
    const engine::Template* activityDeliciousCandyPopup = nullptr;
    const engine::Template* activityLuckyEggsPopup = nullptr;
    const engine::Template* activityCandyBoomPopup = nullptr;
    const engine::Template* activityJokerPopup = nullptr;
    const engine::Template* activityLilySalePopup = nullptr;
    const engine::Template* activityChallengeUnFullPopup = nullptr;
    const engine::Template* activityValentineDayPopup = nullptr;
    const engine::Template* activityWateringTreePopup = nullptr;
    const engine::Template* activityFertilizerPopup = nullptr;
    const engine::Template* activityDoubleSweetPopup = nullptr;
    const engine::Template* MonthlyActivityCalendar = nullptr;

    engine::Ref<engine::GameObject> activityButton;        // the solo track
    engine::Ref<engine::GameObject> _activityEnergyButton; // the energy track
    engine::Ref<engine::GameObject> activityDeliciousCandyButton, activityLuckyEggsButton,
        activityCandyBoomButton, activityJokerButton, activityLilySaleButton,
        activityChallengeUnFullButton, activityValentineDayButton, activityWateringTreeButton,
        activityFertilizerButton, activityDoubleSweetButton;

    std::vector<engine::SpriteRef> activitySprite;        // solo icons by ActivityName 0..2
    std::vector<engine::SpriteRef> activityEnergySprite;  // energy icons by energy index
    std::vector<engine::SpriteRef> activityBtnBgSprites;  // [0] solo, [1] energy
    std::vector<engine::SpriteRef> activityTimeBgSprites; // [0] solo, [1] energy
    engine::AnimationCurve activityIconCurve = engine::AnimationCurve::EaseInOut(0, 0, 1, 1);

    // ---- transient state -------------------------------------------------------------------
    bool isRefresh = false;                  // the solo pop-up runs the daily draw when it closes
    bool activityIsFail = false;             // the last solo level was lost after a heart was spent
    bool isRefreshEnergy = false;            // the energy pop-up runs the daily draw when it closes
    engine::Ref<engine::GameObject> popupGo; // the solo pop-up last opened
    engine::Ref<engine::GameObject> popupEnergyGo, popupDeliciousCandyGo, popupLuckyEggsGo,
        popupCandyboomGo, popupJokerGo, popupLilySaleGo, popupChallengeUnFullGo,
        popupValentineDayGo, popupWateringTreeGo, popupFertilizerGo, popupDoubleSweetGo;
    // The open monthly calendar.
    static inline engine::Ref<engine::GameObject> monthlyActivityObj;
    // An activity level's load, held until the loading curtain releases it.
    engine::AsyncOperation async;

    void Awake() override;
    void OnDestroy() override;

    // ---- map buttons of the events ---------------------------------------------------------
    // Each shows or hides one button; a shown, active button pulses and initialises its
    // Map_SpecialButton with its kind.
    void SetDeliciousCandyActivityOpen(bool isOpen);
    void SetLuckyEggsActivityOpen(bool isOpen);
    void SetCandyBoomActivityOpen(bool isOpen);
    void SetJokerActivityOpen(bool isOpen);
    void SetLilySaleActivityOpen(bool isOpen);
    void SetChallengeUnFullActivityOpen(bool isOpen);
    void SetValentineDayActivityOpen(bool isOpen);
    void SetWateringTreeActivityOpen(bool isOpen);
    void SetFertilizerActivityOpen(bool isOpen);
    void SetDoubleSweetActivityOpen(bool isOpen);
    // Shows the DeliciousCandy, LuckyEggs and CandyBoom buttons whose events run; how many.
    int RefreshNewActivityButtonState();
    void AddDeliciousCandyProgress(float rate);
    void AddCandyBoomProgress(float rate);
    void AddLuckyItem(int index);

    // ---- map buttons of the tracks ---------------------------------------------------------
    void ChangeActivityButtonState(bool isOpen);
    void UpdateActivityButton();
    void ChangeActivityEnergyButtonState(bool isOpen);
    void UpdateActivityEnergyButton(bool isJump);
    // A fly-in reached the button of its type: the button swells and settles back.
    void FlyActivityEnergyButton(const engine::AnimationCurve& cur, ZQ_FlyItemType type);
    // The button a fly-in of that type flies to (none when the scene has none).
    engine::GameObject* FlyTargetButton(ZQ_FlyItemType type) const;

    // ---- tap handlers (each locked for 1 s by its own name) --------------------------------
    void ActivityButtonClick();
    void ActivityEnergyButtonClick();
    void ActivityDeliciousButtonClick();
    void ActivityLuckyEggsButtonClick();
    void ActivityCandyBoomButtonClick();
    void ActivityJokerButtonClick();
    void ActivityLilySaleButtonClick();
    void ActivityChallengeUnFullButtonClick();
    void ActivityValentineDayButtonClick();
    void ActivityDoubleSweetButtonClick();
    void ActivityFertilizerButtonClick();
    void ActivityWateringTreeButtonClick();

    // ---- opening the pop-ups (isClick: from a tap, else from the map's chain) --------------
    // Each answers the pop-up it opened, or none when it opened none (already open, no
    // template, run over); the chain then goes on at once.
    ActivityPopupBase* OpenDeliciousActivityPopup(bool isClick);
    ActivityPopupBase* OpenLuckyEggsActivityPopup(bool isClick);
    ActivityPopupBase* OpenCandyBoomActivityPopup(bool isClick);
    ActivityPopupBase* OpenActivityJokerPopup(bool isClick);
    ActivityPopupBase* OpenActivityLilySalePopup(bool isClick);
    ActivityPopupBase* OpenActivityChallengeUnFullPopup(bool isClick);
    ActivityPopupBase* OpenValentineDayPopup(bool isClick);
    ActivityPopupBase* OpenDoubleSweetPopup(bool isClick);
    ActivityPopupBase* OpenFertilizerPopup(bool isClick);
    ActivityPopupBase* OpenWateringTreePopup(bool isClick);
    // The solo pop-up (a new one on every call); a run marked ended is closed instead.
    ActivityPopupBase* OpenActivityPopup(bool isClick);
    ActivityPopupBase* OpenActivityEnergyPopup(bool isClick);
    // The monthly calendar, handed both flags (bCallEndFunc: the chain goes on when it closes).
    static void OpenMonthlyActivityCalendarUI(bool isOpen = false, bool bCallEndFunc = false);

    // ---- the tracks (started and closed by the daily draw) ---------------------------------
    void RefreshActivity(const ActivityInfo& info, int i);
    void CloseActivity();
    void RefreshActivityEnergy(const ActivityInfo& activityInfo, int i, bool isNeedPopup);
    void CloseActivityEnergy();
    void ChangeActivityEnergy();
    // Whether an activity counts this month: the watering, fertilizer and double-sweet events
    // only while their month window is open, every other one always.
    static bool bInActivityTime(ActivityName actName);

    // ---- rewards ---------------------------------------------------------------------------
    // The gift pack of a solo reward step was claimed: the next step, or the run's end.
    void ReceivedRewardCallBack();
    void ReceivedRewardCallBack_WateringTree();
    void ReceivedRewardCallBack_Fertilizer();
    void ReceivedRewardCallBack_DoubleSweet();
    void ReceivedRewardCallBack_ChallengeUnFull();
    void ReceivedRewardCallBack_TotalWin();
    // Shows the current solo reward step and pays it itself.
    void OpenActivityGiftPack();
    void ReceiveReward(const std::vector<ActivityReward>& rewards);

    // ---- activity levels -------------------------------------------------------------------
    // The play button of a solo pop-up: the activity level loads behind the curtain.
    void GoActivityCheckpoint();
    // The curtain closed: the level scene loads, activation held for the curtain.
    void LoadLevelScene();

    // ---- test reset (button handler) -------------------------------------------------------
    void ChangeActivity();

    // ---- the map scene (each does nothing outside the map scene) --------------------------
    // Continues the map's pop-up chain with the step that follows `closed`.
    static void ContinueChain(ActivityChainStep closed, bool isOpen = false);
    // The daily activity draw.
    static void RefreshAllActivityNew();
    // The energy pop-ups' play button: the step to a new level, else the level-start pop-up.
    static void ActivityEnergyPlay();
    // The map's gift box for reward step `index` of the activity (its pack pays the prize and
    // calls the hub back).
    static void OpenActivityRewards(ActivityName name, int index);
    // The solo level (or dice point) reached before a lost run was put back to its start.
    static int LastActivityLevel();
    // Redraws the top bar's gold counter.
    static void RefreshGold();

private:
    ActivityPopupBase* OpenEvent(const engine::Template* tpl, engine::Ref<engine::GameObject>& slot,
                                 bool isClick, ActivityName name);
    ActivityPopupBase* Create(const engine::Template* tpl, engine::Ref<engine::GameObject>& slot);
    void SetEventButton(engine::Ref<engine::GameObject>& button, bool isOpen, int specialBtnType);
    void StartPulse(engine::GameObject& button);
    // The open pop-up in that slot, if any.
    static ActivityPopupBase* Open(const engine::Ref<engine::GameObject>& slot);
    engine::Routine coFlyButton(engine::Ref<engine::GameObject> button, engine::AnimationCurve cur);
    engine::Routine coLoadLevelScene();
    // The step advance after the step index moved on: the run's end or the next step.
    void AdvanceSoloStep();
    static inline engine::Ref<ActivityManage> _instance;
};
