// Level runs of the command line (see HeadlessRun.h).
#include "app/HeadlessRun.h"

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>

#include "engine/Debug.h"
#include "engine/Resources.h"
#include "level/LevelSession.h"

namespace app {

// Plays the levels in ascending order and carries on after a failed one. status starts at 0 and is
// only ever raised to 1, so one bad level marks the whole run even if later ones finish. The range
// comes from Parse, which ensures 1 <= firstLevel <= lastLevel.
int RunLevels(const CommandLine& c) {
    // The game's own log stays off unless asked for; then it goes to standard error, apart
    // from the run's own lines.
    engine::Debug::SetEnabled(c.log);
    engine::Debug::HoldEnabled(c.log);
    engine::Debug::SetAllToStderr(c.log);
    // A resource root that cannot hold the levels is named once, not as each missing level.
    const std::filesystem::path& root = engine::Resources::root();
    // With an error_code is_directory does not throw: a folder that is missing or cannot be
    // examined simply answers false.
    std::error_code ec;
    if (!std::filesystem::is_directory(root, ec)) {
        std::fprintf(stderr, "fizzlepop: the resource folder %s does not exist\n",
                     root.string().c_str());
        return 1;
    }
    // Stops the run only when there is no level at all; a range that is partly covered gets past
    // this check.
    if (LevelSession::ShippedLevels().empty()) {
        std::fprintf(stderr,
                     "fizzlepop: the resource folder %s holds no level files (Maps/N.txt)\n",
                     root.string().c_str());
        return 1;
    }
    int status = 0;
    for (int level = c.firstLevel; level <= c.lastLevel; ++level) {
        // Options are made anew for each level because PlayLevel takes them by move. Each level
        // gets the same seed, so level 5 within --levels 3-7 is given the seed it would get from
        // --level 5.
        LevelSession::Options o;
        o.level = level;
        o.seed = c.seed;
        o.dataDir = c.dataDir;
        // With --quiet the callback stays unset, and only the lines after the level are printed.
        if (!c.quiet) {
            o.onMove = [level](const LevelMove& m) {
                std::printf("level %d move %d: (%d,%d) -> (%d,%d) score %d\n", level, m.number,
                            m.from.x, m.from.y, m.to.x, m.to.y, m.score);
            };
        }
        const auto t0 = std::chrono::steady_clock::now();
        const LevelOutcome r = LevelSession::PlayLevel(std::move(o));
        const double wall =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        // The other figures of the result are not printed for such a level; the loop goes on with
        // the next one.
        if (r.end == PlayEnd::Error) {
            std::fprintf(stderr, "fizzlepop: level %d: %s\n", level, r.error.c_str());
            status = 1;
            continue;
        }
        // The player's moves apart from the moves left at a win, which the bonus phase turned
        // into special candies.
        const std::string bonus = r.end == PlayEnd::Won
                                      ? ", " + std::to_string(r.bonusMoves) + " left for the bonus"
                                      : "";
        // The bonus text brings its own leading comma: a win can read "moves 14 of 20, 6 left for
        // the bonus, goals ..." and a loss "moves 20 of 20, goals ...". The two times are game
        // time, frames times the session's step, and the real time measured around PlayLevel.
        std::printf("level %d %s: score %d, stars %d, moves %d of %d%s, goals %d of %d, "
                    "%ld frames (%.1f s of play in %.3f s)\n",
                    level, PlayEndName(r.end), r.score, r.stars, r.movesUsed, r.movesLimit,
                    bonus.c_str(), r.goalsReached, r.goalsTotal, r.frames,
                    r.frames * double(LevelSession::kStep), wall);
        // Raises the status even for a level that was won, after its summary has been printed.
        if (r.waitsBroken > 0) {
            std::fprintf(stderr,
                         "fizzlepop: level %d: the board's watchdog broke %d wait%s that nothing "
                         "ended (a fault of the board; --log shows where)\n",
                         level, r.waitsBroken, r.waitsBroken == 1 ? "" : "s");
            status = 1;
        }

        // Having no move left does not by itself change the exit status.
        if (r.noMoveLeft)
            std::printf("level %d: the board had no move left, even after the shuffle; the "
                        "automatic player left the level\n",
                        level);
        if (c.verbose) {
            std::printf("level %d ended in turn state %s (%d) with %d clears running, board "
                        "hash %016llx\n",
                        level, r.turnStateName.c_str(), r.turnState, r.clearsRunning,
                        static_cast<unsigned long long>(r.boardHash));
            std::string names;
            for (const std::string& n : r.standIns)
                names += (names.empty() ? "" : ", ") + n;
            std::printf("level %d reached %zu stand-ins%s%s\n", level, r.standIns.size(),
                        names.empty() ? "" : ": ", names.c_str());
        }
        // A stalled level has already printed its summary on standard output; the reason goes to
        // standard error.
        if (r.end == PlayEnd::Stalled) {
            std::fprintf(stderr,
                         "fizzlepop: level %d did not end: the board waits in turn state %s (%d) "
                         "with %d clears running\n",
                         level, r.turnStateName.c_str(), r.turnState, r.clearsRunning);
            status = 1;
        }
    }
    return status;
}

} // namespace app
