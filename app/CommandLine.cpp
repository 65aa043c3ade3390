// The fizzlepop command line (see CommandLine.h).
#include "app/CommandLine.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <string_view>
#include <system_error>

namespace app {

namespace {

// Turns --seconds into a frame count. The headless loop in main ticks by the same 1/60 s, so the
// two must change together.
constexpr float kStep = 1.0f / 60.0f;

// Neighbouring literals join into one string, which lets the #ifdef lines drop the window options
// from the middle of it. The defaults quoted here (600 frames, seed 1) are set by the initialisers
// of CommandLine and have to be kept in step by hand.
constexpr const char* kUsage =
    "usage: fizzlepop --headless --level N [--seed S] [--res DIR] [--data-dir DIR] [--quiet]\n"
    "                 [--log] [--verbose]\n"
    "       fizzlepop --headless --levels A-B [--seed S] [--res DIR] [--data-dir DIR]\n"
    "                 [--quiet] [--log] [--verbose]\n"
    "       fizzlepop [--headless] [--frames N | --seconds S] [--res DIR] [--data-dir DIR]\n"
    "                 [--log]\n"
#ifdef FIZZLEPOP_HAS_WINDOW
    "                 [--screenshot FILE]\n"
#endif
    "Level runs:\n"
    "  --level N     play level N to its end with the board's automatic step\n"
    "  --levels A-B  play levels A to B, one after another\n"
    "  --seed S      seed of the game's random draws (default 1); a seed gives one game\n"
    "  --quiet       print only the summary of each level, not every move\n"
    "  --verbose     say where each board stood at its end\n"
    "  --data-dir DIR  save progress in DIR as the window does (default: nothing is saved)\n"
    "  Prints one line per move of the player (move, the two cells, score so far) and a\n"
    "  summary per level: the moves used and, for a won level, the moves left for the bonus.\n"
    "  Exit status: 0 when every level finished (won or lost), 1 when one did not end, could\n"
    "  not start or needed the board's watchdog, 2 for a bad command line.\n"
    "Scene runs:\n"
    "  --headless    run without a window at a fixed 1/60 s step\n"
    "  --frames N    stop after N frames (default 600)\n"
    "  --seconds S   stop after S seconds of game time\n"
    "  --data-dir DIR  keep saved data in DIR (default $FIZZLEPOP_DATA, else\n"
    "                the user's data folder/fizzlepop)\n"
#ifdef FIZZLEPOP_HAS_WINDOW
    "  --screenshot FILE  in the window, write the last frame drawn to FILE (PNG)\n"
    "  Without --headless the game opens a window when a display is present; --frames\n"
    "  and --seconds then stop it early. The title's Play opens the level of the saved\n"
    "  progress; the mouse is the finger, Escape the back key.\n"
#endif
    "Both:\n"
    "  --res DIR     read built-in resources from DIR instead of LevelRes/\n"
    "  --log         send the game's own log to standard error, whatever the game's own\n"
    "                debug switch says\n"
    "  --help        print this text\n";

// Accepts a decimal number only when it fills the whole text: "12" passes, while "12x", "+12", "
// 12" and the empty text fail. A minus sign is read, so callers check the range themselves. A
// number too big for a long fails as well. After a failure out may still have changed ("12x"
// leaves 12 in it).
bool ParseLong(std::string_view text, long& out) {
    auto [p, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return !text.empty() && ec == std::errc() && p == text.data() + text.size();
}

constexpr long kMaxLevel = 99999; // level ids above this are activity levels

// Builds a fresh result whose ok stays false, so the options read before the bad one are dropped
// with it.
ParsedCommandLine Refuse(std::string why) {
    ParsedCommandLine p;
    p.error = std::move(why);
    return p;
}

} // namespace

const char* Usage() {
    return kUsage;
}

// Walks the arguments once from left to right and stops at the first bad one. Rules that involve
// two options wait until after the loop, because options may come in any order. A repeated option
// overwrites its earlier value, except --level and --levels, which may be given once between them.
ParsedCommandLine Parse(int argc, const char* const* argv) {
    ParsedCommandLine parsed;
    CommandLine& c = parsed.line;
    bool haveLevel = false, secondsGiven = false;
    // These two keep the option's name, not just a flag, so that the refusal after the loop can
    // quote it.
    std::string_view levelOnly; // the first level-run option seen
    std::string_view sceneOnly; // the first scene-run option seen
    for (int i = 1; i < argc; ++i) {
        const std::string_view a = argv[i];
        std::string_view v;
        // Takes the next argument as the option's value and steps i past it, even when it starts
        // with dashes: "--res --log" reads from a folder named "--log". With nothing left it
        // answers false and v stays empty.
        auto value = [&] {
            if (i + 1 >= argc) return false;
            v = argv[++i];
            return true;
        };
        long n = 0;
        // Help wins at once: later arguments are not looked at, but a bad one before it has
        // already been refused.
        if (a == "--help" || a == "-h") {
            c.run = CommandLine::Run::Help;
            parsed.ok = true;
            return parsed;
        } else if (a == "--headless") {
            c.headless = true;
        } else if (a == "--res") {
            if (!value() || v.empty()) return Refuse("--res needs a folder");
            c.res = std::string(v);
        } else if (a == "--level") {
            if (haveLevel) return Refuse("give one --level or --levels");
            // The range is checked while n is still a long, so the cast to int below cannot cut
            // it.
            if (!value() || !ParseLong(v, n) || n < 1 || n > kMaxLevel)
                return Refuse("--level needs a level number (1 to 99999)");
            c.firstLevel = c.lastLevel = static_cast<int>(n);
            haveLevel = true;
        } else if (a == "--levels") {
            if (haveLevel) return Refuse("give one --level or --levels");
            long first = 0, last = 0;
            // The first dash splits the range: "3-7" gives 3 and 7. "-3-7" has nothing before its
            // dash and is refused, and "3--7" reads -7 as the end, which is below 3. A missing
            // value takes the same path as a missing dash.
            const auto dash = value() ? v.find('-') : std::string_view::npos;
            if (dash == std::string_view::npos || !ParseLong(v.substr(0, dash), first) ||
                !ParseLong(v.substr(dash + 1), last) || first < 1 || last < first ||
                last > kMaxLevel)
                return Refuse("--levels needs a range A-B of level numbers (1 <= A <= B)");
            c.firstLevel = static_cast<int>(first);
            c.lastLevel = static_cast<int>(last);
            haveLevel = true;
        } else if (a == "--seed") {
            if (!value() || !ParseLong(v, n) || n < 0 || n > 0x7fffffff)
                return Refuse("--seed needs a whole number from 0 to 2147483647");
            c.seed = static_cast<unsigned>(n);
            levelOnly = levelOnly.empty() ? a : levelOnly;
        } else if (a == "--log") {
            c.log = true; // every kind of run
        } else if (a == "--quiet" || a == "--verbose") {
            (a == "--quiet" ? c.quiet : c.verbose) = true;
            levelOnly = levelOnly.empty() ? a : levelOnly;
        } else if (a == "--frames") {
            // Parses straight into c.frames; a failed parse may leave a value there, but Refuse
            // discards the whole line.
            if (!value() || !ParseLong(v, c.frames) || c.frames < 0)
                return Refuse("--frames needs a whole number of frames (0 or more)");
            c.framesGiven = true;
            sceneOnly = sceneOnly.empty() ? a : sceneOnly;
        } else if (a == "--seconds") {
            if (!value()) return Refuse("--seconds needs a number of seconds");
            const std::string s(v);
            char* end = nullptr;
            const double seconds = std::strtod(s.c_str(), &end);
            // Without the empty test "" would pass as 0, since strtod then stops where it began.
            // strtod also reads "inf" and "nan", and nan would slip through both comparisons,
            // hence isfinite. The limit of 1e9 s comes to about 6e10 frames, which takes a 64-bit
            // long.
            if (s.empty() || end != s.c_str() + s.size() || !std::isfinite(seconds) ||
                seconds < 0 || seconds > 1e9)
                return Refuse("--seconds needs a number of seconds (0 or more)");
            // A started frame counts as a whole one: 0.5 s gives just under 30 and becomes 30,
            // 0.51 s gives about 30.6 and becomes 31. Taking off 1e-6 first keeps a quotient a
            // hair above a whole number from gaining an extra frame.
            c.frames = std::lround(std::ceil(seconds / kStep - 1e-6));
            secondsGiven = true;
            sceneOnly = sceneOnly.empty() ? a : sceneOnly;
        } else if (a == "--data-dir") {
            if (!value() || v.empty()) return Refuse("--data-dir needs a folder");
            // Marks neither levelOnly nor sceneOnly, because both kinds of run use the folder.
            c.dataDir = std::string(v);
#ifdef FIZZLEPOP_HAS_WINDOW
        } else if (a == "--screenshot") {
            if (!value() || v.empty()) return Refuse("--screenshot needs a file name");
            c.screenshot = std::string(v);
            sceneOnly = sceneOnly.empty() ? a : sceneOnly;
#endif
        } else {
            return Refuse("unknown option '" + std::string(a) + "'");
        }
    }
    // Has to come before the next line, which folds secondsGiven into framesGiven and so loses
    // which of the two was given.
    if (c.framesGiven && secondsGiven) return Refuse("give --frames or --seconds, not both");
    c.framesGiven = c.framesGiven || secondsGiven;
    // A level option alone selects the level run; --headless is not required with it.
    if (haveLevel) {
        if (!sceneOnly.empty())
            return Refuse(std::string(sceneOnly) + " is not for level runs (--level, --levels)");
        c.run = CommandLine::Run::Levels;
    } else if (!levelOnly.empty()) {
        return Refuse(std::string(levelOnly) + " needs --level N or --levels A-B");
    }
    parsed.ok = true;
    return parsed;
}

} // namespace app
