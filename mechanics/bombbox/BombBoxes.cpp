/*
 * Guards the count-down with isChangeBombPower, which starts true, so nothing counts until
 * TurnStarted clears it.
 */
#include "mechanics/bombbox/BombBoxes.h"

#include <vector>

#include "board/ItemManager.h"
#include "board/M_GamePlay.h"
#include "rules/LevelRules.h"

void BombBoxes::TurnStarted(BoardContext&) {
    isChangeBombPower = false;
}

StepResult BombBoxes::EndOfTurn(BoardContext& ctx) {
    if (!ctx.rules || !ctx.rules->isMod_BombBox || isChangeBombPower) return StepResult::Next;
    M_GamePlay& board = ctx.board;
    // Flights whose object is gone are dropped first; left in the list, they would keep the wait
    // below going.
    std::erase_if(board.flyItems, [](const engine::Ref<engine::GameObject>& r) { return !r; });
    if (MinBombStep == 1 && !board.flyItems.empty()) return StepResult::Wait; // again next frame
    isChangeBombPower = true;
    for (int x = 0; x < cells::kSize; ++x) {
        for (int y = 0; y < cells::kSize; ++y) {
            ItemManager* im = board.ItemAt(x, y);
            if (!im || im->ItemType != M_ItemType::BombBox) continue;
            // Read before ChangeBombPower so the tests below use the old count: p = 1 gives 0 and
            // empties the cell.
            const int p = im->m_Power;
            im->ChangeBombPower();
            if (p - 1 <= 0) board.ItemPool[x][y] = {};
            if (p - 1 < MinBombStep) MinBombStep = p - 1;
        }
    }
    return StepResult::Next;
}
