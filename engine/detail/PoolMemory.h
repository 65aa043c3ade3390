#pragma once
// The engine's per-size block pools, for headers that must not pull in the object model
// (Callback.h). engine/Object.h includes this; game code reaches it through there.

#include <cstddef>
#include <new>
#include <string>
#include <vector>

namespace engine::detail {

/// Memory from the per-size pools that objects and components use (blocks of a multiple of 16
/// bytes up to 1 KiB, then powers of two up to 64 KiB, 16-aligned; larger requests go to the
/// heap). Released blocks are kept for the next request of their size, so lists made and
/// dropped on every clear reuse memory.
void* PoolAllocate(std::size_t size);
void PoolRelease(void* p, std::size_t size) noexcept;

/// A standard allocator over the pools, for the engine's own short lists.
template <class T> struct PoolAllocator {
    using value_type = T;
    PoolAllocator() = default;
    template <class U> PoolAllocator(const PoolAllocator<U>&) noexcept {} // NOLINT
    T* allocate(std::size_t n) {
        static_assert(alignof(T) <= 16, "pool blocks are 16-aligned");
        if (n > static_cast<std::size_t>(-1) / sizeof(T)) throw std::bad_array_new_length();
        return static_cast<T*>(PoolAllocate(n * sizeof(T)));
    }
    void deallocate(T* p, std::size_t n) noexcept { PoolRelease(p, n * sizeof(T)); }
    template <class U> bool operator==(const PoolAllocator<U>&) const noexcept { return true; }
};
template <class T> using PoolVector = std::vector<T, PoolAllocator<T>>;
/// Text whose characters, past a string's own room, live in the pools.
using PoolString = std::basic_string<char, std::char_traits<char>, PoolAllocator<char>>;

} // namespace engine::detail
