// The Joker day's pop-up and its template.
#include "activities/ActivityJoker.h"

#include <string>
#include <vector>

#include "activities/ActivityManage.h"
#include "activities/ActivityPopupKit.h"
#include "activities/ActivityPopups.h"
#include "engine/Resources.h"
#include "engine/Transform.h"
#include "engine/Ui.h"
#include "foundation/helpers/Common_Expand.h"
#include "foundation/helpers/GameHooks.h"
#include "foundation/saved/M_GameData.h"
#include "foundation/text/LanguageManager.h"
#include "foundation/tuning/M_Functions.h"
#include "foundation/widgets/WidgetKit.h"
#include "platform/Aux_PlatformAndroid.h"

using engine::GameObject;

namespace {

// Shows three level chests whose progress is saved as one decimal number. A chest goes from 0
// (level not reached) to 1 (reached, claim not yet shown) to 2 (claim shown). InitPopupBase loads
// the states, advances them, shows at most one claim, saves, and starts the countdown. Both
// buttons and the countdown end in Close, which isEnd lets through once; the buttons then run
// AllEndCall, which acts only if this opening finished the activity.
void Show(const engine::Ref<GameObject>& go, bool on) {
    if (GameObject* g = go.get()) g->SetActive(on);
}

} // namespace

// Each chest owns one decimal digit, the first chest the lowest: a saved 12 gives {2, 1, 0}.
// Negative values read as 0, all chests unreached.
std::array<int, 3> ActivityJoker::GetGoldChestTakeState() {
    int saved = M_GameData::goldChestTakeState();
    if (saved < 0) saved = 0;
    return {saved % 10, saved / 10 % 10, saved / 100 % 10};
}

// The inverse of GetGoldChestTakeState: {2, 1, 0} becomes 2 + 10 + 0 = 12. Each state must stay
// within 0 to 9, or it would spill into the next chest's digit.
void ActivityJoker::SaveChestTakeState(const std::array<int, 3>& state) {
    M_GameData::goldChestTakeState(state[0] + 10 * state[1] + 100 * state[2]);
}

void ActivityJoker::InitPopupBase() {
    ActivityPopupBase::InitPopupBase();
    if (engine::Text* t = Title_UP.get()) {
        t->text = LanguageManager::GetGameText(LanguageText::Month_Joker);
        ActivityPopupKit::SetFont(t);
    }
    if (engine::Text* t = Title_DOWN.get()) {
        t->text = LanguageManager::GetGameText(LanguageText::Month_Joker1);
        ActivityPopupKit::SetFont(t);
    }
    mTakeState = GetGoldChestTakeState();
    const std::array<int, 3> levels = M_GameData::GoldChestLevels();
    const int last = M_GameData::getLastLevel();
    for (std::size_t i = 0; i < 3; ++i) {
        if (engine::Text* t = targetLevelTextArray[i].get())
            t->text = "Level:" + std::to_string(levels[i]);
        // The look follows the state as loaded. A chest reached just now still shows its icon
        // during this opening and its received mark from the next one on.
        if (mTakeState[i] == 0) {
            Show(iconObjArray[i], true);
            Show(receivedObjArray[i], false);
            if (last >= levels[i]) mTakeState[i] = 1;
        } else {
            Show(iconObjArray[i], false);
            Show(receivedObjArray[i], true);
        }
    }
    // One claim per opening: the map's chest has paid the gold, this only shows it.
    for (std::size_t i = 0; i < 3; ++i) {
        if (mTakeState[i] != 1) continue;
        GameHooks::Ui().ShowRewardClaim({{ActivityRewardType::Gold, kChestGold[i]}}, 0.5f);
        // The other reached chests stay at 1 and wait for later openings. If all three are reached
        // at once, the saved number runs 112, 122, 222 over three openings.
        mTakeState[i] = 2;
        break;
    }
    if (mTakeState[0] == 2 && mTakeState[1] == 2 && mTakeState[2] == 2) {
        // The month's finish is recorded once, and only the opening that records it sets
        // mEndActive, so the follow-up in AllEndCall is not repeated later.
        if (!M_GameData::IsActivityHaveFinished(ActivityName::Joker)) {
            M_GameData::FinishActivityForMonth(ActivityName::Joker);
            mEndActive = true;
        }
        Aux_PlatformAndroid::GAEvent(M_Functions::Event_Count_Activity + "Joker:Complete");
    }
    // Saved after both loops, so newly reached chests and the claim just shown are stored
    // together.
    SaveChestTakeState(mTakeState);
    StartCoroutine(TimerCountDown());
}

engine::Routine ActivityJoker::TimerCountDown() {
    for (bool first = true; !isEnd; first = false) {
        const int left = M_GameData::GoldChestTimeLeft();
        if (engine::Text* t = countDownTimer.get()) t->text = M_Functions::GetTimerInHMS(left);
        // The first pass never closes, so a pop-up opened with no time left still shows for about
        // a second.
        if (!first && left <= 0) {
            Close();
            co_return;
        }
        co_await engine::WaitForSeconds{1.0f};
    }
}

void ActivityJoker::Close() {
    if (isEnd) return;
    // Set before closing, so that a second call returns at once and the countdown loop stops at
    // its next check.
    isEnd = true;
    ClosePopupBase();
}

void ActivityJoker::CloseButtonClick() {
    // Tested here as well as in Close: Close would return quietly, but the sound and AllEndCall
    // would still run again.
    if (isEnd) return;
    ActivityPopupKit::ButtonSound();
    Close();
    AllEndCall();
}

void ActivityJoker::PlayButtonClick() {
    // The time lock drops quick repeated presses. This button starts no level; it closes the
    // pop-up like the other one, without the click sound.
    if (Common_Expand::isTimeLock("PlayButtonClick", 1)) return;
    if (isEnd) return;
    Close();
    AllEndCall();
}

void ActivityJoker::AllEndCall() {
    if (!mEndActive) return;
    if (ActivityManage* hub = ActivityManage::instance()) hub->OpenActivityEnergyPopup(false);
    ActivityPopupKit::RefreshAllActivityNew();
}

void ActivityJoker::ShowPirzeUI(int index) {
    std::vector<ActivityReward> rewards;
    engine::Vector3 at{};
    // An index outside 0 to 2 leaves the reward list empty and the position at the origin, but the
    // tip call is still made.
    if (index >= 0 && index < 3) {
        rewards.push_back({ActivityRewardType::Gold, kChestGold[static_cast<std::size_t>(index)]});
        if (GameObject* icon = iconObjArray[static_cast<std::size_t>(index)].get())
            at = icon->transform().position();
    }
    at.y += 50;
    GameHooks::Ui().ShowRewardTips(rewards, at);
}

// ---- template ------------------------------------------------------------------------------

void ActivityPopups::RegisterJoker() {
    // Repeated calls are harmless: a template already registered under this name is kept.
    if (engine::Resources::FindTemplate(kJoker)) return;
    engine::Resources::RegisterTemplate(kJoker, [](GameObject& root) {
        auto& p = root.AddComponent<ActivityJoker>();
        GameObject& panel = ActivityPopupKit::MakeShell(root, p, {960, 1200}, 200,
                                                        engine::Color{0.85f, 0.55f, 0.2f, 1});
        engine::Transform& t = panel.transform();
        p.Title_UP = &WidgetKit::MakeText(t, "Title_UP", "", {0, 500}, {860, 90}, 56);
        p.Title_DOWN = &WidgetKit::MakeText(t, "Title_DOWN", "", {0, 400}, {860, 110}, 36);
        p.countDownTimer = &WidgetKit::MakeText(t, "CountDown", "", {0, 310}, {600, 60}, 40);
        for (std::size_t i = 0; i < 3; ++i) {
            // Puts the three chests at x = -300, 0 and 300.
            const float x = -300.0f + 300.0f * static_cast<float>(i);
            GameObject& chest =
                WidgetKit::MakeNode(t, "Chest" + std::to_string(i + 1), {x, 20}, {260, 340});
            p.iconObjArray[i] =
                &WidgetKit::MakeImage(chest.transform(), "Icon", {0, 40}, {180, 150},
                                      engine::Color{0.95f, 0.75f, 0.15f, 1})
                     .gameObject();
            const int idx = static_cast<int>(i);
            engine::Ref<ActivityJoker> ref(&p);
            // The transparent button is a child of the icon, so it disappears with it and a
            // received chest offers no preview. The icon must therefore be created first.
            ActivityPopupKit::MakeButtonFn(p.iconObjArray[i]->transform(), "Tap", "", {0, 0},
                                           {180, 150}, engine::Color{1, 1, 1, 0}, [ref, idx] {
                                               if (ActivityJoker* j = ref.get())
                                                   j->ShowPirzeUI(idx);
                                           });
            // Shares the icon's centre; InitPopupBase shows exactly one of the two.
            p.receivedObjArray[i] =
                &WidgetKit::MakeImage(chest.transform(), "Received", {0, 40}, {120, 120},
                                      engine::Color{0.3f, 0.8f, 0.35f, 1})
                     .gameObject();
            p.targetLevelTextArray[i] =
                &WidgetKit::MakeText(chest.transform(), "Level", "", {0, -110}, {250, 60}, 36);
        }
        ActivityPopupKit::MakeButton(t, "Play", "OK", {0, -430}, {360, 120},
                                     engine::Color{0.3f, 0.75f, 0.35f, 1}, p,
                                     &ActivityJoker::PlayButtonClick);
        ActivityPopupKit::MakeButton(t, "Close", "X", {420, 540}, {90, 90},
                                     engine::Color{0.85f, 0.3f, 0.3f, 1}, p,
                                     &ActivityJoker::CloseButtonClick);
    });
}
