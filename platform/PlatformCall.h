#pragma once

#include <string>
#include <vector>

// One call made to a platform stand-in, with its arguments as text (for tests).
struct PlatformCall {
    std::string name;
    std::vector<std::string> args;
};
