// The headless runner is part of the executable, not of the game library: the app tests
// build it into their own binary.
#include "app/HeadlessRun.cpp"
