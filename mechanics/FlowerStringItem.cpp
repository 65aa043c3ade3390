/*
 * Switches the four string pieces of a flower on and off. InitConnection picks them either from a
 * decimal code or from the position of the group's head, and the "SplitConnection" message hides
 * them all. Both ways end in Show, which sets all four pieces at once.
 */
#include "mechanics/FlowerStringItem.h"

#include "foundation/helpers/Common_Expand.h"
#include "rules/LevelRules.h"

void FlowerStringItem::Awake() {
    RegisterMessage("SplitConnection", [this](const engine::MessageArg&) { SplitConnection(); });
}

void FlowerStringItem::Show(bool up, bool down, bool left, bool right) {
    auto set = [](const engine::Ref<engine::SpriteRenderer>& r, bool on) {
        if (engine::SpriteRenderer* s = r.get()) s->gameObject().SetActive(on);
    };
    set(upRenderer, up);
    set(downRenderer, down);
    set(leftRenderer, left);
    set(rightRenderer, right);
}

void FlowerStringItem::InitConnection(int num, int x, int y) {
    if (num >= 0) {
        const bool up = num >= 1000 && num < 2000;
        // Each flag counts only when its digit is 1. For 1011, up is set, m is 11, so left and
        // right are set and down is not.
        const int m = num % 1000;
        const bool down = m >= 100 && m < 200;
        const bool left = m % 100 >= 10 && m % 100 < 20;
        const bool right = m % 10 == 1;
        // The delayed call holds a Ref and checks it, because the flower may be gone before the
        // 0.1 s are over.
        engine::Ref<FlowerStringItem> self(this);
        Common_Expand::delayCall(
            this,
            [self, up, down, left, right] {
                if (FlowerStringItem* f = self.get()) f->Show(up, down, left, right);
            },
            0.1f);
        return;
    }
    const LevelRules* lm = LevelRules::Instance.get();
    if (!lm) return;
    const int g = lm->GetFlowerStringGroupID(x, y);
    LevelCell head{0, 0};
    for (std::size_t k = 0; k < lm->FlowerStringHeads.size(); ++k)
        if (lm->GetFlowerStringGroupID(lm->FlowerStringHeads[k].x, lm->FlowerStringHeads[k].y) ==
            g) {
            head = lm->FlowerStringHeads[k];
            break;
        }
    // Higher y is up: with the head at (3, 4), the cell (3, 3) gives dy = -1 and shows the up
    // piece. A cell not directly beside the head changes nothing.
    const int dx = x - head.x, dy = y - head.y;
    // The piece that points at the head.
    if (dx == 0 && dy == -1)
        Show(true, false, false, false);
    else if (dx == 0 && dy == 1)
        Show(false, true, false, false);
    else if (dx == 1 && dy == 0)
        Show(false, false, true, false);
    else if (dx == -1 && dy == 0)
        Show(false, false, false, true);
}

void FlowerStringItem::SplitConnection() {
    Show(false, false, false, false);
}
