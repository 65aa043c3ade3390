#pragma once
// What shows a board fault, whatever the level: a wait of the turn machine that its watchdog
// had to break (counted by the session, logged as "the board waited ..."), and error lines of
// the game's log: a blast named for a colour no candy has (0: no candy at all; 108: a candy a
// scorched floor burnt), a special candy step that found its candy gone, a cell the board
// could not fill for want of a template.
#include <string>
#include <string_view>

#include "level/LevelSession.h"

namespace boardfaults {

inline constexpr std::string_view kFragments[] = {
    "GetAnimationName: no candy colour", "special candy step failed", "no candy template",
    "no template for the item",          "the board waited",
};

// The outcome's faults, one per line; empty when there is none. The watchdog's firings count
// with the board checks off too.
inline std::string Of(const LevelOutcome& r) {
    std::string faults;
    if (r.waitsBroken > 0)
        faults += "the board's watchdog broke " + std::to_string(r.waitsBroken) + " wait(s)\n";
    for (const std::string& line : r.errorLines)
        for (std::string_view f : kFragments)
            if (line.find(f) != std::string::npos) {
                faults += line + "\n";
                break;
            }
    return faults;
}

} // namespace boardfaults
