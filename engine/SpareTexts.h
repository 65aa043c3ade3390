#pragma once
// SpareTexts: texts a record store let go, kept with their room for the next ones it fills, and
// made ahead with room for the longest text it expects, so that a store filling its texts in
// play (in whatever order its records come) asks the heap for nothing.
#include <cstddef>
#include <string>
#include <utility>
#include <vector>

namespace engine {

class SpareTexts {
public:
    // `made` texts with `room` bytes each, and a list with room for `kept` given back.
    SpareTexts(std::size_t made, std::size_t kept, std::size_t room) : room_(room) {
        spare_.reserve(kept);
        for (std::size_t i = 0; i < made; ++i)
            spare_.emplace_back().reserve(room);
    }

    // A spare text (holding what it last held: the caller assigns it), or a new one with the
    // room when none is left.
    std::string Take() {
        if (spare_.empty()) {
            std::string t;
            t.reserve(room_);
            return t;
        }
        std::string t = std::move(spare_.back());
        spare_.pop_back();
        return t;
    }
    void Give(std::string&& t) { spare_.push_back(std::move(t)); }

private:
    std::vector<std::string> spare_;
    std::size_t room_;
};

} // namespace engine
