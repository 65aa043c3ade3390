// Match check and move search on full 9x9 boards: ns per call.
//   checkMatch trial and real on a board with runs, one without, and a board of one colour;
//   findNextMove on a board with a move and on one without.

#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "engine/Debug.h"
#include "engine/Random.h"
#include "tests/support/BoardFixture.h"

// GCC takes the inlined replacement below for a mismatched pair; it is not.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
#endif

// Heap allocations, counted to show that warm checks allocate nothing.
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

enum class Kind { Runs, NoRun, OneColour, NoMove, OneMove };

// Candies only; colours chosen so that the board has the property the benchmark names.
std::vector<std::string> Rows(Kind k) {
    std::vector<std::string> rows;
    for (int y = 8; y >= 0; --y) {
        std::string r;
        for (int x = 0; x < 9; ++x) {
            int c = 1;
            switch (k) {
            case Kind::Runs: // threes, fours and fives in rows and columns, plus crossings
                c = ((x / 3) + (y / 3) * 2 + (x % 3 == 0 && y % 4 == 1 ? 1 : 0)) % 6 + 1;
                break;
            case Kind::NoRun:
            case Kind::NoMove: // no run and no swap that makes one
                c = 1 + (x + 2 * y) % 3 + 3 * (y % 2);
                break;
            case Kind::OneColour:
                c = 4;
                break;
            case Kind::OneMove: // as NoMove, with one red that can be swapped into a row of three
                c = 1 + (x + 2 * y) % 3 + 3 * (y % 2);
                break;
            }
            r += std::string(x ? " " : "") + std::to_string(c);
        }
        rows.push_back(r);
    }
    return rows;
}

std::unique_ptr<fixture::Board> MakeBoard(Kind k) {
    auto b = std::make_unique<fixture::Board>();
    auto rows = Rows(k);
    std::vector<std::string_view> views(rows.begin(), rows.end());
    b->Set(views);
    if (k == Kind::OneMove) {
        // Row 0 reads 1 2 3 1 2 3 ...; making (0,0) and (1,0) red and (2,1) red gives one move.
        b->Put(0, 0, fixture::ParseCell("4"));
        b->Put(1, 0, fixture::ParseCell("4"));
        b->Put(2, 1, fixture::ParseCell("4"));
    }
    return b;
}

void BM_CheckMatch(benchmark::State& state, Kind k, bool real) {
    engine::Debug::SetEnabled(false);
    auto b = MakeBoard(k);
    bool found = b->march().checkMatch(real); // warm the lists
    const long before = g_allocations.load();
    for (auto _ : state) {
        found = b->march().checkMatch(real);
        benchmark::DoNotOptimize(found);
    }
    state.counters["allocs_per_call"] = static_cast<double>(g_allocations.load() - before) /
                                        static_cast<double>(state.iterations());
    state.counters["cleared"] = static_cast<double>(b->march().m_wholeMarch.size());
    engine::Debug::SetEnabled(true);
}

void BM_FindNextMove(benchmark::State& state, Kind k) {
    engine::Debug::SetEnabled(false);
    auto b = MakeBoard(k);
    engine::Random::InitState(7);
    size_t n = b->march().findNextMove().size();
    const long before = g_allocations.load();
    for (auto _ : state) {
        auto items = b->march().findNextMove();
        n = items.size();
        benchmark::DoNotOptimize(n);
    }
    state.counters["allocs_per_call"] = static_cast<double>(g_allocations.load() - before) /
                                        static_cast<double>(state.iterations());
    state.counters["items"] = static_cast<double>(n);
    engine::Debug::SetEnabled(true);
}

} // namespace

BENCHMARK_CAPTURE(BM_CheckMatch, trial_runs, Kind::Runs, false);
BENCHMARK_CAPTURE(BM_CheckMatch, real_runs, Kind::Runs, true);
BENCHMARK_CAPTURE(BM_CheckMatch, trial_no_run, Kind::NoRun, false);
BENCHMARK_CAPTURE(BM_CheckMatch, real_no_run, Kind::NoRun, true);
BENCHMARK_CAPTURE(BM_CheckMatch, trial_one_colour, Kind::OneColour, false);
BENCHMARK_CAPTURE(BM_CheckMatch, real_one_colour, Kind::OneColour, true);
BENCHMARK_CAPTURE(BM_FindNextMove, with_move, Kind::OneMove);
BENCHMARK_CAPTURE(BM_FindNextMove, no_move, Kind::NoMove);

BENCHMARK_MAIN();
