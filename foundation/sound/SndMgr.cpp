#include "foundation/sound/SndMgr.h"

namespace CommonCode {

void SndMgr::PlaySnd(const std::string& eventPath, bool hasParamete, const std::string& paraName,
                     float value) {
    // Logs "event: <path> not Found" and gives an invalid instance for an unknown path.
    engine::EventInstance inst = engine::Audio::PlayEvent(eventPath, hasParamete, paraName, value);
    if (inst.isValid()) {
        eventInstance = inst;
    }
}

void SndMgr::changeBgmFmod(float parameter) {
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
