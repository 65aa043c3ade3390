#pragma once
// Internals of the tween pool, shared by Tween.cpp (the clock and sequences) and
// TweenTargets.cpp (the builders for engine components). Not for game code.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <functional>
#include <limits>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/Object.h"
#include "engine/Tween.h"

namespace engine::detail {

struct V4 {
    float v[4] = {0, 0, 0, 0};
    V4() = default;
    V4(float a, float b = 0, float c = 0, float d = 0) : v{a, b, c, d} {}
    float& operator[](int i) { return v[i]; }
    float operator[](int i) const { return v[i]; }
};

inline V4 ToV4(Vector2 a) {
    return {a.x, a.y};
}
inline V4 ToV4(Vector3 a) {
    return {a.x, a.y, a.z};
}
inline V4 ToV4(engine::Color a) {
    return {a.r, a.g, a.b, a.a};
}
inline Vector2 ToV2(const V4& a) {
    return {a[0], a[1]};
}
inline Vector3 ToV3(const V4& a) {
    return {a[0], a[1], a[2]};
}
inline engine::Color ToColor(const V4& a) {
    return {a[0], a[1], a[2], a[3]};
}

enum class Kind : std::uint8_t { Value, Blend, Punch, Shake, Path, Empty, Sequence };

constexpr std::uint32_t kNone = 0xffffffffu;

struct SeqItem {
    double time = 0;
    std::uint32_t child = kNone; // kNone: a callback
    std::uint32_t childGen = 0;
    Callback callback;
    // While the callback runs it is moved out of the list (which it may grow or shift) into
    // the caller's frame; this points there until it is put back.
    Callback* away = nullptr;
};

struct SeqEvent {
    double time;
    std::uint32_t order;
    std::uint32_t item;
    std::uint8_t what; // 0 callback, 1 child start, 2 child complete
};

// What a record holds beyond the parts every tween uses: a record is renewed part by part, only the
// parts its kind or a handle may have filled, so that a freed value tween or delayed call, most of
// all records, does not touch the rest, which no tween of its kind reads or writes and which stay
// as new.
enum RecordPart : std::uint8_t {
    kPartCold = 1,  // RecordCold and the lists and setters of RecordStorage: every kind but a
                    // value tween and a delayed call, and a path's look (SetLookAt)
    kPartCurve = 2, // the curve (SetEase with a curve)
    kPartCalls = 4, // the id, onStart, onStepComplete, onKill, onWaypoint and onFloat
};

// One tween or sequence, in four parts laid out in this order: the plain values the frame loop
// reads for every running tween, the callbacks every tween may have, then the set-up and rarer
// values and their storage. The plain parts are made anew by assignment when a record is freed,
// the cold one and the storage only when RecordHot::filled names them.
struct RecordHot {
    std::uint32_t gen = 1;
    std::uint32_t parent = kNone; // the sequence that runs this one
    bool used = false;
    bool killed = false;
    bool paused = false;
    bool started = false;  // past the delay, start values read
    bool complete = false; // reached the end
    bool autoKill = true;
    bool ignoreTimeScale = false;
    bool hasLink = false;
    Kind kind = Kind::Empty;
    std::uint8_t dims = 1;
    LoopType loopType = LoopType::Restart;
    Ease ease = Ease::Unset;
    bool isFrom = false;
    bool relative = false;
    bool snapping = false;
    bool useCurve = false;
    bool fastRotation = false; // Euler values turn the shortest way
    bool lookAt = false;
    // delayed calls with a guard: onComplete only while the guard is there
    bool guarded = false;
    std::uint8_t filled = 0; // RecordPart bits
    int bornFrame = 0;
    int loops = 1;
    int completedLoops = 0;
    float delay = 0;
    float duration = 0;
    float overshoot = defaultOvershoot;
    double loopEps = 0;   // kEps / duration (duration > 0), the loop count's rounding margin
    double elapsed = 0;   // own clock, delay included (top level only)
    double position = -1; // time last applied; -1 before the first
    Ref<Object> link;     // dropped once this is destroyed (when hasLink)
    const void* target = nullptr; // what Kill(target) matches, read here with the flags above
    bool hasIntId = false;
    int intId = 0;
    V4 start, change, end;
    // A plain field of dims floats the value is written to directly (a transform's local
    // position, rotation or scale); set is then only kept for callers that ask for it.
    float* out = nullptr;
    Ref<Object> guard;
    void (*whenGone)() = nullptr;
};

struct RecordCalls {
    std::function<void(const V4&)> set;
    std::function<V4()> get;
    Callback onUpdate, onComplete;
};

struct RecordCold {
    V4 lastOffset;
    // punch and shake
    V4 strength;
    int vibrato = 10;
    float elasticity = 1;
    float randomness = 90;
    bool fadeOut = true;
    std::uint32_t seed = 1;
    // paths
    PathType pathType = PathType::Linear;
    PathMode pathMode = PathMode::Full3D;
    int resolution = 10;
    float lookAhead = 0;
    V4 lookForward{0, 0, 1};
    int lastWaypoint = -1;
    int reachedWaypoint = 0;
    // sequences
    double lastItemStart = 0;
    double seqDuration = 0;
    // What the last look over a sequence's items for events found: none of them falls after
    // quietBase and before quietNext, so a later pass from quietBase on that ends before
    // quietNext has none to look for. A change to the sequence or to one of its tweens through
    // a handle (Find) forgets it; a tween that goes only takes events away.
    double quietBase = 0;
    double quietNext = -std::numeric_limits<double>::infinity();
};

struct RecordStorage {
    AnimationCurve curve;
    std::string id;
    Callback onStart, onStepComplete, onKill;
    ValueCallback<int> onWaypoint;
    ValueCallback<float> onFloat; // Tweens::Float's call, which its setter calls
    PoolVector<V4> points;        // shake offsets / path points (start first)
    PoolVector<V4> waypoints;     // as given, without the start
    PoolVector<float> lengths;    // cumulative length at each sample
    PoolVector<V4> curveTerms;    // a curved path's four terms for each segment (see Startup)
    std::function<void(const V4&)> setRotation; // Euler angles for SetLookAt
    PoolVector<SeqItem> items;
    PoolVector<SeqEvent> scratch;
};

struct Record : RecordHot, RecordCalls, RecordCold, RecordStorage {
    // As a new record, keeping the generation given and the lists' storage.
    void Renew(std::uint32_t generation);
    // Hands a value to the target: straight into its field, else through the setter.
    void Put(const V4& v) {
        if (float* o = out) {
            const V4 w = v; // o may point anywhere: read the value once
            switch (dims) {
            case 4:
                o[3] = w[3];
                [[fallthrough]];
            case 3:
                o[2] = w[2];
                [[fallthrough]];
            case 2:
                o[1] = w[1];
                [[fallthrough]];
            default:
                o[0] = w[0];
            }
        } else if (set) {
            set(v);
        }
    }
};
static_assert(std::is_trivially_copyable_v<RecordHot> && std::is_trivially_copyable_v<RecordCold>,
              "the plain parts of a record are renewed by assignment");

// What the frame loop does with an entry's hot copy (below).
enum class HotState : std::uint8_t {
    Cold,    // nothing: the loop steps the record itself
    Running, // a running value tween inside one loop, stepped from the copy
    Waiting, // any kind of tween only waiting out its delay: the copy's clock runs
    // A sequence between its events, each of its running tweens inside one loop writing a
    // field: the sequence's clock runs here and steps those tweens from their own copies
    // (Running, as nested tweens are only while their sequence is so).
    Sequence,
};

struct HotValue;

// What a running value tween's frame reads past the first cache line of its copy.
struct HotRun {
    V4 start, change;
    // A tween eased by a curve (its ease is then Unset): the record's curve, read at the
    // loop's fraction times curveScale.
    const AnimationCurve* curve = nullptr;
    float curveScale = 1;
    // The fraction the ease reads is flipStart + flipScale * p for the loop's progress p:
    // 1 - p on a yoyo's odd loops (backwards), else p, with the same rounding either way and
    // no branch on the way.
    float flipStart = 0;
    float flipScale = 1;
};

// A sequence's in the same place: the position (its time within the loop) at which its next
// event falls or one of its tweens starts or ends, and the tweens running until then.
struct HotSequence {
    static constexpr int kMostRunning = 2;
    struct Running {
        HotValue* hot; // the tween's copy
        double at;     // its item's time in the sequence
    };
    double quietUntil;
    Running running[kMostRunning];
    std::uint32_t runningIndex[kMostRunning]; // their records
    std::uint8_t runningCount;
};

// The frame loop's own copy of what a running value tween's frame needs, in one small block
// beside its record: while its state is not Cold the loop steps the tween from this alone (its
// clock runs here, the record's elapsed and position lag behind). The loop fills it after a
// quiet frame of the record's own step, and every other way into the record (a handle, a kill,
// a drop) first writes the clock back, and unless it only reads, makes it Cold, so the copy
// never goes stale: the next frame steps the record itself and fills the copy anew. A sequence's
// copy holds its clock and its running tweens' copies in the same way, a change to one of its
// tweens turning it Cold as well.
struct alignas(64) HotValue {
    // The first cache line holds all a waiting tween's frame reads, and the clock of a running
    // one; the second one the value a running one writes. The record's float and int values
    // the frame's sums read as doubles are kept widened (exactly), so a frame does not widen
    // them again.
    double elapsed = 0;
    // Running: the loop clock (time less the delay) at which the quiet frames of this loop
    // end: the next loop starts there, or the tween ends. Worked out once from the sums the
    // record's step does (see LoopEnd), so that a frame compares instead of doing them.
    double until = 0;
    double delay = 0;
    // The link's identity (the slot and generation of the object it names); without a link
    // slot 0 with generation 0, which always matches, as that slot is never handed out.
    std::uint32_t linkSlot = 0;
    std::uint32_t linkGeneration = 0;
    Ease ease = Ease::Unset; // never Unset while running: the default ease put in
    float inc = 0; // an incremental tween's offset in this loop (the loop as a float), else 0
    float overshoot = defaultOvershoot;
    HotState state = HotState::Cold;
    bool unscaled = false; // ignoreTimeScale
    std::uint8_t dims = 1;
    float* out = nullptr; // the field written (no snapping); null: the record's setter
    double duration = 0;
    double loop = 0; // the loop it is in (its completed loops)
    union {
        HotRun run{};    // Running
        HotSequence seq; // Sequence
    };
};
static_assert(offsetof(HotValue, out) + sizeof(float*) <= 64,
              "a waiting tween's frame reads one cache line of its hot copy");
static_assert(sizeof(HotValue) == 128, "a hot copy fills two cache lines");

// Records in chunks of fixed size: an index finds its record with a shift and a mask, and a
// record never moves, so references stay valid while callbacks make tweens. A chunk keeps its
// records' hot copies together ahead of the records.
class RecordStore {
public:
    static constexpr std::uint32_t kShift = 5;
    static constexpr std::uint32_t kChunk = 1u << kShift;
    Record& operator[](std::uint32_t i) { return chunks_[i >> kShift]->records[i & (kChunk - 1)]; }
    const Record& operator[](std::uint32_t i) const {
        return chunks_[i >> kShift]->records[i & (kChunk - 1)];
    }
    HotValue& hot(std::uint32_t i) { return chunks_[i >> kShift]->hot[i & (kChunk - 1)]; }
    // The record's place in the pool's active list while it is there.
    std::uint32_t& listedAt(std::uint32_t i) {
        return chunks_[i >> kShift]->listedAt[i & (kChunk - 1)];
    }
    std::uint32_t size() const { return size_; }
    std::uint32_t capacity() const { return static_cast<std::uint32_t>(chunks_.size()) * kChunk; }
    // Makes the chunks for n records ahead, so that handing them out later takes no allocation.
    void reserve(std::uint32_t n) {
        const std::size_t chunks = (std::size_t{n} + kChunk - 1) / kChunk;
        chunks_.reserve(chunks);
        while (chunks_.size() < chunks)
            chunks_.push_back(std::unique_ptr<Chunk>(new Chunk));
    }
    void emplace_back() {
        // Made by its members' own initialisers, without zeroing the whole chunk first (as
        // make_unique's value-initialisation would: some 35 KB, all written again at once).
        if (size_ == chunks_.size() * kChunk) chunks_.push_back(std::unique_ptr<Chunk>(new Chunk));
        ++size_;
    }
    // Empties the store, keeping its chunks for the records made after: every record is made
    // as new (Record::Renew: what it holds is let go, its lists and curve keep their storage)
    // on its next generation, so that no handle made before names the record handed out again.
    void clear() {
        for (std::uint32_t i = 0; i < size_; ++i) {
            hot(i).state = HotState::Cold;
            Record& r = (*this)[i];
            const std::uint32_t gen = r.gen + 1;
            r.Renew(gen == 0 ? 1 : gen);
        }
        size_ = 0;
    }

private:
    struct Chunk {
        HotValue hot[kChunk];
        std::uint32_t listedAt[kChunk] = {};
        Record records[kChunk];
    };
    std::vector<std::unique_ptr<Chunk>> chunks_;
    std::uint32_t size_ = 0;
};

// The pool.
class Pool {
public:
    static Pool& Get();

    std::uint32_t Create(Kind kind, float duration);
    // Live (not killed) or null. Find is for changing the record: the frame loop steps it
    // itself again from the next frame; Peek only reads it.
    Record* Find(std::uint32_t index, std::uint32_t gen);
    const Record* Peek(std::uint32_t index, std::uint32_t gen);
    Record& At(std::uint32_t index) { return records_[index]; }
    // A sequence's item's tween when it is still live, else null (and for a callback). Only
    // for a sequence stepped on its record, whose tweens are then stepped on theirs too.
    Record* Child(const SeqItem& it) {
        if (it.child == kNone) return nullptr;
        Record& r = records_[it.child];
        return r.used && !r.killed && r.gen == it.childGen ? &r : nullptr;
    }

    void Update(float dt, float unscaledDt);
    void Kill(std::uint32_t index, bool complete);
    void Drop(std::uint32_t index); // target destroyed: no callbacks at all
    void Goto(std::uint32_t index, double time, bool silent);
    void Rewind(std::uint32_t index);
    void Reset();
    // Kills the top-level tweens pred accepts; pred sees each record once, in list order
    // (with a target, only the records of that target).
    template <class Pred>
    int KillWhere(const Pred& pred, bool complete, const void* target = nullptr);
    void SetTarget(std::uint32_t index, const void* target); // the key Kill(target) matches
    int PlayingCount() const;
    int PooledCount() const { return static_cast<int>(records_.size()); }
    double FullDuration(const Record& r) const; // delay + all loops (inf for endless)
    // A top-level entry leaves the active list (killed, dropped or put into a sequence): its
    // entry is marked kNone, and the list closes up from there at the end of the update.
    void Unlisted(std::uint32_t index);

private:
    // Room made ahead for this many records (the first tween made) and, at each engine reset,
    // for half as many again as the last level held at most: a level's frames then hand out
    // records and list entries without an allocation until it outgrows that room.
    static constexpr std::uint32_t kFirstRoom = 512;
    // Room for n records and for as many entries in each list of records (a record is in each
    // list at most once), so that none of them grows in play before the store does.
    void Reserve(std::uint32_t n);
    void Startup(Record& r);
    void Apply(Record& r, int loopIndex, double progress);
    // False (nothing more to do) while the delay runs or when the owner is gone (dropped).
    bool PastDelay(std::uint32_t index, double time);
    void GotoTween(std::uint32_t index, double time, bool silent);
    void RunTween(Record& r, double time, bool silent); // GotoTween once past the delay
    // A running value tween's frame inside one loop (no loop or the tween ends, no call but
    // OnUpdate), as RunTween would run it; NotDone, having done nothing, for any other frame.
    enum class Step { NotDone, Quiet, Called };
    Step StepValue(Record& r, double time);
    // The hot copy's side of the same frame: false, having done nothing, for any frame that is
    // not a quiet one inside the current loop. Only while the clock goes forward. Without a
    // field to write, StepHotSetter then hands the eased fraction to the record's setter.
    bool StepHot(HotValue& h, double time, float& eased);
    void StepHotSetter(HotValue& h, std::uint32_t index, double time, float eased);
    std::size_t StepQuiet(std::size_t i, std::size_t listed, const double step[2]);
    void MakeHot(std::uint32_t index, const Record& r);     // after a quiet frame of StepValue
    void MakeWaiting(std::uint32_t index, const Record& r); // after a frame inside its delay
    // A sequence's frame from its copy and its running tweens' copies, as RunSequence would run
    // it; false, having done nothing, for any frame that is not a quiet one.
    bool StepSequenceHot(HotValue& h, double time);
    // After a top-level sequence's frame on its record: makes its copy when it is still running
    // going forwards, without a call of its own each frame, and each of its tweens in range is
    // a running value tween writing a field without a call (at most two); true when made.
    bool MakeSequenceHot(std::uint32_t index);
    // The hot copy's clock back into the record; `keep` leaves the copy in use (a read).
    void Cool(std::uint32_t index, bool keep = false);
    void GotoSequence(std::uint32_t index, double time, bool silent);
    void RunSequence(std::uint32_t index, double time, bool silent); // GotoSequence past the delay
    void SequenceRange(std::uint32_t index, double from, double to, bool silent);
    void RunItemCallback(std::uint32_t index, SeqItem& it);
    void Free(std::uint32_t index);
    void FlushFree();
    // The first entry from i on listed with this target (the list's size when there is none).
    std::size_t NextOfTarget(std::size_t i, const void* target) const;

    RecordStore records_;
    std::vector<std::uint32_t> free_;
    std::vector<std::uint32_t> active_; // top-level tweens and sequences; kNone: one that left
    // Beside active_, each entry's target: kills by target pass over the others without
    // reading their records.
    std::vector<const void*> listedTargets_;
    // Beside active_ too, each entry's hot copy, so the frame loop finds it with one read;
    // an entry that left points at noHot_, which stays Cold.
    std::vector<HotValue*> listedHot_;
    HotValue noHot_;
    std::vector<std::uint32_t> pendingFree_; // killed, freed once no callback can run
    // Where the active list closes up from (no entry before it left); past its end: nothing
    // left.
    std::size_t firstHole_ = static_cast<std::size_t>(-1);
};

// The one pool, made at compile time, so that reaching it takes no first-use check, and never
// destroyed (like the world), so that nothing at exit depends on the order statics go in.
union PoolHolder {
    Pool pool;
    constexpr PoolHolder() : pool() {}
    ~PoolHolder() {}
};
inline constinit PoolHolder thePool;
inline Pool& Pool::Get() {
    return thePool.pool;
}

// The frame number tweens use to tell "made this frame": the engine's frame count once the
// engine installs it, else a count of tween updates.
int CurrentFrame();
void SetFrameSource(int (*source)());

// Creates a value tween of dims floats on a target; the builders of TweenTargets.cpp use it.
Tween MakeValue(std::function<V4()> get, std::function<void(const V4&)> set, V4 to, int dims,
                float duration, const void* target);

struct TweenAccess {
    static Tween Make(std::uint32_t index, std::uint32_t gen) { return Tween(index, gen); }
    static Sequence MakeSequence(std::uint32_t index, std::uint32_t gen) {
        return Sequence(index, gen);
    }
};

} // namespace engine::detail
