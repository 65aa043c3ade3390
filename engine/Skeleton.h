#pragma once
// Skeletal animation: named animations on numbered tracks, their durations, their named events
// at set times, the start / interrupt / end / complete / dispose callbacks, skins, bones, slots
// with their attachments (pictures placed on a bone), time scales and the skeleton's colour.
// An animation may move bones (keys of translation, rotation and scale over the set-up pose)
// and swap a slot's attachment; the window draws each slot's attachment where its bone is.
//
// Skeleton data comes from a file per skeleton, SkeletonData::Load("LevelRes/Skeletons/Hero")
// (or SkeletonData::Register from code):
//   {"name": "Hero",
//    "animations": {"RC": {"duration": 1.2, "events": [{"name": "launch", "time": 0.5,
//                                                        "int": 0, "float": 0, "string": ""}]},
//                   "XH": {"duration": 2}},
//    "skins": ["default", "ZW"],
//    "bones": [{"name": "root"}, {"name": "tou", "parent": "root", "x": 0, "y": 80}],
//    "slots": [{"name": "head", "bone": "tou", "attachment": "Hero_head", "x": 0, "y": 10,
//               "rotation": 0, "width": 90, "height": 80}]}
// An animation's moves, beside its duration and events (keys by time, straight between them;
// translation adds to the set-up position, rotation to its angle in degrees, scale multiplies;
// an attachment key shows a picture, null none):
//    "XH": {"duration": 2, "bones": {"tou": {"translate": [[0, 0, 0], [1, 0, 12], [2, 0, 0]],
//                                            "rotate": [[0, 0], [1, 8]],
//                                            "scale": [[0, 1, 1], [1, 1.1, 0.9]]}},
//           "slots": {"head": {"attachment": [[0, "Hero_head"], [1.5, null]]}}}
// Slots are drawn in their order, the first at the back. Skins change no attachment name here:
// the window draws "<attachment>_<skin>" where the art set has it.
//
// Timing (per SkeletonState::Update, normally from the component's Update):
//   - SetAnimation replaces the track's entry at once: the old entry gets Interrupt, End and
//     Dispose; the new one gets Start on the next update.
//   - AddAnimation queues after the last entry of the track. A delay above 0 counts from the
//     start of the entry before it; 0 or less means "when the entry before it finishes its
//     current pass" (plus the delay). On an empty track it starts after `delay` seconds.
//   - Complete fires at the end of every pass (each loop of a looping entry); a non-looping
//     entry then holds its last frame and stays current until replaced or cleared.
//   - Events fire as the animation time passes them, before the Complete of that pass.
//   - Entry listeners run before the state's listeners. What a listener causes (setting the
//     next animation ends the current one) is told once the notice being handled has reached
//     every listener.
// An unknown animation name throws std::invalid_argument("Animation not found: " + name); an
// unknown skin throws std::invalid_argument("Skin not found: " + name).
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/PooledVector.h"
#include "engine/Signal.h"
#include "engine/Uncopied.h"
#include "engine/Ui.h"

namespace engine {

namespace detail {
struct ParkedSkeleton;
// Before and after the Update pass (the frame loop): parked players due a notice this frame
// come back; the pass's step is logged for the others (see SkeletonPlayer).
void WakeParkedSkeletons();
void LogParkedSkeletonStep();
} // namespace detail

struct SkeletonEvent {
    std::string name;
    float time = 0;
    int intValue = 0;
    float floatValue = 0;
    std::string stringValue;
};

// A bone's keys in an animation: (time, x, y) moves, (time, degrees, -) turns, (time, sx, sy)
// scales.
struct BoneTimeline {
    struct Key {
        float time = 0, a = 0, b = 0;
    };
    std::string bone;
    int boneIndex = -1;
    std::vector<Key> translate, rotate, scale;
};

// A slot's attachment keys: from each key's time on, its picture (empty: nothing).
struct SlotTimeline {
    struct Key {
        float time = 0;
        std::string attachment;
    };
    std::string slot;
    int slotIndex = -1;
    std::vector<Key> attachment;
};

struct SkeletonAnimationInfo {
    std::string name;
    float duration = 0;
    std::vector<SkeletonEvent> events; // by time
    std::vector<BoneTimeline> bones;
    std::vector<SlotTimeline> slots;
};

struct BoneData {
    std::string name;
    std::string parent;
    float x = 0, y = 0, rotation = 0, scaleX = 1, scaleY = 1;
};

// A picture on a bone: its box's centre, turn and size in the bone's space. Without a size
// (0) the box is the skeleton's own (its object's rectangle, or the window's standard box),
// moved by (x, y).
struct SlotData {
    std::string name;
    std::string bone;
    int boneIndex = 0;
    std::string attachment; // the picture at set-up (empty: none)
    float x = 0, y = 0, rotation = 0, width = 0, height = 0;
};

class SkeletonData {
public:
    std::string name;
    std::vector<SkeletonAnimationInfo> animations;
    std::vector<std::string> skins{"default"};
    std::vector<BoneData> bones;
    std::vector<SlotData> slots;
    bool moves = false; // some animation has keys: players pose their bones as they play

    const SkeletonAnimationInfo* FindAnimation(std::string_view animation) const;
    bool HasSkin(std::string_view skin) const;
    // Throws std::invalid_argument("Animation not found: " + name).
    float Duration(std::string_view animation) const;

    // Reads the data format above; null with a logged error on bad input.
    static std::shared_ptr<const SkeletonData> Parse(std::string_view text, std::string_view what);
    static void Register(std::string path, std::shared_ptr<const SkeletonData> data);
    // Registered or read from the resource path (cached); null with a logged error.
    static std::shared_ptr<const SkeletonData> Load(std::string_view path);
    static void ClearCache();
    // Data built in code: the named animations, in order.
    static std::shared_ptr<const SkeletonData> Make(std::string name,
                                                    std::vector<SkeletonAnimationInfo> animations);
};
using SkeletonDataRef = std::shared_ptr<const SkeletonData>;

class SkeletonState;
class SkeletonPlayer;

class TrackEntry {
public:
    const std::string& animationName() const { return info_->name; }
    const SkeletonAnimationInfo& animation() const { return *info_; }
    int trackIndex() const { return track_; }
    bool loop = false;
    float delay = 0;
    float timeScale = 1;
    float alpha = 1;
    float mixDuration = 0;
    float trackTime = 0; // seconds since it started (scaled)
    float duration() const { return info_->duration; }
    // Time within the current pass.
    float animationTime() const;
    bool IsComplete() const { return trackTime >= duration(); }
    TrackEntry* next() const { return next_.get(); }

    Signal<TrackEntry&> Start, Interrupt, End, Dispose, Complete;
    Signal<TrackEntry&, const SkeletonEvent&> Event;

private:
    friend class SkeletonState;
    friend class SkeletonPlayer;
    const SkeletonAnimationInfo* info_ = nullptr;
    SkeletonDataRef data_; // keeps info_ alive
    int track_ = 0;
    bool started_ = false;
    bool disposed_ = false;
    float lastTime_ = -1; // trackTime of the last update (events and completes), -1 none yet
    std::shared_ptr<TrackEntry> next_;
};

class SkeletonState {
public:
    float timeScale = 1;
    Signal<TrackEntry&> Start, Interrupt, End, Dispose, Complete;
    Signal<TrackEntry&, const SkeletonEvent&> Event;

    void SetData(SkeletonDataRef data) { data_ = std::move(data); }
    const SkeletonData* data() const { return data_.get(); }

    TrackEntry& SetAnimation(int track, std::string_view animation, bool loop);
    TrackEntry& AddAnimation(int track, std::string_view animation, bool loop, float delay);
    // The entry playing on a track, or null.
    TrackEntry* GetCurrent(int track) const;
    void ClearTracks();
    void ClearTrack(int track);
    int trackCount() const { return static_cast<int>(tracks_.size()); }
    void Update(float dt);
    // Nothing on any track and nothing left to free: Update would do nothing until an entry is
    // set or queued.
    bool idle() const;

private:
    friend class SkeletonPlayer;
    std::shared_ptr<TrackEntry> Make(int track, std::string_view animation, bool loop);
    void SetCurrent(int track, std::shared_ptr<TrackEntry> entry, bool interrupt);
    struct Note {
        // Scoped: the plain names would shadow the state's signals of the same names.
        enum class Kind { Start, Interrupt, End, Dispose, Complete, Event } kind;
        std::shared_ptr<TrackEntry> entry;
        const SkeletonEvent* event = nullptr;
    };
    void Notify(Note::Kind kind, const std::shared_ptr<TrackEntry>& e,
                const SkeletonEvent* ev = nullptr);
    void EndEntry(const std::shared_ptr<TrackEntry>& e, bool interrupted);
    void FireStart(const std::shared_ptr<TrackEntry>& e);
    void Advance(const std::shared_ptr<TrackEntry>& e, float delta);
    // Effects start their players over and over in play: the entries and these short lists
    // take their storage from the block pools.
    PooledVector<Note> notes_;
    bool draining_ = false;
    SkeletonDataRef data_;
    PooledVector<std::shared_ptr<TrackEntry>> tracks_;
    PooledVector<std::shared_ptr<TrackEntry>> graveyard_; // ended this update, freed after it
    int updating_ = 0;
    detail::Uncopied<SkeletonPlayer*> owner_; // told of every entry made (may be null)
};

struct Bone {
    std::string name;
    int parent = -1;                                          // index in the skeleton's bones
    float x = 0, y = 0, rotation = 0, scaleX = 1, scaleY = 1; // local, from the data
    float worldX = 0, worldY = 0;                             // in the skeleton's space
    float worldRotation = 0, worldScaleX = 1, worldScaleY = 1;
    // World position under a transform (the skeleton's object).
    Vector3 GetWorldPosition(const Transform& t) const;
};

class Skeleton {
public:
    Color color = Color::white();
    float scaleX = 1, scaleY = 1; // -1 mirrors
    float x = 0, y = 0;

    void SetData(SkeletonDataRef data);
    const std::string& skinName() const { return skin_; }
    // Throws std::invalid_argument("Skin not found: " + name); an empty name clears the skin.
    void SetSkin(std::string_view skin);
    void SetToSetupPose() { SetBonesToSetupPose(); }
    void SetBonesToSetupPose();
    void SetSlotsToSetupPose() { SetSlotsToSetup(); }
    Bone* FindBone(std::string_view name);
    const detail::PoolVector<Bone>& bones() {
        Settle();
        return bones_;
    }
    // Places every bone in the skeleton's space from its local values (parents first).
    void UpdateWorldTransform();
    // The set-up pose with the keys of each track's current animation at its time laid over
    // it (by the entry's alpha), then placed.
    void Pose(const SkeletonState& state);
    // The same, done when the bones or slots are next read: headless play poses nothing that
    // nobody looks at. `state` must outlive the skeleton or the next Pose.
    void PoseWhenRead(const SkeletonState& state) { pending_ = &state; }
    const SkeletonData* data() const { return data_.get(); }
    // The picture slot i shows now (empty: none).
    const std::string& attachment(size_t slot);

private:
    void SetSlotsToSetup();
    void Settle() {
        if (pending_) Pose(*pending_);
    }
    SkeletonDataRef data_;
    std::string skin_;
    // From the block pools, like the state's lists: skeletons are copied as effects are made.
    detail::PoolVector<Bone> bones_;
    detail::PoolVector<const std::string*> attachments_; // by slot, into the data
    const SkeletonState* pending_ = nullptr;             // posed from it when next read
};

// What SkeletonAnimation and SkeletonGraphic share.
//
// Most frames of most players only move their tracks' clocks: an entry looping or holding its
// last frame, alone on its track, with no event or pass end due. A player in the frame loop
// whose tracks are all like that parks after its step: it rests out of the frame loop, and
// each Update pass's step is logged for it. Before a pass, the players whose next event, pass
// end or completion could come within that frame's step (by a safe margin) come back to the
// frame loop, so every listener is called at the same place and frame as before. A parked
// player takes the steps it missed one by one, with the same sums frame by frame, when it is
// next asked: state() and a change of the player's timeScale take it back into the frame loop
// first (so whatever is changed through them counts from there, the speeds its wake was
// reckoned with included), skeleton() brings its clocks up to date and leaves it parked (a
// call later in the Update pass than the player's own place takes that frame's step at once,
// as the player's own step would have). An entry kept from an earlier call reads as that call
// left it.
class SkeletonPlayer {
public:
    SkeletonPlayer() { state_.owner_ = this; }
    // A copy takes the settings and the skeleton's colour and builds its own state when it
    // wakes.
    SkeletonPlayer(const SkeletonPlayer& o)
        : skeletonData(o.skeletonData), initialSkinName(o.initialSkinName),
          animationName(o.animationName), loop(o.loop), timeScale(this, o.timeScale) {
        state_.owner_ = this;
        skeleton_.color = o.skeleton_.color;
        skeleton_.scaleX = o.skeleton_.scaleX;
        skeleton_.scaleY = o.skeleton_.scaleY;
    }
    SkeletonPlayer& operator=(const SkeletonPlayer&) = delete;
    virtual ~SkeletonPlayer();

    // The player's own speed: reads and writes as a float; a write first brings a parked
    // player's clocks up to date at the old speed.
    class Speed {
    public:
        Speed(SkeletonPlayer* owner, float value) : owner_(owner), value_(value) {}
        Speed(const Speed&) = delete;
        operator float() const { return value_; }
        Speed& operator=(float value) {
            if (owner_->parked_) owner_->Unpark();
            value_ = value;
            return *this;
        }
        Speed& operator=(const Speed& o) { return *this = static_cast<float>(o); }

    private:
        SkeletonPlayer* owner_;
        float value_;
    };

    SkeletonDataRef skeletonData;
    std::string initialSkinName;
    std::string animationName; // played on track 0 at initialisation when set
    bool loop = false;
    Speed timeScale{this, 1};

    SkeletonState& state() {
        if (parked_) Unpark();
        return state_;
    }
    Skeleton& skeleton() {
        if (parked_) CatchUp();
        return skeleton_;
    }
    bool valid() const { return skeletonData != nullptr; }
    // Builds the state and skeleton from skeletonData (again with overwrite).
    void Initialize(bool overwrite = false);
    void ClearState();
    void Tick(float dt) {
        state_.Update(dt * timeScale);
        if (skeletonData && skeletonData->moves) skeleton_.PoseWhenRead(state_);
    }

protected:
    // The state made an entry (SetAnimation, AddAnimation): a component that rests while its
    // state is idle wakes here.
    virtual void OnEntryMade() {}
    // The component's own step: Tick, then rest while idle or park while only clocks move.
    void Step(Component& self);
    // Leaving the frame loop (disabled, deactivated, destroyed): a parked player catches up.
    void StopParking() {
        if (parked_) Unpark();
    }
    // The component's resting flag (Component::SetResting).
    virtual void Rest(bool resting) = 0;

private:
    friend class SkeletonState;
    friend void detail::WakeParkedSkeletons();
    friend void detail::LogParkedSkeletonStep();
    // Seconds of frame steps the tracks can move without an event, pass end or completion
    // coming due, allowing for rounding; 0 when something else is going on.
    double QuietSeconds() const;
    void Park(Component& self, double quiet);
    void Unpark();
    void CatchUp();
    // Takes the parked player at `slot` off the list.
    static void Unlist(std::uint32_t slot);
    // One logged step of a parked player, as Tick and SkeletonState::Update take it when no
    // notice comes due and no entry starts, waits or is queued.
    void QuietStep(float dt);
    SkeletonState state_;
    Skeleton skeleton_;
    bool initialized_ = false;
    bool parked_ = false;
    std::uint32_t parkSlot_ = 0;    // in the parked list while parked_
    Component* parkedAs_ = nullptr; // the component parked (its place in the Update pass)
};

// Comes with a MeshRenderer (added when missing) whose sorting order draws it.
// Both components rest (the frame loop skips them) while their state is idle, until an entry
// is made: most skeletons wait with empty tracks for the game to play something.
class SkeletonAnimation : public Component, public SkeletonPlayer {
public:
    void Awake() override;
    void Update() override { Step(*this); }
    void OnDisable() override { StopParking(); }

protected:
    void OnEntryMade() override { SetResting(false); }
    void Rest(bool resting) override { SetResting(resting); }
};

// A skeleton drawn in the interface (same behaviour, a Graphic for hit tests and fades).
class SkeletonGraphic : public Graphic, public SkeletonPlayer {
public:
    void Awake() override { Initialize(); }
    void Update() override { Step(*this); }
    void OnDisable() override {
        StopParking();
        Graphic::OnDisable();
    }

protected:
    void OnEntryMade() override { SetResting(false); }
    void Rest(bool resting) override { SetResting(resting); }
};

// Keeps its object on a bone of a skeleton, every frame after the updates.
class BoneFollower : public Component {
public:
    Ref<SkeletonAnimation> skeletonRenderer;
    std::string boneName;
    bool followZPosition = true;
    bool followBoneRotation = true;
    bool followLocalScale = false;

    bool SetBone(std::string_view name); // false when the skeleton has no such bone
    void LateUpdate() override;
};

} // namespace engine
