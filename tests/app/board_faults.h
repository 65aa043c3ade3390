#pragma once
// Error lines of the game's log that show a board fault, whatever the level: a blast named
// for colour 0 (no candy at all), a special candy step that found its candy gone, a cell the
// board could not fill for want of a template. (A blast named for a scorched special's
// colour, 108, is still logged by boards with scorched floors and is not counted here.)
#include <string>
#include <string_view>

#include "level/LevelSession.h"

namespace boardfaults {

inline constexpr std::string_view kFragments[] = {
    "GetAnimationName: no candy colour 0",
    "special candy step failed",
    "no candy template",
    "no template for the item",
};

// The outcome's error lines that show a fault, one per line; empty when there is none.
inline std::string Of(const LevelOutcome& r) {
    std::string faults;
    for (const std::string& line : r.errorLines)
        for (std::string_view f : kFragments)
            if (line.find(f) != std::string::npos) {
                faults += line + "\n";
                break;
            }
    return faults;
}

} // namespace boardfaults
