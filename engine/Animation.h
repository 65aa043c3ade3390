#pragma once
// The clip player: named clips with lengths, played, cross-faded and queued per layer. It moves
// no transforms (the clips' curves are not modelled); it keeps each clip's time, weight and
// enabled flag, and calls the clips' frame events as component messages.
//
// Clips come from data: AnimationClip::Load("LevelRes/Animations/UI_MoveIn") reads
// {"name": "UI_MoveIn", "length": 0.5, "wrapMode": "Once"|"Loop"|"PingPong"|"ClampForever",
//  "events": [{"time": 0.2, "functionName": "ShowEffect", "stringParameter": "",
//              "floatParameter": 0, "intParameter": 0}]}
// or code registers them (AnimationClip::Register). Frame events are sent with SendMessage
// to the player's object; the argument is the string parameter when it is set, else the int
// parameter when not 0, else the float parameter.
//
// Wrap modes (a state's own, else its clip's, else Once): Once stops at the end and rewinds;
// Loop and PingPong run on (time keeps growing, normalizedTime passes 1); ClampForever stays
// on the last frame and keeps playing. Play does not rewind a clip that is already playing.
#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Curve.h"
#include "engine/Object.h"

namespace engine {

struct AnimationEvent {
    float time = 0;
    std::string functionName;
    std::string stringParameter;
    float floatParameter = 0;
    int intParameter = 0;
};

struct AnimationClip {
    std::string name;
    float length = 1.0f;
    float frameRate = 60.0f;
    WrapMode wrapMode = WrapMode::Default;
    std::vector<AnimationEvent> events; // sorted by time

    static std::shared_ptr<const AnimationClip> Create(std::string name, float length,
                                                       WrapMode wrapMode = WrapMode::Default,
                                                       std::vector<AnimationEvent> events = {});
    // From code, at a resource path; replaces what is there.
    static void Register(std::string path, std::shared_ptr<const AnimationClip> clip);
    // The clip registered or stored at the path (cached); null with a logged error when there
    // is none or its data is malformed.
    static std::shared_ptr<const AnimationClip> Load(std::string_view path);
    static void ClearCache();
};
using AnimationClipRef = std::shared_ptr<const AnimationClip>;

enum class PlayMode { StopSameLayer, StopAll };
enum class QueueMode { CompleteOthers, PlayNow };
enum class AnimationBlendMode { Blend, Additive };

class AnimationState {
public:
    std::string name;
    AnimationClipRef clip;
    float time = 0;
    float speed = 1;
    float weight = 0;
    bool enabled = false;
    WrapMode wrapMode = WrapMode::Default;
    int layer = 0;
    AnimationBlendMode blendMode = AnimationBlendMode::Blend;

    float length() const { return clip ? clip->length : 0.0f; }
    float normalizedTime() const;
    void SetNormalizedTime(float t);
    float normalizedSpeed() const;
    void SetNormalizedSpeed(float s);

private:
    friend class Animation;
    WrapMode EffectiveWrap() const;
    float fadeTarget_ = 1;
    float fadeRate_ = 0; // weight per second, 0: no fade
    bool stopWhenFaded_ = false;
    bool queued_ = false;
    bool clone_ = false;
    QueueMode queueMode_ = QueueMode::CompleteOthers;
};

class Animation : public Component {
public:
    AnimationClipRef clip; // the default clip
    bool playAutomatically = true;
    WrapMode wrapMode = WrapMode::Default;

    void Start() override;
    void Update() override;

    void AddClip(AnimationClipRef clip, std::string name);
    void RemoveClip(std::string_view name);
    int GetClipCount() const;
    AnimationState* GetState(std::string_view name);
    AnimationState* operator[](std::string_view name) { return GetState(name); }
    const std::deque<AnimationState>& states() const { return states_; }

    // False (with a logged warning) when there is no clip of that name.
    bool Play(PlayMode mode = PlayMode::StopSameLayer);
    bool Play(std::string_view name, PlayMode mode = PlayMode::StopSameLayer);
    void CrossFade(std::string_view name, float fadeLength = 0.3f,
                   PlayMode mode = PlayMode::StopSameLayer);
    AnimationState* CrossFadeQueued(std::string_view name, float fadeLength = 0.3f,
                                    QueueMode queue = QueueMode::CompleteOthers,
                                    PlayMode mode = PlayMode::StopSameLayer);
    AnimationState* PlayQueued(std::string_view name, QueueMode queue = QueueMode::CompleteOthers,
                               PlayMode mode = PlayMode::StopSameLayer);
    void Blend(std::string_view name, float targetWeight = 1.0f, float fadeLength = 0.3f);
    void Stop();
    void Stop(std::string_view name);
    void Rewind();
    void Rewind(std::string_view name);
    bool isPlaying() const;
    bool IsPlaying(std::string_view name) const;

private:
    AnimationState* Find(std::string_view name);
    void StopOthers(const AnimationState& keep, PlayMode mode, float fadeLength);
    void Advance(AnimationState& s, float dt);
    void Begin(AnimationState& s);
    // Every call that can start or change a clip (state lookups included, as their states are
    // changed in place) wakes the player and has its active list rebuilt before the next step.
    void Wake() {
        awake_ = true;
        stale_ = true;
        ++changes_;
    }
    void RebuildActive();
    std::deque<AnimationState> states_;
    // The states that are enabled, queued or cloned, in the order of states_: all that Update
    // has to look at. Valid while stale_ is false (states_ neither grew nor shrank).
    struct Active {
        AnimationState* state;
        std::uint32_t position; // in states_
    };
    std::vector<Active> active_;
    // False once Update found nothing playing, queued or fading, until Wake.
    bool awake_ = true;
    bool stale_ = true;
    std::uint32_t changes_ = 0; // counts Wake calls, to notice calls made by frame events
};

} // namespace engine
