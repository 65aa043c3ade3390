// fizzlepop: the game's executable. Opens the window where a display exists, or runs the
// scenes headless at a fixed step.
#include <cstdio>
#include <cstring>

int main(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) {
            std::puts("usage: fizzlepop [--headless] [--help]");
            return 0;
        }
    }
    std::puts("fizzlepop: nothing to run yet");
    return 0;
}
