#pragma once
// A recording stand-in for the audio middleware and for plain audio sources. Nothing needs a
// sound device: every start, stop and parameter write is recorded for tests.
//
//   Audio       the bank: which event paths exist. Loaded from <resource root>/Sounds/
//               EventBank.txt (Resources::root(); one path per line, '#' comments) on first use, or
//               set with SetBank. PlayEvent is the usual one-shot: it looks the path up, logs
//               "event: <path> not Found" for an unknown one, else creates, parameterises and
//               starts an instance.
//   EventInstance  handle of one started event: parameters by name, start, stop.
//   MusicEmitter   the persistent background-music emitter (an event with parameters,
//                  play, stop, isPlaying).
//   AudioClip / AudioSource  a clip by resource path ("LevelRes/Sounds/Audios/x") and a
//                  source with clip, loop, volume, Play, Stop, isPlaying. A missing clip
//                  gives a null clip: the source stays silent but behaves.
//
// Instances end when stopped; the stand-in has no clock of its own. Engine::Reset clears the
// records; Audio::Reset also forgets the bank and the clips.
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Object.h"

namespace engine {

struct AudioRecord {
    enum class Kind { Start, Stop, Parameter, NotFound, SourcePlay, SourceStop };
    Kind kind;
    // Event path or clip path. It is kept by the audio for the program's life, so a record
    // refers to it instead of copying it on every play.
    std::string_view path;
    std::string parameter; // for Parameter
    float value = 0;
};

class EventInstance {
public:
    EventInstance() = default;
    bool isValid() const { return state_ != nullptr; }
    std::string_view path() const;
    void setParameterByName(std::string_view name, float value);
    std::optional<float> getParameterByName(std::string_view name) const;
    void start();
    void stop();
    bool isPlaying() const;
    void release() { state_.reset(); }

private:
    struct State {
        std::string_view path; // kept by the audio for the program's life
        // Set on most plays: its entries come from the engine's block pools.
        std::map<std::string, float, std::less<>,
                 detail::PoolAllocator<std::pair<const std::string, float>>>
            parameters;
        bool playing = false;
    };
    std::shared_ptr<State> state_;
    friend class Audio;
};

class Audio {
public:
    static void SetBank(std::vector<std::string> eventPaths);
    // Returns false (and logs) when the file cannot be read.
    static bool LoadBank(const std::filesystem::path& file);
    static bool EventExists(std::string_view path);
    // An invalid instance for an unknown path (nothing logged).
    static EventInstance CreateInstance(std::string_view path);
    // Looks up, logs "event: <path> not Found" when unknown, else creates an instance, sets
    // the parameter when asked and starts it.
    static EventInstance PlayEvent(std::string_view path, bool hasParameter = false,
                                   std::string_view parameter = {}, float value = 0);

    static const std::vector<AudioRecord>& records();
    // Paths of the events started, in order (a shorthand over records()).
    static std::vector<std::string> startedEvents();
    static void ClearRecords();
    // Forgets the bank (it loads again on next use), the clips and the records.
    static void Reset();

    static void Record(AudioRecord r);
};

// The background music: one event, kept across scenes.
class MusicEmitter {
public:
    std::string eventPath = "event:/Music/BGM";
    void SetParameter(std::string_view name, float value);
    std::optional<float> GetParameter(std::string_view name) const;
    void Play();
    void Stop();
    bool IsPlaying() const { return instance_.isValid() && instance_.isPlaying(); }

private:
    EventInstance instance_;
    std::map<std::string, float, std::less<>> parameters_;
};

class AudioClip {
public:
    // Finds "LevelRes/Sounds/Audios/x" under the resource root (.wav, .ogg or .mp3), or a
    // clip registered with Register. nullptr when neither.
    static std::shared_ptr<const AudioClip> Load(std::string_view path);
    static void Register(std::string_view path, float length = 1.0f);
    const std::string& name() const { return name_; }
    const std::string& path() const { return path_; }
    float length() const { return length_; }

    AudioClip(std::string path, float length);

private:
    std::string path_, name_;
    float length_ = 1.0f;
};

// A component; it stops when its object is disabled or destroyed. Usable as a plain member
// too (it touches no object of its own).
class AudioSource : public Component {
public:
    AudioSource() = default;
    std::shared_ptr<const AudioClip> clip;
    bool loop = false;
    float volume = 1.0f;
    bool mute = false;
    void Play();
    void Stop();
    // Playing once started with a clip, until stopped.
    bool isPlaying() const { return playing_; }
    void OnDisable() override { Stop(); }
    void OnDestroy() override { Stop(); }

private:
    bool playing_ = false;
};

} // namespace engine
