#pragma once
// What the two energy-track pop-ups (win streak, total wins) share: their buttons and flags,
// joining the track as they open, and their close, Play, countdown and expiry. Closing one
// continues the map's pop-up chain at the energy step; Play goes on to the track's level.
#include "activities/ActivityPopupBase.h"
#include "engine/Routine.h"
#include "engine/Tween.h"

namespace engine {
class Text;
} // namespace engine

class EnergyTrackPopup : public ActivityPopupBase {
public:
    engine::Ref<engine::Text> countDown;
    engine::Ref<engine::GameObject> playButton, closeButton;

    bool canPlay = true;
    bool isEnd = false;
    bool isTurnToShowEnd = false; // opened right after the player entered the newest level
    int _befLv = 0, _curLv = 0;
    engine::Tween _headMoveTw;

protected:
    // The first visit is over; an opening right after the newest level was entered ends the
    // chain at the level-start pop-up.
    void TakeOpenFlags();
    // Joins the track, shows the player's picture and starts the countdown.
    void JoinTrack();
    // The close, while no step is shown: the daily draw again when the track expired, then
    // the chain goes on.
    void CloseTrack();
    void PlayTrack();
    void CloseClicked();
    // Back from the background: the time left again; a closed or expired track closes.
    void Resumed(bool paused);

private:
    void CheckExpired(); // a track past its end closes the pop-up
    engine::Routine CountDownRoutine();
};
