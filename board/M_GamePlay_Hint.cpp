// The hint controller of the playing state: the move check (which starts the shuffle on a board
// without a move), the hint of one possible move and its stop.
#include <cstdint>
#include <vector>

#include "board/ItemManager.h"
#include "board/M_GamePlay.h"
#include "board/MoveEffectManager.h"
#include "board/SquareManager.h"
#include "match/MarchManager.h"

namespace {

// A fingerprint of what the move search reads: every cell's item, kind, colour and cream-box
// state and whether its square lets the item move. Taken every frame a move is awaited, so it
// reads the item's identity from its reference (equal keys: the same living object) and the
// item component through the board's cache instead of visiting each object.
std::uint64_t Fingerprint(const M_GamePlay& gp) {
    std::uint64_t h = 1469598103934665603ull;
    auto mix = [&h](std::uint64_t v) {
        h ^= v;
        h *= 1099511628211ull;
    };
    for (int x = 0; x < cells::kSize; ++x)
        for (int y = 0; y < cells::kSize; ++y) {
            const engine::Ref<engine::GameObject>& cell = gp.ItemPool[x][y];
            const bool alive = cell.get() != nullptr;
            const ItemManager* im = alive ? gp.ItemAt(x, y) : nullptr;
            const SquareManager* sq = gp.FloorPool[x][y].get();
            mix(alive ? cell.key() : 0);
            mix(im ? static_cast<std::uint64_t>(static_cast<int>(im->ItemType)) << 16 |
                         static_cast<std::uint64_t>(static_cast<int>(im->m_Color)) |
                         (im->m_IsCreamBoxState ? 1ull << 40 : 0)
                   : 0);
            mix(sq ? (sq->CanMove ? 1 : 2) : 3);
        }
    return h;
}

} // namespace

int M_GamePlay::MoveCountCached() {
    const std::uint64_t fp = Fingerprint(*this);
    if (m_moveSearchValid && fp == m_moveSearchFingerprint) return m_moveSearchItems;
    MarchManager* mm = MarchManager::Instance.get();
    ++m_moveSearchCount;
    m_moveSearchItems = mm ? mm->nextMoveCount() : 0;
    m_moveSearchFingerprint = fp;
    m_moveSearchValid = true;
    return m_moveSearchItems;
}

void M_GamePlay::StartShuffle() {
    isReadyToHint = false;
    m_gameState(M_GameState::waitToReset);
    if (MoveEffectManager* mem = MoveEffectManager::Instance.get())
        StartCoroutine(mem->ResetAllItemsPosition());
    else
        m_gameState(M_GameState::waitToCreateNew);
    isResetAllItems = true;
}

void M_GamePlay::checkNextMove() {
    // The answer is remembered until the board changes: a board without a move (the shuffle
    // gave up) is not searched again every frame.
    if (MoveCountCached() < 2) {
        if (isResetChecked()) return;
        isResetChecked(true);
        isAIRun = false;
        StartShuffle();
        return;
    }
    isReadyToHint = true;
    isAIRun = true;
    waitHintTime = HintTime;
    waitAiTime = AiTime;
}

void M_GamePlay::hintNextMove() {
    if (isResetChecked()) return;
    isResetChecked(true);
    MarchManager* mm = MarchManager::Instance.get();
    ++m_moveSearchCount;
    std::vector<engine::Ref<engine::GameObject>> items;
    if (mm) items = mm->findNextMove();
    if (items.size() < 2) {
        StartShuffle();
        return;
    }
    HintIntervalTime = 3;
    for (const auto& r : items)
        if (auto* go = r.get())
            if (auto* im = go->GetComponent<ItemManager>()) im->hint();
}

void M_GamePlay::stopHintAnimation() {
    for (int x = 0; x < cells::kSize; ++x)
        for (int y = 0; y < cells::kSize; ++y)
            if (ItemManager* im = ItemAt(x, y)) im->stopAnimaiton();
}
