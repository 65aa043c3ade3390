#pragma once
// 81-cell masks for the match finder.
//
// Bit i of a mask stands for cell i = x * 9 + y, the order of the finder's flat arrays (column
// by column, each from the bottom row up):
//
//   bit  8 17 26 ... 80     top row (y == 8)
//        .  .  .      .
//   bit  1 10 19 ... 73
//   bit  0  9 18 ... 72     bottom row (y == 0)
//        x=0  1  2 ... 8
//
// So a cell's upper neighbour is the next bit up (none from the top row) and its right
// neighbour the bit nine up (none from x == 8): a mask shifted down by 1 has at each cell
// whether its upper neighbour was set, shifted down by 9 whether its right neighbour was. The
// bits from 81 up are clear in every mask the finder keeps.

#include <array>
#include <bit>
#include <cstdint>
#include <cstring>

namespace cellbits {

using Bits = unsigned __int128;

constexpr Bits kAllCells = (Bits(1) << 81) - 1;
// The cells that have a right neighbour (x < 8) and those that have an upper one (y < 8).
constexpr Bits kHasRight = (Bits(1) << 72) - 1;
constexpr Bits kHasUp = [] {
    Bits m = 0;
    for (int i = 0; i < 81; ++i)
        if (i % 9 != 8) m |= Bits(1) << i;
    return m;
}();
// The cells of row y: y, y + 9, ... y + 72.
constexpr auto kRow = [] {
    std::array<Bits, 9> t{};
    for (int i = 0; i < 81; ++i)
        t[i % 9] |= Bits(1) << i;
    return t;
}();

inline Bits cell(int c) {
    return Bits(1) << c;
}

// The cells of a mask and their neighbours up, down, left and right.
inline Bits withNeighbours(Bits m) {
    return m | (m & kHasUp) << 1 | (m >> 1 & kHasUp) | (m << 9 & kAllCells) | m >> 9;
}

inline bool has(Bits m, int c) {
    return static_cast<bool>((m >> c) & 1);
}

// The lowest set cell of a mask that is not empty.
inline int lowestCell(Bits m) {
    const auto lo = static_cast<std::uint64_t>(m);
    return lo ? std::countr_zero(lo) : 64 + std::countr_zero(static_cast<std::uint64_t>(m >> 64));
}

// Column x as nine bits, bit y for cell (x, y).
inline std::uint32_t columnBits(Bits m, int x) {
    return static_cast<std::uint32_t>(m >> (9 * x)) & 511;
}

// Row y as nine bits, bit x for cell (x, y): the row's cells lie nine bits apart, and a
// multiplication gathers eight such bits into the top byte (the products of the other bits
// fall on other places, without carries into it); bit 72 comes on its own.
inline std::uint32_t rowBits(Bits m, int y) {
    const Bits r = m >> y;
    const auto lo = static_cast<std::uint64_t>(r), hi = static_cast<std::uint64_t>(r >> 64);
    const std::uint64_t firstEight = ((lo & 0x8040201008040201ull) * 0x0101010101010101ull) >> 56;
    return static_cast<std::uint32_t>(firstEight | ((hi >> 8) & 1) << 8);
}

// The cells i < Cells with a[i] == b[i] (both arrays readable that far), without the cells from
// 81 up: all 84 by default, or only those below 72 (the cells with a right neighbour) or 80.
template <int Cells = 84> inline Bits equalMask(const std::int32_t* a, const std::int32_t* b) {
    static_assert(Cells == 84 || Cells == 80 || Cells == 72);
    constexpr int kCells = Cells > 81 ? 81 : Cells;
    // First each answer as a byte (a loop the compiler does several cells a step), then eight
    // bytes at a time into eight bits: each byte is 0 or 1, and the product with
    // 0x0102040810204080 adds byte k's bit into bit 56 + k of the top byte, no two meeting.
    std::array<std::uint8_t, 88> same{};
    for (int i = 0; i < kCells; ++i)
        same[i] = a[i] == b[i];
    Bits m = 0;
    for (int k = 0; k < kCells; k += 8) {
        std::uint64_t eight;
        std::memcpy(&eight, same.data() + k, 8);
        m |= Bits((eight * 0x0102040810204080ull) >> 56) << k;
    }
    return m;
}

// Sets the bytes of a small array (a cell array of 81 bytes, say) to v with 16-byte stores, the
// last one overlapping: for such an odd size the compiler would use a string instruction, whose
// start-up costs more than the whole fill.
template <class A> inline void fillBytes(A& a, std::uint8_t v) {
    static_assert(sizeof(A) >= 16);
    auto* p = reinterpret_cast<unsigned char*>(a.data());
    const std::uint64_t w = 0x0101010101010101ull * v;
    const std::uint64_t sixteen[2] = {w, w};
    for (std::size_t k = 0; k + 16 <= sizeof(A); k += 16)
        std::memcpy(p + k, sixteen, 16);
    std::memcpy(p + sizeof(A) - 16, sixteen, 16);
}

// Copies n bytes (n >= 16, known when compiled) likewise.
template <std::size_t n> inline void copyBytes(void* to, const void* from) {
    static_assert(n >= 16);
    auto* t = static_cast<unsigned char*>(to);
    const auto* f = static_cast<const unsigned char*>(from);
    for (std::size_t k = 0; k + 16 <= n; k += 16)
        std::memcpy(t + k, f + k, 16);
    std::memcpy(t + n - 16, f + n - 16, 16);
}

// Eight bits spread over eight bytes: byte k of kSpread[b] is bit k of b.
constexpr auto kSpread = [] {
    std::array<std::uint64_t, 256> t{};
    for (int b = 0; b < 256; ++b)
        for (int k = 0; k < 8; ++k)
            if ((b >> k) & 1) t[b] |= std::uint64_t(1) << (8 * k);
    return t;
}();

} // namespace cellbits
