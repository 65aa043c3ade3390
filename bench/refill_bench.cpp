// One whole refill on a full board with holes, cross walls and a portal: the time from the
// start of the refill routine to its hand-over to the match check, the frames it takes, and
// heap allocations per frame (all frames, and the frames in which no new item entered).
// Also the fall-path search of every cell of that board and the shuffle's deals.

#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <new>
#include <string>
#include <utility>
#include <vector>

#include "engine/Debug.h"
#include "engine/Random.h"
#include "engine/Engine.h"
#include "level/BoardRig.h"

#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
#endif

static std::atomic<long> g_allocations{0};
void* operator new(std::size_t n) {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}

namespace {

constexpr float kStep = 1.f / 60.f;

// A full board: two holes (#), a blocked cell, walls under (3..5, 6) and a portal from (7, 2)
// to (1, 7). Cells marked empty are cleared before each refill.
struct RefillBoard : BoardRig {
    RefillBoard() {
        SetColumnTops(8);
        engine::Engine::Tick(kStep);
        AddPortal(1, {7, 2}, {1, 7});
        std::vector<std::pair<int, int>> walls;
        for (int x = 3; x <= 5; ++x)
            walls.emplace_back(6 * 10 + x, 3); // edge above row 5
        SetCrossWalls(walls, 160);
    }
    void Fill() {
        std::vector<std::string> rows;
        for (int y = 8; y >= 0; --y) {
            std::string r;
            for (int x = 0; x < 9; ++x) {
                std::string tok = std::to_string(1 + (x + 2 * y) % 3 + 3 * (y % 2));
                if ((x == 2 && y == 4) || (x == 6 && y == 6)) tok = "#";
                if (x == 4 && y == 2) tok = ".=";
                r += (x ? " " : "") + tok;
            }
            rows.push_back(r);
        }
        std::vector<std::string_view> views(rows.begin(), rows.end());
        Set(views);
        MarkPortal(1, {7, 2}, {1, 7});
        // Holes to refill: a block of the lower middle, a column and scattered cells.
        for (int x = 2; x <= 6; ++x)
            for (int y = 1; y <= 3; ++y)
                if (!(x == 4 && y == 2)) Put(x, y, ".");
        for (int y = 0; y <= 8; ++y)
            Put(8, y, ".");
        Put(7, 2, ".");
        Put(0, 5, ".");
        DrawItemsAtCells(160.f);
    }
};

void BM_WholeRefill(benchmark::State& state) {
    engine::Debug::SetEnabled(false);
    RefillBoard b;
    long frames = 0, allocs = 0, quietFrames = 0, quietAllocs = 0;
    double seconds = 0;
    for (auto _ : state) {
        state.PauseTiming();
        engine::Random::InitState(3);
        b.Fill();
        b.HoldTurn();
        state.ResumeTiming();
        const auto t0 = std::chrono::steady_clock::now();
        b.StartRefill();
        for (int i = 0; i < 3000 && !b.RefillDone(); ++i) {
            const int made = b.NewItems();
            const long a0 = g_allocations.load();
            engine::Engine::Tick(kStep);
            const long a = g_allocations.load() - a0;
            ++frames;
            allocs += a;
            if (b.NewItems() == made && i > 0) {
                ++quietFrames;
                quietAllocs += a;
            }
        }
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["refill_ms"] = seconds * 1000.0 / n;
    state.counters["frames"] = static_cast<double>(frames) / n;
    state.counters["new_items"] = b.NewItems();
    state.counters["allocs_per_frame"] =
        frames ? static_cast<double>(allocs) / static_cast<double>(frames) : 0;
    state.counters["allocs_per_quiet_frame"] =
        quietFrames ? static_cast<double>(quietAllocs) / static_cast<double>(quietFrames) : 0;
    engine::Debug::SetEnabled(true);
}

void BM_FallPathsOfEveryCell(benchmark::State& state) {
    engine::Debug::SetEnabled(false);
    RefillBoard b;
    b.Fill();
    std::size_t segments = 0;
    for (auto _ : state) {
        segments = 0;
        for (int x = 0; x < 9; ++x)
            for (int y = 0; y < 9; ++y)
                segments += b.FallPathSegments(x, y);
        benchmark::DoNotOptimize(segments);
    }
    state.counters["segments"] = static_cast<double>(segments);
    engine::Debug::SetEnabled(true);
}

} // namespace

BENCHMARK(BM_WholeRefill)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FallPathsOfEveryCell)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
