// The total-wins track's pop-up and its template.
//
// Sections: tiers | opening and closing | drawing the steps | step routine and prizes | lives
// area | step buttons | template (the countdown is EnergyTrackPopup's).
#include "activities/ActivityEnergyTotalWin.h"

#include <string>

#include "activities/ActivityManage.h"
#include "activities/ActivityPopupKit.h"
#include "activities/ActivityPopups.h"
#include "activities/Activity_Config.h"
#include "engine/Debug.h"
#include "engine/Resources.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/Ui.h"
#include "foundation/helpers/GameHooks.h"
#include "foundation/saved/M_GameData.h"
#include "foundation/text/LanguageManager.h"
#include "foundation/tuning/M_Functions.h"
#include "foundation/widgets/WidgetKit.h"
#include "platform/Aux_PlatformAndroid.h"

using engine::GameObject;
using engine::Vector3;

namespace {

// Shows the total-wins track, pays its prizes and keeps a lives display running beside it. Opening
// draws the saved steps, and if the step has changed StepRoutine moves the head and, with a prize
// pending, opens the gift pack; the claim returns to CallBack, which clears the pending flag and
// ends the track at the top tier. Apart from that, Update counts m_time down and calls checkTime
// to read the lives again. The step buttons change only the saved steps, which the next opening
// draws.
void Show(const engine::Ref<GameObject>& go, bool on) {
    if (GameObject* g = go.get()) g->SetActive(on);
}

// Gives null for an empty reference or when there is no child at that index, so callers can test a
// single pointer.
engine::Transform* Child(const engine::Ref<GameObject>& go, int i) {
    GameObject* g = go.get();
    return g && g->transform().childCount() > i ? g->transform().GetChild(i) : nullptr;
}

void RedrawMapLives() {
    GameHooks::Map().CheckHeadTime();
}

} // namespace

// ---- tiers ---------------------------------------------------------------------------------

int ActivityEnergyTotalWin::ReturnLv(int s) {
    // Tiers begin at steps 2, 8 and 20, the same steps at which the template places the boxes.
    // Step 1 gives -1, 7 gives 0, 8 gives 1 and 20 gives 2.
    if (s < 2) return -1;
    if (s <= 7) return 0;
    if (s <= 19) return 1;
    return 2;
}

std::string ActivityEnergyTotalWin::MinutesSeconds(float seconds) {
    // Drops the fraction and treats negative time as zero, so 754.9 becomes 754 and reads 12:34.
    const int whole = seconds > 0 ? static_cast<int>(seconds) : 0;
    return std::to_string(whole / 60) + ":" + std::to_string(whole % 60);
}

// ---- opening and closing -------------------------------------------------------------------

void ActivityEnergyTotalWin::InitPopupBase() {
    ActivityPopupBase::InitPopupBase();
    // Without an entry the member keeps what it held; CallBack checks its group count before
    // reading a prize from it.
    if (const ActivityInfo* info = Activity_Config::Inst().GetActivityInfo(ActivityName::TotalWin))
        _activityConfigData = *info;
    Show(heartGo, false);
    TakeOpenFlags();
    // Cleared because the loop appends; old entries would push the images out of line with the
    // cells.
    _greenGridImgs.clear();
    for (auto& cell : _gridGos) {
        engine::Transform* c = Child(cell, 0);
        // An empty reference is kept for a cell without the image, so index i still stands for
        // step i + 1 in Grid.
        _greenGridImgs.emplace_back(c ? c->gameObject().GetComponent<engine::Image>() : nullptr);
    }
    JoinTrack();
    if (isEnd) return; // the track was over: closed at once

    // The old step is needed after the save below has replaced it: for placing the head and for
    // deciding whether there is anything to animate.
    const int oldBef = M_GameData::GetActivityEnergyTotalWinBefLv();
    _befLv = oldBef;
    _curLv = M_GameData::GetActivityEnergyTotalWinCurLv();
    SetHeadOrder(_befLv);
    // Saves the current step as the previous one at once, so the next opening finds them equal and
    // does not play the same move again.
    M_GameData::SetActivityEnergyTotalWinBefLv(_curLv);
    // The head starts on the old step; StepRoutine moves it from there to the new one.
    if (_befLv >= 0 && _befLv < static_cast<int>(_moveGos.size()))
        if (GameObject* anchor = _moveGos[static_cast<std::size_t>(_befLv)].get())
            if (GameObject* head = _headGo.get())
                head->transform().SetPosition(anchor->transform().position());
    LineTip(_curLv);
    Grid(_curLv);
    // The line tip and cells already show the new step, but the boxes are drawn for the old one,
    // so a newly reached box changes only when StepRoutine gets to its prize.
    PrizeStates(_befLv);
    if (oldBef == _curLv) return;
    // Play and close stay away until StepRoutine ends, so the player cannot use them in the middle
    // of the move or before the gift pack is asked for.
    canPlay = false;
    Show(playButton, false);
    Show(closeButton, false);
    StartCoroutine(StepRoutine(true));
}

void ActivityEnergyTotalWin::ClosePopupBase() {
    isEnd = true;
    // The map's lives are refreshed on each close, whether or not a prize was claimed.
    RedrawMapLives();
    ActivityPopupBase::ClosePopupBase();
}

// ---- drawing the steps ---------------------------------------------------------------------

void ActivityEnergyTotalWin::SetHeadOrder(int s) {
    GameObject* head = _headGo.get();
    if (!head) return;
    auto* canvas = head->GetComponent<engine::Canvas>();
    // The canvas is added when the head has none, because the sorting order is set on that
    // component.
    if (!canvas) canvas = &head->AddComponent<engine::Canvas>();
    // A nested canvas follows its parent's order unless this is set, and the order below would
    // then have no effect.
    canvas->overrideSorting = true;
    canvas->sortingOrder = HeadOrder(s);
}

void ActivityEnergyTotalWin::LineTip(int s) {
    GameObject* tip = _lineHeadGo.get();
    if (!tip) return;
    // The tips begin at step 1, so step s uses index s - 1. At step 0, or past the last tip, the
    // marker is hidden.
    if (s <= 0 || s > static_cast<int>(_moveLineHeadGos.size())) {
        tip->SetActive(false);
        return;
    }
    tip->SetActive(true);
    if (GameObject* at = _moveLineHeadGos[static_cast<std::size_t>(s - 1)].get()) {
        tip->transform().SetPosition(at->transform().position());
        // The angle is copied as well, because the template turns the tips of every second row
        // around.
        tip->transform().localEulerAngles = at->transform().localEulerAngles;
    }
}

void ActivityEnergyTotalWin::Grid(int s) {
    for (std::size_t i = 0; i < _greenGridImgs.size(); ++i)
        if (engine::Image* img = _greenGridImgs[i].get())
            img->gameObject().SetActive(static_cast<int>(i) >= s);
}

void ActivityEnergyTotalWin::PrizeStates(int s) {
    // Child 0 of a box shows only while its tier is still ahead. At step 8 the tier is 1, so it is
    // hidden on boxes 0 and 1 and shown on box 2.
    const int t = ReturnLv(s);
    for (std::size_t i = 0; i < _rewardGos.size(); ++i) {
        if (engine::Transform* open = Child(_rewardGos[i], 0))
            open->gameObject().SetActive(t < static_cast<int>(i));
        if (engine::Transform* second = Child(_rewardGos[i], 1))
            second->gameObject().SetActive(false);
    }
    for (auto& h : _heartGos)
        if (GameObject* g = h.get()) g->transform().localScale = Vector3{1, 1, 1};
    SetHeadOrder(s);
}

// ---- step routine and prizes ---------------------------------------------------------------

engine::Routine ActivityEnergyTotalWin::StepRoutine(bool isWait) {
    if (isWait) co_await engine::WaitForSeconds{1.0f};
    // Worked out from the new step, and -1 below step 2, which rules out a prize further down.
    const int t = ReturnLv(_curLv);
    _headMoveTw.Kill();
    if (_curLv >= 0 && _curLv < static_cast<int>(_moveGos.size()))
        if (GameObject* anchor = _moveGos[static_cast<std::size_t>(_curLv)].get())
            if (GameObject* head = _headGo.get())
                _headMoveTw =
                    engine::Tweens::Move(head->transform(), anchor->transform().position(), 0.5f);
    // Matches the length of the head's move, so the prize begins once the head has arrived.
    co_await engine::WaitForSeconds{0.5f};
    // The tier alone is not enough: step 3 is still tier 0 but earns nothing new, so the pending
    // flag decides. It is not cleared here; CallBack does that when the claim comes back.
    if (t >= 0 && M_GameData::GetActivityEnergyTakePrize()) {
        GameObject* heart = t < static_cast<int>(moveHeartGos.size())
                                ? moveHeartGos[static_cast<std::size_t>(t)].get()
                                : nullptr;
        if (heart) {
            // Moved out of its box to the pop-up's root, keeping its place on screen, and given
            // its own sorting order so that it is not tied to the box's.
            heart->transform().SetParent(&RootObject().transform(), true);
            auto* canvas = heart->GetComponent<engine::Canvas>();
            if (!canvas) canvas = &heart->AddComponent<engine::Canvas>();
            canvas->overrideSorting = true;
            canvas->sortingOrder = 459;
        }
        // Redraws the boxes for the step reached before the heart starts to shrink.
        PrizeStates(_curLv);
        if (heart) engine::Tweens::Scale(heart->transform(), 0.0f, 0.5f);
        co_await engine::WaitForSeconds{0.5f};
        // Looked up again because the object may have been destroyed during the wait; the pointer
        // taken before the co_await must not be used here.
        if (GameObject* h = t < static_cast<int>(moveHeartGos.size())
                                ? moveHeartGos[static_cast<std::size_t>(t)].get()
                                : nullptr)
            h->SetActive(false);
        // The map's gift box opens the pack of the tier reached; its claim comes back through
        // the hub to CallBack.
        ActivityManage::OpenActivityRewards(ActivityName::TotalWin, 1);
    }
    canPlay = true;
    Show(playButton, true);
    Show(closeButton, true);
}

// Runs in two separate parts: the pending flag guards the prize, while the tier alone decides
// whether the track is finished.
void ActivityEnergyTotalWin::CallBack() {
    const int t = ReturnLv(_curLv);
    if (M_GameData::GetActivityEnergyTakePrize()) {
        // Cleared first, so a second call does not report the same prize again.
        M_GameData::SetActivityEnergyTakePrize(false);
        // Stays 0 when the tier has no reward group or the group has no pairs. In this method the
        // figure goes only into the log, as seconds: 15 minutes is logged as 900.
        int minutes = 0;
        if (t >= 0 && t < static_cast<int>(_activityConfigData.rewardGroups.size())) {
            const auto& pairs =
                _activityConfigData.rewardGroups[static_cast<std::size_t>(t)].rewardPairGroup;
            if (!pairs.empty()) minutes = pairs[0].number;
        }
        engine::Debug::Log("TotalWin prize: " + std::to_string(minutes * 60) + " s");
        Aux_PlatformAndroid::GAEvent(M_Functions::Event_Count_Activity + "TotalWin:RewardLevel" +
                                     std::to_string(t));
        RedrawMapLives();
    }
    // Tier 2 is reached only at step 20. The month's finish and the complete flag are saved before
    // the pop-up closes.
    if (t == 2) {
        M_GameData::FinishActivityForMonth(ActivityName::TotalWin);
        Aux_PlatformAndroid::GAEvent(M_Functions::Event_Count_Activity + "TotalWin:Complete");
        M_GameData::SetActivityEnergyTotalWinComplete(1);
        // The hub may not exist, in which case the track still finishes and closes and only the
        // button is left alone.
        if (ActivityManage* hub = ActivityManage::instance())
            hub->ChangeActivityEnergyButtonState(false);
        CloseButtonClick();
    }
}

// ---- lives area ----------------------------------------------------------------------------

void ActivityEnergyTotalWin::Update() {
    // checkTime and ShowHearts switch this on; with full hearts it is off and nothing counts down.
    if (!isTimerStart) return;
    m_time -= engine::Time::deltaTime();
    if (m_time < 0) {
        // A stand-by value, set before checkTime because that may replace it with the real time
        // left. It remains only when the hearts are full, and then the timer is stopped.
        m_time = 1800;
        checkTime();
    }
    // Full hearts stop the timer inside checkTime: their Full text stays.
    if (isTimerStart && TimeUnit == 0)
        if (engine::Text* t = m_Timer.get()) t->text = MinutesSeconds(m_time);
}

void ActivityEnergyTotalWin::checkTime() {
    if (!M_GameData::IsLifeUnlimited()) {
        ShowHearts();
        return;
    }
    if (engine::Text* h = m_heart.get()) h->gameObject().SetActive(false);
    Show(AddHeart_Image, false);
    Show(LifeUnlimitedImage, true);
    if (engine::Text* t = m_Timer.get()) t->text = M_GameData::GetLifeUnlimitedTime().value_or("");
    isTimerStart = true;
    const int a = M_GameData::GetLifeUnlimitedTimeLeft();
    // Below an hour m_time is the whole time left and is shown as it counts.
    if (a <= 3599) {
        m_time = static_cast<float>(a);
        TimeUnit = 0;
    } else if (a <= 86399) {
        // From one hour up to a day it runs to the next whole minute: 5000 seconds left gives 20,
        // after which checkTime reads the text again.
        m_time = static_cast<float>(a % 60);
        TimeUnit = 1;
    } else {
        // From a day on it runs to the next whole hour: 100000 seconds left gives 2800.
        m_time = static_cast<float>(a % 3600);
        TimeUnit = 2;
    }
}

void ActivityEnergyTotalWin::ShowHearts() {
    if (engine::Text* h = m_heart.get()) h->gameObject().SetActive(true);
    Show(LifeUnlimitedImage, false);
    // Brings the saved hearts up to date before they are read, so the count and the full test
    // below use the new number.
    M_GameData::UpdateHeart();
    const int hearts = M_GameData::getHeart();
    if (hearts == M_GameData::GetHeartUpperLimitCount()) {
        if (engine::Text* t = m_Timer.get())
            t->text = LanguageManager::GetGameText(LanguageText::Full);
        // Stops Update from counting, which would otherwise write minutes and seconds over the
        // text just set.
        isTimerStart = false;
        Show(AddHeart_Image, false);
    } else {
        isTimerStart = true;
        m_time = static_cast<float>(M_GameData::getTimer());
        // Written here as well as in Update, so the right time shows at once and not a frame
        // later.
        if (engine::Text* t = m_Timer.get()) t->text = MinutesSeconds(m_time);
        Show(AddHeart_Image, true);
    }
    if (engine::Text* h = m_heart.get()) h->text = std::to_string(hearts);
}

// ---- step buttons --------------------------------------------------------------------------

void ActivityEnergyTotalWin::MoveClick() {
    // Past the last step both saved steps return to 0, so the next opening has no move to play. A
    // click at 19 instead saves 19 as previous and 20 as current, which the next opening animates.
    if (_curLv >= kSteps) {
        _curLv = 0;
        M_GameData::SetActivityEnergyTotalWinBefLv(0);
        M_GameData::SetActivityEnergyTotalWinCurLv(0);
        return;
    }
    M_GameData::SetActivityEnergyTotalWinBefLv(_curLv);
    _curLv += 1;
    M_GameData::SetActivityEnergyTotalWinCurLv(_curLv);
}

void ActivityEnergyTotalWin::BackClick() {
    _curLv -= 1;
    if (_curLv < 0) _curLv = kSteps;
    // Both steps get the same value, so going back is drawn at the next opening without moving the
    // head.
    M_GameData::SetActivityEnergyTotalWinBefLv(_curLv);
    M_GameData::SetActivityEnergyTotalWinCurLv(_curLv);
}

// ---- template ------------------------------------------------------------------------------

void ActivityPopups::RegisterEnergyTotalWin() {
    if (engine::Resources::FindTemplate(kEnergyTotalWin)) return;
    engine::Resources::RegisterTemplate(kEnergyTotalWin, [](GameObject& root) {
        auto& p = root.AddComponent<ActivityEnergyTotalWin>();
        GameObject& panel = ActivityPopupKit::MakeShell(root, p, {960, 1560}, 200,
                                                        engine::Color{0.3f, 0.62f, 0.4f, 1});
        engine::Transform& t = panel.transform();
        engine::Text& title =
            WidgetKit::MakeText(t, "Title", "Total Wins", {0, 700}, {800, 90}, 60);
        ActivityPopupKit::SetFont(&title);
        p.countDown = &WidgetKit::MakeText(t, "CountDown", "", {0, 615}, {600, 60}, 40);
        // Lives area.
        GameObject& lives = WidgetKit::MakeNode(t, "Lives", {0, 510}, {600, 100});
        p.heartGo = &WidgetKit::MakeImage(lives.transform(), "Heart", {-200, 0}, {80, 80},
                                          engine::Color{0.9f, 0.2f, 0.3f, 1})
                         .gameObject();
        // The count hangs on the lives row and not on the heart image, so it stays visible when
        // InitPopupBase hides heartGo.
        p.m_heart =
            &WidgetKit::MakeText(lives.transform(), "HeartCount", "", {-200, 0}, {80, 80}, 40);
        p.LifeUnlimitedImage = &WidgetKit::MakeImage(lives.transform(), "Unlimited", {-200, 0},
                                                     {90, 90}, engine::Color{1, 0.75f, 0.2f, 1})
                                    .gameObject();
        p.m_Timer = &WidgetKit::MakeText(lives.transform(), "Timer", "", {20, 0}, {300, 70}, 40);
        p.AddHeart_Image = &WidgetKit::MakeImage(lives.transform(), "AddHeart", {220, 0}, {60, 60},
                                                 engine::Color{0.3f, 0.85f, 0.3f, 1})
                                .gameObject();
        // The track: twenty cells in a snake of four rows of five, the start below them.
        GameObject& track = WidgetKit::MakeNode(t, "Track", {0, -80}, {900, 1000});
        auto cellPos = [](int step) { // step 1..20
            const int i = step - 1, row = i / 5, col = i % 5;
            // Odd rows run backwards so that neighbouring steps touch. Step 5 is at x = 340 in the
            // first row, step 6 sits right above it, also at 340, and step 7 is at 170.
            const int c = row % 2 == 0 ? col : 4 - col;
            return Vector3{-340.0f + 170.0f * static_cast<float>(c),
                           -300.0f + 200.0f * static_cast<float>(row), 0};
        };
        GameObject& start = WidgetKit::MakeNode(track.transform(), "Move0", {-340, -470}, {10, 10});
        // The start goes in first, so _moveGos is indexed by the step itself and holds 21 entries;
        // the cell and tip lists begin at step 1 and use s - 1.
        p._moveGos.emplace_back(&start);
        p._lineHeadGo = &WidgetKit::MakeImage(track.transform(), "LineHead", {0, 0}, {40, 20},
                                              engine::Color{1, 1, 0.6f, 1})
                             .gameObject();
        for (int s = 1; s <= ActivityEnergyTotalWin::kSteps; ++s) {
            const Vector3 at = cellPos(s);
            // The cell shows its reached colour once its child 0, the green of a step not yet
            // reached, is hidden.
            GameObject& cell =
                WidgetKit::MakeImage(track.transform(), "Grid" + std::to_string(s), {at.x, at.y},
                                     {120, 120}, engine::Color{0.95f, 0.9f, 0.5f, 1})
                    .gameObject();
            // Has to be the cell's first child, since InitPopupBase takes child 0 as the image
            // that Grid hides. The number is a separate child and stays visible afterwards.
            WidgetKit::MakeImage(cell.transform(), "Todo", {0, 0}, {120, 120},
                                 engine::Color{0.55f, 0.85f, 0.55f, 1});
            WidgetKit::MakeText(cell.transform(), "Step", std::to_string(s), {0, 0}, {120, 120}, 40,
                                engine::Color{0.2f, 0.3f, 0.2f, 1});
            p._gridGos.emplace_back(&cell);
            GameObject& anchor = WidgetKit::MakeNode(track.transform(), "Move" + std::to_string(s),
                                                     {at.x, at.y + 20}, {10, 10});
            p._moveGos.emplace_back(&anchor);
            GameObject& tip = WidgetKit::MakeNode(track.transform(), "LineTip" + std::to_string(s),
                                                  {at.x, at.y - 50}, {10, 10});
            // Steps 6 to 10 and 16 to 20 run from right to left, so their tips are turned by 180
            // degrees.
            tip.transform().localEulerAngles = Vector3{0, 0, (s - 1) / 5 % 2 == 0 ? 0.0f : 180.0f};
            p._moveLineHeadGos.emplace_back(&tip);
        }
        // The prize boxes at steps 2, 8 and 20.
        for (int i = 0; i < 3; ++i) {
            // The same thresholds as in ReturnLv; changing one without the other would put a box
            // on a step that gives no prize.
            const int s = i == 0 ? 2 : (i == 1 ? 8 : 20);
            const Vector3 at = cellPos(s);
            GameObject& box = WidgetKit::MakeNode(track.transform(), "Reward" + std::to_string(i),
                                                  {at.x, at.y + 90}, {100, 80});
            // Made before the next image so that they become children 0 and 1, the order
            // PrizeStates relies on.
            WidgetKit::MakeImage(box.transform(), "Closed", {0, 0}, {90, 70},
                                 engine::Color{0.85f, 0.45f, 0.15f, 1});
            WidgetKit::MakeImage(box.transform(), "Open", {0, 0}, {90, 70},
                                 engine::Color{0.6f, 0.6f, 0.6f, 1})
                .gameObject()
                .SetActive(false);
            p._rewardGos.emplace_back(&box);
            p._heartGos.emplace_back(&WidgetKit::MakeImage(box.transform(), "BoxHeart", {0, 45},
                                                           {40, 40},
                                                           engine::Color{0.9f, 0.2f, 0.3f, 1})
                                          .gameObject());
            // Separate from the box's own heart, because StepRoutine takes this one out of the box
            // and shrinks it. Index i is the tier.
            p.moveHeartGos.emplace_back(&WidgetKit::MakeImage(box.transform(), "MoveHeart",
                                                              {30, 45}, {36, 36},
                                                              engine::Color{1, 0.3f, 0.4f, 1})
                                             .gameObject());
        }
        GameObject& head = ActivityPopupKit::MakeHead(track.transform(), p, {-340, -470}, 100);
        // Given its canvas here, so SetHeadOrder finds one and only has to set the order.
        head.AddComponent<engine::Canvas>().overrideSorting = true;
        p._headGo = &head;
        p.closeButton = &ActivityPopupKit::MakeButton(t, "Close", "X", {420, 720}, {90, 90},
                                                      engine::Color{0.85f, 0.3f, 0.3f, 1}, p,
                                                      &ActivityEnergyTotalWin::CloseButtonClick)
                             .gameObject();
        p.playButton = &ActivityPopupKit::MakeButton(t, "Play", "Play", {0, -680}, {360, 120},
                                                     engine::Color{0.95f, 0.7f, 0.2f, 1}, p,
                                                     &ActivityEnergyTotalWin::playButtonClick)
                            .gameObject();
    });
}
