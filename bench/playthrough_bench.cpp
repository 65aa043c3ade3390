// Whole levels played headless by the board's automatic step: frames per second of one level,
// and whole shipped levels per second. "sim_s_per_s" is simulated seconds per wall second.
#include <benchmark/benchmark.h>

#include <vector>

#include "app/HeadlessRun.h"
#include "engine/Debug.h"

// The runner belongs to the executable; this program builds it in.
#include "app/HeadlessRun.cpp"

namespace {

void Report(benchmark::State& state, long frames, long levels) {
    state.counters["frames_per_s"] =
        benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kIsRate);
    state.counters["sim_s_per_s"] = benchmark::Counter(
        static_cast<double>(frames) * headless::kStep, benchmark::Counter::kIsRate);
    state.counters["levels_per_s"] =
        benchmark::Counter(static_cast<double>(levels), benchmark::Counter::kIsRate);
}

void BM_PlayLevel(benchmark::State& state) {
    engine::Debug::SetEnabled(false);
    long frames = 0, levels = 0;
    unsigned seed = 1;
    for (auto _ : state) {
        headless::Options o;
        o.level = static_cast<int>(state.range(0));
        o.seed = seed++;
        const headless::Result r = headless::PlayLevel(o);
        if (r.end == headless::End::Error) {
            state.SkipWithError(r.error.c_str());
            break;
        }
        frames += r.frames;
        ++levels;
    }
    Report(state, frames, levels);
}
BENCHMARK(BM_PlayLevel)->Arg(1)->Arg(10)->Arg(20)->Unit(benchmark::kMillisecond);

void BM_AllShippedLevels(benchmark::State& state) {
    engine::Debug::SetEnabled(false);
    const std::vector<int> shipped = headless::ShippedLevels();
    long frames = 0, levels = 0;
    for (auto _ : state) {
        for (int level : shipped) {
            headless::Options o;
            o.level = level;
            const headless::Result r = headless::PlayLevel(o);
            if (r.end == headless::End::Error) {
                state.SkipWithError(r.error.c_str());
                return;
            }
            frames += r.frames;
            ++levels;
        }
    }
    Report(state, frames, levels);
}
BENCHMARK(BM_AllShippedLevels)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

BENCHMARK_MAIN();
