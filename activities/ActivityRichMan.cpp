// The RichMan pop-up:
//   board       points, prize points and their boxes, the level of a point
//   opening     the token on its point, a payment cut off restarts, a pending level's Play
//   die         the roll's frames, the walk, the prize stop, the level start
//   after       the claim's call back, the reset walk, the countdown and the background
#include "activities/ActivityRichMan.h"

#include <algorithm>

#include "activities/ActivityManage.h"
#include "activities/Activity_Config.h"
#include "activities/SoloPopupKit.h"
#include "engine/Prefs.h"
#include "engine/Random.h"
#include "engine/Transform.h"
#include "engine/Tween.h"
#include "engine/Ui.h"
#include "foundation/helpers/Common_Expand.h"
#include "foundation/saved/M_GameData.h"
#include "foundation/tuning/M_Functions.h"

namespace {

using namespace SoloPopupKit;

ActivityManage* Hub() {
    return ActivityManage::instance();
}

// The point the last roll leads to, saved before the token walks there.
constexpr const char* kLastPoint = "LastPoint_RichMan";
// 0 from a roll until its walk ends on a prize point or a lost run restarts; ShowPendingLevel
// reads it to choose between the die and Play.
constexpr const char* kComplete = "CompleteLastLevel_RichMan";
// The prize point being paid, which CallBack marks as paid.
constexpr const char* kCurrentPrize = "RichManCurrentPrizeLevel";

constexpr float kStepTime = 0.3f;
constexpr float kStepPause = 0.2f;
constexpr float kFrameTime = 0.05f;

} // namespace

// ---- board ----------------------------------------------------------------------------------

int ActivityRichMan::TransferLevelPointToMapIndex(int point) {
    // Prize points carry no level, so those before the point are taken off. With prize points at 3
    // and 6, for example, point 5 would give 5 - 1 = 4.
    int below = 0;
    for (int p : PrizeLevelPoint)
        if (p < point) ++below;
    return point - below;
}

bool ActivityRichMan::IsPrizePoint(int point) {
    return std::find(PrizeLevelPoint.begin(), PrizeLevelPoint.end(), point) !=
           PrizeLevelPoint.end();
}

std::string ActivityRichMan::PrizeKey(int point) {
    return "PrizeLevelPoint_RichMan" + std::to_string(point);
}

bool ActivityRichMan::PrizePaid(int point) {
    return engine::Prefs::GetInt(PrizeKey(point), 0) == 1;
}

int ActivityRichMan::LastPoint() const {
    engine::Transform* t = levelPoints.get();
    // Points count from 0, so the last is one less than the child count; without a board the last
    // prize point stands in.
    return t && t->childCount() > 0 ? t->childCount() - 1 : PrizeLevelPoint.back();
}

engine::Transform* ActivityRichMan::Point(int point) const {
    engine::Transform* t = levelPoints.get();
    if (!t || point < 0 || point >= t->childCount()) return nullptr;
    return t->GetChild(point);
}

void ActivityRichMan::SetBox(int point, BoxState state) {
    engine::Transform* p = Point(point);
    if (!p || p->childCount() < 2) return;
    p->GetChild(0)->gameObject().SetActive(state == BoxState::close);
    p->GetChild(1)->gameObject().SetActive(state == BoxState::open);
}

void ActivityRichMan::DrawBoxes() {
    // Rebuilt from nothing in the order of PrizeLevelPoint. Move takes the first match in this
    // list, so that order decides which box stops the walk.
    existPrizePoint.clear();
    for (int p : PrizeLevelPoint) {
        // A box is closed only when it lies ahead of the token and is unpaid. One that was passed
        // but not paid is drawn open and left to StartPendingPayment.
        const bool closed = p > lastLevel && !PrizePaid(p);
        SetBox(p, closed ? BoxState::close : BoxState::open);
        if (closed) existPrizePoint.push_back(p);
    }
}

void ActivityRichMan::ShowDice(bool dice) {
    if (engine::Image* d = diceButton.get()) d->gameObject().SetActive(dice);
    if (engine::GameObject* p = PlayButton.get()) p->SetActive(!dice);
}

// ---- opening --------------------------------------------------------------------------------

void ActivityRichMan::InitPopupBase() {
    ActivityPopupBase::InitPopupBase();
    if (const ActivityInfo* info = Activity_Config::Inst().GetActivityInfo(ActivityName::RichMan))
        _activityConfigData = *info;
    engine::Ref<ActivityRichMan> self(this);
    StartCoroutine(Countdown(countDown, [self] {
        if (ActivityRichMan* p = self.get()) p->countDownDisplay();
    }));
    UpdateHeadFrameImage();
    InitHeadImg();

    ActivityManage* hub = Hub();
    // After a loss RestartGame draws the board itself and walks the token back; otherwise the
    // token goes straight to the saved point, clamped to the board.
    if (hub && hub->activityIsFail) {
        StartCoroutine(RestartGame());
    } else {
        lastLevel = std::clamp(engine::Prefs::GetInt(kLastPoint, 0), 0, LastPoint());
        if (engine::Transform* token = smallPerson.get())
            if (engine::Transform* at = Point(lastLevel)) token->SetPosition(at->position());
        DrawBoxes();
        ShowDice(true);
        // A payment cut off (the game closed during the gift) starts again.
        if (!StartPendingPayment()) ShowPendingLevel();
    }
    M_GameData::SetActivityWin(false);
}

bool ActivityRichMan::StartPendingPayment() {
    // Takes the first prize point at or behind the token that has no paid mark. CallBack asks
    // again after each claim, so several owed prizes are paid one after another.
    for (int p : PrizeLevelPoint)
        if (p <= lastLevel && !PrizePaid(p)) {
            StartPayment(p);
            return true;
        }
    return false;
}

void ActivityRichMan::StartPayment(int point) {
    // Blocks the die, Play and closing until the claim comes back through CallBack.
    doingSomthing = true;
    engine::Prefs::SetInt(kCurrentPrize, point);
    ActivityManage::OpenActivityRewards(ActivityName::RichMan, 1);
}

// ---- die and walk ---------------------------------------------------------------------------

void ActivityRichMan::ClickDice() {
    if (doingSomthing || isEnd) return;
    // The die is drawn from the wall clock's second.
    engine::Random::InitState(static_cast<int>(M_Functions::GetTimeStampToInt64() % 60));
    RollFace(engine::Random::Range(0, 6) + 1);
}

void ActivityRichMan::RollFace(int face) {
    if (doingSomthing || isEnd || face < 1 || face > 6) return;
    // A roll past the end is cut short: two points before the last, a 5 moves 2 steps.
    const int steps = std::min(face, LastPoint() - lastLevel);
    if (steps <= 0) return; // the token stands on the last point: the run is paid out
    lastFace = face;
    doingSomthing = true;
    Sound("rolling_dice");
    StartCoroutine(Roll(face));
}

engine::Routine ActivityRichMan::Roll(int face) {
    std::vector<engine::SpriteRef> frames;
    // Up to three rolling frames, shown three times, come before the frames of the face; nine
    // frames at 0.05 s take 0.45 s.
    for (int round = 0; round < 3; ++round)
        for (std::size_t i = 0; i < 3 && i < diceAnimationFrame.size(); ++i)
            frames.push_back(diceAnimationFrame[i]);
    for (const engine::SpriteRef& s : diceResultFrame[static_cast<std::size_t>(face - 1)])
        frames.push_back(s);
    for (const engine::SpriteRef& s : frames) {
        if (engine::Image* d = diceButton.get()) d->sprite = s;
        co_await engine::WaitForSeconds{kFrameTime};
    }
    const int from = lastLevel;
    const int steps = std::min(face, LastPoint() - from);
    // Saved before the walk starts. If the game closes on the way, the next opening puts the token
    // on the target, and StartPendingPayment pays the prizes passed. From point 3 a roll of 4
    // saves 7 at once.
    engine::Prefs::SetInt(kLastPoint, from + steps);
    engine::Prefs::SetInt(kComplete, 0);
    engine::Routine walk = Move(from, steps);
    co_await walk;
}

// Moves the token point by point, leaving out `from` and including `to`; with both equal it does
// nothing. It stops early when the token or a point is missing, so callers set lastLevel
// themselves afterwards.
engine::Routine ActivityRichMan::Walk(int from, int to, const std::string& model) {
    const bool forward = model == moveForwardModel;
    const int dir = to >= from ? 1 : -1;
    for (int p = from + dir, reached = 1; dir > 0 ? p <= to : p >= to; p += dir, ++reached) {
        engine::Transform* token = smallPerson.get();
        engine::Transform* at = Point(p);
        if (!token || !at) co_return;
        engine::Tweens::Move(*token, at->position(), kStepTime)
            .SetEase(engine::Ease::Linear)
            .SetLink(token->gameObject());
        co_await engine::WaitForSeconds{kStepTime};
        lastLevel = p;
        // Forward walks rest after each point but the first: three points take 3 x 0.3 + 2 x 0.2 =
        // 1.3 s. The walk back has no rests.
        if (forward && reached > 1) co_await engine::WaitForSeconds{kStepPause};
    }
}

engine::Routine ActivityRichMan::Move(int from, int steps) {
    // Looks beyond `from` up to and including the target, so the point the token stands on does
    // not count.
    const auto prize = std::find_if(existPrizePoint.begin(), existPrizePoint.end(),
                                    [&](int p) { return p > from && p <= from + steps; });
    if (prize != existPrizePoint.end()) {
        // A closed prize point on the way stops the walk and pays the next reward step.
        const int point = *prize;
        // The point was copied above because erasing ends the iterator's use.
        existPrizePoint.erase(prize);
        engine::Routine walk = Walk(from, point, moveForwardModel);
        co_await walk;
        engine::Prefs::SetInt(kCurrentPrize, point);
        if (point == PrizeLevelPoint.back())
            M_GameData::FinishActivityForMonth(ActivityName::RichMan);
        SetBox(point, BoxState::open);
        // The steps left after the stop: from point 2 with 5 steps and a box on 4, 5 - 2 = 3
        // remain for ContintueMove.
        remindStepNum = steps - (point - from);
        isContinueMove = remindStepNum > 0;
        lastLevel = point;
        // With steps left the flag stays at 0, since the rest of the walk may still end on a level
        // point.
        if (remindStepNum == 0) engine::Prefs::SetInt(kComplete, 1);
        StartPayment(point);
        co_return;
    }
    engine::Routine walk = Walk(from, from + steps, moveForwardModel);
    co_await walk;
    if (RunExpired()) {
        // The run ended during the walk: no level starts.
        if (ActivityManage* hub = Hub()) hub->isRefresh = true;
        // Must be cleared before ClosePopup, which returns at once while it is set.
        doingSomthing = false;
        ClosePopup();
        co_return;
    }
    lastLevel = from + steps;
    // A level point starts its level. doingSomthing stays set and isEnd joins it, so no roll, Play
    // or close gets in.
    if (!IsPrizePoint(lastLevel)) {
        M_GameData::SetActivityLevel(TransferLevelPointToMapIndex(lastLevel));
        isEnd = true;
        if (ActivityManage* hub = Hub()) hub->GoActivityCheckpoint();
        co_return;
    }
    // The walk ended on a prize point whose box was already opened: no level and no payment, so
    // the die is free again.
    engine::Prefs::SetInt(kComplete, 1);
    doingSomthing = false;
}

// ---- after a payment, a loss --------------------------------------------------------------

void ActivityRichMan::CallBack() {
    const int paid = engine::Prefs::GetInt(kCurrentPrize, 0);
    // The paid mark must be written before StartPendingPayment looks, or the same prize would be
    // paid again.
    if (IsPrizePoint(paid)) engine::Prefs::SetInt(PrizeKey(paid), 1);
    if (StartPendingPayment()) return;
    // Short of the last prize point the run goes on with the steps left; on it the pop-up closes.
    if (lastLevel != PrizeLevelPoint.back()) {
        ContintueMove();
        return;
    }
    doingSomthing = false;
    ClosePopup();
}

void ActivityRichMan::ContintueMove() {
    if (remindStepNum > 0) {
        const int steps = remindStepNum;
        // Cleared before the new walk, because Move sets it afresh when another box stops the
        // token.
        remindStepNum = 0;
        isContinueMove = false;
        StartCoroutine(Move(lastLevel, steps));
        return;
    }
    // Nothing left to walk: the controls are freed first, so that an expired run can close the
    // pop-up below.
    doingSomthing = false;
    ShowPendingLevel();
    if (RunExpired()) {
        if (ActivityManage* hub = Hub()) hub->isRefresh = true;
        ClosePopup();
    }
}

void ActivityRichMan::ShowPendingLevel() {
    // A level left pending on a level point waits for Play; the start point carries none, so
    // a flag left there (a loss whose walk back never ran) leaves the die ready.
    const bool pending = engine::Prefs::GetInt(kComplete, 1) == 0;
    ShowDice(!(pending && lastLevel > 0 && !IsPrizePoint(lastLevel)));
}

engine::Routine ActivityRichMan::RestartGame() {
    // Set to the start before DrawBoxes, so that boxes are judged from point 0 and not from where
    // the run was lost.
    lastLevel = 0;
    DrawBoxes();
    engine::Prefs::SetInt(kComplete, 1);
    // Keeps the die, Play and closing blocked through the 1.5 s wait and the walk back.
    doingSomthing = true;
    ShowDice(true);
    const int lost = std::clamp(ActivityManage::LastActivityLevel(), 0, LastPoint());
    if (engine::Transform* token = smallPerson.get())
        if (engine::Transform* at = Point(lost)) token->SetPosition(at->position());
    co_await engine::WaitForSeconds{1.5f};
    engine::Routine walk = Walk(lost, 0, moveBackModel);
    co_await walk;
    // Repeated because Walk counts lastLevel down point by point and may stop early.
    lastLevel = 0;
    doingSomthing = false;
    // Cleared only when the token is back; a pop-up opened before that plays the restart again.
    if (ActivityManage* hub = Hub()) hub->activityIsFail = false;
}

// ---- buttons, countdown, background ---------------------------------------------------------

void ActivityRichMan::PlayStart() {
    Sound(M_Functions::M_AudioName::UI_PushButton);
    if (Common_Expand::isTimeLock("PlayButtonClick", 1.0f)) return;
    if (isEnd || doingSomthing) return;
    // Set before the level is requested, so a second click ends at the check above.
    isEnd = true;
    M_GameData::SetActivityLevel(TransferLevelPointToMapIndex(lastLevel));
    if (ActivityManage* hub = Hub()) hub->GoActivityCheckpoint();
}

void ActivityRichMan::ClosePopupBase() {
    isEnd = true;
    ActivityPopupBase::ClosePopupBase();
}

void ActivityRichMan::ClosePopup() {
    // Refuses while a roll, a walk or a payment runs, and after the close has begun; the chain
    // therefore continues once at most from here.
    if (doingSomthing || isEnd) return;
    ClosePopupBase();
    ContinueAfterClose();
}

void ActivityRichMan::CloseButtonClick() {
    Sound(M_Functions::M_AudioName::UI_PushButton);
    ClosePopup();
}

void ActivityRichMan::ShowPirzeUI(int index) {
    ShowGroupTips(ActivityName::RichMan, index, m_PrizeTrans, 120);
}

void ActivityRichMan::countDownDisplay() {
    // The kit's countdown has drawn the time left.
    OnExpired();
}

void ActivityRichMan::OnExpired() {
    // An expiry during a walk or a payment is passed over here; Move and ContintueMove test for it
    // when they finish.
    if (!RunExpired() || doingSomthing) return;
    if (ActivityManage* hub = Hub()) hub->isRefresh = true;
    ClosePopup();
}

void ActivityRichMan::OnApplicationPause(bool pause) {
    // Only the return to the game matters: the time left is redrawn, since the clock ran on during
    // the pause.
    if (pause || isEnd) return;
    ShowTimeLeft(countDown.get());
    // An ended activity is also closed on the hub, even when ClosePopup refuses because something
    // is still running.
    if (M_GameData::GetActivityIsEnd()) {
        ClosePopup();
        if (ActivityManage* hub = Hub()) hub->CloseActivity();
    } else {
        OnExpired();
    }
}
