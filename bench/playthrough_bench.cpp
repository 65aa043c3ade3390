// Whole levels played headless by the board's automatic step: frames per second of one level,
// and whole shipped levels per second. "sim_s_per_s" is simulated seconds per wall second.
#include <benchmark/benchmark.h>

#include <chrono>
#include <vector>

#include "engine/Debug.h"
#include "level/LevelSession.h"

namespace {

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
        if (r.end == LevelEnd::Error) {
            state.SkipWithError(r.error.c_str());
            return false;
        }
        if (r.end == LevelEnd::Stalled) {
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

} // namespace

BENCHMARK_MAIN();
