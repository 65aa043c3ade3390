#pragma once
// Level runs of the command line: shipped levels played to their end, one after another, by
// the board's own automatic step through a LevelSession, one line per move and a summary per
// level on standard output.

#include "app/CommandLine.h"

namespace app {

// Plays c.firstLevel to c.lastLevel; answers the exit status (0 when every level finished,
// won or lost; 1 when one did not end or could not start).
int RunLevels(const CommandLine& c);

} // namespace app
