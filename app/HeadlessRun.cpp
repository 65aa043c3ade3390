// Headless level runs (see HeadlessRun.h).
//
// Sections: 1. board checks and hash  2. one level played  3. the command line
#include "app/HeadlessRun.h"

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string_view>
#include <system_error>

#include "board/ItemManager.h"
#include "board/M_GamePlay.h"
#include "board/SquareManager.h"
#include "engine/Debug.h"
#include "engine/Engine.h"
#include "engine/Prefs.h"
#include "engine/Random.h"
#include "engine/Resources.h"
#include "level/LevelManager.h"
#include "level/UIHeadManager.h"
#include "platform/AIManager.h"

// The level scene's builder joins the runner once every shipped level ends with it.
#if __has_include("ui/LevelScene.h")
#include "ui/LevelScene.h"
#define FIZZLEPOP_HAS_LEVEL_SCENE 1
#else
#define FIZZLEPOP_HAS_LEVEL_SCENE 0
#endif

namespace headless {

bool LevelSceneAvailable() {
    return FIZZLEPOP_HAS_LEVEL_SCENE != 0;
}

const char* EndName(End e) {
    switch (e) {
    case End::Won:
        return "won";
    case End::Lost:
        return "lost";
    case End::Stalled:
        return "stalled";
    case End::Error:
        break;
    }
    return "error";
}

namespace {

// ---- 1. board checks and hash -----------------------------------------------------------

int MatchColour(const M_GamePlay& gp, int x, int y) {
    const ItemManager* im = gp.ItemAt(x, y);
    if (!im) return 0;
    const int c = static_cast<int>(im->m_Color);
    return c >= 1 && c <= 6 ? c : 0;
}

// A run of three of one candy colour in a row or a column; false when there is none.
[[maybe_unused]] bool FindRunOfThree(const M_GamePlay& gp, int& ox, int& oy) {
    for (int x = 0; x < 9; ++x) {
        for (int y = 0; y < 9; ++y) {
            const int c = MatchColour(gp, x, y);
            if (c == 0) continue;
            if (x + 2 < 9 && MatchColour(gp, x + 1, y) == c && MatchColour(gp, x + 2, y) == c) {
                ox = x, oy = y;
                return true;
            }
            if (y + 2 < 9 && MatchColour(gp, x, y + 1) == c && MatchColour(gp, x, y + 2) == c) {
                ox = x, oy = y;
                return true;
            }
        }
    }
    return false;
}

[[maybe_unused]] std::uint64_t BoardHash(const M_GamePlay& gp) {
    std::uint64_t h = 1469598103934665603ull;
    auto mix = [&h](int v) {
        for (int i = 0; i < 4; ++i) {
            h ^= static_cast<std::uint8_t>(v >> (8 * i));
            h *= 1099511628211ull;
        }
    };
    for (int x = 0; x < 9; ++x) {
        for (int y = 0; y < 9; ++y) {
            const SquareManager* sq = gp.SquareAt(x, y);
            mix(sq ? 1 + static_cast<int>(sq->SquareState) : 0);
            mix(sq ? static_cast<int>(sq->SquareState_Top) : 0);
            mix(sq ? static_cast<int>(sq->SquareState_Down) : 0);
            const ItemManager* im = gp.ItemAt(x, y);
            mix(im ? 1 + static_cast<int>(im->ItemType) : 0);
            mix(im ? static_cast<int>(im->m_Color) : 0);
        }
    }
    return h;
}

[[maybe_unused]] int Stars(const LevelManager& lm) {
    const int s = lm.m_scoreInLevel;
    return s >= lm.StarScore3 ? 3 : s >= lm.StarScore2 ? 2 : s >= lm.StarScore1 ? 1 : 0;
}

// Goals: the level's goal slots in use, and those the top bar counts as full.
[[maybe_unused]] void Goals(const LevelManager& lm, int& reached, int& total) {
    reached = total = 0;
    const UIHeadManager* head = lm.m_UIHeadManager.get();
    for (int slot = 1; slot <= 3; ++slot) {
        if (lm.m_Collections[static_cast<size_t>(slot - 1)] == Collections::NoCollection) continue;
        ++total;
        if (head && head->CollectRate(slot) >= 1.0f) ++reached;
    }
}

// ---- 2. one level played ------------------------------------------------------------------

} // namespace

Result PlayLevel(const Options& o) {
    Result r;
#if !FIZZLEPOP_HAS_LEVEL_SCENE
    (void)o;
    r.error = "the level scene is not part of this build yet";
    return r;
#else
    // The engine's reset switches the log on; the caller's choice holds for the run.
    const bool logs = engine::Debug::enabled();
    engine::Engine::Reset();
    engine::Debug::SetEnabled(logs);
    engine::Prefs::OpenInMemory();
    engine::Random::InitState(static_cast<int>(o.seed));
    engine::Prefs::SetInt("MapLevel", o.level);
    // No tutorial: the board plays from its first settled frame.
    engine::Prefs::SetInt("guide_" + std::to_string(o.level), 1);
    AIRunConfig::IsAIRunUseStep = true; // the local step's swaps count as moves
    LevelScene::Build();

    M_GamePlay* gp = M_GamePlay::Instance.get();
    if (!gp) {
        r.error = "the level scene has no board";
        engine::Engine::Reset();
        engine::Debug::SetEnabled(logs);
        return r;
    }
    gp->isAiLocalPlay = true;

    int lastStepLeft = -1;
    bool started = false;
    bool pending = false; // the last move's line waits for its turn to settle
    auto emit = [&](const LevelManager& lm) {
        Move& m = r.moves.back();
        m.score = lm.m_scoreInLevel + lm.m_pendingScore;
        if (o.onMove) o.onMove(m);
        pending = false;
    };
    for (; r.frames < o.maxFrames; ++r.frames) {
        engine::Engine::Tick(kStep);
        gp = M_GamePlay::Instance.get();
        LevelManager* lm = LevelManager::Instance.get();
        if (!gp || !lm) {
            r.error = "the level scene went away during play";
            break;
        }
        if (!lm->levelLoadError.empty()) {
            r.error = "level " + std::to_string(o.level) + ": " + lm->levelLoadError;
            break;
        }
        if (!started && lm->isLevelLoaded) {
            started = true;
            lastStepLeft = lm->StepLeft;
            r.movesLimit = lm->StepLeft;
        }
        if (!started) continue;
        if (lm->StepLeft < lastStepLeft) {
            // A move was counted: the last swap's cells. Its line waits for the turn's score.
            if (pending) emit(*lm);
            Move m;
            m.number = static_cast<int>(r.moves.size()) + 1;
            m.from = {engine::Mathf::RoundToInt(gp->currentPositionByIndex.x) + 4,
                      engine::Mathf::RoundToInt(gp->currentPositionByIndex.y) + 4};
            m.to = {engine::Mathf::RoundToInt(gp->targetPositionByIndex.x) + 4,
                    engine::Mathf::RoundToInt(gp->targetPositionByIndex.y) + 4};
            r.moves.push_back(m);
            pending = true;
        }
        if (pending && gp->m_gameState() == M_GameState::playing) emit(*lm);
        if (lm->StepLeft > lastStepLeft) r.movesLimit += lm->StepLeft - lastStepLeft;
        lastStepLeft = lm->StepLeft;
        if (o.checks) {
            if (gp->_explosionCount < 0) {
                if (r.negativeExplosionFrames++ == 0)
                    r.firstFault = "clear count " + std::to_string(gp->_explosionCount) +
                                   " at frame " + std::to_string(r.frames);
            }
            int x = 0, y = 0;
            if (gp->m_gameState() == M_GameState::playing && gp->explosionCount() <= 0 &&
                FindRunOfThree(*gp, x, y)) {
                if (r.settledRunFrames++ == 0)
                    r.firstFault = "run of three at (" + std::to_string(x) + ", " +
                                   std::to_string(y) + ") on a settled board at frame " +
                                   std::to_string(r.frames);
            }
        }
        const M_GameState s = gp->m_gameState();
        if (s == M_GameState::levelComplete) {
            r.end = End::Won;
            break;
        }
        // Out of moves: the extra-moves offer or the fail pop-up opens; a headless run
        // declines the offer, so the level is lost here.
        if (lm->isGameOver || s == M_GameState::gameOver) {
            r.end = End::Lost;
            break;
        }
    }
    if (r.frames < o.maxFrames) ++r.frames; // the frame that ended the level
    if (r.error.empty() && r.end == End::Error) r.end = End::Stalled;
    if (!r.error.empty()) r.end = End::Error;
    if (M_GamePlay* g = M_GamePlay::Instance.get()) {
        r.boardHash = BoardHash(*g);
        r.lastState = static_cast<int>(g->m_gameState());
        r.lastExplosionCount = g->_explosionCount;
        r.lastMoveArmed = g->isAIRun;
    }
    if (LevelManager* lm = LevelManager::Instance.get()) {
        lm->FlushPendingScores(); // score still on its way to the top bar counts
        if (pending) emit(*lm);
        r.score = lm->m_scoreInLevel;
        r.stars = r.end == End::Won ? Stars(*lm) : 0; // a lost level earns no stars
        Goals(*lm, r.goalsReached, r.goalsTotal);
    }
    r.movesUsed = static_cast<int>(r.moves.size());
    engine::Engine::Reset();
    engine::Debug::SetEnabled(logs);
    return r;
#endif
}

std::vector<int> ShippedLevels() {
    std::vector<int> levels;
    std::error_code ec;
    const auto folder = engine::Resources::root() / "Maps";
    for (const auto& e : std::filesystem::directory_iterator(folder, ec)) {
        if (!e.is_regular_file(ec) || e.path().extension() != ".txt") continue;
        const std::string stem = e.path().stem().string();
        int n = 0;
        auto [p, err] = std::from_chars(stem.data(), stem.data() + stem.size(), n);
        if (err == std::errc() && p == stem.data() + stem.size() && n > 0) levels.push_back(n);
    }
    std::sort(levels.begin(), levels.end());
    return levels;
}

// ---- 3. the command line ------------------------------------------------------------------

namespace {

constexpr const char* kUsage =
    "usage: fizzlepop --headless --level N [--seed S] [--res DIR] [--quiet]\n"
    "       fizzlepop --headless --levels A-B [--seed S] [--res DIR] [--quiet]\n"
    "  --level N     play level N to its end with the board's automatic step\n"
    "  --levels A-B  play levels A to B, one after another\n"
    "  --seed S      seed of the game's random draws (default 1); a seed gives one game\n"
    "  --res DIR     read built-in resources from DIR instead of LevelRes/\n"
    "  --quiet       print only the summary of each level, not every move\n"
    "Prints one line per move (move, the two cells, score so far) and a summary per level.\n"
    "Exit status: 0 when every level finished (won or lost), 1 when one stalled or could\n"
    "not start, 2 for a bad command line.\n";

bool ParseInt(std::string_view text, long& out) {
    auto [p, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return !text.empty() && ec == std::errc() && p == text.data() + text.size();
}

int Usage(const std::string& problem) {
    std::fprintf(stderr, "fizzlepop: %s\n%s", problem.c_str(), kUsage);
    return 2;
}

} // namespace

bool WantsLevelRun(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        const std::string_view a = argv[i];
        if (a == "--level" || a == "--levels") return true;
    }
    return false;
}

int RunCli(int argc, char** argv) {
    long first = 0, last = 0, seed = 1;
    bool haveLevel = false, quiet = false;
    for (int i = 1; i < argc; ++i) {
        const std::string_view a = argv[i];
        auto next = [&](std::string_view& out) {
            if (i + 1 >= argc) return false;
            out = argv[++i];
            return true;
        };
        std::string_view v;
        if (a == "--help" || a == "-h") {
            std::fputs(kUsage, stdout);
            return 0;
        } else if (a == "--headless") {
        } else if (a == "--quiet") {
            quiet = true;
        } else if (a == "--level") {
            if (haveLevel) return Usage("give one --level or --levels");
            if (!next(v) || !ParseInt(v, first) || first < 1)
                return Usage("--level needs a level number (1 or more)");
            last = first;
            haveLevel = true;
        } else if (a == "--levels") {
            if (haveLevel) return Usage("give one --level or --levels");
            const auto dash = next(v) ? v.find('-') : std::string_view::npos;
            if (dash == std::string_view::npos || !ParseInt(v.substr(0, dash), first) ||
                !ParseInt(v.substr(dash + 1), last) || first < 1 || last < first)
                return Usage("--levels needs a range A-B of level numbers (1 <= A <= B)");
            haveLevel = true;
        } else if (a == "--seed") {
            if (!next(v) || !ParseInt(v, seed) || seed < 0 || seed > 0x7fffffff)
                return Usage("--seed needs a whole number from 0 to 2147483647");
        } else if (a == "--res") {
            if (!next(v) || v.empty()) return Usage("--res needs a folder");
            engine::Resources::SetRoot(std::string(v));
        } else {
            return Usage("unknown option '" + std::string(a) + "'");
        }
    }
    if (!haveLevel) return Usage("give --level N or --levels A-B");

    // The game's own log lines stay off; the run prints its own.
    engine::Debug::SetEnabled(false);
    int status = 0;
    for (long level = first; level <= last; ++level) {
        Options o;
        o.level = static_cast<int>(level);
        o.seed = static_cast<unsigned>(seed);
        if (!quiet) {
            o.onMove = [level](const Move& m) {
                std::printf("level %ld move %d: (%d,%d) -> (%d,%d) score %d\n", level, m.number,
                            m.from.x, m.from.y, m.to.x, m.to.y, m.score);
            };
        }
        const auto t0 = std::chrono::steady_clock::now();
        const Result r = PlayLevel(o);
        const double wall =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        if (r.end == End::Error) {
            std::fprintf(stderr, "fizzlepop: level %ld: %s\n", level, r.error.c_str());
            status = 1;
            continue;
        }
        std::printf("level %ld %s: score %d, stars %d, moves %d of %d, goals %d of %d, "
                    "%ld frames (%.1f s of play in %.3f s)\n",
                    level, EndName(r.end), r.score, r.stars, r.movesUsed, r.movesLimit,
                    r.goalsReached, r.goalsTotal, r.frames, r.frames * double(kStep), wall);
        if (r.end == End::Stalled) {
            std::fprintf(stderr,
                         "fizzlepop: level %ld did not end: the board waits in turn state %d "
                         "with %d clears running\n",
                         level, r.lastState, r.lastExplosionCount);
            status = 1;
        }
    }
    return status;
}

} // namespace headless
