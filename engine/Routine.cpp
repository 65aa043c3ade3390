// The routine scheduler and delayed Invokes.
#include "engine/Routine.h"

#include <cmath>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/Debug.h"
#include "engine/Object.h"
#include "engine/Time.h"
#include "engine/detail/Core.h"

namespace engine {

namespace detail {

struct RoutineEntry {
    // What the routine pass reads for every entry every frame comes first, in one cache line.
    bool running = false;
    bool finished = false;
    bool stopRequested = false;
    WaitKind kind = WaitKind::None;
    int frame = 0;
    std::uint64_t serial = 0;
    double due = 0;
    Ref<Component> owner;
    std::coroutine_handle<> resumeAt;
    Routine::Handle top;
    std::uint64_t id = 0;
    const Component* ownerKey = nullptr; // identity for lookups after the owner is gone
    std::string name;
    std::function<bool()> predicate;
    AsyncOperation operation;
};

struct RoutineAccess {
    static Routine::Handle Release(Routine& r) { return r.release(); }
};

namespace {

struct InvokeEntry {
    Ref<Component> owner;
    const Component* ownerKey = nullptr;
    std::string name;
    double due = 0;
    int frame = 0;
    bool done = false;
};

struct Scheduler {
    std::vector<std::unique_ptr<RoutineEntry>> active;
    // activeOwners[i] is active[i]'s ownerKey: every destroyed or disabled component asks for
    // its routines, and a scan of this list stays in a few cache lines instead of visiting
    // every entry.
    std::vector<const Component*> activeOwners;
    std::vector<std::unique_ptr<RoutineEntry>> spare;
    std::vector<InvokeEntry> invokes;
    std::uint64_t nextId = 1;
    std::uint64_t passSerial = 1;
    bool inPass = false;
    bool finishedSinceCompact = false; // most passes end no routine and leave the list as it is
    // A routine began an EndOfFrame wait since the last end-of-frame pass looked at the list:
    // no other wait resumes there, so without one that pass has nothing to do.
    bool endOfFrameWaits = false;
};

// Constant-initialised (empty lists), so it needs no first-use check when reached, which
// happens on every component's destruction and several times a frame, and it outlives every
// object made at start-up.
constinit Scheduler g_scheduler;

Scheduler& S() {
    return g_scheduler;
}

void Finish(RoutineEntry& e) {
    if (e.finished && !e.top) return;
    e.finished = true;
    S().finishedSinceCompact = true;
    if (e.top) {
        if (e.top.promise().error) {
            try {
                std::rethrow_exception(e.top.promise().error);
            } catch (const std::exception& ex) {
                Debug::LogError("Routine '" + e.name + "' ended by an error: " + ex.what());
            } catch (...) {
                Debug::LogError("Routine '" + e.name + "' ended by an unknown error");
            }
        }
        Routine::Handle h = e.top;
        e.top = nullptr;
        h.destroy(); // nested routines are destroyed with the frames that await them
    }
    e.resumeAt = nullptr;
    e.predicate = nullptr;
    e.operation = {};
    e.owner.reset();
}

void Step(RoutineEntry& e) {
    e.running = true;
    e.kind = WaitKind::None;
    e.resumeAt.resume();
    e.running = false;
    if (!e.top || e.top.done() || e.stopRequested) Finish(e);
}

void Stop(RoutineEntry& e) {
    if (e.finished) return;
    if (e.running) {
        e.stopRequested = true; // ends at its next wait
    } else {
        Finish(e);
    }
}

bool OwnerLive(const RoutineEntry& e) {
    const Component* owner = e.owner.get();
    return owner && owner->gameObject().activeInHierarchy();
}

bool Ready(RoutineEntry& e, bool endOfFrame, std::uint64_t serial) {
    if (e.serial >= serial) return false; // began waiting during this pass
    if (e.kind == WaitKind::EndOfFrame) return endOfFrame;
    if (endOfFrame || Time::frameCount() <= e.frame) return false;
    switch (e.kind) {
    case WaitKind::NextFrame:
        return true;
    case WaitKind::Seconds:
        return Time::Reached(Time::timeAsDouble(), e.due);
    case WaitKind::Realtime:
        return Time::Reached(Time::realtimeAsDouble(), e.due);
    case WaitKind::Until:
        return !e.predicate || e.predicate();
    case WaitKind::While:
        return !e.predicate || !e.predicate();
    case WaitKind::Async:
        return e.operation.isDone();
    default:
        return false;
    }
}

void Compact() {
    Scheduler& s = S();
    if (!s.finishedSinceCompact) return;
    s.finishedSinceCompact = false;
    std::size_t j = 0;
    for (std::size_t i = 0; i < s.active.size(); ++i) {
        if (s.active[i]->finished) {
            s.spare.push_back(std::move(s.active[i]));
        } else {
            if (i != j) {
                s.active[j] = std::move(s.active[i]);
                s.activeOwners[j] = s.activeOwners[i];
            }
            ++j;
        }
    }
    s.active.resize(j);
    s.activeOwners.resize(j);
}

void RunInvokes() {
    Scheduler& s = S();
    double now = Time::timeAsDouble();
    int frame = Time::frameCount();
    std::size_t n = s.invokes.size();
    for (std::size_t i = 0; i < n; ++i) {
        InvokeEntry& inv = s.invokes[i];
        if (inv.done || frame <= inv.frame || !Time::Reached(now, inv.due)) continue;
        inv.done = true;
        Component* c = inv.owner.get();
        if (!c) continue;
        std::string name = inv.name; // the list may grow while the handler runs
        if (!c->ReceiveMessage(name, {})) {
            Debug::LogError("Invoke: '" + c->gameObject().name + "' has no handler for '" + name +
                            "'");
        }
    }
    std::erase_if(s.invokes, [](const InvokeEntry& inv) { return inv.done || !inv.owner; });
}

} // namespace

bool SuspendOn(Routine::promise_type& promise, std::coroutine_handle<> resumeAt, WaitKind kind,
               double seconds, std::function<bool()>* predicate, const AsyncOperation* op) {
    RoutineEntry* e = promise.entry;
    if (!e) {
        Debug::LogError("A routine waited without being started by StartCoroutine");
        return false;
    }
    if (!std::isfinite(seconds) || seconds < 0) {
        if (!std::isfinite(seconds)) Debug::LogError("Routine '" + e->name + "': bad wait time");
        seconds = 0;
    }
    e->resumeAt = resumeAt;
    e->kind = kind;
    e->frame = Time::frameCount();
    e->serial = S().passSerial;
    if (kind == WaitKind::EndOfFrame) S().endOfFrameWaits = true;
    if (kind == WaitKind::Seconds) e->due = Time::timeAsDouble() + seconds;
    if (kind == WaitKind::Realtime) e->due = Time::realtimeAsDouble() + seconds;
    if (predicate) e->predicate = *predicate; // copied: a wait object may be awaited again
    if (op) e->operation = *op;
    return true;
}

RoutineHandle StartRoutine(Component& owner, std::string_view name, Routine routine) {
    if (!routine.valid()) {
        Debug::LogError("StartCoroutine: empty routine");
        return {};
    }
    if (!owner.alive()) return {};
    if (!owner.gameObject().activeInHierarchy()) {
        Debug::LogError("StartCoroutine: '" + owner.gameObject().name +
                        "' is inactive, so the routine '" + std::string(name) +
                        "' was not started");
        return {};
    }
    Scheduler& s = S();
    std::unique_ptr<RoutineEntry> owned;
    if (!s.spare.empty()) {
        owned = std::move(s.spare.back());
        s.spare.pop_back();
        *owned = RoutineEntry{};
    } else {
        owned = std::make_unique<RoutineEntry>();
    }
    RoutineEntry& e = *owned;
    e.id = s.nextId++;
    e.name = name;
    e.owner = &owner;
    e.ownerKey = &owner;
    CoreAccess::NoteRoutine(owner);
    e.top = RoutineAccess::Release(routine);
    e.top.promise().entry = &e;
    e.resumeAt = e.top;
    s.active.push_back(std::move(owned));
    s.activeOwners.push_back(&owner);
    RoutineHandle handle{e.id};
    Step(e);
    return handle;
}

void StopRoutine(RoutineHandle handle) {
    if (!handle) return;
    for (auto& e : S().active) {
        if (e->id == handle.id) {
            Stop(*e);
            return;
        }
    }
}

void StopRoutinesNamed(const Component& owner, std::string_view name) {
    for (auto& e : S().active) {
        if (e->ownerKey == &owner && !e->finished && e->name == name) Stop(*e);
    }
}

void StopRoutinesOf(const Component& owner) {
    if (!CoreAccess::HadRoutines(owner)) return; // none of the entries can be its own
    Scheduler& s = S();
    for (std::size_t i = 0; i < s.activeOwners.size(); ++i) {
        if (s.activeOwners[i] != &owner) continue;
        RoutineEntry& e = *s.active[i];
        if (!e.finished) Stop(e);
    }
}

void RunRoutinePass(bool endOfFrame) {
    Scheduler& s = S();
    std::uint64_t serial = ++s.passSerial;
    if (!endOfFrame) RunInvokes();
    const bool look = !endOfFrame || std::exchange(s.endOfFrameWaits, false);
    // Routines started during the pass wait for the next one.
    const std::size_t n = look ? s.active.size() : 0;
    for (std::size_t i = 0; i < n; ++i) {
        RoutineEntry& e = *s.active[i];
        if (e.finished || e.running) continue;
        // Destroying or deactivating the owner ends its routines at once (StopRoutinesOf), so
        // the owner is only confirmed before a wait condition or the routine's own code runs:
        // a waiting entry does not reach into its owner's object every pass.
        const bool predicate = e.kind == WaitKind::Until || e.kind == WaitKind::While;
        if (predicate && !OwnerLive(e)) {
            Finish(e);
            continue;
        }
        bool ready = false;
        try {
            ready = Ready(e, endOfFrame, serial);
        } catch (const std::exception& ex) {
            Debug::LogError("Routine '" + e.name + "': its wait condition failed: " + ex.what());
            Finish(e);
            continue;
        }
        if (!ready) continue;
        if (!predicate && !OwnerLive(e)) {
            Finish(e);
            continue;
        }
        Step(e);
    }
    ++s.passSerial; // waits begun after the pass count as begun before the next one
    Compact();
}

void ResetRoutines() {
    Scheduler& s = S();
    for (auto& e : s.active)
        Finish(*e);
    s.active.clear();
    s.activeOwners.clear();
    s.finishedSinceCompact = false;
    s.endOfFrameWaits = false;
    s.spare.clear();
    s.invokes.clear();
}

void AddInvoke(Component& owner, std::string_view name, float delay) {
    if (!owner.alive()) return;
    if (!std::isfinite(delay) || delay < 0) delay = 0;
    CoreAccess::NoteInvoke(owner);
    S().invokes.push_back({Ref<Component>(&owner), &owner, std::string(name),
                           Time::timeAsDouble() + delay, Time::frameCount(), false});
}

void CancelInvokes(const Component& owner, std::string_view name, bool all) {
    for (auto& inv : S().invokes) {
        if (inv.ownerKey == &owner && (all || inv.name == name)) inv.done = true;
    }
}

void CancelInvokesOf(const Component& owner) {
    // Asked on every component's destruction; most never had an invoke.
    if (!CoreAccess::HadInvokes(owner)) return; // none of the entries can be its own
    for (auto& inv : S().invokes) {
        if (inv.ownerKey == &owner) inv.done = true;
    }
}

bool HasInvoke(const Component& owner, std::string_view name) {
    for (const auto& inv : S().invokes) {
        if (inv.ownerKey == &owner && !inv.done && inv.owner && inv.name == name) return true;
    }
    return false;
}

} // namespace detail

// ---- Routine -------------------------------------------------------------------------------

std::coroutine_handle<> Routine::FinalAwaiter::await_suspend(Handle h) noexcept {
    if (auto c = h.promise().continuation) return c;
    return std::noop_coroutine();
}

Routine& Routine::operator=(Routine&& o) noexcept {
    if (this != &o) {
        if (handle_) handle_.destroy();
        handle_ = o.handle_;
        o.handle_ = nullptr;
    }
    return *this;
}

Routine::~Routine() {
    if (handle_) handle_.destroy();
}

std::coroutine_handle<> Routine::await_suspend(Handle parent) noexcept {
    handle_.promise().entry = parent.promise().entry;
    handle_.promise().continuation = parent;
    return handle_; // runs the nested routine now
}

void Routine::await_resume() {
    if (handle_ && handle_.promise().error) std::rethrow_exception(handle_.promise().error);
}

} // namespace engine
