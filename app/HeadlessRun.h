#pragma once
// Headless level runs: one shipped level built in the level scene and played to its end by
// the board's own automatic step, at a fixed 1/60 s frame step, as fast as the machine allows.
//
//   headless::Options o; o.level = 1; o.seed = 7;
//   headless::Result r = headless::PlayLevel(o);     // r.end, r.score, r.moves ...
//
// RunCli is the `fizzlepop --headless --level N [--seed S] [--levels A-B]` command.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/Math.h"

namespace headless {

inline constexpr float kStep = 1.0f / 60.0f;

struct Move {
    int number = 0;            // 1 for the first counted move
    engine::Vector2Int from{}; // the moved cell (column, row)
    engine::Vector2Int to{};   // the cell it moved to
    int score = 0;             // the level's score when the move was counted
};

enum class End {
    Won,     // goals reached; the bonus phase ran to its end
    Lost,    // moves ran out without the goals
    Stalled, // the frame budget ran out before the level ended
    Error,   // the level could not be started
};

const char* EndName(End e);

struct Options {
    int level = 1;
    unsigned seed = 1;
    // Frame budget: 40 simulated minutes at 60 frames a second.
    long maxFrames = 60L * 60 * 40;
    // Board checks of every frame (runs of three on a settled board, the clear count).
    bool checks = false;
    // Called for each counted move, as it is counted.
    std::function<void(const Move&)> onMove;
};

struct Result {
    End end = End::Error;
    std::string error;
    int score = 0;
    int stars = 0;
    int movesUsed = 0;
    int movesLimit = 0;
    int goalsReached = 0;
    int goalsTotal = 0;
    long frames = 0;
    std::uint64_t boardHash = 0; // of the final board: squares, item kinds and colours
    std::vector<Move> moves;
    // With Options::checks: frames that showed a settled board holding a run of three, and
    // frames that ended with a negative clear count.
    int settledRunFrames = 0;
    int negativeExplosionFrames = 0;
    std::string firstFault; // what the first such frame showed
    // Where the board stood when the run ended: the turn state's number, the clear count.
    int lastState = -1;
    int lastExplosionCount = 0;
    bool lastMoveArmed = false; // the last move check found a move
};

Result PlayLevel(const Options& options);

// False while the level scene is not part of the build (PlayLevel then answers Error).
bool LevelSceneAvailable();

// The shipped level numbers (the files under Maps/ of the resource root), ascending.
std::vector<int> ShippedLevels();

// True when the command line asks for a level run (--level or --levels).
bool WantsLevelRun(int argc, char** argv);
// The level-run command; answers the exit status (0 for levels that finished, won or lost).
int RunCli(int argc, char** argv);

} // namespace headless
