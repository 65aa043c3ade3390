/*
 * Keeps a curve's keys sorted by time and evaluates it as cubic Hermite segments between
 * neighbouring keys. Storage goes through Reserve, Assign and Release, which move the keys between
 * the curve's own small room and a pool block; data() picks the place by capacity_ alone. Evaluate
 * first folds a time outside the keys back into their range by the wrap mode, then searches for
 * the segment, so whatever writes keys must leave them in order. FromJson and ToJson convert to
 * and from the data format.
 */
#include "engine/Curve.h"

#include <algorithm>
#include <cmath>

#include <nlohmann/json.hpp>

#include "engine/Object.h"

namespace engine {
namespace {

// Clamp has the same value as Once, so it is covered here too.
bool IsHold(WrapMode m) {
    return m == WrapMode::Default || m == WrapMode::Once || m == WrapMode::ClampForever;
}

bool ParseWrap(const nlohmann::json& j, WrapMode& out) {
    if (!j.is_string()) return false;
    const auto s = j.get<std::string>();
    // Default is read as Clamp, and WrapName writes both as "Clamp"; both hold the end values.
    if (s == "Clamp" || s == "Once" || s == "Default")
        out = WrapMode::Clamp;
    else if (s == "ClampForever")
        out = WrapMode::ClampForever;
    else if (s == "Loop")
        out = WrapMode::Loop;
    else if (s == "PingPong")
        out = WrapMode::PingPong;
    else
        return false;
    return true;
}

const char* WrapName(WrapMode m) {
    switch (m) {
    case WrapMode::Loop:
        return "Loop";
    case WrapMode::PingPong:
        return "PingPong";
    case WrapMode::ClampForever:
        return "ClampForever";
    default:
        return "Clamp";
    }
}

bool ParseNumber(const nlohmann::json& j, float& out) {
    if (j.is_number()) {
        // A number must come out finite as a float; an infinity is accepted only as one of the
        // strings below.
        out = j.get<float>();
        return std::isfinite(out);
    }
    if (j.is_string()) {
        const auto s = j.get<std::string>();
        if (s == "inf" || s == "Infinity")
            out = std::numeric_limits<float>::infinity();
        else if (s == "-inf" || s == "-Infinity")
            out = -std::numeric_limits<float>::infinity();
        else
            return false;
        return true;
    }
    return false;
}

// Keys by time, equal times in the order given. The game's curves come sorted: checking first
// spares the sort its buffer.
void SortByTime(Keyframe* begin, Keyframe* end) {
    auto earlier = [](const Keyframe& a, const Keyframe& b) { return a.time < b.time; };
    if (!std::is_sorted(begin, end, earlier)) std::stable_sort(begin, end, earlier);
}

} // namespace

AnimationCurve::AnimationCurve(std::initializer_list<Keyframe> keys) {
    SetKeys(keys);
}
AnimationCurve::AnimationCurve(const std::vector<Keyframe>& keys) {
    SetKeys(keys);
}
AnimationCurve::AnimationCurve(const AnimationCurve& o)
    : preWrapMode(o.preWrapMode), postWrapMode(o.postWrapMode) {
    Assign(o.data(), o.size_);
}
// The members start at their defaults, so the assignment finds an empty curve with no block to
// give back.
AnimationCurve::AnimationCurve(AnimationCurve&& o) noexcept
    : preWrapMode(o.preWrapMode), postWrapMode(o.postWrapMode) {
    *this = std::move(o);
}
AnimationCurve& AnimationCurve::operator=(const AnimationCurve& o) {
    if (this != &o) {
        Assign(o.data(), o.size_);
        preWrapMode = o.preWrapMode;
        postWrapMode = o.postWrapMode;
    }
    return *this;
}
AnimationCurve& AnimationCurve::operator=(AnimationCurve&& o) noexcept {
    if (this == &o) return *this;
    preWrapMode = o.preWrapMode;
    postWrapMode = o.postWrapMode;
    // Neither branch allocates, which lets the move be noexcept. A block changes owner, and the
    // source falls back to its own room, so only one curve releases it.
    if (o.capacity_ > kRoom) { // take the block
        Release();
        block_ = o.block_;
        capacity_ = o.capacity_;
        size_ = o.size_;
        o.block_ = nullptr;
        o.capacity_ = kRoom;
    } else {
        std::copy(o.room_, o.room_ + o.size_, data()); // fits: every curve has room for kRoom
        size_ = o.size_;
    }
    o.size_ = 0;
    return *this;
}
AnimationCurve::~AnimationCurve() {
    Release();
}

// The block goes back with the byte size it was allocated with. capacity_ must be reset along with
// the pointer, because data() would otherwise still choose block_.
void AnimationCurve::Release() noexcept {
    if (capacity_ > kRoom) detail::PoolRelease(block_, capacity_ * sizeof(Keyframe));
    block_ = nullptr;
    capacity_ = kRoom;
}

void AnimationCurve::Reserve(std::uint32_t n) {
    if (n <= capacity_) return;
    // At least doubling keeps repeated AddKey calls from allocating each time: a fifth key takes
    // the room from 4 to 8, while asking for 20 at once gives 20.
    const std::uint32_t room = std::max(n, capacity_ * 2);
    auto* block = static_cast<Keyframe*>(detail::PoolAllocate(room * sizeof(Keyframe)));
    // The keys are copied out before Release gives up the old block, and block_ and capacity_
    // change only after that.
    std::copy(data(), data() + size_, block);
    Release();
    block_ = block;
    capacity_ = room;
}

// When the curve has to grow, keys must not point into its own block, since Reserve releases that
// before the copy.
void AnimationCurve::Assign(const Keyframe* keys, std::uint32_t n) {
    if (n > capacity_) {
        size_ = 0; // nothing to keep
        Reserve(n);
    }
    std::copy(keys, keys + n, data());
    size_ = n;
}

AnimationCurve AnimationCurve::EaseInOut(float t0, float v0, float t1, float v1) {
    return AnimationCurve{Keyframe(t0, v0, 0, 0), Keyframe(t1, v1, 0, 0)};
}

AnimationCurve AnimationCurve::Linear(float t0, float v0, float t1, float v1) {
    // The slope is value per unit of time: (0, 1) to (2, 5) gives 2. Equal times get 0 instead of
    // a division by zero.
    const float slope = t1 != t0 ? (v1 - v0) / (t1 - t0) : 0.0f;
    return AnimationCurve{Keyframe(t0, v0, 0, slope), Keyframe(t1, v1, slope, 0)};
}

AnimationCurve AnimationCurve::Constant(float t0, float t1, float v) {
    return AnimationCurve{Keyframe(t0, v), Keyframe(t1, v)};
}

// Unlike AddKey, this keeps several keys of the same time, in the order given.
void AnimationCurve::SetKeys(std::span<const Keyframe> keys) {
    const auto n = static_cast<std::uint32_t>(keys.size());
    if (keys.data() == data())
        size_ = n; // its own first keys
    else
        Assign(keys.data(), n);
    SortByTime(data(), data() + size_);
}

int AnimationCurve::AddKey(Keyframe key) {
    const Keyframe* begin = data();
    // Finds the first key not earlier than the new one, which is both the insertion place and the
    // only place where an equal time needs checking.
    const Keyframe* it = std::lower_bound(begin, begin + size_, key.time,
                                          [](const Keyframe& k, float t) { return k.time < t; });
    if (it != begin + size_ && it->time == key.time) return -1;
    const auto at = static_cast<std::uint32_t>(it - begin);
    // Reserve may move the keys and leave the iterator dangling, so the place is kept as an index
    // and data() is read again.
    Reserve(size_ + 1);
    Keyframe* keys = data();
    // Shifts the tail up by one, last key first, because the ranges overlap.
    std::copy_backward(keys + at, keys + size_, keys + size_ + 1);
    keys[at] = key;
    ++size_;
    return static_cast<int>(at);
}

void AnimationCurve::MoveKey(int index, Keyframe key) {
    if (index < 0 || index >= length()) return;
    // Removing first lets the key keep its own time, which AddKey would otherwise refuse as taken.
    // The key's index may change.
    RemoveKey(index);
    AddKey(key);
}

void AnimationCurve::RemoveKey(int index) {
    if (index < 0 || index >= length()) return;
    Keyframe* keys = data();
    std::copy(keys + index + 1, keys + size_, keys + index);
    --size_;
}

float AnimationCurve::Evaluate(float time) const {
    const std::span<const Keyframe> k = keys();
    if (k.empty()) return 0.0f;
    if (k.size() == 1) return k[0].value;
    const float t0 = k.front().time;
    const float t1 = k.back().time;
    const float span = t1 - t0;
    // An infinite time gives an end value whatever the wrap mode, as fmod could not fold it; NaN
    // fails the comparison and gives the first value.
    if (!std::isfinite(time)) return time > 0 ? k.back().value : k.front().value;
    if (time < t0 || time > t1) {
        const WrapMode mode = time < t0 ? preWrapMode : postWrapMode;
        if (IsHold(mode) || span <= 0.0f) return time < t0 ? k.front().value : k.back().value;
        // Folds the time into one period, which for PingPong is there and back. With keys from 0
        // to 2, Loop takes 5 to 1 and -0.5 to 1.5; PingPong takes 3 to 1, on the way back.
        float u = std::fmod(time - t0, mode == WrapMode::PingPong ? 2.0f * span : span);
        if (u < 0) u += mode == WrapMode::PingPong ? 2.0f * span : span;
        if (mode == WrapMode::PingPong && u > span) u = 2.0f * span - u;
        time = t0 + u;
    }
    // Finds the first key strictly later, so a time exactly on a key starts that key's segment,
    // and of several keys at one time the last counts.
    auto it = std::upper_bound(k.begin(), k.end(), time,
                               [](float t, const Keyframe& key) { return t < key.time; });
    if (it == k.begin()) return k.front().value;
    if (it == k.end()) return k.back().value;
    const Keyframe& a = *(it - 1);
    const Keyframe& b = *it;
    const float dt = b.time - a.time;
    if (dt <= 0.0f) return b.value;
    if (!std::isfinite(a.outTangent) || !std::isfinite(b.inTangent)) return a.value; // a step
    // s runs from 0 to 1 across the segment. Tangents are slopes per unit of time, hence the
    // factor dt. From value 0 to 1 with flat tangents, s = 0.25 gives h01 = 0.15625.
    const float s = (time - a.time) / dt;
    const float s2 = s * s;
    const float s3 = s2 * s;
    const float h00 = 2 * s3 - 3 * s2 + 1;
    const float h10 = s3 - 2 * s2 + s;
    const float h01 = -2 * s3 + 3 * s2;
    const float h11 = s3 - s2;
    return h00 * a.value + h10 * dt * a.outTangent + h01 * b.value + h11 * dt * b.inTangent;
}

bool AnimationCurve::FromJson(const nlohmann::json& j, AnimationCurve& out, std::string* error) {
    auto fail = [&](const std::string& why) {
        if (error) *error = why;
        out = AnimationCurve{};
        return false;
    };
    // A bare list is taken as the keys themselves, and the wrap modes stay at Clamp.
    const nlohmann::json* keys = &j;
    AnimationCurve c;
    if (j.is_object()) {
        if (!j.contains("keys")) return fail("curve has no \"keys\"");
        keys = &j["keys"];
        if (j.contains("preWrapMode") && !ParseWrap(j["preWrapMode"], c.preWrapMode))
            return fail("bad preWrapMode");
        if (j.contains("postWrapMode") && !ParseWrap(j["postWrapMode"], c.postWrapMode))
            return fail("bad postWrapMode");
    }
    if (!keys->is_array()) return fail("curve keys are not a list");
    // Makes room for all keys at once; the loop below depends on it, as it writes at size_ without
    // checking the capacity.
    c.Reserve(static_cast<std::uint32_t>(keys->size()));
    for (const auto& k : *keys) {
        Keyframe key;
        if (k.is_array()) {
            if (k.size() < 2 || k.size() > 4) return fail("a key needs 2 to 4 numbers");
            // ParseNumber lets infinities through for the tangents' sake, so time and value are
            // checked again.
            if (!ParseNumber(k[0], key.time) || !ParseNumber(k[1], key.value) ||
                !std::isfinite(key.time) || !std::isfinite(key.value))
                return fail("bad key time or value");
            if (k.size() > 2 && !ParseNumber(k[2], key.inTangent)) return fail("bad inTangent");
            if (k.size() > 3 && !ParseNumber(k[3], key.outTangent)) return fail("bad outTangent");
        } else if (k.is_object()) {
            if (!k.contains("time") || !k.contains("value") || !ParseNumber(k["time"], key.time) ||
                !ParseNumber(k["value"], key.value) || !std::isfinite(key.time) ||
                !std::isfinite(key.value))
                return fail("bad key time or value");
            if (k.contains("inTangent") && !ParseNumber(k["inTangent"], key.inTangent))
                return fail("bad inTangent");
            if (k.contains("outTangent") && !ParseNumber(k["outTangent"], key.outTangent))
                return fail("bad outTangent");
        } else {
            return fail("a key is neither a list nor an object");
        }
        c.data()[c.size_++] = key;
    }
    SortByTime(c.data(), c.data() + c.size_);
    out = std::move(c);
    return true;
}

nlohmann::json AnimationCurve::ToJson() const {
    nlohmann::json keys = nlohmann::json::array();
    auto num = [](float v) -> nlohmann::json {
        // JSON has no infinity, so a step's tangent is written as the string that ParseNumber
        // reads back.
        if (std::isinf(v)) return v > 0 ? "inf" : "-inf";
        return v;
    };
    for (const auto& k : this->keys())
        keys.push_back({k.time, k.value, num(k.inTangent), num(k.outTangent)});
    return {{"keys", keys},
            {"preWrapMode", WrapName(preWrapMode)},
            {"postWrapMode", WrapName(postWrapMode)}};
}

} // namespace engine
