// The top bar's column of buttons: the piggy bank with its coin bar, the novice, weekly and
// skin-sale offers with their countdowns, free coins, the calendar and the pop-ups they open.
#include <algorithm>
#include <cmath>
#include <string>

#include "activities/ActivityManage.h"
#include "activities/Activity_Config.h"
#include "activities/ZQ_TaskManager.h"
#include "engine/Debug.h"
#include "engine/Prefs.h"
#include "engine/Resources.h"
#include "engine/Scene.h"
#include "engine/Transform.h"
#include "engine/Tween.h"
#include "engine/Ui.h"
#include "foundation/helpers/Common_Expand.h"
#include "foundation/pools/PoolMaster.h"
#include "foundation/saved/M_GameData.h"
#include "foundation/sound/LevelSounds.h"
#include "foundation/tuning/M_Functions.h"
#include "foundation/tuning/Vals.h"
#include "map/HeadInMap.h"
#include "map/MonthlyActivityCalendarManager.h"
#include "map/MapsManager.h"
#include "platform/Aux_PlatformAndroid.h"

namespace {

// Plays nothing when no LevelSounds instance exists, so callers need no check of their own.
void Sound(const std::string& name) {
    if (LevelSounds* s = LevelSounds::Instance()) s->PlayAudio(name);
}

// Accepts null, which lets callers pass the result of get() or Slot() straight in; a missing
// button is simply skipped.
void Show(engine::GameObject* go, bool on) {
    if (go) go->SetActive(on);
}

// Returns the button's parent, the holder that is shown or hidden with it, or null when the button
// is missing or has no parent.
engine::GameObject* Slot(engine::GameObject* button) {
    engine::Transform* p = button ? button->transform().parent() : nullptr;
    return p ? &p->gameObject() : nullptr;
}

} // namespace

// Hands the calendar glow back to the pool before the bar goes, since m_kMonthlyEffect is the
// bar's handle on it. Instance is cleared only while it still points at this bar: if another bar's
// Awake has already replaced it, that newer value must survive.
void HeadInMap::OnDestroy() {
    DespawnMonthlyEffect();
    if (Instance.get() == this) Instance.reset();
}

// Decides from the saved state which buttons of the column show and starts their countdowns. The
// first-appearance flags are read here and kept in members, because InitializeGoldenPig and the
// two Unlock methods depend on them until the icons have landed.
void HeadInMap::StartButtons() {
    // The piggy bank.
    m_bNewShowGoldenPigBtn = M_GameData::IsNewShowGoldenPigBtn(M_GameData::getIsOpenNewLevel());
    // Runs before the coins are read or drawn below, so that the button reflects the state after
    // the week check.
    M_GameData::CheckGoldenPigNewWeek();
    if (engine::GameObject* pig = _goldPig.get()) {
        if (!M_GameData::CanShowGoldenPigBtn()) {
            Show(Slot(pig), false);
        } else {
            // Looks for the first queued piggy-bank fly-in; the search stops there, so a later
            // record of the same type has no effect on the count drawn. With such a record the
            // pulse isn't started here: FlyGoldPig starts it after its punch. On a first
            // appearance InitializeGoldenPig runs regardless, and only hides the button.
            const AddFlyProcessData* pending = nullptr;
            for (const auto& r : ZQ_TaskManager::GetInstance().addFlyProcessDatas)
                if (r && r->_zq_FlyItemType == ZQ_FlyItemType::GoldPig) {
                    pending = r.get();
                    break;
                }
            // A pending fly-in shows the coins before the win; its landing raises them.
            if (!pending || m_bNewShowGoldenPigBtn)
                InitializeGoldenPig(true);
            else
                DrawGoldenPig(pending->_startCount, true);
        }
    }
    // Novice or weekly pack: at most one shows, the novice pack first.
    engine::Ref<HeadInMap> self(this);
    // The weekly pack is asked about only when the novice pack is not on offer. Each countdown
    // ends in the matching Disappear method with delay 0, which plays the exit and then checks the
    // saved state again.
    if (M_GameData::CanShowNoviceActivity()) {
        Show(weeklyButton.get(), false);
        Show(noviceButton.get(), true);
        _noviceTimer = StartCoroutine(
            Countdown(noviceTimeText, &M_GameData::GetNoviceLeftTimeInSeconds, [self] {
                if (HeadInMap* h = self.get()) h->DisappearNoviceBtn(0);
            }));
    } else {
        Show(noviceButton.get(), false);
        if (M_GameData::CanShowWeeklyActivity()) {
            Show(weeklyButton.get(), true);
            _weeklyTimer = StartCoroutine(
                Countdown(weeklyTimeText, &M_GameData::GetWeeklyLeftTimeInSeconds, [self] {
                    if (HeadInMap* h = self.get()) h->DisappearWeeklyBtn(0);
                }));
        } else {
            Show(weeklyButton.get(), false);
        }
    }
    // Summer skin sale.
    if (M_GameData::CanShowSkinSale_Summer()) {
        Show(skinButtonSummer.get(), true);
        _skinSaleTimer = StartCoroutine(
            Countdown(saleSkinTimeText, &M_GameData::GetSkinSaleLeftTimeInSeconds_Summer, [self] {
                if (HeadInMap* h = self.get()) h->DisappearSaleSkinBtn(0);
            }));
    } else {
        Show(skinButtonSummer.get(), false);
    }
    // Free coins.
    if (M_GameData::getLastLevel() < Vals::Inst()._goldAdsStartLevel) {
        Show(GoldAdsButton.get(), false);
    } else {
        UpdateGoldAdsTime();
        Aux_PlatformAndroid::GAEvent(M_Functions::Event_Count_AdsAppear_Video_GoldAds);
    }
    // The calendar: hidden on the visit that unlocks it until its icon has flown in.
    m_bNewMonthlyActivityCalendarBtn = M_GameData::IsNewShowMonthlyActivityCalendarBtn();
    Show(MonthlyActivityCalendarBtn.get(),
         !m_bNewMonthlyActivityCalendarBtn && M_GameData::CanShowMonthlyActivityCalendarBtn());
}

// ---- the piggy bank ---------------------------------------------------------------------------

void HeadInMap::InitializeGoldenPig(bool isJump) {
    // Three outcomes: a bank about to make its first appearance stays hidden for UnlockGoldPig, an
    // available one is drawn and optionally set pulsing, and one no longer available is destroyed.
    // After the destruction _goldPig gives null, which is why the other piggy-bank methods check
    // it first.
    engine::GameObject* pig = _goldPig.get();
    if (!pig) return;
    if (m_bNewShowGoldenPigBtn) {
        pig->SetActive(false);
    } else if (M_GameData::CanShowGoldenPigBtn()) {
        DrawGoldenPig(M_GameData::GetGoldenPigCoinNum());
        if (isJump) GoldenPigJump();
    } else {
        engine::Destroy(pig);
    }
}

// Sets the fill bar's width and its label. A started bank gets a base of 40 plus up to 200 in
// proportion: 1500 coins of 3000 give 0.5 * 200 + 40 = 240 - 100 = 140, while 0 coins give 0. The
// base makes a nearly full bar run smoothly into the fixed 240 of the full one.
void HeadInMap::DrawGoldenPig(int coins, bool pending) {
    engine::GameObject* pig = _goldPig.get();
    if (!pig || pig->transform().childCount() == 0) return;
    engine::Transform& bar = *pig->transform().GetChild(0);
    const int total = Vals::Inst().goldenPigTotalAmount;
    std::string text;
    float width = 0;
    // A pending count takes this branch even at or above the total, so it keeps its numbers. The
    // total > 0 test protects the division below when pending is set.
    if (coins < total || (pending && total > 0)) {
        text = std::to_string(coins) + "/" + std::to_string(total);
        width = static_cast<float>(coins) / static_cast<float>(total) * 200.0f +
                (coins > 0 ? 40.0f : 0.0f);
    } else {
        text = "FULL";
        width = 240;
    }
    // The cast is valid only for a rect transform, hence the isRect test. Only the width changes;
    // the height keeps the value it had.
    if (engine::Transform* fill = bar.Find("fill"); fill && fill->isRect()) {
        auto& rt = static_cast<engine::RectTransform&>(*fill);
        rt.sizeDelta = engine::Vector2{width, rt.sizeDelta.y};
    }
    if (engine::Text* t = bar.gameObject().GetComponentInChildren<engine::Text>(true))
        t->text = text;
}

// Starts an endless scale loop to 1.03 on the goldenPigButtonCurve. The loop never finishes on its
// own, so code that wants to animate the button's scale has to kill it first, as FlyGoldPig and
// Disappear do.
void HeadInMap::GoldenPigJump() {
    engine::GameObject* pig = _goldPig.get();
    if (!pig) return;
    engine::Tweens::Scale(pig->transform(), 1.03f, 3.0f)
        .SetEase(goldenPigButtonCurve)
        .SetLoops(-1)
        .SetLink(*pig);
}

// Punches the button towards 1.3 along the given curve for one second, then returns it to the
// normal pulse.
void HeadInMap::FlyGoldPig(const engine::AnimationCurve& curve) {
    engine::GameObject* pig = _goldPig.get();
    if (!pig) return;
    // The endless pulse also drives the scale, so it must stop before the punch begins or the two
    // would write the same value.
    engine::Tweens::Kill(pig->transform());
    engine::Tweens::Scale(pig->transform(), 1.3f, 1.0f).SetEase(curve).SetLink(*pig);
    engine::Ref<HeadInMap> self(this);
    Common_Expand::delayCall(
        this,
        [self] {
            HeadInMap* h = self.get();
            engine::GameObject* p = h ? h->_goldPig.get() : nullptr;
            if (!p) return;
            // Whatever scale the punch ended on, the pulse must start from exactly 1; otherwise it
            // would swing between that leftover size and 1.03.
            engine::Tweens::Kill(p->transform());
            p->transform().localScale = engine::Vector3{1, 1, 1};
            h->GoldenPigJump();
        },
        1.0f);
}

// Shrinks the button to nothing and then removes it for good, unlike the offer buttons, which are
// only hidden.
void HeadInMap::DestroyGoldenPigBtn(float delayTime) {
    engine::Ref<HeadInMap> self(this);
    Disappear(
        _goldPig.get(), delayTime,
        [self] {
            HeadInMap* h = self.get();
            engine::GameObject* pig = h ? h->_goldPig.get() : nullptr;
            if (!pig) return;
            // The slot is found through the pig's parent, so it has to be hidden before the pig is
            // destroyed.
            Show(Slot(pig), false);
            engine::Destroy(pig);
        },
        0.0f);
}

namespace {

// An icon handed over by the map flies to a button of the bar: it grows and fades on its curves
// along a bent path through `bend` (an offset from where it starts).
engine::Tween FlyIcon(engine::GameObject& icon, engine::Vector3 to, engine::Vector3 bend,
                      float scale, const engine::AnimationCurve& move,
                      const engine::AnimationCurve& color, const engine::AnimationCurve& grow) {
    // Centres the pivot vertically and leaves its horizontal part alone. The position is read only
    // after this, for the start of the path.
    if (icon.transform().isRect()) {
        auto& rt = static_cast<engine::RectTransform&>(icon.transform());
        rt.pivot = engine::Vector2{rt.pivot.x, 0.5f};
    }
    // Scale, fade and path all last 0.8 seconds, so they end together, and the caller can hang its
    // landing step on the returned path tween alone.
    engine::Tweens::Scale(icon.transform(), scale, 0.8f).SetEase(grow).SetLink(icon);
    if (auto* img = icon.GetComponent<engine::Image>())
        engine::Tweens::Fade(*img, 0.0f, 0.8f).SetEase(color).SetLink(icon);
    const engine::Vector3 from = icon.transform().position();
    // The bend is relative to the start: an icon at (300, 500) with bend (-100, -160) passes
    // through (200, 340) on its way to the target. The bend's z is ignored.
    const engine::Vector3 mid{from.x + bend.x, from.y + bend.y, from.z};
    return engine::Tweens::Path(icon.transform(), {mid, to}, 0.8f, engine::PathType::CatmullRom)
        .SetEase(move)
        .SetLink(icon);
}

} // namespace

// Flies the map's icon to the bank button and, on landing, destroys the icon, pops the button in
// and opens the bank's pop-up. Without an icon or a button nothing happens, and the
// first-appearance flag stays set.
void HeadInMap::UnlockGoldPig(engine::GameObject* pigIcon) {
    engine::GameObject* pig = _goldPig.get();
    if (!pigIcon || !pig) return;
    engine::Ref<HeadInMap> self(this);
    engine::Ref<engine::GameObject> icon(pigIcon);
    FlyIcon(*pigIcon, pig->transform().position(), engine::Vector3{-100, -160, 0}, 2.0f, _MoveCurve,
            _ColorCurve, _ScaleCurve)
        .OnComplete([self, icon] {
            if (engine::GameObject* i = icon.get()) engine::Destroy(i);
            HeadInMap* h = self.get();
            engine::GameObject* p = h ? h->_goldPig.get() : nullptr;
            if (!p) return;
            // Its first appearance, then the bank opens by itself.
            p->SetActive(true);
            // Draws directly because InitializeGoldenPig would hide the button again while
            // m_bNewShowGoldenPigBtn is set. The flag is cleared a few lines down, before the
            // pop-in's end calls InitializeGoldenPig.
            h->DrawGoldenPig(M_GameData::GetGoldenPigCoinNum());
            p->transform().localScale = engine::Vector3{0, 0, 0};
            Sound("GetItemReward");
            h->m_bNewShowGoldenPigBtn = false;
            // The pulse starts once the pop-in has ended (run together, it grew from nothing).
            engine::Ref<HeadInMap> bar(h);
            engine::Tweens::Scale(p->transform(), 1.0f, 0.5f)
                .SetEase(h->goldenPigButtonScaleAppear)
                .SetLink(*p)
                .OnComplete([bar] {
                    if (HeadInMap* b = bar.get()) b->InitializeGoldenPig(true);
                });
            h->ClickGoldenPigBtn();
        });
    // Shows the slot at 0.48 seconds, while the icon is still on its 0.8 second flight, but keeps
    // the button itself inactive so that it first appears on landing.
    Common_Expand::delayCall(
        this,
        [self] {
            HeadInMap* h = self.get();
            if (!h || !h->_goldPig) return;
            Show(Slot(h->_goldPig.get()), true);
            h->_goldPig->SetActive(false);
        },
        0.48f);
}

// ---- the offers -------------------------------------------------------------------------------

engine::Routine HeadInMap::Countdown(engine::Ref<engine::Text> text, int (*left)(),
                                     std::function<void()> atEnd) {
    // Asks left() afresh on each pass instead of counting down itself, so a late wake-up doesn't
    // add up to an error. The text is written before the end test: with 2 seconds left it shows 2,
    // 1 and 0, then atEnd runs. A time that is already up runs atEnd on the first pass. The
    // parameters are taken by value because the routine outlives the call that started it.
    for (;;) {
        const int l = left();
        if (engine::Text* t = text.get()) t->text = M_Functions::GetTimerInHMS(l);
        if (l <= 0) {
            if (atEnd) atEnd();
            co_return;
        }
        co_await engine::WaitForSeconds{1.0f};
    }
}

// Shared exit for the buttons: shrink to the given scale, fade and tilt over half a second, then
// run `after` when the scaling completes. A null button does nothing, and `after` is not run in
// that case.
void HeadInMap::Disappear(engine::GameObject* button, float delayTime, std::function<void()> after,
                          float scale) {
    if (!button) return;
    engine::Ref<engine::GameObject> ref(button);
    // Holds a Ref rather than the raw pointer, since the button may be destroyed during the delay;
    // the step then ends quietly. Captures are by value because the step can run after Disappear
    // has returned.
    auto go = [ref, after, scale] {
        engine::GameObject* b = ref.get();
        if (!b) return;
        // Stops tweens already running on the transform, such as the piggy bank's endless pulse,
        // before the exit takes over the scale.
        engine::Tweens::Kill(b->transform());
        engine::Tweens::Scale(b->transform(), scale, 0.5f).SetLink(*b).OnComplete(after);
        // Fades each graphic found under the button, not just its own image, so that labels and
        // icons go with it.
        for (engine::Graphic* g : b->GetComponentsInChildren<engine::Graphic>(true))
            engine::Tweens::Fade(*g, 0.0f, 0.5f).SetEase(engine::Ease::InCirc).SetLink(*b);
        engine::Tweens::LocalRotate(b->transform(), engine::Vector3{-1, 0, 0}, 0.5f).SetLink(*b);
    };
    if (delayTime > 0)
        Common_Expand::delayCall(this, go, delayTime);
    else
        go();
}

// Once the exit ends, the saved state decides whether the button is active, rather than hiding it
// outright.
void HeadInMap::DisappearNoviceBtn(float delayTime) {
    engine::Ref<HeadInMap> self(this);
    Disappear(
        noviceButton.get(), delayTime,
        [self] {
            if (HeadInMap* h = self.get())
                Show(h->noviceButton.get(), M_GameData::CanShowNoviceActivity());
        },
        0.5f);
}

// Works like the novice exit, with the weekly pack's own condition deciding at the end.
void HeadInMap::DisappearWeeklyBtn(float delayTime) {
    engine::Ref<HeadInMap> self(this);
    Disappear(
        weeklyButton.get(), delayTime,
        [self] {
            if (HeadInMap* h = self.get())
                Show(h->weeklyButton.get(), M_GameData::CanShowWeeklyActivity());
        },
        0.5f);
}

// Hides the button at the end without asking the saved state, unlike the two pack exits.
void HeadInMap::DisappearSaleSkinBtn(float delayTime) {
    engine::Ref<HeadInMap> self(this);
    Disappear(
        skinButtonSummer.get(), delayTime,
        [self] {
            if (HeadInMap* h = self.get()) Show(h->skinButtonSummer.get(), false);
        },
        0.5f);
}

// Redraws the free-coins button as ready or as waiting with a countdown. It can be called
// repeatedly: each call first drops the countdown of the one before.
void HeadInMap::UpdateGoldAdsTime() {
    // Without this stop, two countdowns would write the same text and each would run its end step.
    if (_goldAdsTimer) {
        StopCoroutine(_goldAdsTimer);
        _goldAdsTimer = {};
    }
    if (M_GameData::IsGoldAdsReady()) {
        Show(goldAdsTimeGo.get(), false);
        return;
    }
    Show(goldAdsTimeGo.get(), true);
    Show(AdsRedPoint.get(), false);
    engine::Ref<HeadInMap> self(this);
    _goldAdsTimer = StartCoroutine(
        Countdown(goldAdsTimeText, &M_GameData::GoldAdsTimeCountDownInSeconds, [self] {
            HeadInMap* h = self.get();
            if (!h) return;
            // The routine is finishing, so its handle is cleared; the next UpdateGoldAdsTime then
            // has nothing to stop.
            h->_goldAdsTimer = {};
            Show(h->goldAdsTimeGo.get(), false);
            Show(h->AdsRedPoint.get(), true);
        }));
}

// ---- the calendar -----------------------------------------------------------------------------

void HeadInMap::UnlockMonthlyActivityCalendar(engine::GameObject* iconTrans) {
    // Follows the same course as UnlockGoldPig with the bend mirrored to the right and a smaller
    // final scale: the icon flies in, the button appears and its calendar opens by itself. The
    // guide follows 1.2 seconds after landing.
    engine::GameObject* btn = MonthlyActivityCalendarBtn.get();
    if (!iconTrans || !btn) return;
    engine::Ref<HeadInMap> self(this);
    engine::Ref<engine::GameObject> icon(iconTrans);
    FlyIcon(*iconTrans, btn->transform().position(), engine::Vector3{100, -160, 0}, 1.2f,
            _MoveCurve, _ColorCurve, _ScaleCurve)
        .OnComplete([self, icon] {
            if (engine::GameObject* i = icon.get()) engine::Destroy(i);
            HeadInMap* h = self.get();
            engine::GameObject* b = h ? h->MonthlyActivityCalendarBtn.get() : nullptr;
            if (!b) return;
            // Cleared on landing, the point at which the button replaces the flown icon.
            h->m_bNewMonthlyActivityCalendarBtn = false;
            b->SetActive(true);
            engine::Tweens::Scale(b->transform(), 1.0f, 0.5f)
                .SetEase(h->goldenPigButtonScaleAppear)
                .SetLink(*b);
            h->ClickMonthlyActivityCalendarBtn();
            Common_Expand::delayCall(
                h,
                [] {
                    // The first-dialog guide in its calendar variant.
                    if (MapsManager* m = MapsManager::_inst.get()) m->ShowFirstDailog(true);
                    M_GameData::bFirstOpenMontlyUI = true;
                },
                1.2f);
        });
}

// Starts the glow on the calendar button when one of the two monthly prizes can be claimed. The
// stamp count is compared with the number of activities that are both listed for the month and
// running now.
void HeadInMap::CheckShowMonthlyActivityEffect() {
    int n = 0;
    for (const ActivityGroup& group : Activity_Config::Inst().Groups())
        for (const ActivityInfoContainer& c : group.activityInfos)
            if (c.activityInfo.bShowInMonth && ActivityManage::bInActivityTime(c.activityInfo.name))
                ++n;
    // The first prize needs half the activities, rounded down, and the second needs them all. With
    // n = 5, 2 stamps are enough for prize 1 and 5 for prize 2. A prize value other than 0 rules
    // that prize out.
    const int s = M_GameData::MonthlyActivityCalendarStamp();
    const bool claimable = (s >= n / 2 && M_GameData::GetMonthlyActivityPrize(1) == 0) ||
                           (s >= n && M_GameData::GetMonthlyActivityPrize(2) == 0);
    if (!claimable || m_kMonthlyEffect) return;
    engine::Ref<HeadInMap> self(this);
    Common_Expand::delayCall(
        this,
        [self] {
            HeadInMap* h = self.get();
            // Checked again because two calls within the half second both pass the first test. A
            // second spawn would overwrite the handle, and the first effect could no longer be
            // returned to the pool.
            if (!h || h->m_kMonthlyEffect) return;
            engine::GameObject* b = h->MonthlyActivityCalendarBtn.get();
            // Falls back to the bar's own position when there is no calendar button.
            const engine::Vector3 at = b ? b->transform().position() : h->transform().position();
            h->m_kMonthlyEffect =
                PoolMaster::GetInstance().SpawnItem(PoolType::FX_jiemian_loop, at, {});
        },
        0.5f);
}

// Returns the glow to the pool rather than destroying it, and clears the handle so that
// CheckShowMonthlyActivityEffect may spawn it again. Does nothing but the reset when no glow is
// held.
void HeadInMap::DespawnMonthlyEffect() {
    if (engine::Transform* fx = m_kMonthlyEffect.get()) PoolMaster::GetInstance().DespawnItem(fx);
    m_kMonthlyEffect.reset();
}

// ---- taps ---------------------------------------------------------------------------------------

bool HeadInMap::OpenPopup(const engine::Template*& field, const char* path) {
    // The field is a reference to the caller's member, so a template found by path is kept there
    // and later taps skip the lookup. If it is still missing, the error is logged, nothing is
    // recorded in `opened` and the next tap looks again.
    if (!field) field = engine::Resources::FindTemplate(path);
    if (!field) {
        engine::Debug::LogError(std::string("top bar: no pop-up template ") + path);
        return false;
    }
    engine::Instantiate(*field, engine::Vector3{}, engine::Vector3{});
    opened.emplace_back(path);
    return true;
}

void HeadInMap::GoldAdsClick() {
    // A locked tap is dropped before both the sound and the pop-up. The other locked buttons use
    // the same order, each with its own key, so a tap on one doesn't block another.
    if (Common_Expand::isTimeLock("GoldAdsClick", 1.0f)) return;
    Sound(M_Functions::M_AudioName::UI_PushButton);
    OpenPopup(FreeCoin, kFreeCoin);
}

void HeadInMap::ClickNoviceButton() {
    if (Common_Expand::isTimeLock("NoviceClick", 1.0f)) return;
    Sound(M_Functions::M_AudioName::UI_PushButton);
    OpenPopup(NoviceCanvas, kNoviceCanvas);
}

void HeadInMap::ClickWeeklyButton() {
    if (Common_Expand::isTimeLock("WeeklyClick", 1.0f)) return;
    Sound(M_Functions::M_AudioName::UI_PushButton);
    OpenPopup(WeeklyCanvas, kWeeklyCanvas);
}

void HeadInMap::ClickSkinSaleSummerButton() {
    if (Common_Expand::isTimeLock("ClickSkinSaleSummerButton", 1.0f)) return;
    Sound(M_Functions::M_AudioName::UI_PushButton);
    OpenPopup(SkinSaleSummerCanvas, kSkinSaleSummerCanvas);
}

void HeadInMap::ClickMonthlyActivityCalendarBtn() {
    if (Common_Expand::isTimeLock("MonthlyActivityCalendar", 1.0f)) return;
    Sound(M_Functions::M_AudioName::UI_PushButton);
    // The glow is taken away on opening; it comes back only through another
    // CheckShowMonthlyActivityEffect call.
    DespawnMonthlyEffect();
    // The button's calendar keeps its own flags: its close hands on no chain step but the last.
    if (!ActivityManage::monthlyActivityObj)
        if (MonthlyActivityCalendarManager* c = MonthlyActivityCalendarManager::Create())
            ActivityManage::monthlyActivityObj = &c->gameObject();
    opened.emplace_back("MonthlyActivityCalendar");
}

// Runs for a tap and also from UnlockGoldPig when the icon lands, so the push sound is heard there
// too.
void HeadInMap::ClickGoldenPigBtn() {
    Sound(M_Functions::M_AudioName::UI_PushButton);
    OpenPopup(GetGoldenPigCanvas, kGoldenPigCanvas);
}

// Wipes the stored preferences at once, then loads scene 1 after 0.1 seconds. The glow is returned
// to the pool before the scene changes.
void HeadInMap::ClearData() {
    engine::Prefs::DeleteAll();
    DespawnMonthlyEffect();
    Common_Expand::delayCall(
        this, [] { (void)engine::SceneManager::LoadSceneAsync(1); }, 0.1f);
}

void HeadInMap::SetActivityFlyTargets(const ActivityManage& hub) {
    // The piggy bank's slot (1) stays; every activity type lands on its own button.
    constexpr std::size_t kTypes = static_cast<std::size_t>(ZQ_FlyItemType::SkillTime) + 1;
    // The lists only grow, so entries set earlier below MainActivity are kept. kTypes relies on
    // SkillTime being the highest activity type; a type numbered above it would get no target
    // here.
    if (_flyAddItemPosTrans.size() < kTypes) _flyAddItemPosTrans.resize(kTypes);
    if (_addCountPosTrans.size() < kTypes) _addCountPosTrans.resize(kTypes);
    for (std::size_t i = static_cast<std::size_t>(ZQ_FlyItemType::MainActivity); i < kTypes; ++i) {
        engine::GameObject* button = hub.FlyTargetButton(static_cast<ZQ_FlyItemType>(i));
        // A type without a button gets a null target, which also replaces one left by an earlier
        // call.
        _flyAddItemPosTrans[i] = button ? &button->transform() : nullptr;
        _addCountPosTrans[i] = button ? &button->transform() : nullptr;
    }
}
