#include "level/WorldPositionMemo.h"

namespace {

// The bits of a link's nine numbers against a transform's, all at once: this runs over the
// whole chain every frame, and a run of early exits costs more than the few extra compares.
bool SamePlace(const engine::Vector3& p, const engine::Vector3& e, const engine::Vector3& s,
               const engine::Transform& t) {
    auto diff = [](const engine::Vector3& a, const engine::Vector3& b) {
        return (std::bit_cast<std::uint32_t>(a.x) ^ std::bit_cast<std::uint32_t>(b.x)) |
               (std::bit_cast<std::uint32_t>(a.y) ^ std::bit_cast<std::uint32_t>(b.y)) |
               (std::bit_cast<std::uint32_t>(a.z) ^ std::bit_cast<std::uint32_t>(b.z));
    };
    return (diff(p, t.localPosition) | diff(e, t.localEulerAngles) | diff(s, t.localScale)) == 0;
}

} // namespace

void WorldPositionMemo::CheckChain(const engine::Transform* top) {
    chainChecked_ = true;
    bool differs = false;
    std::size_t k = 0;
    for (const engine::Transform* t = top; t; t = t->parent(), ++k) {
        if (k < chain_.size()) {
            Link& l = chain_[k];
            if (l.transform == t && SamePlace(l.position, l.euler, l.scale, *t)) continue;
            l = {t, t->localPosition, t->localEulerAngles, t->localScale};
        } else {
            chain_.push_back({t, t->localPosition, t->localEulerAngles, t->localScale});
        }
        differs = true;
    }
    if (k != chain_.size()) {
        chain_.resize(k);
        differs = true;
    }
    if (differs) ++chainGeneration_;
}
