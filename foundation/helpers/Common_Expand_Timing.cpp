// Delayed calls, tap guards and stopwatches.

#include <cmath>
#include <limits>
#include <string>
#include <string_view>
#include <unordered_map>

#include "engine/Debug.h"
#include "engine/Engine.h"
#include "engine/Time.h"
#include "engine/Tween.h"
#include "engine/detail/PoolMemory.h"
#include "foundation/helpers/Common_Expand.h"
#include "foundation/tuning/M_Functions.h"

namespace {

// Text keys looked up without building a string (the guard runs every frame).
struct KeyHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
};
// The keys and nodes live in the engine's block pools: a guard first met in play (a skill's
// voice, a booster's tap) adds its key without asking the heap.
using TimeKey = engine::detail::PoolString;
using TimeTable =
    std::unordered_map<TimeKey, double, KeyHash, std::equal_to<>,
                       engine::detail::PoolAllocator<std::pair<const TimeKey, double>>>;

TimeTable& TimeLockList() {
    static TimeTable table(32);
    return table;
}

TimeTable& DTimeList() {
    static TimeTable table(16);
    return table;
}

// The real clock starts again at an engine reset: stamps of the run before would lock the
// guards of the new run until its clock caught up with them.
// The keys are kept (each is built once, not again in every run): a cleared stamp reads as
// never set.
constexpr double kUnset = std::numeric_limits<double>::quiet_NaN();

void Unset(TimeTable& table) {
    for (auto& entry : table)
        entry.second = kUnset;
}

[[maybe_unused]] const bool kClearedAtReset = [] {
    engine::Engine::OnReset("Common_Expand.timeTables", [] {
        Unset(TimeLockList());
        Unset(DTimeList());
    });
    return true;
}();

// The stamp under a key, when one is set.
const double* StampOf(const TimeTable& table, std::string_view key) {
    auto it = table.find(key);
    return it == table.end() || std::isnan(it->second) ? nullptr : &it->second;
}

void SetStamp(TimeTable& table, std::string_view key, double now) {
    if (auto it = table.find(key); it != table.end())
        it->second = now;
    else
        table.emplace(TimeKey(key), now);
}

double RealNow() {
    return engine::Time::realtimeAsDouble();
}

} // namespace

void Common_Expand::delayCall(engine::Component* owner, Action action, float delayTime) {
    if (!action || owner == nullptr || !owner->alive()) return;
    if (delayTime == 0.0f) {
        action();
        return;
    }
    // A plain timer, deliberately not linked to the owner: only the check when it fires sees a
    // destroyed owner, and a global tween kill drops it with the rest.
    engine::Tweens::DelayedCall(delayTime, std::move(action), owner, [] {
        if (M_Functions::IsTestMod())
            engine::Debug::Log("delayCall: the object of the delayed call no longer exists");
    });
}

void Common_Expand::delayCall(engine::Component* owner, Action action, int frameNum) {
    if (!action || owner == nullptr || !owner->alive()) return;
    owner->StartCoroutine(coDelayCallFrame(std::move(action), frameNum));
}

engine::Routine Common_Expand::coDelayCall(Action action, float delayTime) {
    co_await engine::WaitForSeconds{delayTime};
    if (action) action();
}

engine::Routine Common_Expand::coDelayCallFrame(Action action, int frameNum) {
    const int count = frameNum <= 0 ? 1 : frameNum;
    for (int waited = 0; waited < count; ++waited)
        co_await engine::NextFrame{};
    if (action) action();
}

bool Common_Expand::isTimeLock(std::string_view key, float lockTime) {
    TimeTable& table = TimeLockList();
    const double now = RealNow();
    const double* stamp = StampOf(table, key);
    const double last = stamp ? *stamp : -3600.0;
    if (now - last < static_cast<double>(lockTime)) return true;
    SetStamp(table, key, now);
    return false;
}

void Common_Expand::ResetTimeLock(std::string_view key) {
    TimeTable& table = TimeLockList();
    if (auto it = table.find(key); it != table.end() && !std::isnan(it->second))
        it->second = RealNow();
}

void Common_Expand::timeStart(std::string_view key) {
    SetStamp(DTimeList(), key, RealNow());
}

float Common_Expand::timeEnd(std::string_view key) {
    const double* stamp = StampOf(DTimeList(), key);
    const double start = stamp ? *stamp : 0.0;
    const auto seconds = static_cast<float>(RealNow() - start);
    logConsole(std::string(key) + ": " + std::to_string(seconds));
    return seconds;
}
