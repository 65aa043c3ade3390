// Match check and move search on full 9x9 boards: ns per call.
//   checkMatch trial and real on a board with runs, one without, and a board of one colour;
//   and on the board with runs whose pieces move between checks (two neighbours of different
//   colours trade places before each check, and back before the next), so that no check finds
//   the board as the last one read it;
//   findNextMove on a board with a move and on one without.
// Beside them, in the same process, the bare limits of the same work on the same boards: a
// plain scan of a 9x9 grid of colours for runs of three (BM_BareRunScan), and every one of the
// 144 neighbour swaps tried on that grid (BM_BareSwapSearch). Their ratios to the real calls
// hold on any machine.

#include <benchmark/benchmark.h>

#include <array>
#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <new>
#include <string>
#include <utility>
#include <vector>

#include "engine/Debug.h"
#include "engine/Random.h"
#include "level/BoardRig.h"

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

std::unique_ptr<BoardRig> MakeBoard(Kind k) {
    auto b = std::make_unique<BoardRig>();
    auto rows = Rows(k);
    std::vector<std::string_view> views(rows.begin(), rows.end());
    b->Set(views);
    if (k == Kind::OneMove) {
        // Row 0 reads 1 2 3 1 2 3 ...; making (0,0) and (1,0) red and (2,1) red gives one move.
        b->Put(0, 0, "4");
        b->Put(1, 0, "4");
        b->Put(2, 1, "4");
    }
    return b;
}

void BM_CheckMatch(benchmark::State& state, Kind k, bool real) {
    engine::Debug::SetEnabled(false);
    auto b = MakeBoard(k);
    bool found = b->CheckMatch(real); // warm the lists
    const long before = g_allocations.load();
    for (auto _ : state) {
        found = b->CheckMatch(real);
        benchmark::DoNotOptimize(found);
    }
    state.counters["allocs_per_call"] = static_cast<double>(g_allocations.load() - before) /
                                        static_cast<double>(state.iterations());
    state.counters["cleared"] = static_cast<double>(b->Cleared());
    engine::Debug::SetEnabled(true);
}

// The two neighbours that trade places on the moving board: a blue and a green of the bottom row,
// which changes the runs in their row and both columns.
constexpr int kMoveX = 2, kMoveY = 0;

void BM_CheckMatchMoving(benchmark::State& state, bool real) {
    engine::Debug::SetEnabled(false);
    auto b = MakeBoard(Kind::Runs);
    bool found = b->CheckMatch(real); // warm the lists
    const long before = g_allocations.load();
    for (auto _ : state) {
        b->SwapItems(kMoveX, kMoveY, kMoveX + 1, kMoveY);
        found = b->CheckMatch(real);
        benchmark::DoNotOptimize(found);
    }
    state.counters["allocs_per_call"] = static_cast<double>(g_allocations.load() - before) /
                                        static_cast<double>(state.iterations());
    // The cells cleared, as a mean of the board's two states, read after the timing: reading the
    // matcher's list makes its cell list, which the check itself does not (the bare scan's count
    // comes with its scan).
    std::size_t cleared = 0;
    for (int k = 0; k < 2; ++k) {
        b->SwapItems(kMoveX, kMoveY, kMoveX + 1, kMoveY);
        b->CheckMatch(real);
        cleared += b->Cleared();
    }
    state.counters["cleared"] = static_cast<double>(cleared) / 2;
    engine::Debug::SetEnabled(true);
}

void BM_FindNextMove(benchmark::State& state, Kind k) {
    engine::Debug::SetEnabled(false);
    auto b = MakeBoard(k);
    engine::Random::InitState(7);
    size_t n = b->FindNextMove();
    const long before = g_allocations.load();
    for (auto _ : state) {
        n = b->FindNextMove();
        benchmark::DoNotOptimize(n);
    }
    state.counters["allocs_per_call"] = static_cast<double>(g_allocations.load() - before) /
                                        static_cast<double>(state.iterations());
    state.counters["items"] = static_cast<double>(n);
    engine::Debug::SetEnabled(true);
}

// ---- the bare limits --------------------------------------------------------------------------

// The board's colours as a plain grid, column-major like the board (x * 9 + y).
struct Grid {
    std::array<std::int8_t, 81> c{};
    std::int8_t at(int x, int y) const { return c[x * 9 + y]; }
};

Grid BareGrid(Kind k) {
    Grid g;
    const auto rows = Rows(k); // top row first
    for (int r = 0; r < 9; ++r) {
        const int y = 8 - r;
        for (int x = 0; x < 9; ++x)
            g.c[x * 9 + y] = static_cast<std::int8_t>(rows[r][x * 2] - '0');
    }
    if (k == Kind::OneMove) {
        g.c[0 * 9 + 0] = 4;
        g.c[1 * 9 + 0] = 4;
        g.c[2 * 9 + 1] = 4;
    }
    return g;
}

// Lists every cell of a run of three or more in rows and columns once, as checkMatch lists
// what it clears; returns how many.
int ScanRuns(const Grid& g, std::array<bool, 81>& marked, std::vector<std::int8_t>& cells) {
    marked.fill(false);
    cells.clear();
    auto mark = [&](int x, int y) {
        bool& m = marked[x * 9 + y];
        if (!m) cells.push_back(static_cast<std::int8_t>(x * 9 + y));
        m = true;
    };
    for (int y = 0; y < 9; ++y) {
        for (int x = 0; x < 9;) {
            int e = x + 1;
            while (e < 9 && g.at(e, y) == g.at(x, y))
                ++e;
            if (e - x >= 3)
                for (int i = x; i < e; ++i)
                    mark(i, y);
            x = e;
        }
    }
    for (int x = 0; x < 9; ++x) {
        for (int y = 0; y < 9;) {
            int e = y + 1;
            while (e < 9 && g.at(x, e) == g.at(x, y))
                ++e;
            if (e - y >= 3)
                for (int i = y; i < e; ++i)
                    mark(x, i);
            y = e;
        }
    }
    return static_cast<int>(cells.size());
}

// True when the cell is part of a run of three in its row or column.
bool RunThrough(const Grid& g, int x, int y) {
    const std::int8_t c = g.at(x, y);
    int l = x, r = x, d = y, u = y;
    while (l > 0 && g.at(l - 1, y) == c)
        --l;
    while (r < 8 && g.at(r + 1, y) == c)
        ++r;
    if (r - l >= 2) return true;
    while (d > 0 && g.at(x, d - 1) == c)
        --d;
    while (u < 8 && g.at(x, u + 1) == c)
        ++u;
    return u - d >= 2;
}

// Tries all 144 neighbour swaps; returns how many make a run.
int SearchSwaps(Grid& g) {
    int moves = 0;
    auto trySwap = [&](int x1, int y1, int x2, int y2) {
        std::swap(g.c[x1 * 9 + y1], g.c[x2 * 9 + y2]);
        if (RunThrough(g, x1, y1) || RunThrough(g, x2, y2)) ++moves;
        std::swap(g.c[x1 * 9 + y1], g.c[x2 * 9 + y2]);
    };
    for (int x = 0; x < 9; ++x)
        for (int y = 0; y < 9; ++y) {
            if (x < 8) trySwap(x, y, x + 1, y);
            if (y < 8) trySwap(x, y, x, y + 1);
        }
    return moves;
}

void BM_BareRunScan(benchmark::State& state, Kind k) {
    Grid g = BareGrid(k);
    std::array<bool, 81> marked{};
    std::vector<std::int8_t> cells;
    cells.reserve(81);
    int n = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(g);
        n = ScanRuns(g, marked, cells);
        benchmark::DoNotOptimize(n);
        benchmark::ClobberMemory();
    }
    state.counters["cleared"] = static_cast<double>(n);
}

// The bare scan of the moving board: the same two neighbours trade places before each scan.
void BM_BareRunScanMoving(benchmark::State& state) {
    Grid g = BareGrid(Kind::Runs);
    std::array<bool, 81> marked{};
    std::vector<std::int8_t> cells;
    cells.reserve(81);
    long cleared = 0;
    for (auto _ : state) {
        std::swap(g.c[kMoveX * 9 + kMoveY], g.c[(kMoveX + 1) * 9 + kMoveY]);
        benchmark::DoNotOptimize(g);
        cleared += ScanRuns(g, marked, cells);
        benchmark::ClobberMemory();
    }
    state.counters["cleared"] =
        static_cast<double>(cleared) / static_cast<double>(state.iterations());
}

void BM_BareSwapSearch(benchmark::State& state, Kind k) {
    Grid g = BareGrid(k);
    int n = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(g);
        n = SearchSwaps(g);
        benchmark::DoNotOptimize(n);
    }
    state.counters["moves"] = static_cast<double>(n);
}

} // namespace

BENCHMARK_CAPTURE(BM_CheckMatch, trial_runs, Kind::Runs, false);
BENCHMARK_CAPTURE(BM_CheckMatch, real_runs, Kind::Runs, true);
BENCHMARK_CAPTURE(BM_CheckMatch, trial_no_run, Kind::NoRun, false);
BENCHMARK_CAPTURE(BM_CheckMatch, real_no_run, Kind::NoRun, true);
BENCHMARK_CAPTURE(BM_CheckMatch, trial_one_colour, Kind::OneColour, false);
BENCHMARK_CAPTURE(BM_CheckMatch, real_one_colour, Kind::OneColour, true);
BENCHMARK_CAPTURE(BM_CheckMatchMoving, trial_moving, false);
BENCHMARK_CAPTURE(BM_CheckMatchMoving, real_moving, true);
BENCHMARK_CAPTURE(BM_FindNextMove, with_move, Kind::OneMove);
BENCHMARK_CAPTURE(BM_FindNextMove, no_move, Kind::NoMove);
BENCHMARK_CAPTURE(BM_BareRunScan, runs, Kind::Runs);
BENCHMARK_CAPTURE(BM_BareRunScan, no_run, Kind::NoRun);
BENCHMARK_CAPTURE(BM_BareRunScan, one_colour, Kind::OneColour);
BENCHMARK(BM_BareRunScanMoving);
BENCHMARK_CAPTURE(BM_BareSwapSearch, with_move, Kind::OneMove);
BENCHMARK_CAPTURE(BM_BareSwapSearch, no_move, Kind::NoMove);

BENCHMARK_MAIN();
