#pragma once
// Error lines of the game's log that show a board fault, whatever the level: a blast named
// for a colour no candy has (0: no candy at all; 108: a candy a scorched floor burnt), a
// special candy step that found its candy gone, a cell the board could not fill for want of
// a template.
#include <string>
#include <string_view>

#include "level/LevelSession.h"

namespace boardfaults {

inline constexpr std::string_view kFragments[] = {
    "GetAnimationName: no candy colour",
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
