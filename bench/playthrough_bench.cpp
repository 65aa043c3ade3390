// Whole levels played headless by the board's automatic step: frames per second of one level,
// and whole shipped levels per second. "sim_s_per_s" is simulated seconds per wall second.
// BM_SteadyPlayAllocations counts heap allocations per frame of steady play: from the end of
// each level's first counted move (past the first fill of the board) to the level's last frame
// (its teardown after that is left out; the whole run's figure holds it). With
// kSteadyPlayMustNotAllocate on, a steady frame that allocates fails the run, as the engine tick
// benchmark does.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <new>
#include <utility>
#include <vector>

#include "engine/Debug.h"
#include "engine/Time.h"
#include "level/LevelSession.h"

// Every heap allocation of the process, counted through a replaced operator new.
namespace {
std::size_t g_allocations = 0;
}
// The replacements pair malloc with free on purpose; GCC cannot see that across inlining.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
#endif
void* operator new(std::size_t size) {
    ++g_allocations;
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) {
    return operator new(size);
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

// Steady play makes no heap allocation over the shipped levels: one that does fails the run.
constexpr bool kSteadyPlayMustNotAllocate = true;

// Only levels that ended count, with their own wall time: a stalled run idles through its
// whole frame budget and is reported apart.
struct Tally {
    long frames = 0, levels = 0, stalled = 0;
    double wall = 0;
    bool Add(const LevelSession::Options& o, benchmark::State& state) {
        const auto t0 = std::chrono::steady_clock::now();
        const LevelOutcome r = LevelSession::PlayLevel(o);
        const double dt =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        if (r.end == PlayEnd::Error) {
            state.SkipWithError(r.error.c_str());
            return false;
        }
        if (r.end == PlayEnd::Stalled) {
            ++stalled;
            return true;
        }
        frames += r.frames;
        ++levels;
        wall += dt;
        return true;
    }
    void Report(benchmark::State& state) const {
        const double w = wall > 0 ? wall : 1;
        state.counters["frames_per_s"] = static_cast<double>(frames) / w;
        state.counters["sim_s_per_s"] = static_cast<double>(frames) * LevelSession::kStep / w;
        state.counters["levels_per_s"] = static_cast<double>(levels) / w;
        state.counters["stalled"] = static_cast<double>(stalled);
    }
};

void BM_PlayLevel(benchmark::State& state) {
    engine::Debug::SetEnabled(false);
    Tally t;
    unsigned seed = 1;
    for (auto _ : state) {
        LevelSession::Options o;
        o.level = static_cast<int>(state.range(0));
        o.seed = seed++;
        if (!t.Add(o, state)) return;
    }
    t.Report(state);
}
BENCHMARK(BM_PlayLevel)->Arg(1)->Arg(10)->Arg(20)->Unit(benchmark::kMillisecond);

void BM_AllShippedLevels(benchmark::State& state) {
    engine::Debug::SetEnabled(false);
    const std::vector<int> shipped = LevelSession::ShippedLevels();
    Tally t;
    for (auto _ : state) {
        for (int level : shipped) {
            LevelSession::Options o;
            o.level = level;
            if (!t.Add(o, state)) return;
        }
    }
    t.Report(state);
}
BENCHMARK(BM_AllShippedLevels)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_SteadyPlayAllocations(benchmark::State& state) {
    engine::Debug::SetEnabled(false);
    const std::vector<int> shipped = LevelSession::ShippedLevels();
    std::size_t allocations = 0, allAllocations = 0;
    long frames = 0, allFrames = 0;
    for (auto _ : state) {
        for (int level : shipped) {
            LevelSession::Options o;
            o.level = level;
            std::size_t atFirstMove = 0;
            long frameAtFirstMove = -1;
            o.onMove = [&](const LevelMove& m) {
                if (m.number != 1) return;
                atFirstMove = g_allocations;
                frameAtFirstMove = engine::Time::frameCount();
            };
            const std::size_t before = g_allocations;
            // Counted to the level's last frame: the session's teardown after it (the engine
            // reset that destroys the scene) is not a frame of play.
            std::size_t atEnd = 0;
            LevelOutcome r;
            {
                LevelSession session(std::move(o));
                while (session.Step()) {
                }
                atEnd = g_allocations;
                r = session.Outcome();
            }
            if (r.end == PlayEnd::Error) {
                state.SkipWithError(r.error.c_str());
                return;
            }
            allAllocations += g_allocations - before;
            allFrames += r.frames;
            if (frameAtFirstMove < 0) continue; // no move counted: all of it was the first fill
            allocations += atEnd - atFirstMove;
            // The engine's clock starts anew with each level, on the level's first frame.
            frames += r.frames - frameAtFirstMove;
        }
    }
    state.counters["allocs_per_frame"] =
        frames ? static_cast<double>(allocations) / static_cast<double>(frames) : 0.0;
    state.counters["steady_frames"] = static_cast<double>(frames);
    state.counters["allocs_per_frame_all"] =
        allFrames ? static_cast<double>(allAllocations) / static_cast<double>(allFrames) : 0.0;
    if (kSteadyPlayMustNotAllocate && allocations != 0)
        state.SkipWithError("steady play allocated on the heap");
}
BENCHMARK(BM_SteadyPlayAllocations)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

BENCHMARK_MAIN();
