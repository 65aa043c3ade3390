/*
 * Counts named reaches in one table shared by the whole program. Find makes an entry the first
 * time a name is asked for, and Reach counts on that entry. The first count also takes the next
 * number of a shared sequence, by which List sorts.
 */
#include "engine/StandIn.h"

#include <algorithm>
#include <deque>
#include <map>

#include "engine/Debug.h"

namespace engine::StandIns {

namespace {
struct Registry {
    std::deque<Entry> entries; // a deque: sites keep references to their entries
    std::map<std::string, Entry*, std::less<>> byName;
    std::uint64_t reaches = 0; // first reaches handed out since the last Reset
};

Registry& registry() {
    static Registry r;
    return r;
}
} // namespace

Entry& Find(std::string_view name) {
    Registry& r = registry();
    // The transparent comparator lets a string_view be looked up without building a string.
    if (auto it = r.byName.find(name); it != r.byName.end()) return *it->second;
    Entry& e = r.entries.emplace_back();
    e.name = std::string(name);
    r.byName.emplace(e.name, &e);
    return e;
}

void Reach(Entry& entry) {
    if (entry.count++ > 0) return;
    entry.firstReach = ++registry().reaches;
    Debug::Log("[stand-in] " + entry.name);
}

int Count(std::string_view name) {
    // Looks up directly, since Find would add an entry for an unknown name.
    const Registry& r = registry();
    auto it = r.byName.find(name);
    return it == r.byName.end() ? 0 : it->second->count;
}

std::vector<Reached> List() {
    std::vector<const Entry*> hit;
    for (const Entry& e : registry().entries)
        if (e.count > 0) hit.push_back(&e);
    std::sort(hit.begin(), hit.end(),
              [](const Entry* a, const Entry* b) { return a->firstReach < b->firstReach; });
    std::vector<Reached> out;
    out.reserve(hit.size());
    for (const Entry* e : hit)
        out.push_back({e->name, e->count});
    return out;
}

void Reset() {
    Registry& r = registry();
    // Entries are zeroed in place, not erased: STAND_IN sites hold static references to them.
    for (Entry& e : r.entries) {
        e.count = 0;
        e.firstReach = 0;
    }
    r.reaches = 0;
}

} // namespace engine::StandIns
