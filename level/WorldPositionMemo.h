#pragma once
// World positions of a few transforms that are read every frame but seldom move (the top bar's
// goal slots, whose positions the level copies every frame for the flights that head there).
//
// Transform::position() is a pure function of the transform's local position and of its parent
// chain: which parents there are, and each one's local position, turn and scale. A slot's
// position is worked out again only when one of those differs, to the bit, from when it was
// last worked out; otherwise that value is handed back, which is the same to the bit. The slots
// usually share one parent, so that chain is compared once per look for all of them.

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/Math.h"
#include "engine/Transform.h"

class WorldPositionMemo {
public:
    static constexpr std::size_t kSlots = 3;

    // Starts a look: the transforms may have moved since the last one.
    void NewLook() { chainChecked_ = false; }
    // t.position(), for the transform followed in `slot` (< kSlots; one transform per slot at
    // a time).
    engine::Vector3 PositionOf(std::size_t slot, const engine::Transform& t) {
        const engine::Transform* parent = t.parent();
        if (!parent) return t.position();
        // Within a look nothing moves, so the chain is compared once, unless slots of one look
        // have different parents (then the watch follows whichever was asked last).
        if (!chainChecked_ || chain_.front().transform != parent) CheckChain(parent);
        Memo& m = memos_[slot];
        if (m.valid && m.chainGeneration == chainGeneration_ && m.parent == parent &&
            SameBits(m.local, t.localPosition))
            return m.position;
        m = {true, chainGeneration_, parent, t.localPosition, t.position()};
        return m.position;
    }

    // Bit-for-bit equality: 0 and -0 compare equal as floats, yet may give positions that
    // differ in the sign of a zero.
    static bool SameBits(const engine::Vector3& a, const engine::Vector3& b) {
        return std::bit_cast<std::uint32_t>(a.x) == std::bit_cast<std::uint32_t>(b.x) &&
               std::bit_cast<std::uint32_t>(a.y) == std::bit_cast<std::uint32_t>(b.y) &&
               std::bit_cast<std::uint32_t>(a.z) == std::bit_cast<std::uint32_t>(b.z);
    }

private:
    // Compares the chain from `top` up with the watched one and takes it as the new one,
    // counting a change when they differ.
    void CheckChain(const engine::Transform* top);

    struct Link {
        const engine::Transform* transform;
        engine::Vector3 position, euler, scale;
    };
    struct Memo {
        bool valid = false;
        std::uint64_t chainGeneration = 0;
        const engine::Transform* parent = nullptr;
        engine::Vector3 local;
        engine::Vector3 position;
    };
    std::array<Memo, kSlots> memos_{};
    std::vector<Link> chain_;   // the watched parent chain, its first link the slots' parent
    bool chainChecked_ = false; // in this look
    // Counts changes of the watched chain: a memo holds only under the chain it was made with.
    std::uint64_t chainGeneration_ = 0;
};
