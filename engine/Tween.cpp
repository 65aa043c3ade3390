// The tween pool: clock, easing, loops, punch/shake/path evaluation, sequences, kill rules.
// Sections: pool and records · startup and evaluation · clock (Goto) · sequences · update ·
// handles · builders without targets · control.
#include <algorithm>
#include <bit>
#include <cmath>
#include <limits>
#include <memory>

#include "engine/Debug.h"
#include "engine/EngineHooks.h"
#include "engine/TweenCore.h"

namespace engine {
namespace detail {
namespace {

constexpr double kEps = 1e-5;
constexpr double kInf = std::numeric_limits<double>::infinity();

float Wrap180(float d) {
    d = std::fmod(d, 360.0f);
    if (d > 180.0f) d -= 360.0f;
    if (d < -180.0f) d += 360.0f;
    return d;
}

std::uint32_t NextRandom(std::uint32_t& s) {
    // xorshift32: the shakes' own generator
    s ^= s << 13;
    s ^= s >> 17;
    s ^= s << 5;
    return s;
}
float Random01(std::uint32_t& s) {
    return (NextRandom(s) >> 8) * (1.0f / 16777216.0f);
}
float RandomRange(std::uint32_t& s, float a, float b) {
    return a + (b - a) * Random01(s);
}

std::uint32_t g_seedCounter = 0x9e3779b9u;
constexpr std::uint32_t kSeedStep = 0x6d2b79f5u; // each tween made takes the next seed
int (*g_frameSource)() = nullptr;
int g_ownFrame = 0;

// A Catmull-Rom segment from p1 to p2 is half of k0 + k1 t + k2 t^2 + k3 t^3; the four terms
// depend on the points alone, so a path works them out once for each segment.
void CatmullRomTerms(const V4& p0, const V4& p1, const V4& p2, const V4& p3, V4* k) {
    for (int i = 0; i < 3; ++i) {
        k[0][i] = 2 * p1[i];
        k[1][i] = -p0[i] + p2[i];
        k[2][i] = 2 * p0[i] - 5 * p1[i] + 4 * p2[i] - p3[i];
        k[3][i] = -p0[i] + 3 * p1[i] - 3 * p2[i] + p3[i];
    }
}

V4 CatmullRomAt(const V4* k, float t) {
    const float t2 = t * t;
    const float t3 = t2 * t;
    V4 r;
    for (int i = 0; i < 3; ++i)
        r[i] = 0.5f * (k[0][i] + k[1][i] * t + k[2][i] * t2 + k[3][i] * t3);
    return r;
}

// The terms of segment seg of a curved path (from points[seg] to points[seg + 1]).
void SegmentTerms(const PoolVector<V4>& p, int seg, V4* k) {
    const int n = static_cast<int>(p.size());
    const V4& a = p[seg];
    const V4& b = p[seg + 1];
    V4 before, after;
    if (seg > 0)
        before = p[seg - 1];
    else
        for (int i = 0; i < 3; ++i)
            before[i] = 2 * a[i] - b[i];
    if (seg + 2 < n)
        after = p[seg + 2];
    else
        for (int i = 0; i < 3; ++i)
            after[i] = 2 * b[i] - a[i];
    CatmullRomTerms(before, a, b, after, k);
}

// Point on segment seg (from points[seg] to points[seg + 1]) at t in [0, 1]. A curved path's
// terms come from Startup; without them (never so once started) they are worked out here.
V4 PathPoint(const Record& r, int seg, float t) {
    const auto& p = r.points;
    const int n = static_cast<int>(p.size());
    if (n == 1) return p[0];
    seg = std::clamp(seg, 0, n - 2);
    if (r.pathType == PathType::Linear) {
        const V4& a = p[seg];
        const V4& b = p[seg + 1];
        V4 out;
        for (int i = 0; i < 3; ++i)
            out[i] = a[i] + (b[i] - a[i]) * t;
        return out;
    }
    const std::size_t at = 4 * static_cast<std::size_t>(seg);
    if (at + 4 <= r.curveTerms.size()) return CatmullRomAt(&r.curveTerms[at], t);
    V4 k[4];
    SegmentTerms(p, seg, k);
    return CatmullRomAt(k, t);
}

float Dist(const V4& a, const V4& b) {
    const float dx = a[0] - b[0], dy = a[1] - b[1], dz = a[2] - b[2];
    return std::sqrt(dx * dx + dy * dy + dz * dz);
}

// Point at fraction u (0..1) of the path length; seg gets the segment it lies on.
V4 PathAt(const Record& r, float u, int& seg) {
    const int segs = static_cast<int>(r.points.size()) - 1;
    if (segs <= 0 || r.lengths.empty()) {
        seg = 0;
        return r.points.empty() ? V4{} : r.points[0];
    }
    const float total = r.lengths.back();
    const int res = r.resolution;
    if (total <= 0.0f) {
        seg = u >= 1.0f ? segs - 1 : 0;
        return r.points[u >= 1.0f ? segs : 0];
    }
    const float d = std::clamp(u, 0.0f, 1.0f) * total;
    auto it = std::lower_bound(r.lengths.begin(), r.lengths.end(), d);
    int k = static_cast<int>(it - r.lengths.begin());
    if (k <= 0) {
        seg = 0;
        return r.points[0];
    }
    if (k >= static_cast<int>(r.lengths.size())) k = static_cast<int>(r.lengths.size()) - 1;
    const float l0 = r.lengths[k - 1], l1 = r.lengths[k];
    const float f = l1 > l0 ? (d - l0) / (l1 - l0) : 0.0f;
    const float sample = (k - 1) + f; // in samples
    seg = std::min(static_cast<int>(sample / res), segs - 1);
    const float t = std::clamp(sample / res - seg, 0.0f, 1.0f);
    return PathPoint(r, seg, t);
}

V4 LookEuler(const Record& r, const V4& dir) {
    const float dx = dir[0], dy = dir[1], dz = dir[2];
    const bool forwardX = std::fabs(r.lookForward[0]) > std::fabs(r.lookForward[2]) &&
                          std::fabs(r.lookForward[0]) > std::fabs(r.lookForward[1]);
    const float sign = forwardX && r.lookForward[0] < 0 ? -1.0f : 1.0f;
    constexpr float rad = 180.0f / 3.14159265358979f;
    if (forwardX || r.pathMode != PathMode::Full3D) {
        if (r.pathMode == PathMode::Full3D && std::fabs(dz) > 1e-6f) {
            const float yaw = std::atan2(-dz, dx) * rad;
            const float pitch =
                std::asin(std::clamp(dy / std::sqrt(dx * dx + dy * dy + dz * dz), -1.0f, 1.0f)) *
                rad;
            return {0, yaw, pitch};
        }
        return {0, 0, std::atan2(sign * dy, sign * dx) * rad};
    }
    // forward z: yaw about y, then pitch about x
    const float len = std::sqrt(dx * dx + dy * dy + dz * dz);
    const float pitch = -std::asin(std::clamp(dy / len, -1.0f, 1.0f)) * rad;
    const float yaw = std::atan2(dx, dz) * rad;
    return {pitch, yaw, 0};
}

} // namespace

// --- pool and records ----------------------------------------------------------------------

int CurrentFrame() {
    return g_frameSource ? g_frameSource() : g_ownFrame;
}
void SetFrameSource(int (*source)()) {
    g_frameSource = source;
}

std::uint32_t Pool::Create(Kind kind, float duration) {
    InstallEngineHooks();
    std::uint32_t index;
    if (!free_.empty()) {
        index = free_.back();
        free_.pop_back();
    } else {
        index = static_cast<std::uint32_t>(records_.size());
        if (index == records_.capacity()) Reserve(std::max(kFirstRoom, index + index / 2));
        records_.emplace_back();
    }
    Record& r = records_[index];
    r.used = true;
    r.killed = false;
    r.kind = kind;
    r.duration = std::isfinite(duration) && duration > 0 ? duration : 0.0f;
    // Worked out once instead of on every frame (the same quotient; the duration never changes).
    r.loopEps = r.duration > 0 ? kEps / static_cast<double>(r.duration) : 0.0;
    r.bornFrame = CurrentFrame();
    // Every tween draws a seed, so that a shake's follows from the order tweens are made; only a
    // shake reads it. Value tweens and delayed calls leave their record's cold part as new.
    const std::uint32_t seed = (g_seedCounter += kSeedStep) | 1u;
    if (kind != Kind::Value && kind != Kind::Empty) {
        r.filled |= kPartCold;
        r.seed = seed;
    }
    records_.listedAt(index) = static_cast<std::uint32_t>(active_.size());
    active_.push_back(index);
    listedTargets_.push_back(r.target);
    listedHot_.push_back(&records_.hot(index));
    return index;
}

Record* Pool::Find(std::uint32_t index, std::uint32_t gen) {
    if (gen == 0 || index >= records_.size()) return nullptr;
    Record& r = records_[index];
    if (!r.used || r.killed || r.gen != gen) return nullptr;
    Cool(index);
    // A change here may move or add a sequence's events (its items, a tween's delay or loops).
    if (r.kind == Kind::Sequence) r.quietNext = -kInf;
    if (r.parent != kNone) {
        Cool(r.parent); // its copy counts on this tween as it was
        records_[r.parent].quietNext = -kInf;
    }
    return &r;
}

const Record* Pool::Peek(std::uint32_t index, std::uint32_t gen) {
    if (gen == 0 || index >= records_.size()) return nullptr;
    const Record& r = records_[index];
    if (!r.used || r.killed || r.gen != gen) return nullptr;
    Cool(index, true);
    return &r;
}

void Pool::Cool(std::uint32_t index, bool keep) {
    HotValue& h = records_.hot(index);
    if (h.state == HotState::Cold) return;
    Record& r = records_[index];
    if (r.parent == kNone) r.elapsed = h.elapsed; // a sequence's tween runs on its clock
    r.position = h.elapsed;                       // a hot frame puts the tween where its clock is
    if (h.state == HotState::Sequence) {
        // Its running tweens' copies go with it (their clocks are its own).
        const HotSequence& seq = h.seq;
        for (int k = 0; k < seq.runningCount; ++k) {
            HotValue& c = *seq.running[k].hot;
            records_[seq.runningIndex[k]].position = c.elapsed;
            if (!keep) c.state = HotState::Cold;
        }
    }
    if (!keep) h.state = HotState::Cold;
}

void Record::Renew(std::uint32_t generation) {
    const std::uint8_t parts = filled;
    static_cast<RecordHot&>(*this) = RecordHot{};
    set = nullptr;
    onUpdate = nullptr;
    onComplete = nullptr;
    get = nullptr;
    // The rest only where this record's kind or a handle filled it: elsewhere it is as new.
    if (parts & kPartCurve) curve.Clear(); // keeps its storage, like the lists below
    if (parts & kPartCalls) {
        id.clear();
        onStart = nullptr;
        onStepComplete = nullptr;
        onKill = nullptr;
        onWaypoint = nullptr;
        onFloat = nullptr;
    }
    if (parts & kPartCold) {
        static_cast<RecordCold&>(*this) = RecordCold{};
        setRotation = nullptr;
        // The lists keep their storage for the next tween made from this record.
        points.clear();
        waypoints.clear();
        lengths.clear();
        curveTerms.clear();
        items.clear();
        scratch.clear();
    }
    gen = generation;
}

void Pool::Free(std::uint32_t index) {
    records_.hot(index).state = HotState::Cold;
    Record& r = records_[index];
    const std::uint32_t gen = r.gen + 1;
    r.Renew(gen == 0 ? 1 : gen);
    free_.push_back(index);
}

// Only at the end of Update, after the active list lost its entries for killed records: a
// record freed earlier could be handed out again while its old entry is still listed.
void Pool::FlushFree() {
    for (std::uint32_t i : pendingFree_)
        Free(i);
    pendingFree_.clear();
}

double Pool::FullDuration(const Record& r) const {
    const double one = r.kind == Kind::Sequence ? r.seqDuration : r.duration;
    if (r.loops < 0) return kInf;
    return r.delay + one * r.loops;
}

int Pool::PlayingCount() const {
    int n = 0;
    for (std::uint32_t i : active_) {
        if (i == kNone) continue;
        const Record& r = records_[i];
        if (r.used && !r.killed && r.parent == kNone) ++n;
    }
    return n;
}

// --- startup and evaluation ------------------------------------------------------------------

void Pool::Startup(Record& r) {
    r.started = true;
    switch (r.kind) {
    case Kind::Value:
        if (!r.isFrom) {
            r.start = r.get ? r.get() : V4{};
            if (r.relative)
                for (int i = 0; i < 4; ++i)
                    r.end[i] = r.start[i] + r.end[i];
        }
        for (int i = 0; i < 4; ++i) {
            r.change[i] = r.end[i] - r.start[i];
            if (r.fastRotation && !r.relative && i < 3) r.change[i] = Wrap180(r.change[i]);
        }
        break;
    case Kind::Blend:
        r.change = r.end;
        r.lastOffset = V4{};
        break;
    case Kind::Punch:
        r.start = r.get ? r.get() : V4{};
        break;
    case Kind::Shake: {
        r.start = r.get ? r.get() : V4{};
        const int count = std::max(2, static_cast<int>(std::lround(r.vibrato * r.duration)));
        r.points.clear();
        r.points.push_back(V4{});
        std::uint32_t s = r.seed;
        float angle = RandomRange(s, 0.0f, 360.0f);
        for (int k = 1; k < count; ++k) {
            if (k > 1) angle = angle + 180.0f + RandomRange(s, -r.randomness, r.randomness);
            const float mag = r.fadeOut ? 1.0f - static_cast<float>(k) / count : 1.0f;
            const float a = angle * 3.14159265358979f / 180.0f;
            V4 p;
            p[0] = std::cos(a) * r.strength[0] * mag;
            p[1] = std::sin(a) * r.strength[1] * mag;
            p[2] = RandomRange(s, -1.0f, 1.0f) * r.strength[2] * mag;
            r.points.push_back(p);
        }
        r.points.push_back(V4{});
        break;
    }
    case Kind::Path: {
        r.start = r.get ? r.get() : V4{};
        r.points.clear();
        r.points.push_back(r.start);
        for (const V4& w : r.waypoints)
            r.points.push_back(w);
        const int segs = static_cast<int>(r.points.size()) - 1;
        r.curveTerms.clear();
        if (r.pathType != PathType::Linear) {
            r.curveTerms.resize(4 * static_cast<std::size_t>(std::max(segs, 0)));
            for (int sIdx = 0; sIdx < segs; ++sIdx)
                SegmentTerms(r.points, sIdx, &r.curveTerms[4 * static_cast<std::size_t>(sIdx)]);
        }
        r.lengths.clear();
        r.lengths.push_back(0.0f);
        float total = 0;
        for (int sIdx = 0; sIdx < segs; ++sIdx) {
            V4 prev = PathPoint(r, sIdx, 0.0f);
            for (int k = 1; k <= r.resolution; ++k) {
                V4 p = PathPoint(r, sIdx, static_cast<float>(k) / r.resolution);
                total += Dist(prev, p);
                r.lengths.push_back(total);
                prev = p;
            }
        }
        r.lastWaypoint = -1;
        break;
    }
    default:
        break;
    }
}

namespace {

// Progress (0..1) through a loop as the ease reads it: backwards on a yoyo's odd loops.
inline float LoopFraction(double progress, bool backwards) {
    float p = static_cast<float>(std::clamp(progress, 0.0, 1.0));
    if (backwards) p = 1.0f - p;
    return p;
}

// The default ease; as Evaluate, -0 counts as 0.
inline float OutQuad(float p) {
    if (!(p > 0.0f)) p = 0.0f;
    return -p * (p - 2.0f);
}

inline float Eased(Ease ease, float overshoot, float p) {
    if (ease == Ease::Unset) ease = defaultEase;
    // The two eases most tweens use, without the call.
    if (ease == Ease::OutQuad) return OutQuad(p);
    if (!(p > 0.0f)) p = 0.0f;
    if (ease == Ease::Linear) return p;
    return Evaluate(ease, p, overshoot);
}

// What a curve ease reads the curve at for a loop's fraction 1: its last key's time.
inline float CurveScale(const AnimationCurve& curve) {
    const float last = curve.length() > 0 ? curve[curve.length() - 1].time : 1.0f;
    return last > 0 ? last : 1.0f;
}

// The eased fraction of a loop at progress (0..1) through it.
inline float EasedAt(const Record& r, int loopIndex, double progress) {
    const float p = LoopFraction(progress, r.loopType == LoopType::Yoyo && (loopIndex & 1));
    if (r.useCurve) return r.curve.Evaluate(p * CurveScale(r.curve));
    return Eased(r.ease, r.overshoot, p);
}

inline float LoopOffset(const Record& r, int loopIndex) {
    return r.loopType == LoopType::Incremental ? static_cast<float>(loopIndex) : 0.0f;
}

inline void Snap(const Record& r, V4& v) {
    if (r.snapping)
        for (int i = 0; i < r.dims; ++i)
            v[i] = std::nearbyint(v[i]);
}

// Writes start + change * k into the dims floats of a field.
[[gnu::always_inline]] inline void PutField(float* o, int dims, const V4& start, const V4& change,
                                            float k) {
    switch (dims) {
    case 4:
        o[3] = start[3] + change[3] * k;
        [[fallthrough]];
    case 3:
        o[2] = start[2] + change[2] * k;
        [[fallthrough]];
    case 2:
        o[1] = start[1] + change[1] * k;
        [[fallthrough]];
    default:
        o[0] = start[0] + change[0] * k;
    }
}

// A value tween's value at eased fraction e of loop loopIndex, handed to its target.
[[gnu::always_inline]] inline void PutValue(Record& r, float e, float inc) {
    const float k = e + inc;
    if (float* o = r.out; o && !r.snapping) { // only the floats the field has
        PutField(o, r.dims, r.start, r.change, k);
        return;
    }
    V4 v;
    for (int i = 0; i < 4; ++i)
        v[i] = r.start[i] + r.change[i] * k;
    Snap(r, v);
    r.Put(v);
}

} // namespace

// Inline in RunTween, its one caller, which every frame of a tween that is not stepped from its
// hot copy goes through.
[[gnu::always_inline]] inline void Pool::Apply(Record& r, int loopIndex, double progress) {
    const float e = EasedAt(r, loopIndex, progress);
    const float inc = LoopOffset(r, loopIndex);
    auto snap = [&](V4& v) { Snap(r, v); };
    switch (r.kind) {
    case Kind::Value:
        PutValue(r, e, inc);
        break;
    case Kind::Blend: {
        V4 off;
        for (int i = 0; i < 4; ++i)
            off[i] = r.change[i] * (e + inc);
        V4 cur = r.get ? r.get() : V4{};
        for (int i = 0; i < 4; ++i)
            cur[i] += off[i] - r.lastOffset[i];
        r.lastOffset = off;
        r.Put(cur);
        break;
    }
    case Kind::Punch: {
        const int half = std::max(1, r.vibrato) + 1;
        const float el = std::clamp(r.elasticity, 0.0f, 1.0f);
        float w = std::sin(e * half * 3.14159265358979f);
        if (w < 0) w *= el;
        const float amp = (1.0f - e) * w;
        V4 v;
        for (int i = 0; i < 4; ++i)
            v[i] = r.start[i] + r.strength[i] * amp;
        if (e >= 1.0f) v = r.start;
        snap(v);
        r.Put(v);
        break;
    }
    case Kind::Shake: {
        const int segs = static_cast<int>(r.points.size()) - 1;
        const float f = std::clamp(e, 0.0f, 1.0f) * segs;
        const int k = std::min(static_cast<int>(f), segs - 1);
        const float t = f - k;
        V4 v;
        for (int i = 0; i < 4; ++i)
            v[i] = r.start[i] + r.points[k][i] + (r.points[k + 1][i] - r.points[k][i]) * t;
        snap(v);
        r.Put(v);
        break;
    }
    case Kind::Path: {
        int seg = 0;
        V4 v = PathAt(r, e, seg);
        r.reachedWaypoint = e >= 1.0f ? static_cast<int>(r.points.size()) - 1 : seg;
        r.Put(v);
        if (r.lookAt && r.setRotation) {
            int s2 = 0;
            V4 ahead = PathAt(r, std::min(e + r.lookAhead, 1.0f), s2);
            V4 dir;
            for (int i = 0; i < 3; ++i)
                dir[i] = ahead[i] - v[i];
            if (Dist(ahead, v) < 1e-4f) { // at the end: keep facing along the last stretch
                V4 back = PathAt(r, std::max(e - std::max(r.lookAhead, 0.01f), 0.0f), s2);
                for (int i = 0; i < 3; ++i)
                    dir[i] = v[i] - back[i];
            }
            if (Dist(dir, V4{}) > 1e-6f) r.setRotation(LookEuler(r, dir));
        }
        break;
    }
    default:
        break;
    }
}

// --- clock -----------------------------------------------------------------------------------

void Pool::Goto(std::uint32_t index, double time, bool silent) {
    if (records_[index].kind == Kind::Sequence)
        GotoSequence(index, time, silent);
    else
        GotoTween(index, time, silent);
}

bool Pool::PastDelay(std::uint32_t index, double time) {
    Record& r = records_[index];
    if (r.hasLink && !r.link) {
        Drop(index);
        return false;
    }
    if (time < r.delay) {
        r.position = time;
        return false;
    }
    return true;
}

void Pool::GotoTween(std::uint32_t index, double time, bool silent) {
    Record& r = records_[index];
    if (r.killed || !PastDelay(index, time)) return;
    RunTween(r, time, silent);
}

[[gnu::always_inline]] inline Pool::Step Pool::StepValue(Record& r, double time) {
    const double loopDur = r.duration;
    if (!(loopDur > 0)) return Step::NotDone;
    const double local = time - r.delay;
    if (r.loops >= 0 && local >= loopDur * std::max(1, r.loops) - kEps) return Step::NotDone;
    const double q = local / loopDur;
    const int loopIndex = static_cast<int>(q + r.loopEps);   // local >= 0: rounds down
    if (loopIndex != r.completedLoops) return Step::NotDone; // a loop ends: RunTween's calls
    double progress = q - loopIndex;
    if (progress < 0) progress = 0;
    PutValue(r, EasedAt(r, loopIndex, progress), LoopOffset(r, loopIndex));
    r.position = time;
    r.complete = false;
    if (!r.onUpdate) return Step::Quiet;
    r.onUpdate();
    return Step::Called;
}

// StepValue's quiet frame from the hot copy, the same sums on the same values. The clock only
// goes forward (Update sees to it), so the loop clock is past this loop's start, and before
// `until` the loop index is still h.loop. False, having done nothing, for any other frame.
// The value goes into the field when there is one; otherwise the record's setter is left to
// the caller (StepHotSetter), as it may run any code.
[[gnu::always_inline]] inline bool Pool::StepHot(HotValue& h, double time, float& eased) {
    const double local = time - h.delay;
    if (!(local < h.until)) return false;
    const double progress = local / h.duration - h.loop;
    // LoopFraction's clamp. Inside the loop the progress is below 1 (the quotient is below the
    // next loop, and taking the loop off it is exact), so only the lower bound is left; the
    // fraction the ease reads is then in 0..1, which OutQuad's own clamp leaves as it is.
    const float forward = progress > 0 ? static_cast<float>(progress) : 0.0f;
    const HotRun& run = h.run;
    const float p = run.flipStart + run.flipScale * forward;
    const float e = h.ease == Ease::OutQuad ? -p * (p - 2.0f)
                    : run.curve             ? run.curve->Evaluate(p * run.curveScale)
                                            : Eased(h.ease, h.overshoot, p);
    h.elapsed = time; // first: a setter may reach the record through a handle
    if (float* o = h.out) PutField(o, h.dims, run.start, run.change, e + h.inc);
    eased = e;
    return true;
}

void Pool::StepHotSetter(HotValue& h, std::uint32_t index, double time, float eased) {
    Record& r = records_[index];
    PutValue(r, eased, h.inc);
    if (h.state != HotState::Running) {
        // The setter reached the record: finish the frame there, as StepValue would.
        r.position = time;
        r.complete = false;
    }
}

namespace {

// What a hot copy's clock needs of its record, waiting or running.
void CopyClock(HotValue& h, const Record& r) {
    const std::uint64_t link = r.hasLink ? r.link.key() : 0;
    h.linkSlot = static_cast<std::uint32_t>(link >> 32);
    h.linkGeneration = static_cast<std::uint32_t>(link);
    h.unscaled = r.ignoreTimeScale;
    h.elapsed = r.elapsed;
    h.delay = r.delay;
}

// The least double not below 0 at which reaches holds, for a test that holds at infinity and,
// once it holds, holds for every greater value: found exactly by a search over the doubles
// (whose bit patterns, for those not negative, are in the same order), starting from an
// estimate; it takes a few steps.
template <class Reaches> double LeastReaching(double estimate, const Reaches& reaches) {
    constexpr std::uint64_t kInfBits = 0x7ff0000000000000u;
    if (reaches(0.0)) return 0.0;
    estimate = estimate > 0 ? estimate : 0.0; // and NaN to 0
    std::uint64_t lo = 0, hi = kInfBits;      // not reached at lo, reached at hi
    const std::uint64_t from = std::min(std::bit_cast<std::uint64_t>(estimate), kInfBits);
    auto at = [&](std::uint64_t bits) { return reaches(std::bit_cast<double>(bits)); };
    if (at(from)) {
        hi = from;
        for (std::uint64_t step = 1; step < hi; step *= 2) {
            if (!at(hi - step)) {
                lo = hi - step;
                break;
            }
            hi -= step;
        }
    } else {
        lo = from;
        for (std::uint64_t step = 1; step < kInfBits - lo; step *= 2) {
            if (at(lo + step)) {
                hi = lo + step;
                break;
            }
            lo += step;
        }
    }
    while (hi - lo > 1) {
        const std::uint64_t mid = lo + (hi - lo) / 2;
        (at(mid) ? hi : lo) = mid;
    }
    return std::bit_cast<double>(hi);
}

// The loop clock at which a value tween of this duration (and rounding margin eps) leaves
// loop `loop`: the least local >= 0 at which StepValue's static_cast<int>(local / duration +
// eps) passes it (a sequence's split of its clock into loops is the same sum). That sum never
// falls as local grows (inf / duration is inf).
double LoopEnd(double duration, double eps, int loop) {
    const double next = static_cast<double>(loop) + 1.0;
    return LeastReaching((next - eps) * duration,
                         [&](double local) { return local / duration + eps >= next; });
}

} // namespace

void Pool::MakeWaiting(std::uint32_t index, const Record& r) {
    HotValue& h = records_.hot(index);
    CopyClock(h, r);
    h.state = HotState::Waiting;
}

void Pool::MakeHot(std::uint32_t index, const Record& r) {
    HotValue& h = records_.hot(index);
    CopyClock(h, r);
    const int loop = r.completedLoops;
    h.loop = loop;
    const bool reverse = r.loopType == LoopType::Yoyo && (loop & 1);
    HotRun& run = h.run;
    run.flipStart = reverse ? 1.0f : 0.0f;
    run.flipScale = reverse ? -1.0f : 1.0f;
    h.inc = LoopOffset(r, loop);
    h.dims = r.dims;
    h.ease = r.useCurve ? Ease::Unset : r.ease == Ease::Unset ? defaultEase : r.ease;
    // The curve stays in the record (which never moves); a new ease comes through a handle,
    // which turns the copy cold.
    run.curve = r.useCurve ? &r.curve : nullptr;
    run.curveScale = r.useCurve ? CurveScale(r.curve) : 1.0f;
    h.overshoot = r.overshoot;
    h.out = r.snapping ? nullptr : r.out;
    h.duration = r.duration;
    const double duration = r.duration;
    const double limit = r.loops >= 0 ? duration * std::max(1, r.loops) - kEps : kInf;
    h.until = std::min(limit, LoopEnd(duration, r.loopEps, loop));
    run.start = r.start;
    run.change = r.change;
    h.state = HotState::Running;
}

bool Pool::MakeSequenceHot(std::uint32_t index) {
    const Record& s = records_[index];
    // What Update looks at before a top-level sequence's frame, as its frame may have changed
    // it; and no frame backwards (a yoyo's odd loops) or with a call of its own.
    const int loop = s.completedLoops;
    if (!s.used || s.killed || s.parent != kNone || s.paused || s.complete || !s.started ||
        (s.hasLink && !s.link) || s.onUpdate || (s.loopType == LoopType::Yoyo && (loop & 1)))
        return false;
    // The same sums as RunSequence's on the same values.
    const double D = s.seqDuration;
    if (!(D > 0)) return false;
    const int loops = s.loops < 0 ? 1 : std::max(1, s.loops);
    const double doneAt = s.loops < 0 ? kInf : D * loops - kEps;
    double pos = (s.position - s.delay) - loop * D;
    if (pos < 0) pos = 0;
    // Its next frames look for events from here on: none is due before quietNext only if none
    // was passed over since the last look (after a frame backwards, one may have been).
    if (!(pos >= s.quietBase)) return false;
    HotSequence seq;
    seq.quietUntil = s.quietNext;
    seq.runningCount = 0;
    for (const SeqItem& it : s.items) {
        const Record* c = Child(it);
        if (!c) continue;
        const double at = it.time;
        const double delay = c->delay;
        const double full = FullDuration(*c);
        // Where the item's tween starts and ends as SequenceRange tells, on the sequence's
        // position (both never fall as it grows).
        auto reached = [at](double end) {
            return LeastReaching(at + end, [at, end](double to) { return to - at >= end; });
        };
        if (pos - at < delay) {
            seq.quietUntil = std::min(seq.quietUntil, reached(delay));
            continue;
        }
        if (pos - at >= full) continue;
        // In range: it stepped this frame (started); from its copy only as a value tween
        // inside a loop writing a field, calling nothing.
        if (c->kind != Kind::Value || !c->started || c->complete || c->onUpdate || c->snapping ||
            !c->out || (c->hasLink && !c->link) || seq.runningCount == HotSequence::kMostRunning)
            return false;
        seq.quietUntil = std::min(seq.quietUntil, reached(full));
        seq.running[seq.runningCount] = {&records_.hot(it.child), at};
        seq.runningIndex[seq.runningCount++] = it.child;
    }
    for (int k = 0; k < seq.runningCount; ++k) {
        const std::uint32_t child = seq.runningIndex[k];
        const Record& c = records_[child];
        MakeHot(child, c);
        records_.hot(child).elapsed = c.position; // its clock is the sequence's
    }
    HotValue& h = records_.hot(index);
    CopyClock(h, s);
    h.until = std::min(doneAt, LoopEnd(D, kEps / D, loop));
    h.loop = loop;
    h.duration = D;
    h.out = nullptr; // StepQuiet leaves it to Update
    h.seq = seq;
    h.state = HotState::Sequence;
    return true;
}

bool Pool::StepSequenceHot(HotValue& h, double time) {
    const double local = time - h.delay;
    if (!(local < h.until)) return false;
    double pos = local - h.loop * h.duration;
    if (pos < 0) pos = 0;
    HotSequence& seq = h.seq;
    if (!(pos < seq.quietUntil)) return false;
    // Every running tween's frame must be a quiet one before any is stepped.
    const Slot* const slotTable = detail::slots.data();
    const int n = seq.runningCount;
    for (int k = 0; k < n; ++k) {
        const HotValue& c = *seq.running[k].hot;
        if (c.state != HotState::Running || slotTable[c.linkSlot].generation != c.linkGeneration ||
            !(pos - seq.running[k].at - c.delay < c.until))
            return false;
    }
    for (int k = 0; k < n; ++k) {
        float e;
        StepHot(*seq.running[k].hot, pos - seq.running[k].at, e);
    }
    h.elapsed = time;
    return true;
}

void Pool::RunTween(Record& r, double time, bool silent) {
    if (!r.started) {
        Startup(r);
        if (!silent && r.onStart) r.onStart();
        if (r.killed) return;
    }
    const double local = time - r.delay;
    const double loopDur = r.duration;
    const bool endless = r.loops < 0;
    const int loops = endless ? 1 : std::max(1, r.loops);
    const double full = endless ? kInf : loopDur * loops;
    const bool done = !endless && local >= full - kEps;
    int loopIndex = 0;
    double progress = 1.0;
    int nowCompleted = 0;
    if (done) {
        loopIndex = loops - 1;
        nowCompleted = loops;
    } else if (loopDur > 0) {
        const double q = local / loopDur;
        // local is never negative here (the delay is over), so the cast rounds down
        loopIndex = static_cast<int>(q + r.loopEps);
        progress = q - loopIndex;
        if (progress < 0) progress = 0;
        nowCompleted = loopIndex;
    } else {
        nowCompleted = 0; // endless zero-length: sits on its end value
    }
    const int before = r.completedLoops;
    if (r.kind == Kind::Blend && r.loopType == LoopType::Restart && loopIndex > before) {
        // A restarted additive tween hands back what it added in the finished loop.
        V4 cur = r.get ? r.get() : V4{};
        for (int i = 0; i < 4; ++i)
            cur[i] += r.change[i] - r.lastOffset[i];
        r.lastOffset = V4{};
        r.Put(cur);
    }
    Apply(r, loopIndex, progress);
    r.completedLoops = nowCompleted;
    r.position = time;
    if (!done) r.complete = false;
    if (silent) {
        if (done) r.complete = true;
        if (r.kind == Kind::Path) r.lastWaypoint = r.reachedWaypoint;
        return;
    }
    if (r.kind == Kind::Path) {
        if (r.reachedWaypoint < r.lastWaypoint) r.lastWaypoint = -1; // a new loop
        while (r.lastWaypoint < r.reachedWaypoint) {
            ++r.lastWaypoint;
            if (r.onWaypoint) r.onWaypoint(r.lastWaypoint);
            if (r.killed) return;
        }
    }
    if (r.onUpdate) {
        r.onUpdate();
        if (r.killed) return;
    }
    for (int k = before; k < nowCompleted; ++k) {
        if (r.onStepComplete) {
            r.onStepComplete();
            if (r.killed) return;
        }
    }
    if (done && !r.complete) {
        r.complete = true;
        if (r.guarded && !r.guard) {
            if (r.whenGone) r.whenGone();
        } else if (r.onComplete) {
            r.onComplete();
        }
    }
}

void Pool::Rewind(std::uint32_t index) {
    Record& r = records_[index];
    if (r.hasLink && !r.link) return;
    if (r.kind == Kind::Sequence) {
        for (auto it = r.items.rbegin(); it != r.items.rend(); ++it)
            if (Child(*it)) Rewind(it->child);
    } else if (r.started && r.kind != Kind::Empty) {
        if (r.kind == Kind::Blend) {
            V4 cur = r.get ? r.get() : V4{};
            for (int i = 0; i < 4; ++i)
                cur[i] -= r.lastOffset[i];
            r.lastOffset = V4{};
            r.Put(cur);
        } else if (r.kind == Kind::Value || r.kind == Kind::Path) {
            r.Put(r.kind == Kind::Value ? r.start : r.points.front());
        } else {
            r.Put(r.start);
        }
    }
    r.position = -1;
    r.completedLoops = 0;
    r.complete = false;
    r.lastWaypoint = -1;
}

// --- sequences -------------------------------------------------------------------------------

// Runs a sequence's callback without copying it: it is moved out for the call (it may add to
// the sequence, moving the list, or kill it) and put back on its item, wherever that is by
// then, for the sequence's next loop. Sent on from inside its own call, the sequence runs the
// moved-out callback again, as a copy would.
void Pool::RunItemCallback(std::uint32_t index, SeqItem& it) {
    if (it.away) {
        (*it.away)();
        return;
    }
    if (!it.callback) return;
    Callback cb = std::move(it.callback);
    it.callback = nullptr;
    it.away = &cb;
    cb();
    for (SeqItem& now : records_[index].items) {
        if (now.away != &cb) continue;
        now.callback = std::move(cb);
        now.away = nullptr;
        break;
    }
}

void Pool::SequenceRange(std::uint32_t index, double from, double to, bool silent) {
    Record& s = records_[index];
    s.scratch.clear();
    // Most frames fall between two events, which the last look found.
    if (!(from >= s.quietBase && to < s.quietNext)) {
        double next = kInf; // the first event after this pass
        auto at = [&](double t, std::uint32_t order, std::uint32_t i, std::uint8_t what) {
            if (t > to)
                next = std::min(next, t);
            else if (t > from)
                s.scratch.push_back({t, order, i, what});
        };
        for (std::uint32_t i = 0; i < s.items.size(); ++i) {
            const SeqItem& it = s.items[i];
            if (it.child == kNone) {
                at(it.time, i * 3, i, 0);
                continue;
            }
            Record* c = Child(it);
            if (!c) continue;
            at(it.time + c->delay, i * 3 + 1, i, 1);
            at(it.time + FullDuration(*c), i * 3 + 2, i, 2);
        }
        s.quietBase = to;
        s.quietNext = next;
        std::sort(s.scratch.begin(), s.scratch.end(), [](const SeqEvent& a, const SeqEvent& b) {
            return a.time != b.time ? a.time < b.time : a.order < b.order;
        });
    }
    // Events in time order; callbacks may add events to nothing (the list is this frame's).
    for (size_t k = 0; k < s.scratch.size(); ++k) {
        const SeqEvent ev = records_[index].scratch[k];
        Record& seq = records_[index];
        if (seq.killed) return;
        SeqItem& it = seq.items[ev.item];
        if (ev.what == 0) {
            if (!silent) RunItemCallback(index, it);
            continue;
        }
        Record* c = Child(it);
        if (!c) continue;
        const double local = ev.what == 1 ? c->delay : FullDuration(*c);
        Goto(it.child, local, silent);
    }
    Record& seq = records_[index];
    if (seq.killed) return;
    for (std::uint32_t i = 0; i < seq.items.size(); ++i) {
        const SeqItem& it = seq.items[i];
        if (it.child == kNone) continue;
        Record* c = Child(it);
        if (!c) continue;
        const double local = to - it.time;
        if (local < c->delay || local >= FullDuration(*c)) continue;
        // A running value tween's frame inside one loop as the frame loop steps one on the top
        // level; any other frame (and a backwards pass, which calls nothing) through Goto.
        const bool running = !silent && c->kind == Kind::Value && c->started;
        if (!running || (c->hasLink && !c->link) || StepValue(*c, local) == Step::NotDone)
            Goto(it.child, local, silent);
        if (records_[index].killed) return;
    }
}

void Pool::GotoSequence(std::uint32_t index, double time, bool silent) {
    const Record& s = records_[index];
    if (s.killed || s.kind != Kind::Sequence || !PastDelay(index, time)) return;
    RunSequence(index, time, silent);
}

void Pool::RunSequence(std::uint32_t index, double time, bool silent) {
    Record& s = records_[index];
    const double prevLocal = s.started ? std::max(-1.0, s.position - s.delay) : -1.0;
    if (!s.started) {
        s.started = true;
        if (!silent && s.onStart) s.onStart();
        if (s.killed) return;
    }
    const double D = s.seqDuration;
    const bool endless = s.loops < 0;
    const int loops = endless ? 1 : std::max(1, s.loops);
    const double local = time - s.delay;
    const bool done = !endless && local >= D * loops - kEps;
    auto split = [&](double t, int& loop, double& pos) {
        if (D <= 0) {
            loop = 0;
            pos = t < 0 ? t : 0;
            return;
        }
        if (t < 0) {
            loop = 0;
            pos = t;
            return;
        }
        loop = static_cast<int>(t / D + kEps / D); // t >= 0: rounds down as floor would
        pos = t - loop * D;
        if (!endless && loop >= loops) {
            loop = loops - 1;
            pos = D;
        }
        if (pos < 0) pos = 0;
    };
    int prevLoop, nowLoop;
    double prevPos, nowPos;
    split(prevLocal, prevLoop, prevPos);
    if (done) {
        nowLoop = loops - 1;
        nowPos = D;
    } else {
        split(local, nowLoop, nowPos);
    }
    const int before = s.completedLoops;
    auto run = [&](int loop, double a, double b) {
        if (s.loopType == LoopType::Yoyo && (loop & 1)) {
            // Backwards pass: values only.
            SequenceRange(index, -1.0, D - b, true);
        } else {
            SequenceRange(index, a, b, silent);
        }
    };
    if (nowLoop == prevLoop) {
        run(nowLoop, prevPos, nowPos);
    } else {
        run(prevLoop, prevPos, D);
        for (int l = prevLoop + 1; l <= nowLoop; ++l) {
            if (records_[index].killed) return;
            Rewind(index);
            records_[index].started = true;
            run(l, -1.0, l == nowLoop ? nowPos : D);
        }
    }
    Record& q = records_[index];
    if (q.killed) return;
    q.position = time;
    q.completedLoops = done ? loops : nowLoop;
    if (silent) {
        if (done) q.complete = true;
        return;
    }
    if (q.onUpdate) {
        q.onUpdate();
        if (q.killed) return;
    }
    for (int k = before; k < q.completedLoops; ++k) {
        if (q.onStepComplete) {
            q.onStepComplete();
            if (q.killed) return;
        }
    }
    if (done && !q.complete) {
        q.complete = true;
        if (q.onComplete) q.onComplete();
    }
}

// --- update and kill -------------------------------------------------------------------------

// The frames of the hot copies from entry i on, as long as each one needs nothing but its copy:
// a running value tween inside a loop that writes a field, or a tween waiting out its delay,
// nothing changed since its last frame: live, on the top level, not paused or complete, and
// not made this frame (a copy is only made in a later frame, and frames only count up until
// an engine reset, which empties the pool). Its link is checked here as Ref does, on the
// object's slot. Returns the first entry that needs more (listed when there is none), having
// done nothing to it. Nothing on the way calls out of the pool (the eases and curves only
// read), so the lists stay where they are. Inline in Update, which enters it again after every
// entry it steps itself: as a call, saving and restoring its registers cost more than a
// quiet entry's frame.
[[gnu::always_inline]] inline std::size_t Pool::StepQuiet(std::size_t i, std::size_t listed,
                                                          const double step[2]) {
    HotValue* const* const hots = listedHot_.data();
    const Slot* const slotTable = detail::slots.data();
    for (; i < listed; ++i) {
        HotValue& h = *hots[i];
        if (h.state == HotState::Cold || slotTable[h.linkSlot].generation != h.linkGeneration)
            break;
        const double time = h.elapsed + step[h.unscaled];
        if (h.state == HotState::Waiting) {
            if (!(time < h.delay)) break;
            h.elapsed = time;
        } else if (float e; !h.out || !StepHot(h, time, e)) {
            break;
        }
    }
    return i;
}

void Pool::Update(float dt, float unscaledDt) {
    const int frame = CurrentFrame();
    const double scaled = dt, unscaled = unscaledDt; // widened once, not per tween
    // Tweens made while this runs are listed after these and made this frame, so they would
    // all be passed over: the pass ends where the list ended when it began.
    const size_t listed = active_.size();
    const double step[2] = {scaled, unscaled}; // by HotValue::unscaled
    if (!(scaled >= 0 && unscaled >= 0)) {
        // The hot copies' frames count on a clock that goes forward: this frame the records
        // step themselves.
        for (size_t i = 0; i < listed; ++i)
            if (active_[i] != kNone) Cool(active_[i]);
    }
    for (size_t i = 0; i < listed; ++i) {
        i = StepQuiet(i, listed, step);
        if (i == listed) break;
        const std::uint32_t index = active_[i];
        if (HotValue& h = *listedHot_[i]; h.state != HotState::Cold) {
            // StepQuiet stops at a hot copy whose frame needs the record, at a running tween
            // without a field, whose quiet frame hands its value to the setter here, and at a
            // sequence, whose quiet frame steps its running tweens here.
            const double time = h.elapsed + step[h.unscaled];
            const bool linked = detail::slots[h.linkSlot].generation == h.linkGeneration;
            if (float e; h.state == HotState::Running && !h.out && linked && StepHot(h, time, e)) {
                StepHotSetter(h, index, time, e);
                continue;
            }
            if (h.state == HotState::Sequence && linked && StepSequenceHot(h, time)) continue;
            Cool(index); // any other frame: the record's own step below
        }
        if (index == kNone) continue; // left the list this frame
        Record& r = records_[index];
        if (!r.used || r.killed || r.parent != kNone) continue;
        if (r.bornFrame == frame) continue; // made this frame: starts counting next frame
        if (r.paused || r.complete) continue;
        if (r.hasLink && !r.link) {
            Drop(index);
            continue;
        }
        r.elapsed += r.ignoreTimeScale ? unscaled : scaled;
        if (r.elapsed < r.delay) {
            r.position = r.elapsed; // still waiting out its delay: all that Goto would do
            MakeWaiting(index, r);
            continue;
        }
        if (r.kind == Kind::Sequence) {
            RunSequence(index, r.elapsed, false); // alive, linked target there, past its delay
            if (MakeSequenceHot(index)) continue; // still running, not complete
        } else if (r.kind != Kind::Value || !r.started) {
            RunTween(r, r.elapsed, false); // alive, linked target there, past its delay
        } else if (const Step done = StepValue(r, r.elapsed); done == Step::Quiet) {
            MakeHot(index, r); // no call ran: still running, not complete
            continue;
        } else if (done == Step::NotDone) {
            RunTween(r, r.elapsed, false);
        }
        Record& after = records_[index];
        if (!after.killed && after.complete && after.autoKill) Kill(index, false);
    }
    // Compact the active list in place (no allocation) from the first entry that left it:
    // only a kill, a drop or a move into a sequence take one out, and they mark its entry.
    if (firstHole_ < active_.size()) {
        size_t w = firstHole_;
        for (size_t i = firstHole_; i < active_.size(); ++i) {
            const std::uint32_t index = active_[i];
            if (index == kNone) continue;
            records_.listedAt(index) = static_cast<std::uint32_t>(w);
            listedTargets_[w] = listedTargets_[i];
            listedHot_[w] = listedHot_[i];
            active_[w++] = index;
        }
        active_.resize(w);
        listedTargets_.resize(w);
        listedHot_.resize(w);
    }
    firstHole_ = static_cast<size_t>(-1);
    FlushFree();
    ++g_ownFrame;
}

void Pool::Kill(std::uint32_t index, bool complete) {
    Cool(index);
    Record& r = records_[index];
    if (!r.used || r.killed) return;
    if (complete && !r.complete && r.loops >= 0) {
        const double full = FullDuration(r);
        if (r.kind != Kind::Sequence && !r.started) {
            Goto(index, r.delay, false); // reads the start value, runs OnStart
        }
        if (!records_[index].killed) {
            Goto(index, full, false);
        }
    }
    Record& q = records_[index];
    if (q.killed) return;
    q.killed = true;
    Unlisted(index);
    if (q.kind == Kind::Sequence)
        for (const SeqItem& it : q.items)
            if (Child(it)) Kill(it.child, false);
    if ((q.filled & kPartCalls) && q.onKill) {
        auto fn = std::move(q.onKill);
        fn();
    }
    pendingFree_.push_back(index);
}

void Pool::Drop(std::uint32_t index) {
    Cool(index);
    Record& r = records_[index];
    if (!r.used || r.killed) return;
    r.killed = true;
    Unlisted(index);
    if (r.kind == Kind::Sequence)
        for (const SeqItem& it : r.items)
            if (Child(it)) Drop(it.child);
    pendingFree_.push_back(index);
}

void Pool::SetTarget(std::uint32_t index, const void* target) {
    records_[index].target = target;
    const std::uint32_t at = records_.listedAt(index);
    if (at < active_.size() && active_[at] == index) listedTargets_[at] = target;
}

// A record's place is only kept up to date while it is listed: for one that is not (a
// sequence's tween), it names some other entry or none. Inline in Kill, Drop and a sequence's
// adoption of a tween, its only callers.
[[gnu::always_inline]] inline void Pool::Unlisted(std::uint32_t index) {
    const std::uint32_t at = records_.listedAt(index);
    if (at >= active_.size() || active_[at] != index) return;
    active_[at] = kNone;
    listedTargets_[at] = nullptr;
    listedHot_[at] = &noHot_;
    firstHole_ = std::min(firstHole_, std::size_t{at});
}

// Most entries are another target's: four at a time, with one branch for the four.
std::size_t Pool::NextOfTarget(std::size_t i, const void* target) const {
    const void* const* const targets = listedTargets_.data();
    const std::size_t n = listedTargets_.size();
    for (; i + 4 <= n; i += 4)
        if ((targets[i] == target) | (targets[i + 1] == target) | (targets[i + 2] == target) |
            (targets[i + 3] == target))
            break;
    while (i < n && targets[i] != target)
        ++i;
    return i;
}

template <class Pred> int Pool::KillWhere(const Pred& pred, bool complete, const void* target) {
    int n = 0;
    // Kill may run callbacks that make tweens: walk by index over a growing list.
    for (size_t i = 0; i < active_.size(); ++i) {
        if (target && (i = NextOfTarget(i, target)) == active_.size()) break;
        const std::uint32_t index = active_[i];
        if (index == kNone) continue;
        Record& r = records_[index];
        if (!r.used || r.killed || r.parent != kNone) continue;
        if (!pred(r)) continue;
        if (r.hasLink && !r.link) {
            Drop(index);
            continue;
        }
        Kill(index, complete);
        ++n;
    }
    return n;
}

void Pool::Reserve(std::uint32_t n) {
    records_.reserve(n);
    n = records_.capacity();
    free_.reserve(n);
    active_.reserve(n);
    listedTargets_.reserve(n);
    listedHot_.reserve(n);
    pendingFree_.reserve(n);
}

void Pool::Reset() {
    const std::uint32_t peak = records_.size();
    Reserve(peak + peak / 2); // between levels, not in a frame of one
    records_.clear();
    free_.clear();
    active_.clear();
    listedTargets_.clear();
    listedHot_.clear();
    pendingFree_.clear();
    firstHole_ = static_cast<size_t>(-1);
}

Tween MakeValue(std::function<V4()> get, std::function<void(const V4&)> set, V4 to, int dims,
                float duration, const void* target) {
    Pool& pool = Pool::Get();
    const std::uint32_t i = pool.Create(Kind::Value, duration);
    Record& r = pool.At(i);
    r.get = std::move(get);
    r.set = std::move(set);
    r.end = to;
    r.dims = static_cast<std::uint8_t>(dims);
    pool.SetTarget(i, target);
    return TweenAccess::Make(i, r.gen);
}

} // namespace detail

// --- handles ---------------------------------------------------------------------------------

using detail::Kind;
using detail::Pool;
using detail::Record;

namespace {
Record* Live(std::uint32_t index, std::uint32_t gen) {
    return Pool::Get().Find(index, gen);
}
const Record* Seen(std::uint32_t index, std::uint32_t gen) {
    return Pool::Get().Peek(index, gen);
}
} // namespace

bool Tween::IsActive() const {
    return Seen(index_, gen_) != nullptr;
}
bool Tween::IsPlaying() const {
    const Record* r = Seen(index_, gen_);
    return r && !r->paused && !r->complete && r->started;
}
bool Tween::IsComplete() const {
    const Record* r = Seen(index_, gen_);
    return r && r->complete;
}
float Tween::Duration(bool includeLoops) const {
    const Record* r = Seen(index_, gen_);
    if (!r) return 0;
    const double one = r->kind == Kind::Sequence ? r->seqDuration : r->duration;
    if (!includeLoops) return static_cast<float>(one);
    if (r->loops < 0) return -1;
    return static_cast<float>(one * r->loops);
}
float Tween::Elapsed(bool includeLoops) const {
    const Record* r = Seen(index_, gen_);
    if (!r || r->position < r->delay) return 0;
    const double local = r->position - r->delay;
    const double one = r->kind == Kind::Sequence ? r->seqDuration : r->duration;
    if (includeLoops || one <= 0) return static_cast<float>(local);
    return static_cast<float>(r->complete ? one : std::fmod(local, one));
}
float Tween::ElapsedPercentage() const {
    const Record* r = Seen(index_, gen_);
    if (!r) return 0;
    const double one = r->kind == Kind::Sequence ? r->seqDuration : r->duration;
    if (one <= 0) return r->complete ? 1.0f : 0.0f;
    return std::clamp(Elapsed(false) / static_cast<float>(one), 0.0f, 1.0f);
}
int Tween::CompletedLoops() const {
    const Record* r = Seen(index_, gen_);
    return r ? r->completedLoops : 0;
}

#define WITH_RECORD(body)                                                                          \
    if (Record* r = Live(index_, gen_)) {                                                          \
        body;                                                                                      \
    }                                                                                              \
    return *this

Tween& Tween::SetDelay(float seconds) {
    WITH_RECORD(r->delay = std::isfinite(seconds) && seconds > 0 ? seconds : 0.0f);
}
Tween& Tween::SetEase(Ease ease) {
    WITH_RECORD(r->ease = ease; r->useCurve = false);
}
Tween& Tween::SetEase(Ease ease, float overshoot) {
    WITH_RECORD(r->ease = ease; r->overshoot = overshoot; r->useCurve = false);
}
Tween& Tween::SetEase(const AnimationCurve& curve) {
    WITH_RECORD(r->curve = curve; r->useCurve = true; r->filled |= detail::kPartCurve);
}
Tween& Tween::SetLoops(int loops, LoopType type) {
    WITH_RECORD(r->loops = loops < 0 ? -1 : (loops == 0 ? 1 : loops); r->loopType = type);
}
Tween& Tween::From() {
    Record* r = Live(index_, gen_);
    if (!r || r->kind != Kind::Value || r->started || r->isFrom) return *this;
    const detail::V4 current = r->get ? r->get() : detail::V4{};
    detail::V4 from = r->end;
    if (r->relative)
        for (int i = 0; i < 4; ++i)
            from[i] += current[i];
    r->isFrom = true;
    r->start = from;
    r->end = current;
    r->relative = false;
    r->Put(from);
    return *this;
}
Tween& Tween::From(float fromAlpha) {
    Record* r = Live(index_, gen_);
    if (!r || r->kind != Kind::Value || r->started || r->isFrom) return *this;
    detail::V4 current = r->get ? r->get() : detail::V4{};
    detail::V4 from = current;
    from[r->dims == 4 ? 3 : 0] = fromAlpha;
    r->end = from;
    return From();
}
Tween& Tween::SetRelative(bool relative) {
    Record* r = Live(index_, gen_);
    if (!r || r->started) return *this;
    if (r->kind == Kind::Value && !r->isFrom) r->relative = relative;
    return *this;
}
Tween& Tween::SetId(std::string_view id) {
    WITH_RECORD(r->id = std::string(id); r->filled |= detail::kPartCalls);
}
Tween& Tween::SetId(int id) {
    WITH_RECORD(r->hasIntId = true; r->intId = id);
}
Tween& Tween::SetTarget(const void* target) {
    if (Live(index_, gen_)) Pool::Get().SetTarget(index_, target);
    return *this;
}
Tween& Tween::SetLink(const GameObject& owner) {
    WITH_RECORD(r->link = Ref<Object>(const_cast<GameObject*>(&owner)); r->hasLink = true);
}
Tween& Tween::SetLink(const Component& owner) {
    WITH_RECORD(r->link = Ref<Object>(const_cast<Component*>(&owner)); r->hasLink = true);
}
Tween& Tween::SetUpdate(bool ignoreTimeScale) {
    WITH_RECORD(r->ignoreTimeScale = ignoreTimeScale);
}
Tween& Tween::SetAutoKill(bool autoKill) {
    WITH_RECORD(r->autoKill = autoKill);
}
Tween& Tween::SetSnapping(bool snapping) {
    WITH_RECORD(r->snapping = snapping);
}
Tween& Tween::SetLookAt(float lookAhead, Vector3 forward) {
    WITH_RECORD(r->lookAt = true; r->lookAhead = std::clamp(lookAhead, 0.0f, 1.0f);
                r->lookForward = detail::ToV4(forward); r->filled |= detail::kPartCold);
}
Tween& Tween::OnStart(Callback fn) {
    WITH_RECORD(r->onStart = std::move(fn); r->filled |= detail::kPartCalls);
}
Tween& Tween::OnUpdate(Callback fn) {
    WITH_RECORD(r->onUpdate = std::move(fn));
}
Tween& Tween::OnStepComplete(Callback fn) {
    WITH_RECORD(r->onStepComplete = std::move(fn); r->filled |= detail::kPartCalls);
}
Tween& Tween::OnComplete(Callback fn) {
    WITH_RECORD(r->onComplete = std::move(fn));
}
Tween& Tween::OnKill(Callback fn) {
    WITH_RECORD(r->onKill = std::move(fn); r->filled |= detail::kPartCalls);
}
Tween& Tween::OnWaypointChange(ValueCallback<int> fn) {
    WITH_RECORD(r->onWaypoint = std::move(fn); r->filled |= detail::kPartCalls);
}

void Tween::Kill(bool complete) {
    if (Live(index_, gen_)) Pool::Get().Kill(index_, complete);
}
void Tween::Complete() {
    Record* r = Live(index_, gen_);
    if (!r || r->loops < 0 || r->complete) return;
    Pool& pool = Pool::Get();
    if (r->parent != detail::kNone) return; // a nested tween follows its sequence
    pool.Goto(index_, pool.FullDuration(*r), false);
    Record* q = Live(index_, gen_);
    if (q && q->complete && q->autoKill) pool.Kill(index_, false);
}
void Tween::Pause() {
    if (Record* r = Live(index_, gen_)) r->paused = true;
}
void Tween::Play() {
    if (Record* r = Live(index_, gen_)) r->paused = false;
}
void Tween::TogglePause() {
    if (Record* r = Live(index_, gen_)) r->paused = !r->paused;
}
void Tween::Restart() {
    Record* r = Live(index_, gen_);
    if (!r || r->parent != detail::kNone) return;
    Pool::Get().Rewind(index_);
    r->elapsed = 0;
    r->paused = false;
    r->complete = false;
}

#undef WITH_RECORD

// --- sequences ---------------------------------------------------------------------------------

namespace {

// Takes t out of the top level into sequence s; false when either is gone or t is s itself.
bool Adopt(Record& s, std::uint32_t sIndex, const Tween& t, Record*& child) {
    child = Live(t.index(), t.generation());
    if (!child || t.index() == sIndex || child->parent != detail::kNone) return false;
    if (child->loops < 0) {
        Debug::LogWarning("tween: an endless tween in a sequence runs once");
        child->loops = 1;
    }
    child->parent = sIndex;
    Pool::Get().Unlisted(t.index());
    (void)s;
    return true;
}

} // namespace

Sequence& Sequence::Insert(float atTime, Tween t) {
    Record* s = Live(index_, gen_);
    Record* c = nullptr;
    if (!s || s->kind != Kind::Sequence || !Adopt(*s, index_, t, c)) return *this;
    const double at = std::isfinite(atTime) && atTime > 0 ? atTime : 0.0;
    s->items.push_back({at, t.index(), t.generation(), {}});
    s->lastItemStart = at;
    s->seqDuration = std::max(s->seqDuration, at + Pool::Get().FullDuration(*c));
    return *this;
}
Sequence& Sequence::Append(Tween t) {
    Record* s = Live(index_, gen_);
    if (!s) return *this;
    return Insert(static_cast<float>(s->seqDuration), t);
}
Sequence& Sequence::Join(Tween t) {
    Record* s = Live(index_, gen_);
    if (!s) return *this;
    const double at = s->lastItemStart;
    Insert(static_cast<float>(at), t);
    if (Record* q = Live(index_, gen_)) q->lastItemStart = at;
    return *this;
}
Sequence& Sequence::Prepend(Tween t) {
    Record* s = Live(index_, gen_);
    Record* c = nullptr;
    if (!s || s->kind != Kind::Sequence || !Adopt(*s, index_, t, c)) return *this;
    const double len = Pool::Get().FullDuration(*c);
    for (auto& it : s->items)
        it.time += len;
    s->items.insert(s->items.begin(), detail::SeqItem{0.0, t.index(), t.generation(), {}});
    s->seqDuration += len;
    s->lastItemStart = 0;
    return *this;
}
Sequence& Sequence::AppendInterval(float seconds) {
    if (Record* s = Live(index_, gen_))
        if (std::isfinite(seconds) && seconds > 0) s->seqDuration += seconds;
    return *this;
}
Sequence& Sequence::PrependInterval(float seconds) {
    Record* s = Live(index_, gen_);
    if (!s || !std::isfinite(seconds) || seconds <= 0) return *this;
    for (auto& it : s->items)
        it.time += seconds;
    s->seqDuration += seconds;
    return *this;
}
Sequence& Sequence::InsertCallback(float atTime, Callback fn) {
    Record* s = Live(index_, gen_);
    if (!s || s->kind != Kind::Sequence) return *this;
    const double at = std::isfinite(atTime) && atTime > 0 ? atTime : 0.0;
    s->items.push_back({at, detail::kNone, 0, std::move(fn)});
    s->seqDuration = std::max(s->seqDuration, at);
    return *this;
}
Sequence& Sequence::AppendCallback(Callback fn) {
    Record* s = Live(index_, gen_);
    if (!s) return *this;
    return InsertCallback(static_cast<float>(s->seqDuration), std::move(fn));
}
Sequence& Sequence::JoinCallback(Callback fn) {
    Record* s = Live(index_, gen_);
    if (!s) return *this;
    return InsertCallback(static_cast<float>(s->lastItemStart), std::move(fn));
}

// --- builders without targets and control --------------------------------------------------------

namespace Tweens {

Tween To(std::function<float()> getter, std::function<void(float)> setter, float to,
         float duration) {
    return detail::MakeValue([g = std::move(getter)] { return detail::V4(g ? g() : 0.0f); },
                             [s = std::move(setter)](const detail::V4& v) {
                                 if (s) s(v[0]);
                             },
                             detail::V4(to), 1, duration, nullptr);
}
Tween ToInt(std::function<int()> getter, std::function<void(int)> setter, int to, float duration) {
    return detail::MakeValue(
        [g = std::move(getter)] { return detail::V4(g ? static_cast<float>(g()) : 0.0f); },
        [s = std::move(setter)](const detail::V4& v) {
            if (s) s(static_cast<int>(std::nearbyint(v[0])));
        },
        detail::V4(static_cast<float>(to)), 1, duration, nullptr);
}
Tween To(std::function<Vector2()> getter, std::function<void(Vector2)> setter, Vector2 to,
         float duration) {
    return detail::MakeValue(
        [g = std::move(getter)] { return g ? detail::ToV4(g()) : detail::V4{}; },
        [s = std::move(setter)](const detail::V4& v) {
            if (s) s(detail::ToV2(v));
        },
        detail::ToV4(to), 2, duration, nullptr);
}
Tween To(std::function<Vector3()> getter, std::function<void(Vector3)> setter, Vector3 to,
         float duration) {
    return detail::MakeValue(
        [g = std::move(getter)] { return g ? detail::ToV4(g()) : detail::V4{}; },
        [s = std::move(setter)](const detail::V4& v) {
            if (s) s(detail::ToV3(v));
        },
        detail::ToV4(to), 3, duration, nullptr);
}
Tween To(std::function<engine::Color()> getter, std::function<void(engine::Color)> setter,
         engine::Color to, float duration) {
    return detail::MakeValue(
        [g = std::move(getter)] { return g ? detail::ToV4(g()) : detail::V4{}; },
        [s = std::move(setter)](const detail::V4& v) {
            if (s) s(detail::ToColor(v));
        },
        detail::ToV4(to), 4, duration, nullptr);
}

Tween Float(float from, float to, float duration, ValueCallback<float> onValue) {
    Pool& pool = Pool::Get();
    const std::uint32_t i = pool.Create(Kind::Value, duration);
    Record& r = pool.At(i);
    r.get = [from] { return detail::V4(from); };
    // The call stays in its record (which never moves), so the setter holds only its address
    // and fits in the setter's own room.
    r.onFloat = std::move(onValue);
    r.filled |= detail::kPartCalls;
    r.set = [fn = &r.onFloat](const detail::V4& v) {
        if (*fn) (*fn)(v[0]);
    };
    r.end = detail::V4(to);
    r.dims = 1;
    pool.SetTarget(i, nullptr);
    return detail::TweenAccess::Make(i, r.gen);
}

Tween DelayedCall(float delay, Callback fn, bool ignoreTimeScale) {
    Pool& pool = Pool::Get();
    const std::uint32_t i = pool.Create(Kind::Empty, 0.0f);
    Record& r = pool.At(i);
    r.delay = std::isfinite(delay) && delay > 0 ? delay : 0.0f;
    r.onComplete = std::move(fn);
    r.ignoreTimeScale = ignoreTimeScale;
    return detail::TweenAccess::Make(i, r.gen);
}

Tween DelayedCall(float delay, Callback fn, Object* guard, void (*whenGone)(),
                  bool ignoreTimeScale) {
    Tween t = DelayedCall(delay, std::move(fn), ignoreTimeScale);
    Record& r = Pool::Get().At(t.index());
    r.guarded = true;
    r.guard = Ref<Object>(guard);
    r.whenGone = whenGone;
    return t;
}

Sequence NewSequence() {
    Pool& pool = Pool::Get();
    const std::uint32_t i = pool.Create(Kind::Sequence, 0.0f);
    return detail::TweenAccess::MakeSequence(i, pool.At(i).gen);
}

int Kill(const void* target, bool complete) {
    if (!target) return 0;
    return Pool::Get().KillWhere([target](const Record& r) { return r.target == target; }, complete,
                                 target);
}
int Complete(const void* target) {
    return Kill(target, true);
}
int KillById(std::string_view id, bool complete) {
    return Pool::Get().KillWhere([id](const Record& r) { return !r.id.empty() && r.id == id; },
                                 complete);
}
int KillById(int id, bool complete) {
    return Pool::Get().KillWhere([id](const Record& r) { return r.hasIntId && r.intId == id; },
                                 complete);
}
int KillAll(bool complete) {
    return Pool::Get().KillWhere([](const Record&) { return true; }, complete);
}
bool IsTweening(const void* target) {
    if (!target) return false;
    bool found = false;
    Pool::Get().KillWhere(
        [&](const Record& r) {
            if (r.target == target && !r.paused && !r.complete) found = true;
            return false;
        },
        false, target);
    return found;
}
void CountAsMade() {
    detail::g_seedCounter += detail::kSeedStep;
}
int PlayingCount() {
    return Pool::Get().PlayingCount();
}
int PooledCount() {
    return Pool::Get().PooledCount();
}
void Update(float deltaTime, float unscaledDeltaTime) {
    Pool::Get().Update(deltaTime, unscaledDeltaTime);
}
void Reset() {
    Pool::Get().Reset();
}

} // namespace Tweens
} // namespace engine
