// The command line and the level runs belong to the executable, not to the game library: the
// app tests build them into their own binary.
#include "app/CommandLine.cpp"
#include "app/HeadlessRun.cpp"
#include "app/SaveNotice.cpp"
