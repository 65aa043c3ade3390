/*
 * Plays one-shot events, remembering the last valid instance, and starts, switches and stops the
 * background music on one emitter.
 */
#include "foundation/sound/SndMgr.h"

namespace CommonCode {

void SndMgr::PlaySnd(std::string_view eventPath, bool hasParamete, std::string_view paraName,
                     float value) {
    // Logs "event: <path> not Found" and gives an invalid instance for an unknown path.
    engine::EventInstance inst = engine::Audio::PlayEvent(eventPath, hasParamete, paraName, value);
    // A failed play keeps the previous instance for GetEventInstance.
    if (inst.isValid()) {
        eventInstance = inst;
    }
}

void SndMgr::changeBgmFmod(float parameter) {
    // Set before Play, so stopped music starts with the chosen piece.
    bgmEmitter.SetParameter("switch", parameter);
    if (!bgmEmitter.IsPlaying()) {
        bgmEmitter.Play();
    }
}

void SndMgr::stopBgm(bool stopNow) {
    bgmEmitter.Stop();
}

void SndMgr::CheckMusicState(bool ismusicOn) {
    if (ismusicOn) {
        if (!bgmEmitter.IsPlaying()) {
            bgmEmitter.Play();
        }
    } else {
        bgmEmitter.Stop();
    }
}

void SndMgr::OnDestroy() {
    bgmEmitter.Stop();
}

} // namespace CommonCode
