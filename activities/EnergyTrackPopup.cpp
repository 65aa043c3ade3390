// The energy-track pop-ups' shared opening, buttons and countdown.
#include "activities/EnergyTrackPopup.h"

#include "activities/ActivityManage.h"
#include "activities/ActivityPopupKit.h"
#include "engine/Ui.h"
#include "foundation/saved/M_GameData.h"
#include "foundation/tuning/M_Functions.h"

namespace {

void ShowTimeLeft(const engine::Ref<engine::Text>& text) {
    if (engine::Text* t = text.get())
        t->text =
            M_Functions::GetTimerInHMS(static_cast<int>(M_GameData::GetActivityEnergyCountdown()));
}

} // namespace

void EnergyTrackPopup::TakeOpenFlags() {
    M_GameData::SetIsFirstIntoActivityEnergy(false);
    // The saved flag is used up here: it is copied into isTurnToShowEnd, which PlayTrack reads
    // later, and cleared so that the next opening does not inherit it.
    if (M_GameData::isOpenActvivtyEnergyPopup) {
        isTurnToShowEnd = true;
        M_GameData::isOpenActvivtyEnergyPopup = false;
    }
}

void EnergyTrackPopup::JoinTrack() {
    M_GameData::SetIsInActivityEnergy(true);
    M_GameData::SetActivityWin(false);
    UpdateHeadFrameImage();
    InitHeadImg();
    // The countdown comes last because its first pass already checks for expiry and may close the
    // pop-up.
    StartCoroutine(CountDownRoutine());
}

void EnergyTrackPopup::CloseTrack() {
    if (isEnd || !canPlay) return;
    // Clearing canPlay makes a second close, or a Play press during the slide-out, return early.
    canPlay = false;
    ClosePopupBase();
    // The refresh runs before the chain goes on, so the next step starts after it.
    if (ActivityPopupKit::TakeRefreshEnergy()) ActivityPopupKit::RefreshAllActivityNew();
    ActivityManage::ContinueChain(ActivityChainStep::Energy, false);
}

void EnergyTrackPopup::CloseClicked() {
    ActivityPopupKit::ButtonSound();
    ClosePopup();
}

void EnergyTrackPopup::PlayTrack() {
    ActivityPopupKit::ButtonSound();
    if (isEnd || !canPlay) return;
    isEnd = true;
    ClosePopupBase();
    // Play leads either to the chain, with true where CloseTrack passes false, or straight to the
    // track's level.
    if (isTurnToShowEnd)
        ActivityManage::ContinueChain(ActivityChainStep::Energy, true);
    else
        ActivityManage::ActivityEnergyPlay();
}

void EnergyTrackPopup::CheckExpired() {
    // The end second itself still counts as running: with an end of 1000, the track is open at
    // 1000 and expired at 1001.
    if (M_GameData::GetActivityEnergyEndTimeStamp() >= M_Functions::GetTimeStampToInt64()) return;
    // The request is stored before closing, because CloseTrack takes it during the close.
    ActivityPopupKit::SetRefreshEnergy();
    ClosePopup();
}

engine::Routine EnergyTrackPopup::CountDownRoutine() {
    while (!isEnd) {
        ShowTimeLeft(countDown);
        CheckExpired();
        co_await engine::WaitForSeconds{1.0f};
    }
}

void EnergyTrackPopup::Resumed(bool paused) {
    if (paused || isEnd) return;
    ShowTimeLeft(countDown);
    if (M_GameData::GetActivityEnergyIsEnd())
        ClosePopup();
    else
        CheckExpired();
}
