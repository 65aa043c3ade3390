#pragma once

// Talks to the audio middleware: one-shot events by path and the background music, whose
// parameter "switch" picks the piece (0 map and title, 1 level).

#include <string>
#include <string_view>

#include "engine/Audio.h"
#include "engine/Object.h"

namespace CommonCode {

class SndMgr : public engine::Component {
public:
    engine::EventInstance eventInstance;
    std::string EvenyPath;
    // The background-music emitter of this object.
    engine::MusicEmitter bgmEmitter;

    void changeBgmFmod(float parameter);
    void stopBgm(bool stopNow);
    void CheckMusicState(bool ismusicOn);
    void PlaySnd(std::string_view eventPath, bool hasParamete = false,
                 std::string_view paraName = {}, float value = 0.0f);
    engine::EventInstance GetEventInstance() const { return eventInstance; }
    void playSnd(const void* sndClip, float delay, float vol) {}

    void OnDestroy() override;
};

} // namespace CommonCode
