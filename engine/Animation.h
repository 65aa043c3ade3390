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
#include <cstddef>
#include <iterator>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Curve.h"
#include "engine/Object.h"

namespace engine {

namespace detail {
void StepParkedClips();
struct ParkedClip;
} // namespace detail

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

// A fixed list of clips that many players are built with (every candy of a kind, say), each
// under its own name. The names are made unique once, here: a later clip of a name replaces
// the earlier one in its place, as AddClip does. Players built with a set share its list and
// make a clip's state only when the clip is first looked up (played, faded, asked for).
class AnimationClipSet {
public:
    explicit AnimationClipSet(const std::vector<AnimationClipRef>& clips);
    const std::vector<AnimationClipRef>& clips() const { return data_->clips; }

private:
    friend class Animation;
    struct Data {
        std::vector<AnimationClipRef> clips;
        // The position of the clip of that name, -1 when there is none.
        int IndexOf(std::string_view name) const;
    };
    std::shared_ptr<const Data> data_;
};

enum class PlayMode { StopSameLayer, StopAll };
enum class QueueMode { CompleteOthers, PlayNow };
enum class AnimationBlendMode { Blend, Additive };

class AnimationState {
public:
    // Pooled past a string's own room: an item's state is made when the item first plays the
    // clip, in play, and some clips' names are longer than that room.
    ObjectName name;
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
    WrapMode EffectiveWrap() const {
        if (wrapMode != WrapMode::Default) return wrapMode;
        if (clip && clip->wrapMode != WrapMode::Default) return clip->wrapMode;
        return WrapMode::Once;
    }
    float fadeTarget_ = 1;
    float fadeRate_ = 0; // weight per second, 0: no fade
    bool stopWhenFaded_ = false;
    bool queued_ = false;
    bool clone_ = false;
    QueueMode queueMode_ = QueueMode::CompleteOthers;
    // Where the state stands among the player's states (see Animation::AtPosition): a state of
    // the player's clip set has the clip's index there; every other one a number past the
    // set's clips, growing in the order the states were added.
    std::uint32_t order_ = 0;
    // The state's place in the list of parked states (see Animation::Park), kNotParked when
    // it is not there.
    static constexpr std::uint32_t kNotParked = ~std::uint32_t(0);
    std::uint32_t parkSlot_ = kNotParked;
};

// The clip states of one player, in blocks that never move, so that a state's address holds
// while states are added (as in a deque); the first block has room for all the clips a player
// is built with (reserve), later blocks double. Blocks come from the engine's per-size pools.
class AnimationStateList {
public:
    template <class L, class S> class Iter {
    public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = AnimationState;
        using difference_type = std::ptrdiff_t;
        using pointer = S*;
        using reference = S&;
        Iter() = default;
        Iter(L* list, std::size_t i) : list_(list), i_(i) {}
        S& operator*() const { return (*list_)[i_]; }
        S* operator->() const { return &(*list_)[i_]; }
        Iter& operator++() {
            ++i_;
            return *this;
        }
        Iter operator++(int) {
            Iter t = *this;
            ++i_;
            return t;
        }
        bool operator==(const Iter& o) const { return i_ == o.i_; }

    private:
        L* list_ = nullptr;
        std::size_t i_ = 0;
    };
    using iterator = Iter<AnimationStateList, AnimationState>;
    using const_iterator = Iter<const AnimationStateList, const AnimationState>;

    AnimationStateList() = default;
    // A copy (Instantiate of a player) holds the same states in one block of its own.
    AnimationStateList(const AnimationStateList& o)
        : first_(o.size_ > o.first_ ? o.size_ : o.first_) {
        for (std::size_t i = 0; i < o.size_; ++i) {
            AnimationState s = o[i];
            push_back(std::move(s));
        }
    }
    AnimationStateList& operator=(const AnimationStateList&) = delete;
    ~AnimationStateList();
    void swap(AnimationStateList& o) noexcept;

    std::size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }
    // Room for n states in the first block, when no state was added yet.
    void reserve(std::size_t n) {
        if (blockCount_ == 0 && n > first_) first_ = n;
    }
    AnimationState& operator[](std::size_t i) { return *Slot(i); }
    const AnimationState& operator[](std::size_t i) const {
        return *const_cast<AnimationStateList*>(this)->Slot(i);
    }
    AnimationState& back() { return (*this)[size_ - 1]; }
    void push_back(AnimationState&& s);
    // A new state at the end, made in place; null (logged) when the list is full.
    AnimationState* emplace_back();
    // Removes the states that match, keeping the order of the rest (states after the first
    // removed one move).
    template <class P> std::size_t erase_if(P pred) {
        std::size_t w = 0;
        for (std::size_t r = 0; r < size_; ++r) {
            if (pred((*this)[r])) continue;
            if (w != r) (*this)[w] = std::move((*this)[r]);
            ++w;
        }
        const std::size_t removed = size_ - w;
        for (std::size_t i = w; i < size_; ++i)
            (*this)[i] = AnimationState{};
        size_ = w;
        return removed;
    }
    // The first state that matches, walking the blocks directly; null when none does.
    template <class P> AnimationState* FindIf(P pred) {
        std::size_t left = size_, cap = first_;
        for (int b = 0; b < blockCount_ && left > 0; ++b, cap *= 2) {
            const std::size_t n = left < cap ? left : cap;
            AnimationState* block = blocks_[b];
            for (std::size_t i = 0; i < n; ++i)
                if (pred(block[i])) return &block[i];
            left -= n;
        }
        return nullptr;
    }
    iterator begin() { return {this, 0}; }
    iterator end() { return {this, size_}; }
    const_iterator begin() const { return {this, 0}; }
    const_iterator end() const { return {this, size_}; }

private:
    static constexpr int kBlocks = 12;
    AnimationState* Slot(std::size_t i) {
        std::size_t cap = first_;
        for (int b = 0;; ++b, cap *= 2) {
            if (i < cap) return &blocks_[b][i];
            i -= cap;
        }
    }
    AnimationState* blocks_[kBlocks] = {}; // block b holds first_ << b states
    int blockCount_ = 0;
    std::size_t capacity_ = 0;
    std::size_t first_ = 8;
    std::size_t size_ = 0;
};

class Animation : public Component {
public:
    AnimationClipRef clip; // the default clip
    bool playAutomatically = true;
    WrapMode wrapMode = WrapMode::Default;

    Animation() = default;
    // A copy has the same clips and states; its list of active states is made anew.
    Animation(const Animation& o)
        : Component(o), clip(o.clip), playAutomatically(o.playAutomatically), wrapMode(o.wrapMode),
          states_(Settled(o).states_), set_(o.set_), setWrap_(o.setWrap_), setMade_(o.setMade_),
          nextOrder_(o.nextOrder_) {
        for (AnimationState& s : states_)
            s.parkSlot_ = AnimationState::kNotParked;
    }
    ~Animation() override;

    void Start() override;
    void Update() override;
    void OnDisable() override;

    void AddClip(AnimationClipRef clip, std::string name);
    // As AddClip(clip, clip->name) for each clip of the set in turn. A player without clips
    // shares the set instead: the state of one of its clips is made when the clip is first
    // looked up (by name, to play it or otherwise), as AddClips would have made it then.
    void AddClips(const AnimationClipSet& set);
    // On a player built with a clip set, the set's states are all made first (states move).
    void RemoveClip(std::string_view name);
    int GetClipCount() const;
    AnimationState* GetState(std::string_view name);
    AnimationState* operator[](std::string_view name) { return GetState(name); }
    // The states made so far, in the order they were made (a clip set's clip that was never
    // looked up has none yet), with the queued clones.
    const AnimationStateList& states() const {
        Settle();
        return states_;
    }
    // Room for this many states before the first is added (one block for all of them).
    void ReserveClips(std::size_t n) { states_.reserve(n); }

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
    friend void detail::StepParkedClips();
    AnimationState* Find(std::string_view name);
    // The state of the set's clip at `index`, made now; null when it was made before (and
    // renamed since, or Find would have met it).
    AnimationState* MakeSetState(std::size_t index);
    // Makes every state of the clip set that is not made yet and lets the set go: the states
    // then stand in their order, as AddClip would have made them.
    void MakeAllStates();
    // The player steps its states in the order AddClip would have made them one by one: the
    // set's clips first, in the set's order, made or not, then the other states (clones
    // included) in the order they were added. The state at a place in that order, null when
    // it has none (a set's clip not made yet, or past the end); the number of places.
    AnimationState* AtPosition(std::size_t position);
    std::size_t PositionCount() const;
    std::size_t SetSize() const { return set_ ? set_->clips.size() : 0; }
    void StopOthers(const AnimationState& keep, PlayMode mode, float fadeLength);
    // Steps a state by dt; true when it sent frame events (the game's code ran, which may
    // have changed or destroyed the player).
    bool Advance(AnimationState& s, float dt);
    // The parts of a step: the weight fade (false when the state stopped as it faded out),
    // and the end of a clip played once.
    static bool Fade(AnimationState& s, float dt);
    static bool EndIfDone(AnimationState& s, WrapMode mode, float len); // true: it ended
    // The whole step of a state whose clip has no frame events: true when it stopped playing
    // (faded out, or a clip played once ended).
    static bool StepQuiet(AnimationState& s, float dt, float len, bool once) {
        if (!Fade(s, dt)) return true;
        s.time += dt * s.speed;
        return EndIfDone(s, once ? WrapMode::Once : WrapMode::Loop, len);
    }
    bool SendEvents(AnimationState& s, float before, float len, WrapMode mode);
    void StartQueued();
    void AdvanceFrom(std::size_t position, float dt);
    // Update the general way (queued states, clones, frame events, a list to rebuild), from
    // the active state at `index` on; `ended` as Update found the states before it.
    void UpdateFrom(std::size_t index, bool ended);
    void Begin(AnimationState& s);
    // Every call that can start or change a clip (state lookups included, as their states are
    // changed in place) wakes the player and has its active list rebuilt before the next step.
    void Wake() {
        if (parked_) Unpark();
        if (!awake_) SetResting(false);
        awake_ = true;
        stale_ = true;
        ++changes_;
    }
    void RebuildActive();
    // Nothing plays, is queued or fades: the frame loop skips the player until a call that can
    // start a clip (Wake). A player rests as soon as its list runs empty, so Update's quick
    // path never meets an empty list.
    void Rest() {
        awake_ = false;
        SetResting(true);
    }
    // Most playing states do nothing but move their clock and weight: a clip without frame
    // events, neither queued nor cloned, whose state nobody reads until the game next calls
    // its player. A player whose states are all like that parks them: it rests out of the
    // frame loop, and each frame's step is logged after the Update pass; at the player's next
    // call its states take the steps they missed (fades, clocks moved, a clip played once or
    // faded out ended) one by one, with the same sums frame by frame. Every call on the
    // player takes them back first (Unpark); a call made later in the Update pass than the
    // player's own place takes this frame's step there and then, as the player's own step
    // would have. A parked state is the player's until its next call: through a pointer kept
    // from an earlier call, its fields read as that call left them, and what is written to
    // them counts from the next call.
    // Whether every state in the active list is playing and could be parked.
    bool AllQuiet() const;
    void Park();
    void Unpark();
    // The parked states' missed steps, and this frame's when the Update pass went past the
    // player's place, taken now.
    void StepParkedNow();
    void Settle() const {
        if (parked_) const_cast<Animation*>(this)->StepParkedNow();
    }
    static const Animation& Settled(const Animation& o) {
        o.Settle();
        return o;
    }
    // The steps a parked state missed since its last (see StepParkedClips), taken in turn;
    // true when it stopped playing (it then takes no more).
    static bool CatchUp(detail::ParkedClip& e);
    // Takes the state at `slot` off the parked list.
    static void Unlist(std::uint32_t slot);
    // The parked state at `slot` ended: off the list, and the player rests when it was the
    // last (true).
    bool EndParked(std::uint32_t slot);
    AnimationStateList states_;
    // The clips of the set the player was built with (AddClips on a player without clips),
    // whose states are made on first use; the wrap mode they start with; how many of them
    // were made; the order number of the next state added otherwise.
    std::shared_ptr<const AnimationClipSet::Data> set_;
    WrapMode setWrap_ = WrapMode::Default;
    std::uint32_t setMade_ = 0;
    std::uint32_t nextOrder_ = 0;
    // The states that are enabled, queued or cloned, by position (AtPosition): all that Update
    // has to look at. Valid while stale_ is false (states_ neither grew nor shrank).
    struct Active {
        AnimationState* state;
        std::uint32_t position;
    };
    detail::PoolVector<Active> active_;
    // Whether active_ held a queued state or a clone when it was made (a state can only stop
    // being queued meanwhile; a new clone makes it stale).
    bool activeQueued_ = false;
    bool activeClone_ = false;
    // False once Update found nothing playing, queued or fading, until Wake.
    bool awake_ = true;
    bool stale_ = true;
    bool parked_ = false;
    std::uint32_t parkedCount_ = 0; // states of active_ in the parked list
    std::uint32_t changes_ = 0;     // counts Wake calls, to notice calls made by frame events
};

} // namespace engine
