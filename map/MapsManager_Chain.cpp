// The map's pop-up chain: when the map starts, the pop-ups that are due open one after the
// other, never two at a time. Each step either opens its pop-up, whose close calls the next
// step, or calls the next step at once:
//   first dialog -> daily bonus -> rating -> the win's fly-in -> month notice -> VIP offer at
//   its level -> novice or weekly offer -> Valentine's pop-up -> the activities' pop-ups ->
//   monthly calendar -> last step (calendar glow, the marker's step or the level's start
//   pop-up, the joker's day, the VIP offer once a day).
#include <string>

#include "activities/ActivityManage.h"
#include "activities/ActivityPopupBase.h"
#include "activities/Activity_Config.h"
#include "activities/ZQ_TaskManager.h"
#include "engine/Debug.h"
#include "engine/Prefs.h"
#include "engine/Resources.h"
#include "engine/Transform.h"
#include "engine/Ui.h"
#include "foundation/helpers/Common_Expand.h"
#include "foundation/saved/M_GameData.h"
#include "foundation/tuning/M_Functions.h"
#include "foundation/tuning/Vals.h"
#include "foundation/text/TapHint.h"
#include "foundation/widgets/WidgetKit.h"
#include "level/MapGuides.h"
#include "map/HeadInMap.h"
#include "map/Map_Sources.h"
#include "map/MapsManager.h"
#include "map/MonthlyRefreshItem.h"
#include "shop/AddFlyCanvas.h"
#include "shop/DailyBonus.h"
#include "shop/Popup_Novice.h"
#include "shop/Popup_Weekly.h"
#include "shop/SpecialOfferManager.h"
#include "ui/PopupManager_Fabulous.h"

namespace {

// Key under which the greeting's template is looked up; RegisterFirstDialog registers its builder
// under the same key, so both uses must keep to this one constant.
constexpr const char* kFirstDialogTemplate = "LevelRes/UI/FirstDialog";

// Registers a builder instead of building anything now: the lambda runs on the root object of the
// dialog and assembles canvas, button, bubble and text in code. ShowFirstDailog calls this only
// when no template is found under the key.
void RegisterFirstDialog() {
    engine::Resources::RegisterTemplate(kFirstDialogTemplate, [](engine::GameObject& root) {
        WidgetKit::MakeCanvasOn(root, 230);
        root.AddComponent<engine::CanvasGroup>();
        auto& d = root.AddComponent<GuideManager_FirstDialog>();
        // The tap handler holds a Ref rather than the reference d, so a tap that comes after the
        // dialog is gone finds null and does nothing.
        engine::Ref<GuideManager_FirstDialog> ref(&d);
        // The whole screen takes the tap that moves the greeting on.
        engine::Button& tap =
            WidgetKit::MakeButton(root.transform(), "Button", "", {0, 0}, {1080, 1920},
                                  engine::Color{0, 0, 0, 0.5f}, [ref] {
                                      if (GuideManager_FirstDialog* g = ref.get())
                                          g->ClickCloseBtn();
                                  });
        engine::GameObject& bubble = WidgetKit::MakePanel(tap.transform(), "Bubble", {0, -500},
                                                          {900, 360}, engine::Color{1, 1, 1, 1});
        // The dialog component gets its text field here, because a template built in code has no
        // other place that links the two. The text starts empty.
        d.m_DailogText = &WidgetKit::MakeText(bubble.transform(), "Text", "", {0, 25}, {860, 280},
                                              48, engine::Color{0.3f, 0.18f, 0.1f, 1});
        TapHint::Make(bubble.transform(), {0, -145}, 860, engine::Color{0.55f, 0.45f, 0.4f, 1});
    });
}

// A novice or weekly offer the chain opened and that has not yet handed the chain on.
bool g_offerHoldsChain = false;

// Hands the chain on once the offer is gone, unless its close already did.
engine::Routine AfterOffer(engine::Ref<engine::GameObject> offer, engine::Ref<MapsManager> map) {
    // Polls the Ref until the offer object no longer exists, so the chain also goes on when the
    // offer disappears without calling the next step itself.
    co_await engine::WaitUntil{[offer] { return !offer.get(); }};
    // A cleared flag means NoviceOrWeeklyShowEnd has already run while the offer was closing.
    // Going on here as well would run the rest of the chain twice.
    if (!g_offerHoldsChain) co_return;
    g_offerHoldsChain = false;
    if (MapsManager* m = map.get()) m->NoviceOrWeeklyShowEnd();
}

// Opens an activity pop-up through the hub; false when none opened (no hub, no template,
// already open), and the chain then goes straight on.
bool Opened(ActivityManage* hub, ActivityPopupBase* (ActivityManage::*open)(bool)) {
    // The null test on hub must come first, as the call through the member pointer needs an
    // object. A null result from the open method is reported as false, and the calling step then
    // moves on.
    return hub && (hub->*open)(false) != nullptr;
}

// Wraps a chain step as a callback without arguments that may outlive the map. It keeps a Ref and
// looks the map up at call time, so a pop-up closing or a delay ending after the map is gone does
// nothing. The step itself is copied into the callback.
template <class F> auto Guarded(MapsManager* m, F step) {
    engine::Ref<MapsManager> self(m);
    return [self, step] {
        if (MapsManager* s = self.get()) step(*s);
    };
}

} // namespace

// The question has a side effect: a true answer saves the key at once, so the next call returns
// false even at the same level. Call it only where the dialog will really be shown.
bool MapsManager::NeedShowFirstDialog() {
    if (M_GameData::getLastLevel() != 2 || engine::Prefs::GetInt("ShowFirstDialogKey", 0) != 0)
        return false;
    engine::Prefs::SetInt("ShowFirstDialogKey", 1);
    return true;
}

void MapsManager::ShowFirstDailog(bool bMonth) {
    if (!m_Popup_FirstDialog) {
        // A template already registered under the key is used as it is; the one built in code only
        // fills the gap. The pointer is then kept in the member, so later calls skip the lookup.
        if (!engine::Resources::FindTemplate(kFirstDialogTemplate)) RegisterFirstDialog();
        m_Popup_FirstDialog = engine::Resources::FindTemplate(kFirstDialogTemplate);
    }
    auto* d = engine::Instantiate(*m_Popup_FirstDialog, engine::Vector3{}, engine::Vector3{})
                  .GetComponent<GuideManager_FirstDialog>();
    if (!d) {
        engine::Debug::LogError("map: the first dialog has no GuideManager_FirstDialog");
        // Without the component nobody would ever call _onDialogEnd, so the chain is moved on by
        // hand.
        ShowFirstDialogEnd();
        return;
    }
    // The end handler is set before Init, so it is in place from the moment the dialog starts.
    d->_onDialogEnd = Guarded(this, [](MapsManager& m) { m.ShowFirstDialogEnd(); });
    d->Init(bMonth);
}

// With no free turn to offer, the daily bonus is skipped and its close step runs at once with
// delay 0. Otherwise the bonus hands back its own delay when it closes.
void MapsManager::ShowFirstDialogEnd() {
    if (!M_GameData::CheckFreeTurnReward()) {
        DailyBonusClose(0);
        return;
    }
    m_HaveUIShow = true;
    engine::Ref<MapsManager> self(this);
    DailyBonus::Open([self](float delay) {
        if (MapsManager* m = self.get()) m->DailyBonusClose(delay);
    });
}

// The rating check sits inside the step, so with a positive delay it is made after the wait, not
// before. A delay of 0 runs the step within this call.
void MapsManager::DailyBonusClose(float delay) {
    auto step = Guarded(this, [](MapsManager& m) {
        if (!M_GameData::GetIsReadyToShowFabulous()) {
            // The 1 and the 0 below are the delay handed to the win's fly-in: 1 when no rating
            // pop-up came up, 0 when the player has just closed one.
            m.FabulousClose(1);
            return;
        }
        m.m_HaveUIShow = true;
        PopupManager_Fabulous::Open(Guarded(&m, [](MapsManager& n) { n.FabulousClose(0); }));
    });
    if (delay > 0)
        Common_Expand::delayCall(this, step, delay);
    else
        step();
}

// The fly-in needs both queued data and a registered template; if either is missing, the chain
// goes on at once.
void MapsManager::FabulousClose(float delay) {
    const engine::Template* fly = engine::Resources::FindTemplate(AddFlyCanvas::TemplatePath);
    if (ZQ_TaskManager::GetInstance().addFlyProcessDatas.empty() || !fly) {
        AddFlyShowEnd();
        return;
    }
    engine::GameObject& canvas = engine::Instantiate(*fly, engine::Vector3{}, engine::Vector3{});
    // Kept in the member because AddFlyShowEnd is the one that destroys the canvas, also on the
    // error path below.
    AddFlyGo = &canvas;
    auto* c = canvas.GetComponent<AddFlyCanvas>();
    if (!c) {
        engine::Debug::LogError("map: the fly-in canvas has no AddFlyCanvas");
        AddFlyShowEnd();
        return;
    }
    c->onShowEnd = Guarded(this, [](MapsManager& m) { m.AddFlyShowEnd(); });
    c->AddFlyCanvasShow(delay);
}

// Reached both after a fly-in and without one, so AddFlyGo may be null here.
void MapsManager::AddFlyShowEnd() {
    if (engine::GameObject* go = AddFlyGo.get()) engine::Destroy(go);
    AddFlyGo.reset();
    const Map_Sources* src = Map_Sources::_Inst();
    // Without a Map_Sources the level is -1, which fails the >= 0 test below and rules the notice
    // out. With a level of, say, 20, the notice needs a last level of 21 or more.
    const int calendarLevel = src ? src->GetLevel(33) : -1;
    // The order of these tests matters: CheckAndClearState is called only when the calendar button
    // can be shown, but before the level is compared, so it also runs when the level then rules
    // the notice out.
    if (M_GameData::CanShowMonthlyActivityCalendarBtn() && M_GameData::CheckAndClearState() &&
        calendarLevel >= 0 && M_GameData::getLastLevel() > calendarLevel) {
        // The new month's notice; its tap hands the chain on.
        m_HaveUIShow = true;
        if (!MonthlyRefreshItem::Create()) ShowMonthlyRefreshEnd();
        return;
    }
    TaskPopupShowEnd();
}

void MapsManager::ShowMonthlyRefreshEnd() {
    TaskPopupShowEnd();
}

// Handles the VIP offer on exactly the start level, and only while a new level is open. Levels
// above it are left to the daily offer in OnMonthlyActivityCalendarShowEnd, so the two never meet
// on the same level.
void MapsManager::TaskPopupShowEnd() {
    if (M_GameData::getIsOpenNewLevel() &&
        M_GameData::getLastLevel() == Vals::Inst()._VIPStartLevel) {
        m_HaveUIShow = true;
        Common_Expand::delayCall(
            this,
            Guarded(this,
                    [](MapsManager& m) {
                        SpecialOfferManager* offer = SpecialOfferManager::Open();
                        if (!offer) {
                            m.VIPPopupShowEnd();
                            return;
                        }
                        // Runs once, however the offer goes.
                        offer->AutoStart(Guarded(&m, [](MapsManager& n) { n.VIPPopupShowEnd(); }));
                    }),
            VIPdelay);
        return;
    }
    VIPPopupShowEnd();
}

// At most one of the two offers opens in a pass, and the novice offer is asked first.
void MapsManager::VIPPopupShowEnd() {
    if (!M_GameData::isAlreadyShowNovice && M_GameData::CanShowNoviceActivity()) {
        // Set before the offer is opened, so a failed Open is not tried again while the flag stays
        // set.
        M_GameData::isAlreadyShowNovice = true;
        m_HaveUIShow = true;
        Popup_Novice* offer = Popup_Novice::Open();
        HoldChainUntilGone(offer ? &offer->gameObject() : nullptr);
        return;
    }
    if (!M_GameData::isAlreadyShowWeekly && M_GameData::CanShowWeeklyActivity()) {
        M_GameData::isAlreadyShowWeekly = true;
        m_HaveUIShow = true;
        Popup_Weekly* offer = Popup_Weekly::Open();
        HoldChainUntilGone(offer ? &offer->gameObject() : nullptr);
        return;
    }
    NoviceOrWeeklyShowEnd();
}

// A null offer means nothing opened, so there is nothing to wait for and the next step runs
// directly.
void MapsManager::HoldChainUntilGone(engine::GameObject* offer) {
    if (!offer) {
        NoviceOrWeeklyShowEnd();
        return;
    }
    // Raised before the coroutine starts, since AfterOffer ends without doing anything if it finds
    // the flag down.
    g_offerHoldsChain = true;
    StartCoroutine(
        AfterOffer(engine::Ref<engine::GameObject>(offer), engine::Ref<MapsManager>(this)));
}

void MapsManager::NoviceOrWeeklyShowEnd() {
    // Lowered first, whoever the caller is, so that a waiting AfterOffer sees the chain has moved
    // on and stays quiet.
    g_offerHoldsChain = false;
    if (M_GameData::m_bIsAutoOpenValentineUI) {
        // A heart was collected in the last level; the pop-up's close clears the flag.
        if (Opened(ActivityManage::instance(), &ActivityManage::OpenValentineDayPopup)) {
            m_HaveUIShow = true;
            return;
        }
        // No pop-up came up whose close could clear the flag, so it is cleared here.
        M_GameData::m_bIsAutoOpenValentineUI = false;
    }
    ActivityValentineDayShowEnd();
}

// The step methods bear the name of the pop-up that has just ended and decide on the following
// one: this one runs after Valentine's and tries the lucky eggs.
void MapsManager::ActivityValentineDayShowEnd() {
    if (M_GameData::IsLuckyEggReady() ||
        M_GameData::CanShowCurrentActivityFirstOfDay(M_GameData::GetLuckyEggsTimeLeftInSeconds(),
                                                     "LuckyEgg")) {
        if (Opened(ActivityManage::instance(), &ActivityManage::OpenLuckyEggsActivityPopup)) {
            m_HaveUIShow = true;
            // The day is marked only once the pop-up is really open. If it could not open, the
            // chain goes on and the day stays free for another try.
            M_GameData::SetShowCurrentActivityFirstOfDay("LuckyEgg");
            return;
        }
    }
    AcitivityLuckyEggsShowEnd();
}

void MapsManager::AcitivityLuckyEggsShowEnd() {
    if (M_GameData::IsDeliciousCandyPopupReadyShow() ||
        M_GameData::CanShowCurrentActivityFirstOfDay(
            M_GameData::GetDeliciousCandyTimeLeftInSeconds(), "DeliciousCandy")) {
        if (Opened(ActivityManage::instance(), &ActivityManage::OpenDeliciousActivityPopup)) {
            m_HaveUIShow = true;
            M_GameData::SetShowCurrentActivityFirstOfDay("DeliciousCandy");
            // The ready flag is lowered only after a successful open, so a failed one leaves the
            // request standing for a later pass.
            M_GameData::IsDeliciousCandyPopupReadyShow(false);
            return;
        }
    }
    AcitivityDeliciousCandyShowEnd();
}

void MapsManager::AcitivityDeliciousCandyShowEnd() {
    if (M_GameData::IsCandyBoomPopupReadyShow() ||
        M_GameData::CanShowCurrentActivityFirstOfDay(M_GameData::GetCandyBoomTimeLeftInSeconds(),
                                                     "CandyBoom")) {
        if (Opened(ActivityManage::instance(), &ActivityManage::OpenCandyBoomActivityPopup)) {
            m_HaveUIShow = true;
            M_GameData::SetShowCurrentActivityFirstOfDay("CandyBoom");
            M_GameData::IsCandyBoomPopupReadyShow(false);
            return;
        }
    }
    AcitivityCandyBoomShowEnd();
}

void MapsManager::AcitivityCandyBoomShowEnd() {
    // The key carries the index, so each activity has its own first-of-day mark: index 3 gives
    // "Activity3". It is built once, so the test and the later marking use the same key.
    const std::string mark = "Activity" + std::to_string(M_GameData::GetActivityIndex());
    // When the pop-up was asked for, UpdateActivity is not called at all. Otherwise its answer
    // says whether the run goes on, and a plain 1 is passed where other steps pass the seconds
    // left.
    if (isNeedOpenActivityPopup ||
        (UpdateActivity() && M_GameData::CanShowCurrentActivityFirstOfDay(1, mark))) {
        // Cleared before the attempt, so one request gives one try even if the pop-up does not
        // open.
        isNeedOpenActivityPopup = false;
        if (Opened(ActivityManage::instance(), &ActivityManage::OpenActivityPopup)) {
            m_HaveUIShow = true;
            M_GameData::SetShowCurrentActivityFirstOfDay(mark);
            return;
        }
    }
    OnActivityWateringTreeEnd();
}

void MapsManager::ActivityPopupShowEnd() {
    OnActivityWateringTreeEnd();
}

void MapsManager::OnActivityWateringTreeEnd() {
    if (M_GameData::CanShowCurrentActivityFirstOfDay(M_GameData::GetLilySaleTimeLeftInSeconds(),
                                                     "LilySale")) {
        // The sale's pop-up does not hold back the daily VIP offer.
        if (Opened(ActivityManage::instance(), &ActivityManage::OpenActivityLilySalePopup)) {
            M_GameData::SetShowCurrentActivityFirstOfDay("LilySale");
            return;
        }
    }
    OnActivityLilySaleEnd();
}

void MapsManager::OnActivityLilySaleEnd() {
    if (M_GameData::IsInDoubleSweetActivityTime() &&
        (M_GameData::bNeedShowDoubleSweetUI ||
         (M_GameData::CanReceiveDoubleSweetReward() &&
          M_GameData::CanShowCurrentActivityFirstOfDay(1, "DoubleSweetActivity")))) {
        // Read before the pop-up opens, so nothing the pop-up does can alter it. Without a reward,
        // the pop-up came up through bNeedShowDoubleSweetUI alone and the day is left unmarked.
        const bool reward = M_GameData::CanReceiveDoubleSweetReward();
        if (Opened(ActivityManage::instance(), &ActivityManage::OpenDoubleSweetPopup)) {
            if (reward) M_GameData::SetShowCurrentActivityFirstOfDay("DoubleSweetActivity");
            return;
        }
    }
    OnFertilizerFlowerEnd();
}

void MapsManager::OnDoubleSweetShowEnd() {
    OnFertilizerFlowerEnd();
}

void MapsManager::OnFertilizerFlowerEnd() {
    if (M_GameData::CanShowCurrentActivityFirstOfDay(
            M_GameData::GetChallengeUnFullTimeLeftInSeconds(), "ChallengeUnFullLevel") ||
        M_GameData::bCanShowChallengeUnFullLevel) {
        // Cleared before the attempt, unlike the day mark, which is set only on success. Like the
        // two steps before it, this one leaves m_HaveUIShow alone, so the daily VIP offer can
        // still come.
        M_GameData::bCanShowChallengeUnFullLevel = false;
        if (Opened(ActivityManage::instance(), &ActivityManage::OpenActivityChallengeUnFullPopup)) {
            M_GameData::SetShowCurrentActivityFirstOfDay("ChallengeUnFullLevel");
            return;
        }
    }
    OnActivityChallengeUnFullLeveEnd();
}

void MapsManager::OnActivityChallengeUnFullLeveEnd() {
    ActivityManage* hub = ActivityManage::instance();
    // Every path that wants the energy pop-up goes through this, so a failed open always falls
    // through to ActivityPopupEnergyShowEnd and the chain cannot stop here.
    auto openEnergy = [this, hub] {
        if (Opened(hub, &ActivityManage::OpenActivityEnergyPopup)) {
            m_HaveUIShow = true;
            return;
        }
        ActivityPopupEnergyShowEnd(false);
    };
    const int index = M_GameData::GetActivityEnergyIndex();
    // This branch returns on every path, so the prize and first-of-day checks further down apply
    // only when the flag is off.
    if (M_GameData::isOpenActvivtyEnergyPopup) {
        // The last level was started on the newest level inside a track.
        if (index == 1) {
            // The win streak goes straight on to the new level; without one the chain ends.
            if (M_GameData::getIsOpenNewLevel()) {
                m_HaveUIShow = true;
                StartCoroutine(OpenNextLevel());
            }
            // The calendar, joker and daily VIP steps are not reached on this path.
            return;
        }
        if (index == 2) {
            const int cur = M_GameData::GetActivityEnergyTotalWinCurLv();
            // Opens only when the count has moved and landed on a reward level. With 4 before and
            // 5 now, it opens if 5 is a reward level; with 5 and 5, the chain goes on.
            if (M_GameData::GetActivityEnergyTotalWinBefLv() != cur &&
                Activity_Config::Inst().IsRewardLevel(ActivityName::TotalWin, cur)) {
                openEnergy();
                return;
            }
        }
        ActivityPopupEnergyShowEnd(false);
        return;
    }
    if (M_GameData::GetIsInActivityEnergy() && M_GameData::GetActivityEnergyTakePrize() &&
        index != 1) {
        openEnergy();
        return;
    }
    if (M_GameData::GetIsFirstIntoActivityEnergy() ||
        (UpdateActivityEnergy() &&
         M_GameData::CanShowCurrentActivityFirstOfDay(
             1, "EnergyActivity" + std::to_string(M_GameData::GetActivityEnergyIndex())))) {
        // Here the day is marked before the attempt, so a failed open uses it up too. The index is
        // read again instead of reusing the local one, which was taken before UpdateActivityEnergy
        // ran.
        M_GameData::SetShowCurrentActivityFirstOfDay(
            "EnergyActivity" + std::to_string(M_GameData::GetActivityEnergyIndex()));
        openEnergy();
        return;
    }
    ActivityPopupEnergyShowEnd(false);
}

void MapsManager::ActivityEnergyPlay() {
    if (M_GameData::getIsOpenNewLevel())
        StartCoroutine(OpenNextLevel());
    else
        OpenNextLevelPopup(M_GameData::getLastLevel());
}

void MapsManager::ActivityPopupEnergyShowEnd(bool isOpen) {
    if (M_GameData::isOpenMonthlyActivityCalendarPopup) {
        ActivityManage::OpenMonthlyActivityCalendarUI(isOpen, true);
        // An open calendar goes on with the chain when it closes.
        if (ActivityManage::monthlyActivityObj) return;
    }
    OnMonthlyActivityCalendarShowEnd(isOpen);
}

// The last step. A new level takes precedence over isOpen, which only matters otherwise: it asks
// for the start pop-up of the current level. Both set m_HaveUIShow, which rules out the daily VIP
// offer below.
void MapsManager::OnMonthlyActivityCalendarShowEnd(bool isOpen) {
    if (HeadInMap* h = HeadInMap::Instance.get()) h->CheckShowMonthlyActivityEffect();
    if (M_GameData::getIsOpenNewLevel()) {
        m_HaveUIShow = true;
        StartCoroutine(OpenNextLevel());
    } else if (isOpen) {
        m_HaveUIShow = true;
        OpenNextLevelPopup(M_GameData::getLastLevel());
    }
    if (m_bShowJokerActivity) {
        // Lowered before the coroutine starts, so one request starts the joker once. This runs
        // whether or not the marker steps or the start pop-up opens.
        m_bShowJokerActivity = false;
        M_GameData::RefreshJoker();
        StartCoroutine(coGoldChestJoker());
    }
    const int today = M_Functions::GetTodaysDate();
    // With a start level of 20, this begins at 21. It also needs a visit on which no step set
    // m_HaveUIShow, a player without VIP and a day not yet saved.
    if (M_GameData::getLastLevel() > Vals::Inst()._VIPStartLevel && !m_HaveUIShow &&
        !M_GameData::IsVIPPlayer() && M_GameData::ShowVipTimeInDay() != today) {
        // Saved when the offer is scheduled, not when it appears, so the day counts as used even
        // if the delayed call finds another offer open and gives up.
        M_GameData::ShowVipTimeInDay(today);
        Common_Expand::delayCall(
            this,
            [] {
                // Not over an offer the player opened in the meantime.
                if (engine::GameObject::FindObjectOfType<SpecialOfferManager>()) return;
                if (HeadInMap* h = HeadInMap::Instance.get()) h->ClickSpecialOfferButton();
            },
            0.7f);
    }
}
