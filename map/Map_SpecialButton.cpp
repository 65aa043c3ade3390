/*
 * Fills one activity button on the map and runs its countdown. InitData sets the sprites, then
 * picks by kind the progress display and the countdown setter. Each setter hands StartCountdown
 * its own routine slot, a function for the seconds left, a test for the end and an optional end
 * action, and coCountdown steps them once per second. The numbers come from M_GameData at each
 * pass, so the button keeps no time of its own. For most kinds the end action asks the map manager
 * to draw the activities again.
 */
#include "map/Map_SpecialButton.h"

#include <algorithm>

#include "activities/ActivityManage.h"
#include "activities/Activity_Config.h"
#include "activities/ZQ_TaskManager.h"
#include "engine/Transform.h"
#include "engine/Tween.h"
#include "engine/Ui.h"
#include "foundation/saved/M_GameData.h"
#include "foundation/tuning/M_Functions.h"
#include "map/MapsManager.h"

namespace {

// If the image or the sprite is missing, the image keeps both its old picture and its old size.
void SetImage(engine::Image* img, const engine::SpriteRef& spr) {
    if (!img || !spr) return;
    img->sprite = spr;
    img->SetNativeSize();
}

// The daily draw, which closes an activity whose time is over.
void RunDraw() {
    if (MapsManager* m = MapsManager::_inst.get()) m->RefreshAllActivityNew();
}

std::int64_t Now() {
    return M_Functions::GetTimeStampToInt64();
}

} // namespace

void Map_SpecialButton::InitData(const engine::SpriteRef& bgSpr, const engine::SpriteRef& iconSpr,
                                 const engine::SpriteRef& timeBgSpr, SpecialBtnType specialBtnType,
                                 int tempCur) {
    SetImage(_bgImg.get(), bgSpr);
    SetImage(_iconImg.get(), iconSpr);
    SetImage(_timeBgImg.get(), timeBgSpr);
    _specialBtnType = specialBtnType;
    engine::Text* text = _timeText.get();
    switch (specialBtnType) {
    case SpecialBtnType::MainActivity:
        // tempCur matters to this kind alone; the others read their progress from the saved data.
        UpdateProcessData(tempCur);
        SetActivityEnergyTime(text);
        break;
    case SpecialBtnType::OtherActivity:
        SetActivityTime(text);
        break;
    case SpecialBtnType::DeliciousCandy:
        SetDeliciousActivityTime(text);
        SetCollectBar(
            M_GameData::DeliciousCandyCollectCount(),
            M_GameData::GetDeliciousCandyNeedCountByLevel(M_GameData::DeliciousCandyLevel()),
            static_cast<int>(ZQ_FlyItemType::DeliciousCandy));
        break;
    case SpecialBtnType::StableActivity: {
        SetLuckyEggsActivityTime(text);
        const std::array<int, 6> rewards = M_GameData::GetLuckyEggsRewards();
        // An item shows only where its reward is exactly 1. The size check hides items past the
        // sixth instead of reading beyond the array.
        for (std::size_t i = 0; i < LuckyEggItems.size(); ++i)
            if (engine::Image* item = LuckyEggItems[i].get())
                item->gameObject().SetActive(i < rewards.size() && rewards[i] == 1);
        break;
    }
    case SpecialBtnType::RandomActivity:
        SetCandyBoomActivityTime(text);
        SetCollectBar(M_GameData::CandyBoomTargetCollectCount(),
                      M_GameData::CandyBoomTargetNeedCount(),
                      static_cast<int>(ZQ_FlyItemType::RandomActivity));
        break;
    case SpecialBtnType::Joker: {
        SetJokerActivityTime(text);
        const std::array<int, 3> levels = M_GameData::GoldChestLevels();
        const int last = M_GameData::getLastLevel();
        // A mark lights once the player's last level has reached that chest's level: with chests
        // at 25, 27 and 30 and a last level of 28, the first two light.
        for (std::size_t k = 0; k < 3 && k < _valueGos.size(); ++k)
            if (engine::GameObject* mark = _valueGos[k].get()) mark->SetActive(last >= levels[k]);
        break;
    }
    case SpecialBtnType::LilySale:
        SetLilySaleActivityTime(text);
        break;
    case SpecialBtnType::ChallengeUnFull:
        SetChallengeUnFullActivityTime(text);
        break;
    case SpecialBtnType::ValentineDay:
        SetValentineDayTime(text);
        break;
    case SpecialBtnType::WateringTree:
        SetWateringTreeTime(text);
        break;
    case SpecialBtnType::Fertilizer:
        SetFertilizerTime(text);
        break;
    case SpecialBtnType::DoubleSweet:
        SetDoubleSweetTime(text);
        break;
    // These kinds have no countdown and no progress here, so only their sprites are set.
    case SpecialBtnType::GoldPig:
    case SpecialBtnType::Task:
        break;
    }
}

// Sets the bar to the share collected so far, leaving out what is still in flight, so the bar does
// not run ahead of the fly-in. With 12 collected, 3 in flight and 20 needed it shows 9 / 20 =
// 0.45. Only the first fly record of the type is subtracted.
void Map_SpecialButton::SetCollectBar(int collected, int need, int flyType) {
    int shown = collected;
    for (const auto& d : ZQ_TaskManager::GetInstance().addFlyProcessDatas)
        if (d && static_cast<int>(d->_zq_FlyItemType) == flyType) {
            shown -= d->_addCount; // still on its way to the button
            break;
        }
    // A need of zero would divide by zero below, so the bar is emptied instead.
    if (need <= 0) {
        setProgress(0);
        return;
    }
    setProgress(static_cast<float>(std::min(std::max(shown, 0), need)) / static_cast<float>(need));
}

// Maps a win step to a bar fraction in three straight pieces, because the goals at 2, 8 and 20 are
// not evenly spaced in wins. Step 5 gives 3 * 0.3 / 6 + 0.2 = 0.35, and step 14 gives 6 * 0.5 / 12
// + 0.5 = 0.75.
float Map_SpecialButton::TotalWinFraction(int v) {
    if (v <= 1) return static_cast<float>(v) * 0.2f * 0.5f;
    if (v <= 7) return static_cast<float>(v - 2) * 0.3f / 6.0f + 0.2f;
    return static_cast<float>(v - 8) * 0.5f / 12.0f + 0.5f;
}

void Map_SpecialButton::UpdateProcessData(int tempCurVal) {
    // All displays are hidden first, so the early returns below leave none of them showing from an
    // earlier call.
    for (auto& g : _valueGos)
        if (engine::GameObject* go = g.get()) go->SetActive(false);
    const int index = M_GameData::GetActivityEnergyIndex();
    const auto& energy = Activity_Config::Inst().GetActivityGroup(ActivityGroupType::Energy);
    // The index is checked before it is used on the group; out of range means there is no energy
    // track to draw.
    if (index < 0 || index >= static_cast<int>(energy.size())) return;
    if (energy[static_cast<std::size_t>(index)].activityInfo.totalLevel <= 0) return;
    // The second child of a display holds its parts.
    auto parts = [this](std::size_t k) -> engine::Transform* {
        if (k >= _valueGos.size()) return nullptr;
        engine::GameObject* go = _valueGos[k].get();
        if (!go) return nullptr;
        // The display is switched on even when it has no second child; the caller then gets null
        // and skips the parts.
        go->SetActive(true);
        return go->transform().childCount() > 1 ? go->transform().GetChild(1) : nullptr;
    };
    if (index == 2) {
        // A pending value of 0 or more wins over the saved count; -1 means read the saved one.
        const int v = tempCurVal >= 0 ? tempCurVal : M_GameData::GetActivityEnergyTotalWinCurLv();
        engine::Transform* bar = parts(1);
        if (bar && bar->childCount() > 0 && bar->GetChild(0)->isRect()) {
            auto& fill = static_cast<engine::RectTransform&>(*bar->GetChild(0));
            // The fill is drawn by width, not by fill amount: step 8 gives 0.5 * 206 = 103.
            fill.sizeDelta = engine::Vector2{TotalWinFraction(v) * kTotalWinBarWidth, 36};
        }
    } else if (index == 1) {
        const int v = tempCurVal >= 0 ? tempCurVal : M_GameData::GetActivityEnergyOneWinCurLv();
        // With v at 2, pips 0 and 1 are on and the other two are off.
        if (engine::Transform* pips = parts(0))
            for (int i = 0; i < 4 && i < pips->childCount(); ++i)
                pips->GetChild(i)->gameObject().SetActive(i < v);
    }
}

void Map_SpecialButton::setProgress(float rate) {
    if (engine::Image* bar = Img_Bar.get()) bar->SetFillAmount(std::clamp(rate, 0.0f, 1.0f));
}

// Moves the bar from its current fill to rate within a quarter of a second. The rate is the target
// fill, not an amount added to it.
void Map_SpecialButton::AddProgress(float rate) {
    engine::Image* bar = Img_Bar.get();
    if (!bar) return;
    // The tween callbacks hold a reference and check it at each step, since the image can be
    // destroyed while the tween still runs.
    engine::Ref<engine::Image> ref(bar);
    engine::Tweens::To([ref] { return ref.get() ? ref.get()->fillAmount : 0.0f; },
                       [ref](float v) {
                           if (engine::Image* b = ref.get()) b->SetFillAmount(v);
                       },
                       std::clamp(rate, 0.0f, 1.0f), 0.25f)
        .SetTarget(bar);
}

// Shows one item with a half-second fade-in. An index outside the list, or an empty slot, is
// ignored.
void Map_SpecialButton::AddLuckyItem(int index) {
    if (index < 0 || index >= static_cast<int>(LuckyEggItems.size())) return;
    engine::Image* item = LuckyEggItems[static_cast<std::size_t>(index)].get();
    if (!item) return;
    item->gameObject().SetActive(true);
    engine::Color c = item->color;
    // Alpha starts at 0 because the tween only sets where the fade ends; an opaque item would show
    // no fade.
    c.a = 0;
    item->color = c;
    engine::Tweens::Fade(*item, 1.0f, 0.5f);
}

// ---- countdowns ---------------------------------------------------------------------------

void Map_SpecialButton::StartCountdown(engine::RoutineHandle& slot, engine::Text* text,
                                       Seconds left, std::function<bool()> over,
                                       std::function<void()> end) {
    // The old routine must stop first, or two routines would write the same text and each would
    // run its end action. The slot is cleared before the check for a hidden button, so no handle
    // to a stopped routine stays behind. A button shown later needs a new call to get its
    // countdown.
    if (slot) StopCoroutine(slot);
    slot = {};
    if (!gameObject().activeInHierarchy()) return; // a hidden button counts nothing
    slot = StartCoroutine(coCountdown(engine::Ref<engine::Text>(text), std::move(left),
                                      std::move(over), std::move(end)));
}

// Writes the time left, tests for the end, then waits a second and repeats. The text may be
// missing or disappear midway: the countdown goes on without it and the end action still runs.
engine::Routine Map_SpecialButton::coCountdown(engine::Ref<engine::Text> text, Seconds left,
                                               std::function<bool()> over,
                                               std::function<void()> end) {
    if (engine::Text* t = text.get()) t->gameObject().SetActive(true);
    bool ended = false;
    for (;;) {
        ++countdownPasses;
        // The text is written before the end test, so even a countdown that is already over makes
        // one pass and runs its end action.
        if (engine::Text* t = text.get())
            t->text = M_Functions::GetTimerInHMS(static_cast<int>(left()));
        if (over()) {
            if (engine::Text* t = text.get()) t->gameObject().SetActive(false);
            // The flag makes the routine return after one more wait, so the end action runs only
            // once per start.
            ended = true;
            if (end) end();
        }
        co_await engine::WaitForSeconds{1.0f};
        if (ended) co_return;
    }
}

// The end test is strict: with an end stamp of 100 the countdown still runs at 100 and is over at
// 101.
void Map_SpecialButton::SetActivityEnergyTime(engine::Text* text) {
    StartCountdown(
        _coActivityEnergyTime, text, [] { return M_GameData::GetActivityEnergyCountdown(); },
        [] { return M_GameData::GetActivityEnergyEndTimeStamp() < Now(); }, RunDraw);
}

void Map_SpecialButton::SetActivityTime(engine::Text* text) {
    StartCountdown(
        _coActivityTime, text, [] { return M_GameData::GetActivityCountdown(); },
        [] { return M_GameData::GetActivityEndTimeStamp() < Now(); }, RunDraw);
}

namespace {
// A day event's countdown: over once its seconds left reach 0.
template <class F> std::function<bool()> OverAtZero(F secondsLeft) {
    // The displayed time and the end test use the same function, so the two cannot disagree about
    // when zero is reached.
    return [secondsLeft] { return secondsLeft() <= 0; };
}
} // namespace

void Map_SpecialButton::SetDeliciousActivityTime(engine::Text* text) {
    auto left = [] {
        return static_cast<std::int64_t>(M_GameData::GetDeliciousCandyTimeLeftInSeconds());
    };
    StartCountdown(_coDeliciousActivityTime, text, left, OverAtZero(left), RunDraw);
}

void Map_SpecialButton::SetLuckyEggsActivityTime(engine::Text* text) {
    auto left = [] {
        return static_cast<std::int64_t>(M_GameData::GetLuckyEggsTimeLeftInSeconds());
    };
    StartCountdown(_coLuckyEggsActivityTime, text, left, OverAtZero(left), RunDraw);
}

void Map_SpecialButton::SetCandyBoomActivityTime(engine::Text* text) {
    auto left = [] {
        return static_cast<std::int64_t>(M_GameData::GetCandyBoomTimeLeftInSeconds());
    };
    StartCountdown(_coCandyBoomActivityTime, text, left, OverAtZero(left), RunDraw);
}

// The end test uses the plain seconds, not the shown value. With 0 left the shown value is 1, and
// a test on that would end a second late.
void Map_SpecialButton::SetJokerActivityTime(engine::Text* text) {
    // One more second is shown, so the last second of the day reads 00:01 and midnight ends it.
    StartCountdown(
        _coJokerActivityTime, text,
        [] { return static_cast<std::int64_t>(M_GameData::GoldChestTimeLeft()) + 1; },
        [] { return M_GameData::GoldChestTimeLeft() <= 0; }, RunDraw);
}

void Map_SpecialButton::SetLilySaleActivityTime(engine::Text* text) {
    auto left = [] {
        return static_cast<std::int64_t>(M_GameData::GetLilySaleTimeLeftInSeconds());
    };
    StartCountdown(_coLilySaleActivityTime, text, left, OverAtZero(left), RunDraw);
}

void Map_SpecialButton::SetChallengeUnFullActivityTime(engine::Text* text) {
    auto left = [] {
        return static_cast<std::int64_t>(M_GameData::GetChallengeUnFullTimeLeftInSeconds());
    };
    StartCountdown(_coChallengeUnFullTime, text, left, OverAtZero(left), RunDraw);
}

// No end action is passed, so reaching zero only hides the text and no draw runs; the tree and
// fertilizer countdowns do the same.
void Map_SpecialButton::SetValentineDayTime(engine::Text* text) {
    auto left = [] {
        return static_cast<std::int64_t>(M_GameData::GetValentineDayTimeLeftInSeconds());
    };
    StartCountdown(_coValentineDayTime, text, left, OverAtZero(left), nullptr);
}

void Map_SpecialButton::SetWateringTreeTime(engine::Text* text) {
    auto left = [] {
        return static_cast<std::int64_t>(M_GameData::GetWateringTimeLeftInSeconds());
    };
    StartCountdown(_coWateringTreeTime, text, left, OverAtZero(left), nullptr);
}

void Map_SpecialButton::SetFertilizerTime(engine::Text* text) {
    auto left = [] {
        return static_cast<std::int64_t>(M_GameData::GetFertilizerTimeLeftInSeconds());
    };
    StartCountdown(_coFertilizerTime, text, left, OverAtZero(left), nullptr);
}

// This countdown ends below zero, not at zero, so a pass with 0 seconds left still shows its text.
void Map_SpecialButton::SetDoubleSweetTime(engine::Text* text) {
    // The end action runs from a routine later on, so it holds a reference it can check instead of
    // a bare pointer.
    engine::Ref<Map_SpecialButton> self(this);
    StartCountdown(
        _coDoubleSweetTime, text,
        [] { return static_cast<std::int64_t>(M_GameData::GetDoubleSweetLeftTimeInSeconds()); },
        [] { return M_GameData::GetDoubleSweetLeftTimeInSeconds() < 0; },
        [self] {
            // A prize still to claim keeps the button, without its countdown.
            if (M_GameData::CanReceiveDoubleSweetReward()) {
                if (Map_SpecialButton* b = self.get())
                    if (engine::Image* bg = b->_timeBgImg.get()) bg->gameObject().SetActive(false);
                return;
            }
            // With no prize left to claim, the hub is told to close the activity; without a hub
            // nothing happens.
            if (ActivityManage* hub = ActivityManage::instance())
                hub->SetDoubleSweetActivityOpen(false);
        });
}
