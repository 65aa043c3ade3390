#pragma once
// The fizzlepop command line, read once for every kind of run:
//
//   fizzlepop --headless --level N [--seed S] [--res DIR] [--quiet] [--log] [--verbose]
//   fizzlepop --headless --levels A-B [...]
//   fizzlepop [--headless] [--frames N | --seconds S] [--res DIR] [--data-dir DIR] [--log]
//             [--screenshot FILE]
//
// Parse() reads it without side effects; a refusal says which option was wrong.

#include <string>

namespace app {

struct CommandLine {
    enum class Run {
        Scenes, // the registered scenes from build index 0, in a window or headless
        Levels, // shipped levels played to their end by the board's automatic step
        Help,
    };
    Run run = Run::Scenes;
    bool headless = false;
    std::string res;     // --res: the resource root, empty for the default
    std::string dataDir; // --data-dir (scene and level runs)
    bool log = false;    // --log: the game's own log to standard error, held on

    // Scene runs.
    long frames = 600;
    bool framesGiven = false; // --frames or --seconds was given
    std::string screenshot;

    // Level runs.
    int firstLevel = 0;
    int lastLevel = 0;
    unsigned seed = 1;
    bool quiet = false;   // summaries only
    bool verbose = false; // where each board stood at its end
};

struct ParsedCommandLine {
    bool ok = false;
    std::string error; // what was wrong, when !ok
    CommandLine line;
};

ParsedCommandLine Parse(int argc, const char* const* argv);

// The usage text (window options only in builds with the window).
const char* Usage();

} // namespace app
