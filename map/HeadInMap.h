#pragma once
// The map's top bar: the gold counter that gold rewards fly into, the lives counter with its
// countdown to the next heart or of unlimited lives, and the buttons that open the coin shop,
// the lives pop-up and the special offer. It only shows the saved state: every number is read
// when it is drawn.
#include <functional>
#include <vector>
#include <string>

#include "engine/Curve.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/Routine.h"
#include "foundation/enums/ResourceType.h"

class ActivityManage;
namespace engine {
class Template;
class Text;
} // namespace engine

class HeadInMap : public engine::Component {
public:
    static inline engine::Ref<HeadInMap> Instance;
    // Builds the bar's look on a template root (the map scene's top-bar template).
    static void Build(engine::GameObject& root);

    // Pop-up templates.
    const engine::Template* Shop = nullptr;
    const engine::Template* GetMore = nullptr;
    const engine::Template* m_SpecialOffer = nullptr;
    const engine::Template* SkinSystem = nullptr;
    const engine::Template* GetGoldenPigCanvas = nullptr;
    const engine::Template* NoviceCanvas = nullptr;
    const engine::Template* WeeklyCanvas = nullptr;
    const engine::Template* SkinSaleSummerCanvas = nullptr;
    const engine::Template* FreeCoin = nullptr;
    // Where the offer pop-ups' own code registers their templates; a button whose template is
    // not set looks there when tapped.
    static constexpr const char* kGoldenPigCanvas = "LevelRes/UI/GetGoldenPig";
    static constexpr const char* kNoviceCanvas = "LevelRes/UI/Popup_Novice";
    static constexpr const char* kWeeklyCanvas = "LevelRes/UI/Popup_Weekly";
    static constexpr const char* kSkinSaleSummerCanvas = "LevelRes/UI/Popup_SkinSale";
    static constexpr const char* kSpecialOffer = "LevelRes/UI/SpecialOfferManager";
    static constexpr const char* kFreeCoin = "LevelRes/UI/FreeCoinManager";
    const engine::Template* _FlyGold = nullptr;
    engine::AnimationCurve _FlyGoldCurve;
    engine::Ref<engine::Text> m_Gold, m_heart, m_Timer, _timerFullTxt;
    engine::Ref<engine::GameObject> SpecialOfferButton, _goldImgTrans, _goldTrans, _heartTrans;
    engine::Ref<engine::GameObject> m_transform, m_head, AddGold, AddHeart, AddHeart_Image,
        LifeUnlimitedImage;
    // The piggy-bank button (its parent is its slot; its first child holds "fill" and a text),
    // the offer buttons with their countdowns, the free-coins button and the calendar button.
    engine::Ref<engine::GameObject> _goldPig, noviceButton, weeklyButton, skinButtonSummer,
        GoldAdsButton, goldAdsTimeGo, AdsRedPoint, MonthlyActivityCalendarBtn;
    engine::Ref<engine::Text> noviceTimeText, weeklyTimeText, saleSkinTimeText, goldAdsTimeText;
    engine::AnimationCurve goldenPigButtonCurve, goldenPigButtonScaleAppear, _MoveCurve,
        _ColorCurve, _ScaleCurve;

    float m_time = 1800;
    bool isTimerStart = true;
    bool isLifeUnlimited = false;
    float refreshTime = 0.5f;
    int TimeUnit = 0;
    int minutes = 0, seconds = 0;
    int checkTimeCalls = 0;
    // Gold saved already whose coins are still flying in: the counter shows it as they land.
    int flyingGold = 0;
    bool m_bNewShowGoldenPigBtn = false;
    bool m_bNewMonthlyActivityCalendarBtn = false;
    engine::Ref<engine::Transform> m_kMonthlyEffect;
    // Where a won level's fly-in tokens land and show their labels, by ZQ_FlyItemType.
    std::vector<engine::Ref<engine::Transform>> _flyAddItemPosTrans, _addCountPosTrans;
    // Points the fly-ins of the activity records at the hub's buttons (by ZQ_FlyItemType).
    void SetActivityFlyTargets(const ActivityManage& hub);
    // Pop-ups the buttons opened (the window and the tests read them).
    int shopOpened = 0, getMoreOpened = 0;

    void Awake() override { Instance = this; }
    void OnDestroy() override;
    void Start() override;
    void Update() override;
    void OnApplicationPause(bool paused) override;

    // Redraws the lives area from the saved state.
    void checkTime();
    // Shows the saved gold (after the delay when above 0).
    void refreshGold(float timeDelay = 0);
    // Shows the bar's gold group again (the coin shop hid it).
    void ShowGold();
    // Adds the gold to the saved state at once, then flies coins into the counter; the callback
    // runs as each coin lands.
    void AddGoldFly(int tatalGold, ResourceItemType itemType, int type,
                    std::function<void()> callBackFun);
    engine::Vector3 GetHeartPos();
    // The redraw's countdown ("30:5": no padding) and the per-frame one ("09:05").
    static std::string TimerText(int seconds);
    static std::string CountdownText(int seconds);
    void OnButtonClick(engine::GameObject* node);
    void ClickSpecialOfferButton();
    void ClickSkinSystemEntranceButton();

    // The piggy-bank button: drawn from the saved coins, pulsing; punched when the win's coins
    // land; flown in from the map on its level; removed once the bank is bought.
    void InitializeGoldenPig(bool isJump);
    void FlyGoldPig(const engine::AnimationCurve& curve);
    void DestroyGoldenPigBtn(float delayTime);
    void UnlockGoldPig(engine::GameObject* pigIcon);
    // The piggy-bank button drawn with c coins; a pending fly-in's count is never "FULL".
    void DrawGoldenPig(int coins, bool pending = false);
    // Offer buttons: their exits after a purchase or when their time is up.
    void DisappearNoviceBtn(float delayTime);
    void DisappearWeeklyBtn(float delayTime);
    void DisappearSaleSkinBtn(float delayTime);
    void UpdateGoldAdsTime();
    // The calendar button's first appearance and its glow while a prize waits.
    void UnlockMonthlyActivityCalendar(engine::GameObject* iconTrans);
    void CheckShowMonthlyActivityEffect();
    // Buttons of the bar's column.
    void GoldAdsClick();
    void ClickNoviceButton();
    void ClickWeeklyButton();
    void ClickSkinSaleSummerButton();
    void ClickMonthlyActivityCalendarBtn();
    void ClickGoldenPigBtn();
    void ClearData();
    // Pop-ups the column's buttons opened, by template path (the window and the tests read it).
    std::vector<std::string> opened;

private:
    void ShowHeart();
    void StartButtons();
    void GoldenPigJump();
    void DespawnMonthlyEffect();
    void Disappear(engine::GameObject* button, float delayTime, std::function<void()> after,
                   float scale);
    bool OpenPopup(const engine::Template*& field, const char* path);
    engine::Routine Countdown(engine::Ref<engine::Text> text, int (*left)(),
                              std::function<void()> atEnd);
    engine::RoutineHandle _noviceTimer{}, _weeklyTimer{}, _skinSaleTimer{}, _goldAdsTimer{};
    engine::Routine GoldFly(int total, int count, int goldAdd, int startGold,
                            std::function<void()> callBackFun);
    engine::RoutineHandle _coGoldFly{};
    int shownGold_ = -1; // the counter while coins land, -1 the saved gold
};
