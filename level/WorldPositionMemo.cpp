#include "level/WorldPositionMemo.h"

#include "engine/Transform.h"

engine::Vector3 WorldPositionMemo::PositionOf(std::size_t slot, const engine::Transform& t) {
    const engine::Transform* parent = t.parent();
    if (!parent) return t.position();
    // Within a look nothing moves, so the chain is compared once, unless slots of one look have
    // different parents (then the watch follows whichever was asked last).
    const bool watched = !chain_.empty() && chain_.front().transform == parent;
    if (!chainChecked_ || !watched) {
        if (ChainDiffers(parent)) ++chainGeneration_;
        chainChecked_ = true;
    }
    if (slot >= memos_.size()) memos_.resize(slot + 1);
    Memo& m = memos_[slot];
    if (m.valid && m.chainGeneration == chainGeneration_ && m.parent == parent &&
        SameBits(m.local, t.localPosition))
        return m.position;
    m = {true, chainGeneration_, parent, t.localPosition, t.position()};
    return m.position;
}

bool WorldPositionMemo::ChainDiffers(const engine::Transform* top) {
    bool differs = false;
    std::size_t k = 0;
    for (const engine::Transform* t = top; t; t = t->parent(), ++k) {
        if (k < chain_.size()) {
            Link& l = chain_[k];
            if (l.transform == t && SameBits(l.position, t->localPosition) &&
                SameBits(l.euler, t->localEulerAngles) && SameBits(l.scale, t->localScale))
                continue;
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
    return differs;
}
