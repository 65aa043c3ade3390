// Hints and the no-move check of the playing state.
//
// Stand-in bodies (marked below) until the hints and the shuffle land.
#include <utility>
#include <vector>

#include "board/ItemManager.h"
#include "board/M_GamePlay.h"
#include "board/SquareManager.h"
#include "engine/Debug.h"
#include "engine/Random.h"
#include "match/MarchManager.h"

namespace {

// Stand-in of the shuffle: deals the colours of the plain candies on movable squares anew
// (up to 11 deals) until the board has no run and offers a move.
bool ShuffleColours(M_GamePlay& gp, MarchManager& mm) {
    std::vector<ItemManager*> items;
    for (int x = 0; x < 9; ++x)
        for (int y = 0; y < 9; ++y) {
            ItemManager* im = gp.ItemAt(x, y);
            const SquareManager* sq = gp.SquareAt(x, y);
            if (im && sq && sq->CanMove && im->ItemType == M_ItemType::Normal) items.push_back(im);
        }
    if (items.size() < 3) return false;
    for (int deal = 0; deal < 11; ++deal) {
        for (std::size_t i = items.size() - 1; i > 0; --i) {
            const auto j =
                static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(i) + 1));
            std::swap(items[i]->m_Color, items[j]->m_Color);
        }
        if (!mm.checkMatch(false) && !mm.findNextMove().empty()) {
            for (ItemManager* im : items)
                im->setSprite();
            return true;
        }
    }
    for (ItemManager* im : items)
        im->setSprite();
    return false;
}

} // namespace

// Stand-in: a board with a move arms the hint clock and the automatic step; a board without
// one is dealt anew (the shuffle's own animation comes with the shuffle).
void M_GamePlay::checkNextMove() {
    MarchManager* mm = MarchManager::Instance.get();
    if (!mm) return;
    bool hasMove = !mm->findNextMove().empty();
    if (!hasMove) {
        engine::Debug::LogWarning("board: no move left, dealing the candies anew");
        hasMove = ShuffleColours(*this, *mm);
    }
    ArmAiStep(hasMove);
    isReadyToHint = true;
    waitHintTime = HintTime;
}

// Stand-in: no hint animation.
void M_GamePlay::hintNextMove() {}

// Stand-in: no hint animation to stop.
void M_GamePlay::stopHintAnimation() {}
