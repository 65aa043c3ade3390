#pragma once
// Routines: C++20 coroutines stepped by the frame loop.
//
//   engine::Routine Blink(Ref<Image> image) {
//       for (int i = 0; i < 3; ++i) {
//           co_await WaitForSeconds{0.4f};
//           if (!image) co_return;
//           ...
//       }
//       co_await NextFrame{};
//       co_await Fade(image);                 // a nested routine, run to its end
//   }
//   RoutineHandle h = StartCoroutine("Blink", Blink(image));
//
// A routine runs up to its first wait inside StartCoroutine. Later steps run in the routines
// stage of a frame (after Update), except EndOfFrame waits, which resume in the end-of-frame
// stage. Every wait except EndOfFrame resumes on a later frame than the one it began in:
//   NextFrame               the next frame
//   WaitForSeconds{s}       the first later frame whose scaled time is at or past start + s
//   WaitForSecondsRealtime  the same on unscaled real time
//   WaitUntil{pred} / WaitWhile{pred}  checked once per frame from the next frame on
//   co_await AsyncOperation the first later frame at which it is done
//   EndOfFrame              this frame's end-of-frame stage (the next one's if already in it)
// Times are compared with Time::kTolerance (see Time.h), so 0.4 s at a 1/60 step is frame 24.
//
// A routine ends when it returns, when stopped, or when its component's object is destroyed
// or deactivated. An exception escaping a routine ends it with a logged error.

#include <coroutine>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <functional>

#include "engine/AsyncOperation.h"

namespace engine {

namespace detail {
struct RoutineEntry;
void* PoolAllocate(std::size_t size); // see Object.h
void PoolRelease(void* p, std::size_t size) noexcept;
struct RoutineAccess;
} // namespace detail

/// Identifies a started routine; empty when starting failed.
struct RoutineHandle {
    std::uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
    bool operator==(const RoutineHandle&) const = default;
};

class Routine {
public:
    struct promise_type;
    using Handle = std::coroutine_handle<promise_type>;

    struct FinalAwaiter {
        bool await_ready() const noexcept { return false; }
        std::coroutine_handle<> await_suspend(Handle h) noexcept;
        void await_resume() const noexcept {}
    };

    struct promise_type {
        detail::RoutineEntry* entry = nullptr;
        std::coroutine_handle<> continuation; // the routine awaiting this one
        std::exception_ptr error;

        Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() noexcept {}
        void unhandled_exception() noexcept { error = std::current_exception(); }
        // Frames come from the engine's per-size pools: routines are made and ended all the
        // time (a delayed call, each step of an effect), and a freed frame serves the next one.
        static void* operator new(std::size_t size) { return detail::PoolAllocate(size); }
        static void operator delete(void* p, std::size_t size) noexcept {
            detail::PoolRelease(p, size);
        }
    };

    Routine() = default;
    Routine(Routine&& o) noexcept : handle_(o.handle_) { o.handle_ = nullptr; }
    Routine& operator=(Routine&& o) noexcept;
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine();

    bool valid() const { return static_cast<bool>(handle_); }

    // Awaiting a nested routine: it starts at once and the caller resumes when it ends.
    bool await_ready() const noexcept { return !handle_ || handle_.done(); }
    std::coroutine_handle<> await_suspend(Handle parent) noexcept;
    void await_resume();

private:
    friend struct detail::RoutineAccess;
    explicit Routine(Handle h) : handle_(h) {}
    Handle release() {
        Handle h = handle_;
        handle_ = nullptr;
        return h;
    }
    Handle handle_;
};

namespace detail {
enum class WaitKind { None, NextFrame, Seconds, Realtime, EndOfFrame, Until, While, Async };
/// Records what the routine waits for; false when the awaiting coroutine is not scheduled.
bool SuspendOn(Routine::promise_type& promise, std::coroutine_handle<> resumeAt, WaitKind kind,
               double seconds, std::function<bool()>* predicate, const AsyncOperation* op);
} // namespace detail

struct NextFrame {
    bool await_ready() const noexcept { return false; }
    bool await_suspend(Routine::Handle h) const {
        return detail::SuspendOn(h.promise(), h, detail::WaitKind::NextFrame, 0, nullptr, nullptr);
    }
    void await_resume() const noexcept {}
};

struct EndOfFrame {
    bool await_ready() const noexcept { return false; }
    bool await_suspend(Routine::Handle h) const {
        return detail::SuspendOn(h.promise(), h, detail::WaitKind::EndOfFrame, 0, nullptr, nullptr);
    }
    void await_resume() const noexcept {}
};

/// Waits `seconds` of scaled time (Time::timeScale applies).
struct WaitForSeconds {
    float seconds = 0;
    bool await_ready() const noexcept { return false; }
    bool await_suspend(Routine::Handle h) const {
        return detail::SuspendOn(h.promise(), h, detail::WaitKind::Seconds, seconds, nullptr,
                                 nullptr);
    }
    void await_resume() const noexcept {}
};

/// Waits `seconds` of unscaled real time.
struct WaitForSecondsRealtime {
    float seconds = 0;
    bool await_ready() const noexcept { return false; }
    bool await_suspend(Routine::Handle h) const {
        return detail::SuspendOn(h.promise(), h, detail::WaitKind::Realtime, seconds, nullptr,
                                 nullptr);
    }
    void await_resume() const noexcept {}
};

struct WaitUntil {
    std::function<bool()> predicate;
    bool await_ready() const noexcept { return false; }
    bool await_suspend(Routine::Handle h) {
        return detail::SuspendOn(h.promise(), h, detail::WaitKind::Until, 0, &predicate, nullptr);
    }
    void await_resume() const noexcept {}
};

struct WaitWhile {
    std::function<bool()> predicate;
    bool await_ready() const noexcept { return false; }
    bool await_suspend(Routine::Handle h) {
        return detail::SuspendOn(h.promise(), h, detail::WaitKind::While, 0, &predicate, nullptr);
    }
    void await_resume() const noexcept {}
};

struct WaitForAsync {
    AsyncOperation operation;
    bool await_ready() const noexcept { return false; }
    bool await_suspend(Routine::Handle h) const {
        return detail::SuspendOn(h.promise(), h, detail::WaitKind::Async, 0, nullptr, &operation);
    }
    void await_resume() const noexcept {}
};

/// `co_await operation;` inside a routine waits for a scene or resource load.
inline WaitForAsync operator co_await(const AsyncOperation& operation) {
    return {operation};
}

} // namespace engine
