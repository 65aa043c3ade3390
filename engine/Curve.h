#pragma once
// AnimationCurve: keyframed float curve with cubic Hermite segments, as authored curves are
// stored in the data files. Outside its keys the curve follows its wrap modes; the default
// (Clamp) holds the end keys' values.
//
// Data format (JSON): {"keys": [[time, value, inTangent, outTangent], ...] or
// [{"time":..,"value":..,"inTangent":..,"outTangent":..}, ...],
//  "preWrapMode": "Clamp"|"Once"|"ClampForever"|"Loop"|"PingPong", "postWrapMode": ...}.
// A tangent written as the string "inf" makes the segment a step.
//
// Tweens take their curve ease as a copy, and the game's curves have two to five keys: a
// curve keeps up to kRoom keys in room of its own, so making or copying one of those asks for
// no memory; longer ones take a block from the engine's pools.
#include <cstdint>
#include <initializer_list>
#include <limits>
#include <span>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace engine {

enum class WrapMode { Default = 0, Once = 1, Loop = 2, PingPong = 4, ClampForever = 8, Clamp = 1 };

struct Keyframe {
    float time = 0.0f;
    float value = 0.0f;
    float inTangent = 0.0f;
    float outTangent = 0.0f;

    Keyframe() = default;
    Keyframe(float t, float v) : time(t), value(v) {}
    Keyframe(float t, float v, float inT, float outT)
        : time(t), value(v), inTangent(inT), outTangent(outT) {}
};

class AnimationCurve {
public:
    static constexpr int kRoom = 4;

    AnimationCurve() = default;
    AnimationCurve(std::initializer_list<Keyframe> keys);
    explicit AnimationCurve(const std::vector<Keyframe>& keys);
    AnimationCurve(const AnimationCurve& o);
    AnimationCurve(AnimationCurve&& o) noexcept;
    AnimationCurve& operator=(const AnimationCurve& o);
    AnimationCurve& operator=(AnimationCurve&& o) noexcept;
    ~AnimationCurve();

    // (t0, v0) to (t1, v1) with flat tangents: 3t^2 - 2t^3 on the unit square.
    static AnimationCurve EaseInOut(float t0, float v0, float t1, float v1);
    static AnimationCurve Linear(float t0, float v0, float t1, float v1);
    static AnimationCurve Constant(float t0, float t1, float v);

    // Reads the data format above. On bad input returns false, sets *error and leaves out empty.
    static bool FromJson(const nlohmann::json& j, AnimationCurve& out,
                         std::string* error = nullptr);
    nlohmann::json ToJson() const;

    float Evaluate(float time) const;

    int AddKey(Keyframe key); // keeps keys sorted by time; returns the index, -1 if the time exists
    int AddKey(float time, float value) { return AddKey(Keyframe(time, value)); }
    void MoveKey(int index, Keyframe key);
    void RemoveKey(int index);
    std::span<const Keyframe> keys() const { return {data(), size_}; }
    void SetKeys(std::span<const Keyframe> keys);
    /// No keys; the storage is kept for the next ones.
    void Clear() { size_ = 0; }
    int length() const { return static_cast<int>(size_); }
    const Keyframe& operator[](int i) const { return data()[i]; }

    WrapMode preWrapMode = WrapMode::Clamp;
    WrapMode postWrapMode = WrapMode::Clamp;

private:
    Keyframe* data() { return capacity_ > kRoom ? block_ : room_; }
    const Keyframe* data() const { return capacity_ > kRoom ? block_ : room_; }
    void Reserve(std::uint32_t n); // room for n keys, the present ones kept
    void Assign(const Keyframe* keys, std::uint32_t n);
    void Release() noexcept;

    std::uint32_t size_ = 0;
    std::uint32_t capacity_ = kRoom; // over kRoom: the keys are in block_
    Keyframe* block_ = nullptr;
    Keyframe room_[kRoom];
};

} // namespace engine
