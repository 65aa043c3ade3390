#include "engine/Animation.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>

#include <nlohmann/json.hpp>

#include "engine/Debug.h"
#include "engine/Json.h"
#include "engine/Resources.h"
#include "engine/Time.h"
#include "engine/detail/Core.h"
#include "engine/detail/StepLog.h"
#include "engine/detail/MadeOnce.h"

namespace engine {
namespace {

std::map<std::string, AnimationClipRef, std::less<>>& Clips() {
    static std::map<std::string, AnimationClipRef, std::less<>> clips;
    return clips;
}

bool ParseWrapName(const std::string& s, WrapMode& out) {
    if (s == "Default")
        out = WrapMode::Default;
    else if (s == "Once" || s == "Clamp")
        out = WrapMode::Once;
    else if (s == "Loop")
        out = WrapMode::Loop;
    else if (s == "PingPong")
        out = WrapMode::PingPong;
    else if (s == "ClampForever")
        out = WrapMode::ClampForever;
    else
        return false;
    return true;
}

AnimationClipRef ParseClip(std::string_view path, const std::string& text) {
    auto fail = [&](const std::string& why) -> AnimationClipRef {
        Debug::LogError("animation clip " + std::string(path) + ": " + why);
        return nullptr;
    };
    std::string bad;
    nlohmann::json j = ParseJson(text, &bad);
    if (j.is_discarded()) return fail(bad);
    if (!j.is_object()) return fail("not a JSON object");
    auto clip = std::make_shared<AnimationClip>();
    const auto slash = path.find_last_of('/');
    clip->name = std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
    if (j.contains("name")) {
        if (!j["name"].is_string()) return fail("bad name");
        clip->name = j["name"].get<std::string>();
    }
    if (!j.contains("length") || !j["length"].is_number()) return fail("no length");
    clip->length = j["length"].get<float>();
    if (!std::isfinite(clip->length) || clip->length < 0) return fail("bad length");
    if (j.contains("wrapMode")) {
        if (!j["wrapMode"].is_string() ||
            !ParseWrapName(j["wrapMode"].get<std::string>(), clip->wrapMode))
            return fail("bad wrapMode");
    }
    if (j.contains("frameRate") && j["frameRate"].is_number())
        clip->frameRate = j["frameRate"].get<float>();
    if (j.contains("events")) {
        if (!j["events"].is_array()) return fail("events are not a list");
        for (const auto& e : j["events"]) {
            if (!e.is_object() || !e.contains("time") || !e["time"].is_number() ||
                !e.contains("functionName") || !e["functionName"].is_string())
                return fail("an event needs a time and a functionName");
            AnimationEvent ev;
            ev.time = e["time"].get<float>();
            ev.functionName = e["functionName"].get<std::string>();
            if (e.contains("stringParameter") && e["stringParameter"].is_string())
                ev.stringParameter = e["stringParameter"].get<std::string>();
            if (e.contains("floatParameter") && e["floatParameter"].is_number())
                ev.floatParameter = e["floatParameter"].get<float>();
            if (e.contains("intParameter") && e["intParameter"].is_number_integer())
                ev.intParameter = e["intParameter"].get<int>();
            clip->events.push_back(std::move(ev));
        }
        std::stable_sort(
            clip->events.begin(), clip->events.end(),
            [](const AnimationEvent& a, const AnimationEvent& b) { return a.time < b.time; });
    }
    return clip;
}

void SendEvent(GameObject& go, const AnimationEvent& e) {
    if (!e.stringParameter.empty())
        go.SendMessage(e.functionName, MessageArg(e.stringParameter));
    else if (e.intParameter != 0)
        go.SendMessage(e.functionName, MessageArg(e.intParameter));
    else
        go.SendMessage(e.functionName, MessageArg(e.floatParameter));
}

} // namespace

namespace {

bool SameEvents(const std::vector<AnimationEvent>& a, const std::vector<AnimationEvent>& b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                      [](const AnimationEvent& x, const AnimationEvent& y) {
                          return detail::SameBits(x.time, y.time) &&
                                 x.functionName == y.functionName &&
                                 x.stringParameter == y.stringParameter &&
                                 detail::SameBits(x.floatParameter, y.floatParameter) &&
                                 x.intParameter == y.intParameter;
                      });
}

detail::MadeOnce<AnimationClip>& Made() {
    static detail::MadeOnce<AnimationClip> made;
    return made;
}

} // namespace

// A clip never changes once made, so every request for the same description gets the one made
// first, for as long as the program runs: every level builds its pieces' clips again.
AnimationClipRef AnimationClip::Create(std::string name, float length, WrapMode wrapMode,
                                       std::vector<AnimationEvent> events) {
    if (!(std::isfinite(length) && length > 0)) length = 0.0f;
    const auto earlier = [](const AnimationEvent& a, const AnimationEvent& b) {
        return a.time < b.time;
    };
    // (A stable sort takes a buffer of its own even for a list already in order.)
    if (!std::is_sorted(events.begin(), events.end(), earlier))
        std::stable_sort(events.begin(), events.end(), earlier);
    return Made().Get(
        name,
        [&](const AnimationClip& c) {
            return detail::SameBits(c.length, length) && c.wrapMode == wrapMode &&
                   SameEvents(c.events, events);
        },
        [&](AnimationClip& c, const detail::PoolString& kept) {
            c.name.assign(kept.data(), kept.size());
            c.length = length;
            c.wrapMode = wrapMode;
            c.events = std::move(events);
        });
}

void AnimationClip::Register(std::string path, AnimationClipRef clip) {
    Clips()[std::move(path)] = std::move(clip);
}

AnimationClipRef AnimationClip::Load(std::string_view path) {
    auto& clips = Clips();
    if (auto it = clips.find(path); it != clips.end()) return it->second;
    auto text = Resources::LoadText(path);
    if (!text) return nullptr; // LoadText logged it
    AnimationClipRef clip = ParseClip(path, text->text);
    if (clip) clips.emplace(std::string(path), clip);
    return clip;
}

void AnimationClip::ClearCache() {
    Clips().clear();
}

// --- states -----------------------------------------------------------------------------------

float AnimationState::normalizedTime() const {
    return length() > 0 ? time / length() : 0.0f;
}
void AnimationState::SetNormalizedTime(float t) {
    time = t * length();
}
float AnimationState::normalizedSpeed() const {
    return length() > 0 ? speed / length() : 0.0f;
}
void AnimationState::SetNormalizedSpeed(float s) {
    speed = s * length();
}

AnimationStateList::~AnimationStateList() {
    for (int b = 0; b < blockCount_; ++b) {
        const std::size_t cap = first_ << b;
        std::destroy_n(blocks_[b], cap);
        detail::PoolRelease(blocks_[b], cap * sizeof(AnimationState));
    }
}

void AnimationStateList::swap(AnimationStateList& o) noexcept {
    std::swap(blocks_, o.blocks_);
    std::swap(blockCount_, o.blockCount_);
    std::swap(capacity_, o.capacity_);
    std::swap(first_, o.first_);
    std::swap(size_, o.size_);
}

AnimationState* AnimationStateList::emplace_back() {
    if (size_ == capacity_) {
        if (blockCount_ == kBlocks) {
            Debug::LogError("Animation: too many clip states");
            return nullptr;
        }
        const std::size_t cap = first_ << blockCount_;
        auto* block =
            static_cast<AnimationState*>(detail::PoolAllocate(cap * sizeof(AnimationState)));
        std::uninitialized_value_construct_n(block, cap);
        blocks_[blockCount_++] = block;
        capacity_ += cap;
    }
    return &(*this)[size_++]; // slots past size_ hold default states (see erase_if)
}

void AnimationStateList::push_back(AnimationState&& s) {
    if (AnimationState* slot = emplace_back()) *slot = std::move(s);
}

AnimationClipSet::AnimationClipSet(const std::vector<AnimationClipRef>& clips) {
    auto data = std::make_shared<Data>();
    std::vector<AnimationClipRef>& out = data->clips;
    out.reserve(clips.size());
    for (const AnimationClipRef& c : clips) {
        if (!c) {
            Debug::LogError("AnimationClipSet: a clip is missing");
            continue;
        }
        auto same = std::find_if(out.begin(), out.end(),
                                 [&](const AnimationClipRef& o) { return o->name == c->name; });
        if (same != out.end())
            *same = c;
        else
            out.push_back(c);
    }
    data_ = std::move(data);
}

int AnimationClipSet::Data::IndexOf(std::string_view name) const {
    // Names of one length often differ only at the end ("Drop1" .. "Drop9"): look there first.
    const std::size_t n = name.size();
    for (std::size_t i = 0; i < clips.size(); ++i) {
        const std::string& c = clips[i]->name;
        if (c.size() == n && (n == 0 || c.back() == name.back()) && std::string_view(c) == name)
            return static_cast<int>(i);
    }
    return -1;
}

// --- the player ---------------------------------------------------------------------------------

// A state parked by its player (Animation::Park), with what its step needs beside it.
struct detail::ParkedClip {
    AnimationState* state;
    Animation* player;
    float length;
    int stepped;        // the last frame it was stepped
    std::uint32_t next; // the first of the logged steps it has not come to
    bool once;
};

namespace {

using detail::ParkedClip;

// Never destroyed: players alive at exit keep their entries.
std::vector<ParkedClip>& Parked() {
    static auto& parked = *new std::vector<ParkedClip>();
    return parked;
}

// The Update passes' steps since the log was last emptied. A parked state is not stepped after
// each pass, as nobody reads it without a call on its player: it takes the steps it missed at
// that call. When the log is full, every parked state takes its steps and the log starts again.
detail::StepLog stepLog;

} // namespace

bool Animation::CatchUp(ParkedClip& e) {
    return stepLog.Walk(e.next, e.stepped,
                        [&](float dt) { return StepQuiet(*e.state, dt, e.length, e.once); });
}

Animation::~Animation() {
    if (!parked_) return;
    for (const Active& a : active_)
        if (a.state->parkSlot_ != AnimationState::kNotParked) Unlist(a.state->parkSlot_);
}

void Animation::OnDisable() {
    // A player out of the frame loop steps no more: its parked states come back to it.
    if (parked_) Unpark();
}

bool Animation::AllQuiet() const {
    for (const Active& a : active_) {
        const AnimationState& st = *a.state;
        if (!st.enabled || st.queued_ || st.clone_ || !st.clip || !st.clip->events.empty())
            return false;
    }
    return true;
}

void Animation::Park() {
    std::vector<ParkedClip>& parked = Parked();
    if (parked.capacity() == 0) parked.reserve(512);
    const int frame = Time::frameCount();
    for (const Active& a : active_) {
        AnimationState& st = *a.state;
        st.parkSlot_ = static_cast<std::uint32_t>(parked.size());
        parked.push_back({&st, this, st.clip->length, frame, stepLog.size,
                          st.EffectiveWrap() == WrapMode::Once});
    }
    parkedCount_ = static_cast<std::uint32_t>(active_.size());
    parked_ = true;
    SetResting(true);
}

void Animation::Unlist(std::uint32_t slot) {
    std::vector<ParkedClip>& parked = Parked();
    parked[slot].state->parkSlot_ = AnimationState::kNotParked;
    if (slot + 1 != parked.size()) {
        parked[slot] = parked.back();
        parked[slot].state->parkSlot_ = slot;
    }
    parked.pop_back();
}

bool Animation::EndParked(std::uint32_t slot) {
    Unlist(slot);
    if (--parkedCount_ > 0) return false;
    // All of them ended: as Update does, the player rests (it rests already).
    parked_ = false;
    awake_ = false;
    active_.clear();
    return true;
}

void Animation::StepParkedNow() {
    // This frame's step as well when the Update pass went past the player's place.
    const bool passed = detail::CoreAccess::UpdatePassedOver(*this);
    const int frame = Time::frameCount();
    const float dt = Time::deltaTime();
    for (const Active& a : active_) {
        AnimationState& st = *a.state;
        if (st.parkSlot_ == AnimationState::kNotParked) continue;
        ParkedClip& e = Parked()[st.parkSlot_];
        bool ended = CatchUp(e);
        if (!ended && passed && e.stepped != frame) {
            e.stepped = frame;
            ended = StepQuiet(st, dt, e.length, e.once);
        }
        if (ended && EndParked(st.parkSlot_)) return;
    }
}

void Animation::Unpark() {
    StepParkedNow();
    if (!parked_) return; // all of them ended: the player rests, as it would have
    for (const Active& a : active_)
        if (a.state->parkSlot_ != AnimationState::kNotParked) Unlist(a.state->parkSlot_);
    parked_ = false;
    parkedCount_ = 0;
    stale_ = true;
    SetResting(false);
}

// The parked states' step of this frame, after the Update pass, logged for them to take when
// their players are next called (see StepLog): the players' own steps would have come earlier
// in the pass, but nothing reads these states in between without a call on their players
// (which steps them there, see StepParkedNow).
void detail::StepParkedClips() {
    std::vector<ParkedClip>& parked = Parked();
    if (parked.empty()) {
        stepLog.size = 0;
        return;
    }
    if (stepLog.full()) {
        for (std::size_t i = 0; i < parked.size();) {
            ParkedClip& e = parked[i];
            if (Animation::CatchUp(e)) {
                e.player->EndParked(static_cast<std::uint32_t>(i)); // the last entry comes to i
                continue;
            }
            e.next = 0;
            ++i;
        }
        stepLog.size = 0;
    }
    stepLog.Add(Time::frameCount(), Time::deltaTime());
}

void Animation::AddClip(AnimationClipRef c, std::string name) {
    Wake();
    if (!c) {
        Debug::LogError("Animation.AddClip: no clip for " + name);
        return;
    }
    if (AnimationState* s = Find(name)) {
        s->clip = std::move(c);
        return;
    }
    AnimationState s;
    s.name = std::move(name);
    s.clip = std::move(c);
    s.wrapMode = wrapMode;
    s.order_ = nextOrder_++;
    states_.push_back(std::move(s));
}

void Animation::AddClips(const AnimationClipSet& set) {
    if (!states_.empty() || set_) {
        for (const AnimationClipRef& c : set.clips())
            AddClip(c, c->name);
        return;
    }
    Wake();
    // The states are made on first use (MakeSetState), as they would be made here.
    set_ = set.data_;
    setWrap_ = wrapMode;
    setMade_ = 0;
    nextOrder_ = std::max<std::uint32_t>(nextOrder_, static_cast<std::uint32_t>(SetSize()));
}

AnimationState* Animation::MakeSetState(std::size_t index) {
    if (states_.FindIf([&](const AnimationState& s) { return !s.clone_ && s.order_ == index; }))
        return nullptr;
    AnimationState* s = states_.emplace_back();
    if (!s) return nullptr;
    const AnimationClipRef& c = set_->clips[index];
    s->name = c->name;
    s->clip = c;
    s->wrapMode = setWrap_;
    s->order_ = static_cast<std::uint32_t>(index);
    ++setMade_;
    return s;
}

void Animation::MakeAllStates() {
    if (!set_) return;
    AnimationStateList all;
    all.reserve(PositionCount());
    for (std::size_t p = 0, n = PositionCount(); p < n; ++p) {
        AnimationState* s = AtPosition(p);
        if (!s) s = MakeSetState(p);
        if (s) all.push_back(std::move(*s));
    }
    states_.swap(all);
    set_.reset();
    setMade_ = 0;
    stale_ = true;
}

void Animation::RemoveClip(std::string_view name) {
    Wake();
    MakeAllStates();
    states_.erase_if([&](const AnimationState& s) { return s.name == name; });
}

int Animation::GetClipCount() const {
    int n = static_cast<int>(SetSize() - setMade_);
    for (const auto& s : states_)
        n += s.clone_ ? 0 : 1;
    return n;
}

AnimationState* Animation::Find(std::string_view name) {
    // Names of one length often differ only at the end ("Drop1" .. "Drop9"): look there first.
    const std::size_t n = name.size();
    if (AnimationState* s = states_.FindIf([&](const AnimationState& c) {
            return !c.clone_ && c.name.size() == n && (n == 0 || c.name.back() == name.back()) &&
                   std::string_view(c.name) == name;
        }))
        return s;
    if (!set_) return nullptr;
    const int index = set_->IndexOf(name);
    return index < 0 ? nullptr : MakeSetState(static_cast<std::size_t>(index));
}

AnimationState* Animation::AtPosition(std::size_t position) {
    const std::size_t setSize = SetSize();
    if (position < setSize)
        return states_.FindIf(
            [&](const AnimationState& s) { return !s.clone_ && s.order_ == position; });
    std::size_t rank = position - setSize;
    return states_.FindIf(
        [&](const AnimationState& s) { return s.order_ >= setSize && rank-- == 0; });
}

std::size_t Animation::PositionCount() const {
    if (!set_) return states_.size();
    const std::size_t setSize = SetSize();
    std::size_t others = 0;
    for (const AnimationState& s : states_)
        others += s.order_ >= setSize ? 1 : 0;
    return setSize + others;
}

AnimationState* Animation::GetState(std::string_view name) {
    Wake();
    return Find(name);
}

void Animation::Start() {
    Wake();
    if (playAutomatically && clip) {
        if (!Find(clip->name)) AddClip(clip, clip->name);
        Play(clip->name);
    }
}

void Animation::Begin(AnimationState& s) {
    const bool wasPlaying = s.enabled && !s.stopWhenFaded_;
    s.enabled = true;
    s.stopWhenFaded_ = false;
    s.queued_ = false;
    if (!wasPlaying && s.EffectiveWrap() == WrapMode::Once && s.time >= s.length()) s.time = 0;
}

void Animation::StopOthers(const AnimationState& keep, PlayMode mode, float fadeLength) {
    for (auto& s : states_) {
        if (&s == &keep || !s.enabled) continue;
        if (mode == PlayMode::StopSameLayer && s.layer != keep.layer) continue;
        if (fadeLength > 0) {
            s.fadeTarget_ = 0;
            s.fadeRate_ = 1.0f / fadeLength;
            s.stopWhenFaded_ = true;
        } else {
            s.enabled = false;
            s.time = 0;
            s.weight = 0;
        }
    }
}

bool Animation::Play(PlayMode mode) {
    Wake();
    if (!clip) return false;
    if (!Find(clip->name)) AddClip(clip, clip->name);
    return Play(clip->name, mode);
}

bool Animation::Play(std::string_view name, PlayMode mode) {
    Wake();
    AnimationState* s = Find(name);
    if (!s) {
        Debug::LogWarning("The animation state " + std::string(name) + " could not be played");
        return false;
    }
    StopOthers(*s, mode, 0);
    Begin(*s);
    s->weight = 1;
    s->fadeRate_ = 0;
    return true;
}

void Animation::CrossFade(std::string_view name, float fadeLength, PlayMode mode) {
    Wake();
    AnimationState* s = Find(name);
    if (!s) {
        Debug::LogWarning("The animation state " + std::string(name) + " could not be played");
        return;
    }
    if (!(fadeLength > 0)) {
        Play(name, mode);
        return;
    }
    StopOthers(*s, mode, fadeLength);
    Begin(*s);
    s->fadeTarget_ = 1;
    s->fadeRate_ = 1.0f / fadeLength;
}

AnimationState* Animation::PlayQueued(std::string_view name, QueueMode queue, PlayMode mode) {
    Wake();
    return CrossFadeQueued(name, 0.0f, queue, mode);
}

AnimationState* Animation::CrossFadeQueued(std::string_view name, float fadeLength, QueueMode queue,
                                           PlayMode mode) {
    Wake();
    AnimationState* s = Find(name);
    if (!s) {
        Debug::LogWarning("The animation state " + std::string(name) + " could not be played");
        return nullptr;
    }
    if (queue == QueueMode::PlayNow) {
        CrossFade(name, fadeLength, mode);
        return s;
    }
    AnimationState copy = *s;
    copy.clone_ = true;
    copy.order_ = nextOrder_++;
    copy.queued_ = true;
    copy.enabled = false;
    copy.time = 0;
    copy.weight = 0;
    copy.fadeTarget_ = 1;
    copy.fadeRate_ = fadeLength > 0 ? 1.0f / fadeLength : 0.0f;
    copy.stopWhenFaded_ = false;
    copy.queueMode_ = queue;
    states_.push_back(std::move(copy));
    return &states_.back();
}

void Animation::Blend(std::string_view name, float targetWeight, float fadeLength) {
    Wake();
    AnimationState* s = Find(name);
    if (!s) return;
    s->enabled = true;
    s->fadeTarget_ = targetWeight;
    s->fadeRate_ = fadeLength > 0 ? 1.0f / fadeLength : 0.0f;
    if (s->fadeRate_ == 0) s->weight = targetWeight;
}

void Animation::Stop() {
    Wake();
    for (auto& s : states_) {
        s.enabled = false;
        s.time = 0;
        s.weight = 0;
        s.stopWhenFaded_ = false;
    }
    states_.erase_if([](const AnimationState& s) { return s.clone_; });
}

void Animation::Stop(std::string_view name) {
    Wake();
    for (auto& s : states_) {
        if (s.name != name) continue;
        s.enabled = false;
        s.time = 0;
        s.weight = 0;
        s.stopWhenFaded_ = false;
    }
    states_.erase_if([&](const AnimationState& s) { return s.clone_ && s.name == name; });
}

void Animation::Rewind() {
    Wake();
    for (auto& s : states_)
        s.time = 0;
}
void Animation::Rewind(std::string_view name) {
    Wake();
    if (AnimationState* s = Find(name)) s->time = 0;
}

bool Animation::isPlaying() const {
    Settle();
    return std::any_of(states_.begin(), states_.end(),
                       [](const AnimationState& s) { return s.enabled; });
}

bool Animation::IsPlaying(std::string_view name) const {
    Settle();
    return std::any_of(states_.begin(), states_.end(),
                       [&](const AnimationState& s) { return s.enabled && s.name == name; });
}

// Sends the frame events of s's clip crossed by its last step (from `before` to s.time, in clip
// time); false once the player's object is gone.
bool Animation::SendEvents(AnimationState& s, float before, float len, WrapMode mode) {
    const auto& events = s.clip->events;
    const bool wraps = mode == WrapMode::Loop || mode == WrapMode::PingPong;
    const double from = before, to = s.time;
    Ref<GameObject> keep(gameObject());
    const long firstCycle = wraps ? static_cast<long>(std::floor(std::max(0.0, from) / len)) : 0;
    const long lastCycle = wraps ? static_cast<long>(std::floor(to / len)) : 0;
    for (long cycle = firstCycle; cycle <= lastCycle && keep; ++cycle) {
        for (const auto& e : events) {
            const double at = (wraps ? cycle * static_cast<double>(len) : 0.0) + e.time;
            if (at > from && at <= to)
                SendEvent(gameObject(), e);
            else if (at == 0.0 && from == 0.0 && before == 0.0 && cycle == 0)
                SendEvent(gameObject(), e); // an event on the first frame
            if (!keep) return false;
        }
    }
    return static_cast<bool>(keep);
}

inline bool Animation::Fade(AnimationState& s, float dt) {
    if (s.fadeRate_ > 0) {
        const float step = s.fadeRate_ * dt;
        if (s.weight < s.fadeTarget_)
            s.weight = std::min(s.fadeTarget_, s.weight + step);
        else
            s.weight = std::max(s.fadeTarget_, s.weight - step);
        if (s.weight == s.fadeTarget_) s.fadeRate_ = 0;
    }
    if (s.stopWhenFaded_ && s.weight <= 0) {
        s.enabled = false;
        s.stopWhenFaded_ = false;
        s.time = 0;
        return false;
    }
    return true;
}

inline bool Animation::EndIfDone(AnimationState& s, WrapMode mode, float len) {
    if (!(mode == WrapMode::Once && s.time >= len)) return false;
    s.enabled = false;
    s.time = 0;
    s.weight = 0;
    return true;
}

bool Animation::Advance(AnimationState& s, float dt) {
    if (!Fade(s, dt)) return false;
    const float len = s.length();
    const float before = s.time;
    s.time += dt * s.speed;
    const WrapMode mode = s.EffectiveWrap();
    // Frame events crossed by this step, in clip time.
    bool sent = false;
    if (s.clip && !s.clip->events.empty() && len > 0 && s.time > before) {
        sent = true;
        if (!SendEvents(s, before, len, mode)) return true;
    }
    EndIfDone(s, mode, len);
    return sent;
}

void Animation::RebuildActive() {
    active_.clear();
    activeQueued_ = activeClone_ = false;
    const std::size_t setSize = SetSize();
    std::uint32_t others = 0; // the other states met so far
    for (AnimationState& st : states_) {
        const bool fromSet = st.order_ < setSize;
        if (st.enabled || st.queued_ || st.clone_) {
            const std::size_t position = fromSet ? st.order_ : setSize + others;
            active_.push_back({&st, static_cast<std::uint32_t>(position)});
            activeQueued_ = activeQueued_ || st.queued_;
            activeClone_ = activeClone_ || st.clone_;
        }
        if (!fromSet) ++others;
    }
    // A set's states stand in states_ in the order they were first used: put them in place
    // (a handful of states, mostly in order already).
    for (std::size_t i = 1; i < active_.size(); ++i)
        for (std::size_t j = i; j > 0 && active_[j].position < active_[j - 1].position; --j)
            std::swap(active_[j], active_[j - 1]);
    stale_ = false;
}

// Queued clones start once nothing else plays in their layer. The states before a queued one
// that matter are the enabled ones, all of them in the active list.
void Animation::StartQueued() {
    for (size_t k = 0; k < active_.size(); ++k) {
        AnimationState& q = *active_[k].state;
        if (!q.queued_) continue;
        bool busy = false;
        for (size_t m = 0; m < k; ++m) {
            const AnimationState& o = *active_[m].state;
            if (o.enabled && o.layer == q.layer && o.EffectiveWrap() == WrapMode::Once) busy = true;
        }
        for (size_t m = 0; m < k; ++m) {
            AnimationState& o = *active_[m].state;
            if (o.enabled && o.layer == q.layer && !busy) {
                o.fadeTarget_ = 0;
                o.fadeRate_ = q.fadeRate_ > 0 ? q.fadeRate_ : 0;
                if (q.fadeRate_ > 0)
                    o.stopWhenFaded_ = true;
                else
                    o.enabled = false;
            }
        }
        if (busy) break;
        q.queued_ = false;
        q.enabled = true;
        q.time = 0;
        if (q.fadeRate_ == 0) q.weight = 1;
    }
}

// Steps the enabled states from `position` on, walking every state by position.
void Animation::AdvanceFrom(std::size_t position, float dt) {
    for (size_t p = position; p < PositionCount(); ++p) {
        AnimationState* st = AtPosition(p);
        if (!st || !st->enabled) continue;
        if (Advance(*st, dt) && !alive()) return;
    }
}

// Most frames of a player only step a state or two whose clips have no frame events: that runs
// here, without a call. Anything else (a list to rebuild, nothing left to play, queued states,
// clones, a state without a clip or with frame events) goes the general way, from the first
// state that needs it.
void Animation::Update() {
    if (!awake_) return;
    // An awake player whose list is up to date has something in it (see Rest).
    if (stale_ || activeQueued_ || activeClone_) return UpdateFrom(0, false);
    const float dt = Time::deltaTime();
    bool ended = false; // as in UpdateFrom; set where a state is found or made not playing
    const Active* const first = active_.data();
    const Active* const last = first + active_.size();
    for (const Active* a = first; a != last; ++a) {
        AnimationState& st = *a->state;
        if (!st.enabled) {
            ended = true;
            continue;
        }
        const AnimationClip* stClip = st.clip.get();
        if (!stClip || !stClip->events.empty())
            return UpdateFrom(static_cast<std::size_t>(a - first), ended);
        if (StepQuiet(st, dt, stClip->length, st.EffectiveWrap() == WrapMode::Once)) ended = true;
    }
    // Nothing in the list is queued or a clone here, so what no longer plays is what stopped.
    if (ended) {
        std::erase_if(active_, [](const Active& a) { return !a.state->enabled; });
        if (active_.empty()) return Rest();
    }
    Park(); // what is left plays on without frame events
}

// Only the active states are visited, in the order of states_. A frame event that calls back
// into this player (changes_ moves) may enable any state: from there on the rest of the step
// walks every state by position, as a full walk would.
void Animation::UpdateFrom(std::size_t index, bool ended) {
    const float dt = Time::deltaTime();
    if (stale_) RebuildActive();
    if (active_.empty()) return Rest();
    const bool anyClone = activeClone_;
    const size_t count = states_.size();
    if (activeQueued_) StartQueued();
    const std::uint32_t changes = changes_;
    // `ended` tells whether a state in the list may have stopped playing (so the list is
    // trimmed below): a step ended it, it was stopped before (StartQueued, or the game wrote
    // its flag), or a frame event ran the game's code, which may stop any state.
    for (size_t k = index; k < active_.size(); ++k) {
        AnimationState& st = *active_[k].state;
        if (st.enabled && Advance(st, dt)) { // a frame event was sent
            // The game's code may have destroyed the player; its memory stays until the end of
            // the frame, so alive() can still be asked (a reference made up front would cost
            // every step a load of a line that is seldom needed).
            if (!alive()) return;
            ended = true;
            if (changes_ != changes) {
                AdvanceFrom(active_[k].position + 1, dt);
                if (!alive()) return;
                break;
            }
        }
        ended = ended || !st.enabled;
    }
    // Finished clones go away (a clone made during this update is queued or playing).
    if (!anyClone && states_.size() == count) {
        if (changes_ == changes && ended) {
            // Keep only what may still play: the steps above only ever end states.
            std::erase_if(active_, [](const Active& a) {
                return !(a.state->enabled || a.state->queued_ || a.state->clone_);
            });
            if (active_.empty()) return Rest();
        }
        if (changes_ == changes && AllQuiet()) Park();
        return;
    }
    states_.erase_if([](const AnimationState& s) { return s.clone_ && !s.enabled && !s.queued_; });
    stale_ = true;
}

} // namespace engine
