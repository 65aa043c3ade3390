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
#include <vector>

#include "engine/Debug.h"
#include "engine/Random.h"
#include "rules/PassDoorPair.h"
#include "mechanics/CrossWallBlockManager.h"
#include "tests/support/BoardFixture.h"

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
struct RefillBoard : fixture::Board {
    RefillBoard() {
        level().ColumnTopLine.fill(8);
        engine::Engine::Tick(kStep);
        auto pair = std::make_shared<PassDoorPair>();
        pair->DoorID = 1;
        pair->Pos_DoorIn = {7, 2};
        pair->Pos_DoorOut = {1, 7};
        level().Dic_PassDoorPair[1] = pair;
        level().isMod_PassDoor = true;
        auto& walls = CrossWallBlockManager::Instance();
        walls.Clear();
        for (int x = 3; x <= 5; ++x)
            walls.crossWallMap[static_cast<std::size_t>(6 * 10 + x)] = 3; // edge above row 5
        walls.GenerateCrossWallBlckMap({}, 160, nullptr);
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
        square(7, 2)->isDoorIn = true;
        square(7, 2)->ID_DoorIn = 1;
        square(1, 7)->isDoorOut = true;
        square(1, 7)->ID_DoorOut = 1;
        // Holes to refill: a block of the lower middle, a column and scattered cells.
        for (int x = 2; x <= 6; ++x)
            for (int y = 1; y <= 3; ++y)
                if (!(x == 4 && y == 2)) Put(x, y, fixture::ParseCell("."));
        for (int y = 0; y <= 8; ++y)
            Put(8, y, fixture::ParseCell("."));
        Put(7, 2, fixture::ParseCell("."));
        Put(0, 5, fixture::ParseCell("."));
        for (int x = 0; x < 9; ++x)
            for (int y = 0; y < 9; ++y)
                if (auto* im = item(x, y))
                    im->transform().localPosition =
                        engine::Vector3((x - 4) * 160.f, (y - 4) * 160.f, 0);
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
        b.gp().m_gameState(M_GameState::justWait);
        state.ResumeTiming();
        const auto t0 = std::chrono::steady_clock::now();
        b.gp().StartCoroutine(b.gp().CreateNewItems());
        for (int i = 0; i < 3000 && b.gp().m_gameState() != M_GameState::waitToCheck; ++i) {
            const int made = b.gp().m_refillNewItems;
            const long a0 = g_allocations.load();
            engine::Engine::Tick(kStep);
            const long a = g_allocations.load() - a0;
            ++frames;
            allocs += a;
            if (b.gp().m_refillNewItems == made && i > 0) {
                ++quietFrames;
                quietAllocs += a;
            }
        }
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["refill_ms"] = seconds * 1000.0 / n;
    state.counters["frames"] = static_cast<double>(frames) / n;
    state.counters["new_items"] = b.gp().m_refillNewItems;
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
                segments += b.gp().GetMovePathList(x, y, false).size();
        benchmark::DoNotOptimize(segments);
    }
    state.counters["segments"] = static_cast<double>(segments);
    engine::Debug::SetEnabled(true);
}

} // namespace

BENCHMARK(BM_WholeRefill)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FallPathsOfEveryCell)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
