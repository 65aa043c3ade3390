#pragma once
// The program's table of things that never change once made (sprites, animation clips): every
// request of the same name and description gets the one made first, for as long as the program
// runs, since every level asks for the same pictures and clips again. Names, lists and the
// things themselves live in the engine's block pools, so a first request in play takes no heap.

#include <bit>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string_view>
#include <utility>

#include "engine/detail/PoolMemory.h"

namespace engine::detail {

// Floats compared by their bits: a request matches a made thing only when it is exactly that
// (0 and -0 differ, a NaN matches itself).
inline bool SameBits(float a, float b) {
    return std::bit_cast<std::uint32_t>(a) == std::bit_cast<std::uint32_t>(b);
}

template <class T> class MadeOnce {
public:
    using Ref = std::shared_ptr<const T>;

    // The one made under `name` that `same(const T&)` accepts; else a new one, filled by
    // `fill(T&, const PoolString& name)` and kept.
    template <class Same, class Fill> Ref Get(std::string_view name, Same&& same, Fill&& fill) {
        const std::lock_guard<std::mutex> hold(lock_);
        auto it = byName_.find(name);
        if (it == byName_.end()) it = byName_.try_emplace(PoolString(name)).first;
        for (const Ref& made : it->second)
            if (same(*made)) return made;
        auto made = std::allocate_shared<T>(PoolAllocator<T>());
        fill(*made, it->first);
        it->second.push_back(made);
        return made;
    }

private:
    std::mutex lock_;
    // By name, then the few descriptions each name is asked for in.
    std::map<PoolString, PoolVector<Ref>, std::less<>,
             PoolAllocator<std::pair<const PoolString, PoolVector<Ref>>>>
        byName_;
};

} // namespace engine::detail
