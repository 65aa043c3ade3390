#include "engine/Curve.h"

#include <algorithm>
#include <cmath>

#include <nlohmann/json.hpp>

namespace engine {
namespace {

bool IsHold(WrapMode m) {
    return m == WrapMode::Default || m == WrapMode::Once || m == WrapMode::ClampForever;
}

bool ParseWrap(const nlohmann::json& j, WrapMode& out) {
    if (!j.is_string()) return false;
    const auto s = j.get<std::string>();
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

} // namespace

AnimationCurve::AnimationCurve(std::initializer_list<Keyframe> keys) {
    SetKeys(keys);
}
AnimationCurve::AnimationCurve(std::vector<Keyframe> keys) {
    SetKeys(std::move(keys));
}

AnimationCurve AnimationCurve::EaseInOut(float t0, float v0, float t1, float v1) {
    return AnimationCurve{Keyframe(t0, v0, 0, 0), Keyframe(t1, v1, 0, 0)};
}

AnimationCurve AnimationCurve::Linear(float t0, float v0, float t1, float v1) {
    const float slope = t1 != t0 ? (v1 - v0) / (t1 - t0) : 0.0f;
    return AnimationCurve{Keyframe(t0, v0, 0, slope), Keyframe(t1, v1, slope, 0)};
}

AnimationCurve AnimationCurve::Constant(float t0, float t1, float v) {
    return AnimationCurve{Keyframe(t0, v), Keyframe(t1, v)};
}

void AnimationCurve::SetKeys(std::vector<Keyframe> keys) {
    keys_ = std::move(keys);
    std::stable_sort(keys_.begin(), keys_.end(),
                     [](const Keyframe& a, const Keyframe& b) { return a.time < b.time; });
}

int AnimationCurve::AddKey(Keyframe key) {
    auto it = std::lower_bound(keys_.begin(), keys_.end(), key.time,
                               [](const Keyframe& k, float t) { return k.time < t; });
    if (it != keys_.end() && it->time == key.time) return -1;
    it = keys_.insert(it, key);
    return static_cast<int>(it - keys_.begin());
}

void AnimationCurve::MoveKey(int index, Keyframe key) {
    if (index < 0 || index >= length()) return;
    keys_.erase(keys_.begin() + index);
    AddKey(key);
}

void AnimationCurve::RemoveKey(int index) {
    if (index < 0 || index >= length()) return;
    keys_.erase(keys_.begin() + index);
}

float AnimationCurve::Evaluate(float time) const {
    if (keys_.empty()) return 0.0f;
    if (keys_.size() == 1) return keys_[0].value;
    const float t0 = keys_.front().time;
    const float t1 = keys_.back().time;
    const float span = t1 - t0;
    if (!std::isfinite(time)) return time > 0 ? keys_.back().value : keys_.front().value;
    if (time < t0 || time > t1) {
        const WrapMode mode = time < t0 ? preWrapMode : postWrapMode;
        if (IsHold(mode) || span <= 0.0f)
            return time < t0 ? keys_.front().value : keys_.back().value;
        float u = std::fmod(time - t0, mode == WrapMode::PingPong ? 2.0f * span : span);
        if (u < 0) u += mode == WrapMode::PingPong ? 2.0f * span : span;
        if (mode == WrapMode::PingPong && u > span) u = 2.0f * span - u;
        time = t0 + u;
    }
    auto it = std::upper_bound(keys_.begin(), keys_.end(), time,
                               [](float t, const Keyframe& k) { return t < k.time; });
    if (it == keys_.begin()) return keys_.front().value;
    if (it == keys_.end()) return keys_.back().value;
    const Keyframe& a = *(it - 1);
    const Keyframe& b = *it;
    const float dt = b.time - a.time;
    if (dt <= 0.0f) return b.value;
    if (!std::isfinite(a.outTangent) || !std::isfinite(b.inTangent)) return a.value; // a step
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
    std::vector<Keyframe> list;
    for (const auto& k : *keys) {
        Keyframe key;
        if (k.is_array()) {
            if (k.size() < 2 || k.size() > 4) return fail("a key needs 2 to 4 numbers");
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
        list.push_back(key);
    }
    c.SetKeys(std::move(list));
    out = std::move(c);
    return true;
}

nlohmann::json AnimationCurve::ToJson() const {
    nlohmann::json keys = nlohmann::json::array();
    auto num = [](float v) -> nlohmann::json {
        if (std::isinf(v)) return v > 0 ? "inf" : "-inf";
        return v;
    };
    for (const auto& k : keys_)
        keys.push_back({k.time, k.value, num(k.inTangent), num(k.outTangent)});
    return {{"keys", keys},
            {"preWrapMode", WrapName(preWrapMode)},
            {"postWrapMode", WrapName(postWrapMode)}};
}

} // namespace engine
