#pragma once

// Short lists and queues whose storage comes from the engine's per-size block pools.

#include <deque>
#include <memory>
#include <utility>
#include <vector>

#include "engine/Object.h"

namespace engine {

/// A vector for short lists that game code makes and drops over and over in play (the
/// segments of a fall path, say): its storage comes from the pools that objects and components
/// use (see detail::PoolAllocate), so once a few have come and gone a new one reuses a freed
/// block instead of asking the heap. Large lists (over 1 KiB) go to the heap as usual.
template <class T> using PooledVector = detail::PoolVector<T>;

/// The same for queues that are filled and emptied over and over.
template <class T> using PooledDeque = std::deque<T, detail::PoolAllocator<T>>;

/// A shared object whose block (the object and its counts together) comes from the same pools,
/// for the small shared records that delayed calls made in play hand on.
template <class T, class... Args> std::shared_ptr<T> MakePooledShared(Args&&... args) {
    return std::allocate_shared<T>(detail::PoolAllocator<T>{}, std::forward<Args>(args)...);
}

} // namespace engine
