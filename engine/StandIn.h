#pragma once
// Stand-ins: bodies that keep the game going where a behaviour has no code of its own. Each
// one says so with the STAND_IN macro and the behaviour's name as a string: the first time a
// name is reached it logs "[stand-in] " and the name, every reach is counted, and the run's
// list of reached names is what the headless runner reports. A stand-in body does no more
// than keep the board moving.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace engine::StandIns {

struct Reached {
    std::string name;
    int count = 0;
};

// One name's counter; a STAND_IN site finds it once and then only counts.
struct Entry {
    std::string name;
    int count = 0;
    std::uint64_t firstReach = 0; // order of the first reach since the last Reset
};
Entry& Find(std::string_view name);
// Counts one reach; the first one (since the start or the last Reset) logs the name.
void Reach(Entry& entry);
inline void Reach(std::string_view name) {
    Reach(Find(name));
}

// How often `name` was reached since the start (or the last Reset).
int Count(std::string_view name);
// Every name reached, in the order first reached, with its count.
std::vector<Reached> List();
// Sets every count back to 0, so the next reach of a name logs again (tests).
void Reset();

} // namespace engine::StandIns

#define STAND_IN(name)                                                                             \
    do {                                                                                           \
        static ::engine::StandIns::Entry& standInEntry_ = ::engine::StandIns::Find(name);          \
        ::engine::StandIns::Reach(standInEntry_);                                                  \
    } while (false)
