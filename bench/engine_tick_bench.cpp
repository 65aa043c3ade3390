// Cost of one Engine::Tick and proof that the steady state allocates nothing.
//
// Every heap allocation of the process is counted through a replaced operator new; after a
// warm-up the timed frames must not allocate at all ("allocs_per_frame" is reported, and a
// run that allocates is marked as an error).
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <new>

#include "engine/Engine.h"
#include "engine/Object.h"
#include "engine/Routine.h"
#include "engine/Transform.h"
#include "engine/Tween.h"

namespace {
std::size_t g_allocations = 0;
}

// The replacements pair malloc with free on purpose; GCC cannot see that across inlining.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

void* operator new(std::size_t size) {
    ++g_allocations;
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) {
    return operator new(size);
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    ++g_allocations;
    return std::malloc(size ? size : 1);
}
void* operator new[](std::size_t size, const std::nothrow_t& t) noexcept {
    return operator new(size, t);
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete[](void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    std::free(p);
}

namespace {

using namespace engine;

constexpr float kStep = 1.0f / 60.0f;

struct Idle : Component {
    int frames = 0;
    void Update() override { ++frames; }
};

struct Mover : Component {};

Routine Bob(Transform* t) {
    for (;;) {
        t->localPosition.y += 1.0f;
        co_await NextFrame{};
        co_await WaitForSeconds{0.05f};
    }
}

void Populate(int idle, int moving, bool routines) {
    Engine::Reset();
    for (int i = 0; i < idle; ++i)
        GameObject::Create("Idle").AddComponent<Idle>();
    for (int i = 0; i < moving; ++i) {
        GameObject& go = GameObject::Create("Mover");
        Mover& m = go.AddComponent<Mover>();
        if (routines) {
            m.StartCoroutine(Bob(&go.transform()));
        } else {
            Tweens::LocalMove(go.transform(), Vector3(0, 100, 0), 1.0f)
                .SetLoops(-1, LoopType::Yoyo);
        }
    }
    for (int i = 0; i < 120; ++i)
        Engine::Tick(kStep); // warm up: pools and lists at size
}

void Measure(benchmark::State& state) {
    std::size_t before = g_allocations;
    std::int64_t frames = 0;
    for (auto _ : state) {
        Engine::Tick(kStep);
        ++frames;
    }
    std::size_t allocated = g_allocations - before;
    state.counters["allocs_per_frame"] =
        benchmark::Counter(frames ? double(allocated) / double(frames) : 0.0);
    if (allocated != 0) state.SkipWithError("the steady-state frame allocated on the heap");
}

void Run(benchmark::State& state, int idle, int moving, bool routines) {
    Populate(idle, moving, routines);
    Measure(state);
    Engine::Reset();
}

void BM_TickIdleComponentsAndTweens(benchmark::State& state) {
    Run(state, 1000, 200, false);
}
BENCHMARK(BM_TickIdleComponentsAndTweens);

void BM_TickIdleComponentsAndRoutines(benchmark::State& state) {
    Run(state, 1000, 200, true);
}
BENCHMARK(BM_TickIdleComponentsAndRoutines);

// The parts of the first figure on their own, to tell where its time goes: the idle
// components, the tweens, and a frame with nothing in it.
void BM_TickIdleComponentsOnly(benchmark::State& state) {
    Run(state, 1000, 0, false);
}
BENCHMARK(BM_TickIdleComponentsOnly);

void BM_TickTweensOnly(benchmark::State& state) {
    Run(state, 0, 200, false);
}
BENCHMARK(BM_TickTweensOnly);

void BM_TickEmpty(benchmark::State& state) {
    Run(state, 0, 0, false);
}
BENCHMARK(BM_TickEmpty);

} // namespace

BENCHMARK_MAIN();
