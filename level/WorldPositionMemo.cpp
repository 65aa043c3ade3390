#include "level/WorldPositionMemo.h"

#include <cstring>

namespace {

// A vector's bits as one 64-bit word (x and y) and one 32-bit word (z).
std::uint64_t XY(const engine::Vector3& v) {
    std::uint64_t xy;
    std::memcpy(&xy, &v, sizeof xy);
    return xy;
}
std::uint64_t Diff(const engine::Vector3& a, const engine::Vector3& b) {
    static_assert(sizeof(engine::Vector3) == 12, "three packed floats");
    return (XY(a) ^ XY(b)) |
           (std::bit_cast<std::uint32_t>(a.z) ^ std::bit_cast<std::uint32_t>(b.z));
}

// The bits of a link's nine numbers against a transform's, all at once (two words a vector):
// this runs over the whole chain every frame, and a run of early exits costs more than the few
// extra compares.
bool SamePlace(const engine::Vector3& p, const engine::Vector3& e, const engine::Vector3& s,
               const engine::Transform& t) {
    return (Diff(p, t.localPosition) | Diff(e, t.localEulerAngles) | Diff(s, t.localScale)) == 0;
}

} // namespace

void WorldPositionMemo::CheckChain(const engine::Transform* top) {
    chainChecked_ = true;
    bool differs = false;
    std::size_t k = 0;
    std::size_t known = chain_.size(); // grows only as links are added below
    for (const engine::Transform* t = top; t; t = t->parent(), ++k) {
        if (k < known) {
            Link& l = chain_[k];
            if (l.transform == t && SamePlace(l.position, l.euler, l.scale, *t)) continue;
            l = {t, t->localPosition, t->localEulerAngles, t->localScale};
        } else {
            chain_.push_back({t, t->localPosition, t->localEulerAngles, t->localScale});
            known = chain_.size();
        }
        differs = true;
    }
    if (k != known) {
        chain_.resize(k);
        differs = true;
    }
    if (differs) ++chainGeneration_;
}
