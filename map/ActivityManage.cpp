// The activity hub (declared in activities/ActivityManage.h; it lives with the map scene it
// drives): buttons, taps and openings, the two tracks, the solo step advance and its
// own payment, the activity level's load, and the test reset.
#include "activities/ActivityManage.h"

#include "activities/ActivityPopupBase.h"
#include "activities/ActivityPopups.h"
#include "activities/Activity_Config.h"
#include "engine/Debug.h"
#include "engine/Prefs.h"
#include "engine/Random.h"
#include "engine/Resources.h"
#include "engine/Scene.h"
#include "engine/Transform.h"
#include "engine/Tween.h"
#include "foundation/enums/M_Tool_Type.h"
#include "foundation/enums/ResourceType.h"
#include "foundation/helpers/Common_Expand.h"
#include "foundation/saved/M_GameData.h"
#include "foundation/sound/LevelSounds.h"
#include "foundation/tuning/M_Functions.h"
#include "map/HeadInMap.h"
#include "map/Map_SpecialButton.h"
#include "map/MapsManager.h"
#include "platform/Aux_PlatformAndroid.h"
#include "ui/LoadingManager.h"
#include "ui/RewardClaimPopup.h"
#include "ui/ShareManager.h"

namespace {

// Stamps in this file count seconds: RunEnd divides them by 86400 to find the day, and the test
// resets subtract 60 to land a minute in the past.
std::int64_t Now() {
    return M_Functions::GetTimeStampToInt64();
}

// The end stamp of a run started today: `duration` hours after today's local midnight.
std::int64_t RunEnd(const ActivityInfo& info) {
    // Integer division drops the time of day: with Now() at 200000 the day is 2, which starts at
    // 172800, and a duration of 48 hours ends the run at 345600. The hours are turned into an
    // integer before the sum, because a float cannot hold a present-day stamp to the second.
    const std::int64_t day = Now() / 86400;
    const float seconds = info.duration * 3600.0f;
    return day * 86400 + static_cast<std::int64_t>(seconds);
}

// Silent when there is no LevelSounds instance, so the tap handlers can call it without a test of
// their own.
void PushSound() {
    if (LevelSounds* s = LevelSounds::Instance())
        s->PlayAudio(M_Functions::M_AudioName::UI_PushButton);
}

// Hands the refresh to the map. Without a MapsManager nothing happens, so callers must not count
// on fresh activity state after it.
void RunDraw() {
    if (MapsManager* m = MapsManager::_inst.get()) m->RefreshAllActivityNew();
}

// The index is the saved activity index, which may lie outside the solo group. Null then means "no
// record", and AdvanceSoloStep counts that as zero steps.
const ActivityInfo* SoloRecord(int index) {
    const auto& solo = Activity_Config::Inst().GetActivityGroup(ActivityGroupType::Solo);
    if (index < 0 || index >= static_cast<int>(solo.size())) return nullptr;
    return &solo[static_cast<std::size_t>(index)].activityInfo;
}

// Accepts a null button, so callers can pass a reference's get() straight in and test only the
// result.
Map_SpecialButton* SpecialOf(engine::GameObject* button) {
    return button ? button->GetComponent<Map_SpecialButton>() : nullptr;
}

// Answers a pointer to the element, not a copy. For a list of templates that is a pointer to a
// pointer, so callers have to allow for a bad index and for an empty entry separately.
template <class T> const T* At(const std::vector<T>& v, int i) {
    return i >= 0 && i < static_cast<int>(v.size()) ? &v[static_cast<std::size_t>(i)] : nullptr;
}

// A bad index gives an empty sprite reference. The saved energy index can be -1 after a reset, for
// example, and the button is then set up without that picture.
engine::SpriteRef SpriteAt(const std::vector<engine::SpriteRef>& v, int i) {
    const engine::SpriteRef* s = At(v, i);
    return s ? *s : engine::SpriteRef{};
}

} // namespace

// The hub that woke last becomes the one instance() finds, replacing an earlier one.
void ActivityManage::Awake() {
    _instance = this;
}

void ActivityManage::OnDestroy() {
    // Clears the instance only while it is still this hub. If a newer hub has already woken, its
    // registration must survive the end of the old one.
    if (_instance.get() == this) _instance.reset();
}

// ---- event buttons --------------------------------------------------------------------------

void ActivityManage::StartPulse(engine::GameObject& button) {
    engine::Transform& t = button.transform();
    // The old tween goes first and the size returns to 1, so repeated refreshes neither stack
    // pulses on one button nor start a pulse from a half-grown size.
    engine::Tweens::Kill(t);
    t.localScale = engine::Vector3{1, 1, 1};
    engine::Tweens::Scale(t, 1.03f, 2.0f).SetEase(activityIconCurve).SetLoops(-1).SetTarget(&t);
}

// Shared by the event buttons: shows or hides the button, then sets up its picture part with empty
// sprites and a count of -1, leaving only the type to tell the events apart.
void ActivityManage::SetEventButton(engine::Ref<engine::GameObject>& button, bool isOpen,
                                    int specialBtnType) {
    engine::GameObject* go = button.get();
    if (!go) return;
    go->SetActive(isOpen);
    // Tested after SetActive, since a button under a hidden parent is still not on show. Such a
    // button gets no pulse and no InitData, and needs another call once its parent appears.
    if (!isOpen || !go->activeInHierarchy()) return;
    StartPulse(*go);
    if (Map_SpecialButton* b = SpecialOf(go))
        b->InitData({}, {}, {}, static_cast<SpecialBtnType>(specialBtnType), -1);
}

void ActivityManage::SetDeliciousCandyActivityOpen(bool isOpen) {
    SetEventButton(activityDeliciousCandyButton, isOpen,
                   static_cast<int>(SpecialBtnType::DeliciousCandy));
}
// The button type here is StableActivity, the same name FlyTargetButton uses to find the lucky
// eggs button. The two have to stay paired.
void ActivityManage::SetLuckyEggsActivityOpen(bool isOpen) {
    SetEventButton(activityLuckyEggsButton, isOpen,
                   static_cast<int>(SpecialBtnType::StableActivity));
}
// Candy boom goes by RandomActivity, both here and in FlyTargetButton.
void ActivityManage::SetCandyBoomActivityOpen(bool isOpen) {
    SetEventButton(activityCandyBoomButton, isOpen,
                   static_cast<int>(SpecialBtnType::RandomActivity));
}
void ActivityManage::SetJokerActivityOpen(bool isOpen) {
    SetEventButton(activityJokerButton, isOpen, static_cast<int>(SpecialBtnType::Joker));
}
void ActivityManage::SetLilySaleActivityOpen(bool isOpen) {
    SetEventButton(activityLilySaleButton, isOpen, static_cast<int>(SpecialBtnType::LilySale));
}
void ActivityManage::SetChallengeUnFullActivityOpen(bool isOpen) {
    SetEventButton(activityChallengeUnFullButton, isOpen,
                   static_cast<int>(SpecialBtnType::ChallengeUnFull));
}
void ActivityManage::SetValentineDayActivityOpen(bool isOpen) {
    SetEventButton(activityValentineDayButton, isOpen,
                   static_cast<int>(SpecialBtnType::ValentineDay));
}
void ActivityManage::SetWateringTreeActivityOpen(bool isOpen) {
    SetEventButton(activityWateringTreeButton, isOpen,
                   static_cast<int>(SpecialBtnType::WateringTree));
}
void ActivityManage::SetFertilizerActivityOpen(bool isOpen) {
    SetEventButton(activityFertilizerButton, isOpen, static_cast<int>(SpecialBtnType::Fertilizer));
}
void ActivityManage::SetDoubleSweetActivityOpen(bool isOpen) {
    SetEventButton(activityDoubleSweetButton, isOpen,
                   static_cast<int>(SpecialBtnType::DoubleSweet));
}

// Reads three clocks, sets the three buttons and answers how many of these events are running,
// from 0 to 3. With time left on candy boom and lucky eggs only, it answers 2. A missing button
// does not lower the count.
int ActivityManage::RefreshNewActivityButtonState() {
    const bool delicious = M_GameData::GetDeliciousCandyTimeLeftInSeconds() > 0;
    const bool eggs = M_GameData::GetLuckyEggsTimeLeftInSeconds() > 0;
    const bool boom = M_GameData::GetCandyBoomTimeLeftInSeconds() > 0;
    SetDeliciousCandyActivityOpen(delicious);
    SetLuckyEggsActivityOpen(eggs);
    SetCandyBoomActivityOpen(boom);
    return static_cast<int>(delicious) + static_cast<int>(eggs) + static_cast<int>(boom);
}

// Progress is passed on to the button's own component and dropped when the button or that
// component is missing; nothing is saved here.
void ActivityManage::AddDeliciousCandyProgress(float rate) {
    if (Map_SpecialButton* b = SpecialOf(activityDeliciousCandyButton.get())) b->AddProgress(rate);
}
void ActivityManage::AddCandyBoomProgress(float rate) {
    if (Map_SpecialButton* b = SpecialOf(activityCandyBoomButton.get())) b->AddProgress(rate);
}
void ActivityManage::AddLuckyItem(int index) {
    if (Map_SpecialButton* b = SpecialOf(activityLuckyEggsButton.get())) b->AddLuckyItem(index);
}

// ---- track buttons --------------------------------------------------------------------------

void ActivityManage::ChangeActivityButtonState(bool isOpen) {
    engine::GameObject* go = activityButton.get();
    if (!go) return;
    // Shown before it is updated, because UpdateActivityButton gives up on a button that is not
    // active in the scene.
    go->SetActive(isOpen);
    if (isOpen) UpdateActivityButton();
}

// Entry 0 of the two background lists belongs to this solo button and entry 1 to the energy
// button. Only the middle picture follows the saved activity index.
void ActivityManage::UpdateActivityButton() {
    engine::GameObject* go = activityButton.get();
    if (!go || !go->activeInHierarchy()) return;
    StartPulse(*go);
    if (Map_SpecialButton* b = SpecialOf(go))
        b->InitData(SpriteAt(activityBtnBgSprites, 0),
                    SpriteAt(activitySprite, M_GameData::GetActivityIndex()),
                    SpriteAt(activityTimeBgSprites, 0), SpecialBtnType::OtherActivity, -1);
}

void ActivityManage::ChangeActivityEnergyButtonState(bool isOpen) {
    engine::GameObject* go = _activityEnergyButton.get();
    if (!go) return;
    const int index = M_GameData::GetActivityEnergyIndex();
    // These two states hide the button whatever isOpen says: index 0, the empty run, and index 2,
    // the total-win run, once it has been completed. Showing it regardless would offer a run with
    // nothing left to play.
    if (index == 0 || (index == 2 && M_GameData::GetActivityEnergyTotalWinComplete())) {
        go->SetActive(false);
        return;
    }
    go->SetActive(isOpen);
    if (isOpen) UpdateActivityEnergyButton(true);
}

// Repaints the energy button from the saved index. The pulse restarts only with isJump, so a plain
// repaint leaves a running pulse undisturbed.
void ActivityManage::UpdateActivityEnergyButton(bool isJump) {
    engine::GameObject* go = _activityEnergyButton.get();
    if (!go || !go->activeInHierarchy()) return;
    // -1 stands for "no fly record waiting", the same value the other InitData calls here pass.
    // Otherwise the first MainActivity record wins: with two such records starting at 4 and 6, the
    // button gets 4.
    int pending = -1;
    for (const auto& d : ZQ_TaskManager::GetInstance().addFlyProcessDatas)
        if (d && d->_zq_FlyItemType == ZQ_FlyItemType::MainActivity) {
            pending = d->_startCount;
            break;
        }
    if (Map_SpecialButton* b = SpecialOf(go))
        b->InitData(SpriteAt(activityBtnBgSprites, 1),
                    SpriteAt(activityEnergySprite, M_GameData::GetActivityEnergyIndex()),
                    SpriteAt(activityTimeBgSprites, 1), SpecialBtnType::MainActivity, pending);
    if (isJump) StartPulse(*go);
}

// Maps a flying item to the button it lands on. The result is null when that button is not set,
// and FlyActivityEnergyButton then does nothing.
engine::GameObject* ActivityManage::FlyTargetButton(ZQ_FlyItemType type) const {
    switch (type) {
    case ZQ_FlyItemType::DeliciousCandy:
        return activityDeliciousCandyButton.get();
    case ZQ_FlyItemType::StableActivity:
        return activityLuckyEggsButton.get();
    case ZQ_FlyItemType::RandomActivity:
        return activityCandyBoomButton.get();
    case ZQ_FlyItemType::ValentineDay:
        return activityValentineDayButton.get();
    case ZQ_FlyItemType::ChallengeUnFull:
        return activityChallengeUnFullButton.get();
    case ZQ_FlyItemType::WateringTree:
        return activityWateringTreeButton.get();
    case ZQ_FlyItemType::Fertilizer:
        return activityFertilizerButton.get();
    case ZQ_FlyItemType::SkillTime:
        return activityDoubleSweetButton.get();
    // A solo record belongs on the solo button, not the energy track's.
    case ZQ_FlyItemType::OtherActivity:
        return activityButton.get();
    default:
        // Types without a case of their own land on the energy button, so a new event with its own
        // button needs a case above or its items head for the wrong place.
        return _activityEnergyButton.get();
    }
}

void ActivityManage::FlyActivityEnergyButton(const engine::AnimationCurve& cur,
                                             ZQ_FlyItemType type) {
    engine::GameObject* button = FlyTargetButton(type);
    if (!button) return;
    // The raw pointer is wrapped in a Ref before the coroutine starts, because the button may be
    // destroyed while the coroutine waits.
    StartCoroutine(coFlyButton(engine::Ref<engine::GameObject>(button), cur));
}

// Both parameters are taken by value so that they live in the coroutine's frame. A reference to
// the caller's curve could dangle once the first wait suspends.
engine::Routine ActivityManage::coFlyButton(engine::Ref<engine::GameObject> button,
                                            engine::AnimationCurve cur) {
    if (engine::GameObject* b = button.get()) {
        // The idle pulse is stopped first; otherwise two tweens would write the same scale.
        engine::Tweens::Kill(b->transform());
        engine::Tweens::Scale(b->transform(), 1.3f, 1.0f).SetEase(cur).SetTarget(&b->transform());
    }
    // Matches the 1 second length of the tween above. If one changes the other must too, or the
    // reset below cuts the growth short or comes late.
    co_await engine::WaitForSeconds{1.0f};
    // Looked up again after the wait, since the pointer from before it may no longer be valid. A
    // vanished button ends the routine here.
    engine::GameObject* b = button.get();
    if (!b) co_return;
    engine::Tweens::Kill(b->transform());
    b->transform().localScale = engine::Vector3{1, 1, 1};
    StartPulse(*b);
}

// ---- taps -----------------------------------------------------------------------------------

namespace {
// The 1 s tap lock of a handler; the new-level lock where the handler has one.
bool Refused(const char* key, bool newLevelLock) {
    // The key is the handler's own name, so a tap on one button does not hold back another. The
    // time lock is asked before the new-level lock, including when the new-level lock is going to
    // refuse the tap.
    if (Common_Expand::isTimeLock(key, 1.0f)) return true;
    return newLevelLock && M_GameData::getIsOpenNewLevel();
}
} // namespace

void ActivityManage::ActivityButtonClick() {
    if (Refused("ActivityButtonClick", true)) return;
    // A stamp equal to Now() already counts as over. Unlike the event taps below, this one carries
    // on after the refresh: OpenActivityPopup reads the end flag and index afresh, so it acts on
    // whatever the refresh left.
    if (M_GameData::GetActivityEndTimeStamp() <= Now()) RunDraw();
    OpenActivityPopup(true);
}

// No clock is read here. OpenActivityEnergyPopup does the refusing, on a negative index or when
// its pop-up is already open.
void ActivityManage::ActivityEnergyButtonClick() {
    if (Refused("ActivityEnergyButtonClick", true)) return;
    OpenActivityEnergyPopup(true);
}

void ActivityManage::ActivityDeliciousButtonClick() {
    if (Refused("ActivityDeliciousButtonClick", true)) return;
    PushSound();
    // An event can run out while its button is still on show. The tap then refreshes the
    // activities instead of opening a pop-up for an event that has ended.
    if (M_GameData::GetDeliciousCandyTimeLeftInSeconds() <= 0) return RunDraw();
    OpenDeliciousActivityPopup(true);
}

void ActivityManage::ActivityLuckyEggsButtonClick() {
    if (Refused("ActivityLuckyEggsButtonClick", true)) return;
    PushSound();
    if (M_GameData::GetLuckyEggsTimeLeftInSeconds() <= 0) return RunDraw();
    OpenLuckyEggsActivityPopup(true);
}

void ActivityManage::ActivityCandyBoomButtonClick() {
    if (Refused("ActivityCandyBoomButtonClick", true)) return;
    PushSound();
    if (M_GameData::GetCandyBoomTimeLeftInSeconds() <= 0) return RunDraw();
    OpenCandyBoomActivityPopup(true);
}

void ActivityManage::ActivityJokerButtonClick() {
    if (Refused("ActivityJokerButtonClick", true)) return;
    PushSound();
    // The joker event has no clock under its own name; it runs on the gold chest timer.
    // OpenActivityRewards likewise opens the gold chest for it.
    if (M_GameData::GoldChestTimeLeft() <= 0) return RunDraw();
    OpenActivityJokerPopup(true);
}

void ActivityManage::ActivityLilySaleButtonClick() {
    if (Refused("ActivityLilySaleButtonClick", true)) return;
    PushSound();
    if (M_GameData::GetLilySaleTimeLeftInSeconds() <= 0) return RunDraw();
    OpenActivityLilySalePopup(true);
}

void ActivityManage::ActivityChallengeUnFullButtonClick() {
    // False leaves out the new-level lock, so this tap works while a new level is being opened.
    // The Valentine, double sweet, fertilizer and watering taps do the same.
    if (Refused("ActivityChallengeUnFullButtonClick", false)) return;
    PushSound();
    if (M_GameData::GetChallengeUnFullTimeLeftInSeconds() <= 0) return RunDraw();
    OpenActivityChallengeUnFullPopup(true);
}

// Goes straight to the pop-up without reading a clock, as do the double sweet, fertilizer and
// watering taps. Whoever shows these buttons decides when they can be tapped.
void ActivityManage::ActivityValentineDayButtonClick() {
    if (Refused("ActivityValentineDayButtonClick", false)) return;
    PushSound();
    OpenValentineDayPopup(true);
}

void ActivityManage::ActivityDoubleSweetButtonClick() {
    if (Refused("ActivityDoubleSweetButtonClick", false)) return;
    PushSound();
    OpenDoubleSweetPopup(true);
}

void ActivityManage::ActivityFertilizerButtonClick() {
    if (Refused("ActivityFertilizerButtonClick", false)) return;
    PushSound();
    OpenFertilizerPopup(true);
}

void ActivityManage::ActivityWateringTreeButtonClick() {
    if (Refused("ActivityWateringTreeButtonClick", false)) return;
    PushSound();
    OpenWateringTreePopup(true);
}

// ---- opening --------------------------------------------------------------------------------

ActivityPopupBase* ActivityManage::Open(const engine::Ref<engine::GameObject>& slot) {
    // Opens nothing, in spite of the name: it finds the pop-up component of an object already held
    // in the slot. Null means the slot is empty or the object has no such component.
    engine::GameObject* go = slot.get();
    return go ? go->GetComponentInChildren<ActivityPopupBase>(true) : nullptr;
}

// Makes the pop-up and stores it in the slot. On failure it answers null and leaves the slot as it
// was, so a failed opening does not block a later one.
ActivityPopupBase* ActivityManage::Create(const engine::Template* tpl,
                                          engine::Ref<engine::GameObject>& slot) {
    // An activity index outside its template list also arrives here as a null template, so it ends
    // in this log line and not in a crash.
    if (!tpl) {
        engine::Debug::LogError("ActivityManage: no pop-up template");
        return nullptr;
    }
    engine::GameObject& go = engine::Instantiate(*tpl, engine::Vector3{}, engine::Vector3{});
    auto* popup = go.GetComponentInChildren<ActivityPopupBase>(true);
    if (!popup) {
        engine::Debug::LogError("ActivityManage: the pop-up " + go.name +
                                " has no ActivityPopupBase");
        // The half-made object is destroyed, since no slot refers to it and nothing else here
        // could remove it.
        engine::Destroy(go);
        return nullptr;
    }
    // The slot is filled before InitPopupBase, so code reached from there already finds this
    // pop-up as the open one.
    slot = &go;
    popup->InitPopupBase();
    return popup;
}

// Common path of the event pop-ups. Null can mean either that one is already open or that creation
// failed. isClick affects only the report, so an automatic opening is not counted as a tap.
ActivityPopupBase* ActivityManage::OpenEvent(const engine::Template* tpl,
                                             engine::Ref<engine::GameObject>& slot, bool isClick,
                                             ActivityName name) {
    if (slot) return nullptr; // an open pop-up is not opened twice
    // Reported before Create, so a tap counts even if the template turns out to be missing, while
    // a tap refused above is not counted.
    if (isClick)
        Aux_PlatformAndroid::GAEvent("Activity:" + std::string(EnumName(name)) + "IconClick");
    return Create(tpl, slot);
}

// The event openers each keep their own slot. Pop-ups of different events can therefore exist
// together, while a second one of the same event is refused until its slot is empty again.
ActivityPopupBase* ActivityManage::OpenDeliciousActivityPopup(bool isClick) {
    return OpenEvent(activityDeliciousCandyPopup, popupDeliciousCandyGo, isClick,
                     ActivityName::DeliciousCandy);
}
ActivityPopupBase* ActivityManage::OpenLuckyEggsActivityPopup(bool isClick) {
    return OpenEvent(activityLuckyEggsPopup, popupLuckyEggsGo, isClick, ActivityName::LuckyEggs);
}
ActivityPopupBase* ActivityManage::OpenCandyBoomActivityPopup(bool isClick) {
    return OpenEvent(activityCandyBoomPopup, popupCandyboomGo, isClick, ActivityName::CandyBoom);
}
ActivityPopupBase* ActivityManage::OpenActivityJokerPopup(bool isClick) {
    return OpenEvent(activityJokerPopup, popupJokerGo, isClick, ActivityName::Joker);
}
ActivityPopupBase* ActivityManage::OpenActivityLilySalePopup(bool isClick) {
    return OpenEvent(activityLilySalePopup, popupLilySaleGo, isClick, ActivityName::LilySale);
}
ActivityPopupBase* ActivityManage::OpenActivityChallengeUnFullPopup(bool isClick) {
    return OpenEvent(activityChallengeUnFullPopup, popupChallengeUnFullGo, isClick,
                     ActivityName::ChallengeUnFullLevel);
}
ActivityPopupBase* ActivityManage::OpenValentineDayPopup(bool isClick) {
    return OpenEvent(activityValentineDayPopup, popupValentineDayGo, isClick,
                     ActivityName::ValentineDay);
}
ActivityPopupBase* ActivityManage::OpenDoubleSweetPopup(bool isClick) {
    return OpenEvent(activityDoubleSweetPopup, popupDoubleSweetGo, isClick,
                     ActivityName::DoubleSweet);
}
ActivityPopupBase* ActivityManage::OpenFertilizerPopup(bool isClick) {
    return OpenEvent(activityFertilizerPopup, popupFertilizerGo, isClick, ActivityName::Fertilizer);
}
ActivityPopupBase* ActivityManage::OpenWateringTreePopup(bool isClick) {
    return OpenEvent(activityWateringTreePopup, popupWateringTreeGo, isClick,
                     ActivityName::Watering);
}

ActivityPopupBase* ActivityManage::OpenActivityPopup(bool isClick) {
    // A run marked as ended gets its button hidden here, which also catches a button left on show
    // after the flag was saved.
    if (M_GameData::GetActivityIsEnd()) {
        CloseActivity();
        return nullptr;
    }
    const int index = M_GameData::GetActivityIndex();
    // Only 0 to 2 name a solo activity that is reported; the range is tested before the cast so
    // that other numbers never become an ActivityName.
    if (isClick && index >= 0 && index <= 2)
        Aux_PlatformAndroid::GAEvent(
            "Activity:" + std::string(EnumName(static_cast<ActivityName>(index))) + "IconClick");
    // Two checks in one: At answers null for an index outside the list, and the entry it points to
    // may itself be null. Create handles both the same way.
    const engine::Template* const* tpl = At(activityPopups, index);
    return Create(tpl ? *tpl : nullptr, popupGo);
}

ActivityPopupBase* ActivityManage::OpenActivityEnergyPopup(bool isClick) {
    const int index = M_GameData::GetActivityEnergyIndex();
    // ChangeActivityEnergy sets the index to -1, so after a reset nothing opens until
    // RefreshActivityEnergy has chosen a new run.
    if (popupEnergyGo || index < 0) return nullptr;
    if (isClick)
        Aux_PlatformAndroid::GAEvent(
            "Activity:" + std::string(EnumName(static_cast<ActivityEnergyName>(index))) +
            "IconClick");
    const engine::Template* const* tpl = At(activityEnergyPopups, index);
    return Create(tpl ? *tpl : nullptr, popupEnergyGo);
}

void ActivityManage::OpenMonthlyActivityCalendarUI(bool isOpen, bool bCallEndFunc) {
    // One calendar at a time. The reference has to become empty again before another call does
    // anything.
    if (monthlyActivityObj) return;
    const engine::Template* tpl = nullptr;
    // The hub's own template comes first. Without a hub, or with that field unset, the template is
    // looked up by name among the resources, so the calendar can open with no hub present.
    if (ActivityManage* hub = instance()) tpl = hub->MonthlyActivityCalendar;
    if (!tpl) tpl = engine::Resources::FindTemplate(ActivityPopups::kMonthlyActivityCalendar);
    if (!tpl) {
        engine::Debug::LogError("ActivityManage: no monthly calendar template");
        return;
    }
    engine::GameObject& go = engine::Instantiate(*tpl, engine::Vector3{}, engine::Vector3{});
    monthlyActivityObj = &go;
    ActivityPopups::ShowMonthlyActivityCalendar(go, isOpen, bCallEndFunc);
}

// ---- the tracks -----------------------------------------------------------------------------

void ActivityManage::RefreshActivity(const ActivityInfo& info, int i) {
    // Begins a solo run: saves the new index, end stamp and cleared progress first and touches the
    // button last, because UpdateActivityButton picks its picture from the saved index.
    engine::Debug::Log("刷新活动：" + std::to_string(i));
    M_GameData::SetActivityIndex(i);
    M_GameData::SetActivityIsEnd(0);
    isRefresh = false;
    M_GameData::SetActivityEndTimeStamp(RunEnd(info));
    M_GameData::SetActivityNextRewardIndex(0);
    M_GameData::SetActivityIsUseHeart(false);
    M_GameData::SetActivityTakePrize(false);
    M_GameData::SetActivityWin(false);
    M_GameData::SetIsInActivity(false);
    // Moves to the next map of the group and wraps round: with 4 maps, a saved 2 becomes 3 and a
    // saved 3 becomes 0. A group size of 0 means no wrapping, and the test also avoids a division
    // by zero. Index 3 has no map to advance.
    if (i != 3) {
        const int old = M_GameData::GetActivityMap(i);
        const int map = info.mapGroupNum != 0 ? (old + 1) % info.mapGroupNum : old + 1;
        M_GameData::SetActivityMap(map, i);
    }
    if (i == 0 || i == 1) {
        M_GameData::SetActivityLevel(1);
        if (engine::GameObject* b = activityButton.get()) b->SetActive(true);
        UpdateActivityButton();
    } else if (i == 2) {
        if (engine::GameObject* b = activityButton.get()) b->SetActive(true);
        // These marks live in the prefs under names built from the number, such as
        // PrizeLevelPoint_RichMan7, and outlast a run. They must be cleared or the new run would
        // begin with the old one's marks.
        for (int point : {7, 15, 22, 26})
            engine::Prefs::SetInt("PrizeLevelPoint_RichMan" + std::to_string(point), 0);
        engine::Prefs::SetInt("LastPoint_RichMan", 0);
        engine::Prefs::SetInt("CompleteLastLevel_RichMan", 1);
        UpdateActivityButton();
    } else if (engine::GameObject* b = activityButton.get()) {
        // Reached for an index other than 0, 1 or 2, which has no solo button to show.
        b->SetActive(false);
    }
}

// Sets the end flag and hides the button, but leaves the index and end stamp alone.
// AdvanceSoloStep relies on that, as it still compares the stamp after calling this.
void ActivityManage::CloseActivity() {
    M_GameData::SetActivityIsEnd(1);
    if (engine::GameObject* b = activityButton.get()) b->SetActive(false);
}

void ActivityManage::RefreshActivityEnergy(const ActivityInfo& activityInfo, int i,
                                           bool isNeedPopup) {
    M_GameData::SetIsInActivityEnergy(false);
    engine::Debug::Log("刷新energy活动：" + std::to_string(i));
    M_GameData::SetActivityEnergyIndex(i);
    // Keeps the last index that was not empty: after run 1 followed by an empty run 0, the current
    // index is 0 while this one still says 1.
    if (i != 0) M_GameData::SetActivityEnergyBefIndex(i);
    M_GameData::SetActivityEnergyIsEnd(0);
    isRefreshEnergy = false;
    M_GameData::SetActivityEnergyEndTimeStamp(RunEnd(activityInfo));
    M_GameData::SetActivityEnergyTakePrize(false);
    M_GameData::SetActivityEnergyOneWinGetReward(-1);
    M_GameData::SetActivityEnergyOneWinBefLv(0);
    M_GameData::SetActivityEnergyOneWinCurLv(0);
    M_GameData::SetActivityEnergyTotalWinBefLv(0);
    M_GameData::SetActivityEnergyTotalWinCurLv(0);
    engine::GameObject* button = _activityEnergyButton.get();
    // The branch follows the record's name while the saved index and the picture follow `i`, so
    // the caller has to pass a record and an index that belong together.
    switch (activityInfo.name) {
    case ActivityName::Empty:
        M_GameData::SetIsFirstIntoActivityEnergy(false);
        if (button) button->SetActive(false);
        break;
    case ActivityName::TotalWin:
    case ActivityName::OneWin:
        M_GameData::SetIsFirstIntoActivityEnergy(true);
        if (button) {
            button->SetActive(true);
            if (Map_SpecialButton* b = SpecialOf(button))
                b->InitData(SpriteAt(activityBtnBgSprites, 1), SpriteAt(activityEnergySprite, i),
                            SpriteAt(activityTimeBgSprites, 1), SpecialBtnType::MainActivity, -1);
        }
        if (isNeedPopup) OpenActivityEnergyPopup(false);
        if (activityInfo.name == ActivityName::TotalWin)
            M_GameData::SetActivityEnergyTotalWinComplete(0);
        break;
    default:
        break;
    }
    // Paints once more, now with the count of a waiting MainActivity record in place of -1, and
    // starts the pulse. After an empty run the button is hidden and this returns at once.
    UpdateActivityEnergyButton(true);
}

// Ends the energy run and hides its button. The saved index stays until the next refresh, so the
// end flag, not the index, tells that the run is over.
void ActivityManage::CloseActivityEnergy() {
    M_GameData::SetIsInActivityEnergy(false);
    M_GameData::SetActivityEnergyTakePrize(false);
    M_GameData::SetActivityEnergyIsEnd(1);
    ChangeActivityEnergyButtonState(false);
}

// Puts the end stamp a minute back and the index at -1, so the energy run reads as expired and its
// pop-up will not open.
void ActivityManage::ChangeActivityEnergy() {
    M_GameData::SetActivityEnergyEndTimeStamp(Now() - 60);
    M_GameData::SetActivityEnergyIndex(-1);
    M_GameData::SetIsFirstIntoActivityEnergy(false);
}

bool ActivityManage::bInActivityTime(ActivityName actName) {
    switch (actName) {
    case ActivityName::Watering:
        return M_GameData::GetWateringTimeLeftInSeconds() > 0;
    case ActivityName::Fertilizer:
        return M_GameData::GetFertilizerTimeLeftInSeconds() > 0;
    // The month window only: asking whether the run is on would start the 48-hour run.
    case ActivityName::DoubleSweet:
        return M_GameData::GetDoubleSweetLeftTimeOfMonthSeconds() > 0;
    default:
        // Activities without a case above answer true with no clock read, so true does not prove
        // that such an event is running.
        return true;
    }
}

// ---- rewards --------------------------------------------------------------------------------

void ActivityManage::ReceivedRewardCallBack() {
    // Counted up before the advance, which compares the new value with the number of steps. With 4
    // steps, claiming the last one moves the index from 3 to 4 and the run is complete.
    M_GameData::SetActivityNextRewardIndex(M_GameData::GetActivityNextRewardIndex() + 1);
    AdvanceSoloStep();
}

// Moves the solo run on after a claim, in two independent parts: first by whether steps remain,
// then by whether time has run out. Both can apply in one call. It takes for granted that the
// index has already been raised.
void ActivityManage::AdvanceSoloStep() {
    const int index = M_GameData::GetActivityIndex();
    const ActivityInfo* info = SoloRecord(index);
    // The solo indexes and the first ActivityName values must share their numbering, as this cast
    // depends on it.
    const auto name = static_cast<ActivityName>(index);
    ActivityPopupBase* open = Open(popupGo);
    const int steps = info ? static_cast<int>(info->rewardGroups.size()) : 0;
    if (M_GameData::GetActivityNextRewardIndex() >= steps) {
        Aux_PlatformAndroid::GAEvent("Activity:" + std::string(EnumName(name)) + ":Complete");
        // Completed in time: the run is closed here. When time has already run out this is
        // skipped, and the expiry test further down deals with the pop-up.
        if (Now() < M_GameData::GetActivityEndTimeStamp()) {
            CloseActivity();
            if (name == ActivityName::Ice || name == ActivityName::Pearl) {
                // The finished mark keeps an activity from earning its stamp twice; a later
                // completion of the same one only closes the pop-up.
                if (!M_GameData::IsActivityHaveFinished(name)) {
                    M_GameData::AddActivityStamp();
                    M_GameData::SetActivityFinished(name);
                }
                if (open) open->ClosePopup();
            } else if (name == ActivityName::RichMan && open) {
                open->CallBack();
            }
        }
    } else if (open) {
        // Steps remain, so an open Pearl or RichMan pop-up is told to move on in its own way.
        // Other activities get no call at this point.
        if (name == ActivityName::Pearl)
            open->NewPopupProcess(false);
        else if (name == ActivityName::RichMan)
            open->CallBack();
    }
    // The clock is read again, apart from the steps above. isRefresh is raised even when no pop-up
    // is open.
    if (Now() >= M_GameData::GetActivityEndTimeStamp()) {
        isRefresh = true;
        // Looked up afresh, because the calls above may have closed the pop-up and the earlier
        // pointer cannot be relied on.
        if (ActivityPopupBase* still = Open(popupGo)) {
            if (name == ActivityName::RichMan)
                still->CallBack();
            else
                still->ClosePopup();
        }
    }
    if (HeadInMap* h = HeadInMap::Instance.get()) h->refreshGold(0);
    M_GameData::SetActivityTakePrize(false);
}

// Only tells the open pop-up that its reward was received; a closed pop-up means nothing to do.
// The step index of the solo run is not touched by these per-event callbacks.
void ActivityManage::ReceivedRewardCallBack_WateringTree() {
    if (ActivityPopupBase* p = Open(popupWateringTreeGo)) p->CallBack();
}
void ActivityManage::ReceivedRewardCallBack_Fertilizer() {
    if (ActivityPopupBase* p = Open(popupFertilizerGo)) p->CallBack();
}
void ActivityManage::ReceivedRewardCallBack_DoubleSweet() {
    if (ActivityPopupBase* p = Open(popupDoubleSweetGo)) p->CallBack();
}
void ActivityManage::ReceivedRewardCallBack_ChallengeUnFull() {
    if (ActivityPopupBase* p = Open(popupChallengeUnFullGo)) p->CallBack();
}
void ActivityManage::ReceivedRewardCallBack_TotalWin() {
    // The energy slot is shared by the different energy runs, so without this test another run's
    // pop-up could receive the total-win callback.
    if (M_GameData::GetActivityEnergyIndex() != 2) return;
    if (ActivityPopupBase* p = Open(popupEnergyGo)) p->CallBack();
}

void ActivityManage::OpenActivityGiftPack() {
    // Rewards of the step now waiting. Opening the pack does not raise the step index; that
    // happens only once the claim reaches ReceivedRewardCallBack.
    const std::vector<ActivityReward> rewards = Activity_Config::Inst().GetRewards(
        static_cast<ActivityName>(M_GameData::GetActivityIndex()),
        M_GameData::GetActivityNextRewardIndex());
    if (rewards.empty()) {
        engine::Debug::LogError("活动奖励数为0？");
        return;
    }
    std::vector<RewardClaimItemData> lines(rewards.size());
    for (std::size_t k = 0; k < rewards.size(); ++k) {
        RewardClaimItemData& line = lines[k];
        // Relies on the order of the enumerators: types up to Heart carry a number, later ones
        // keep the line's default. A new countable type has to be placed before Heart.
        if (rewards[k].type <= ActivityRewardType::Heart) line.number = rewards[k].number;
        switch (rewards[k].type) {
        case ActivityRewardType::Gold:
            line.type = RewardClaimItemType::Gold;
            // The same 7 accompanies the gold when ReceiveReward pays it; keep the two alike.
            line.id = 7;
            break;
        case ActivityRewardType::Lollipop:
            line.type = RewardClaimItemType::Lollipop;
            break;
        case ActivityRewardType::Rocket:
            line.type = RewardClaimItemType::Rocket;
            break;
        case ActivityRewardType::FlyingSaucer:
            line.type = RewardClaimItemType::FlyingSaucer;
            break;
        case ActivityRewardType::Heart:
            line.type = RewardClaimItemType::Heart;
            break;
        default:
            // The line stays in the list with its default type, so the pop-up still gets as many
            // lines as there are rewards.
            engine::Debug::LogError("type is null");
            break;
        }
    }
    RewardClaimPopup* popup = RewardClaimPopup::Create();
    if (!popup) return;
    // The pop-up may outlive the hub, so the callback holds a Ref and pays nothing if the hub is
    // gone. It captures its own copy of the rewards and pays from that, ignoring the lines the
    // pop-up hands back.
    engine::Ref<ActivityManage> self(this);
    popup->Init(
        lines,
        [self, rewards](const std::vector<RewardClaimItemData>&) {
            if (ActivityManage* hub = self.get()) hub->ReceiveReward(rewards);
        },
        0.5f, true);
}

void ActivityManage::ReceiveReward(const std::vector<ActivityReward>& rewards) {
    for (const ActivityReward& r : rewards) {
        switch (r.type) {
        case ActivityRewardType::Gold:
            // On the map, with its head present, the gold goes through the head's AddGoldFly.
            // Elsewhere it is added to the balance directly and reported here. The scene name must
            // keep this spelling, or the comparison fails and the fly is skipped.
            if (HeadInMap* h = HeadInMap::Instance.get();
                h && engine::SceneManager::GetActiveScene().name == "MapSence") {
                h->AddGoldFly(r.number, ResourceItemType::Activity, 7, nullptr);
            } else {
                M_GameData::AddPlayerGold(r.number, ResourceItemType::Activity);
                Aux_PlatformAndroid::umengBonus_Gold(7, r.number, "default");
            }
            break;
        case ActivityRewardType::Lollipop:
            // Reward names and tool names differ: a lollipop is paid as Hammer, a rocket as
            // FlyBroom and a flying saucer as MagicCap.
            M_GameData::AddTool(M_Tool_Type::Hammer, r.number, ResourceItemType::Activity);
            break;
        case ActivityRewardType::Rocket:
            M_GameData::AddTool(M_Tool_Type::FlyBroom, r.number, ResourceItemType::Activity);
            break;
        case ActivityRewardType::FlyingSaucer:
            M_GameData::AddTool(M_Tool_Type::MagicCap, r.number, ResourceItemType::Activity);
            break;
        case ActivityRewardType::Heart:
            // `number` hearts, as the reward table and the gift pack pay them.
            for (int k = 0; k < r.number; ++k)
                M_GameData::AddHeart();
            break;
        default:
            break;
        }
    }
    // Once per pack, after the whole list has been paid: a pack of three rewards still moves the
    // run on by a single step.
    ReceivedRewardCallBack();
}

// ---- activity levels ------------------------------------------------------------------------

void ActivityManage::GoActivityCheckpoint() {
    // Set before loading starts, so code that runs during the load already sees an activity level.
    M_GameData::SetIsInActivity(true);
    LoadingManager* lm = LoadingManager::Create();
    if (!lm) {
        // With no loading manager to be had, the scene is loaded directly, without the task target
        // or loading screen set up below.
        LoadLevelScene();
        return;
    }
    lm->taskTargetData = ShareManager::Instance().GetTaskTarget();
    lm->startLoading(M_LoadingSence::LoadingFromActivity, M_Functions::RandomLoading);
    lm->m_activityManager = this;
}

void ActivityManage::LoadLevelScene() {
    StartCoroutine(coLoadLevelScene());
}

engine::Routine ActivityManage::coLoadLevelScene() {
    // Running tweens act on objects of the scene about to be left, so they are stopped before the
    // switch begins.
    engine::Tweens::KillAll();
    M_Functions::SeedRandomFromClock();
    async = engine::SceneManager::LoadSceneAsync("LevelScene");
    // Held back before the first wait, so the level cannot take over by itself as soon as it has
    // loaded.
    async.SetAllowSceneActivation(false);
    // Shared before the await, so the handle can be reached through LoadingManager while this
    // coroutine is suspended.
    LoadingManager::async = async;
    co_await async;
}

// ---- test reset -----------------------------------------------------------------------------

void ActivityManage::ChangeActivity() {
    // Both tracks are made to look expired and the day marks are zeroed before the scene load is
    // requested, so the newly loaded scene reads the cleared values.
    M_GameData::SetActivityEndTimeStamp(Now() - 60);
    ChangeActivityEnergy();
    engine::Prefs::SetInt("DeliciousCandyActiveDay", 0);
    engine::Prefs::SetInt("LuckyEggsActiveDay", 0);
    engine::Prefs::SetInt("CandyBoomActiveDay", 0);
    engine::Prefs::SetInt("LilySaleActivityDay", 0);
    engine::Prefs::SetInt("ChallengeUnFullLevelActivityDay", 0);
    M_GameData::GoldChestTimerInDay(0);
    M_GameData::SetRefreshActivityDay(0);
    engine::SceneManager::LoadSceneAsync(1);
}

// ---- the map scene --------------------------------------------------------------------------

void ActivityManage::ContinueChain(ActivityChainStep closed, bool isOpen) {
    // The pop-up chain is run by the map, which is told here which step has just closed. Without a
    // map the chain stops quietly.
    MapsManager* m = MapsManager::_inst.get();
    if (!m) return;
    // There is no default, so a step added to the enum does nothing until it gets a case here, and
    // the chain would stop at it.
    switch (closed) {
    case ActivityChainStep::ValentineDay:
        m->ActivityValentineDayShowEnd();
        break;
    case ActivityChainStep::LuckyEggs:
        m->AcitivityLuckyEggsShowEnd();
        break;
    case ActivityChainStep::DeliciousCandy:
        m->AcitivityDeliciousCandyShowEnd();
        break;
    case ActivityChainStep::CandyBoom:
        m->AcitivityCandyBoomShowEnd();
        break;
    case ActivityChainStep::Solo:
        m->ActivityPopupShowEnd();
        break;
    case ActivityChainStep::WateringTree:
        m->OnActivityWateringTreeEnd();
        break;
    case ActivityChainStep::LilySale:
        m->OnActivityLilySaleEnd();
        break;
    case ActivityChainStep::DoubleSweet:
        m->OnDoubleSweetShowEnd();
        break;
    case ActivityChainStep::Fertilizer:
        m->OnFertilizerFlowerEnd();
        break;
    case ActivityChainStep::ChallengeUnFull:
        m->OnActivityChallengeUnFullLeveEnd();
        break;
    case ActivityChainStep::Energy:
        // Only this step and the monthly calendar pass isOpen on; for the others its value makes
        // no difference.
        m->ActivityPopupEnergyShowEnd(isOpen);
        break;
    case ActivityChainStep::MonthlyCalendar:
        m->OnMonthlyActivityCalendarShowEnd(isOpen);
        break;
    case ActivityChainStep::MonthlyRefresh:
        m->ShowMonthlyRefreshEnd();
        break;
    }
}

void ActivityManage::RefreshAllActivityNew() {
    RunDraw();
}

void ActivityManage::ActivityEnergyPlay() {
    if (MapsManager* m = MapsManager::_inst.get()) m->ActivityEnergyPlay();
}

void ActivityManage::OpenActivityRewards(ActivityName name, int index) {
    MapsManager* m = MapsManager::_inst.get();
    if (!m) return;
    switch (name) {
    case ActivityName::Ice:
        // Started on the map manager and not on this hub, so the routine belongs to the object
        // whose method it runs.
        m->StartCoroutine(m->OpenActivityIceRewards(index));
        break;
    case ActivityName::Pearl:
        m->StartCoroutine(m->OpenActivityPearlRewards(index));
        break;
    case ActivityName::RichMan:
        m->StartCoroutine(m->OpenActivityRichManRewards(index));
        break;
    case ActivityName::TotalWin:
        m->StartCoroutine(m->OpenActivityTotalWinRewards(index));
        break;
    case ActivityName::ChallengeUnFullLevel:
        m->StartCoroutine(m->OpenActivityChallengeUnFullRewards(index));
        break;
    case ActivityName::Watering:
        m->StartCoroutine(m->OpenActivityWateringTreeRewards(index));
        break;
    case ActivityName::Fertilizer:
        m->StartCoroutine(m->OpenActivityFertilizerRewards(index));
        break;
    case ActivityName::DeliciousCandy:
        m->StartCoroutine(m->OpenDeliciousCandyRewards(index));
        break;
    case ActivityName::CandyBoom:
        m->StartCoroutine(m->OpenCandyBoomRewards(index));
        break;
    case ActivityName::LuckyEggs:
        m->StartCoroutine(m->OpenLuckyEggsRewards(index));
        break;
    case ActivityName::Joker:
        m->StartCoroutine(m->OpenGoldChest(index));
        break;
    case ActivityName::DoubleSweet:
        // A plain call, not a coroutine like the other cases, so there is nothing to start.
        m->OpenActivityDoubleSweetRewards(index);
        break;
    default:
        // Reached by activities without a gift box on the map, such as the lily sale or
        // Valentine's Day; the call is logged and otherwise ignored.
        engine::Debug::LogError("ActivityManage: no gift box for " + EnumName(name));
        break;
    }
}

// Answers 0 without a map, which a caller cannot tell from a saved level of 0.
int ActivityManage::LastActivityLevel() {
    const MapsManager* m = MapsManager::_inst.get();
    return m ? m->lastActivityLevel : 0;
}

void ActivityManage::RefreshGold() {
    if (HeadInMap* h = HeadInMap::Instance.get()) h->refreshGold(0);
}
