#pragma once
// The Joker day's pop-up: the three gold-chest levels ahead of the player, the chests already
// reached, the claim of the first chest reached since the last opening (its gold was paid on
// the map) and the day's countdown; once all three are received the Joker is done for the
// month.
#include <array>

#include "activities/ActivityPopupBase.h"
#include "engine/Routine.h"

namespace engine {
class Text;
}

class ActivityJoker : public ActivityPopupBase {
public:
    static constexpr std::array<int, 3> kChestGold{100, 150, 300};

    // ---- template ---------------------------------------------------------------------------
    engine::Ref<engine::Text> countDownTimer;
    std::array<engine::Ref<engine::Text>, 3> targetLevelTextArray{};
    std::array<engine::Ref<engine::GameObject>, 3> iconObjArray{};
    std::array<engine::Ref<engine::GameObject>, 3> receivedObjArray{};
    engine::Ref<engine::Text> Title_UP, Title_DOWN;

    // ---- state ------------------------------------------------------------------------------
    // Per chest: 0 not taken, 1 reached, 2 received (its claim shown).
    std::array<int, 3> mTakeState{};
    bool mEndActive = false; // the Joker became finished at this opening
    bool isEnd = false;

    // The saved states: chest 1 in the units, chest 2 in the tens, chest 3 in the hundreds; a
    // negative value reads as nothing taken.
    static std::array<int, 3> GetGoldChestTakeState();
    static void SaveChestTakeState(const std::array<int, 3>& state);

    void InitPopupBase() override;
    void CloseButtonClick();
    void PlayButtonClick();
    void ShowPirzeUI(int index);
    void AllEndCall();

private:
    void Close();
    engine::Routine TimerCountDown();
};
