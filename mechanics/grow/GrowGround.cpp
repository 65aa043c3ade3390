/*
 * Scans the board once a turn and swaps some plain candies on grow ground for the level's grown
 * candy. EndOfTurn then sends the board back to checking and waits; isGrow, raised before the
 * scan, lets the following pass go on to the next step.
 */
#include "mechanics/grow/GrowGround.h"

#include <algorithm>

#include "board/ItemManager.h"
#include "board/M_GamePlay.h"
#include "board/SquareManager.h"
#include "foundation/saved/M_GameData.h"
#include "foundation/tuning/M_Functions.h"
#include "rules/Collections.h"
#include "rules/LevelRules.h"

void GrowGround::TurnStarted(BoardContext&) {
    isGrow = false;
}

StepResult GrowGround::EndOfTurn(BoardContext& ctx) {
    LevelRules* lm = ctx.rules;
    if (!lm || !M_GameData::isModGrow || isGrow) return StepResult::Next;
    M_GamePlay& board = ctx.board;
    isGrow = true;
    for (int x = 0; x < cells::kSize; ++x)
        for (int y = 0; y < cells::kSize; ++y) {
            const SquareManager* sq = board.SquareAt(x, y);
            ItemManager* im = board.ItemAt(x, y);
            if (!sq || !sq->isModGrow || !im || im->ItemType != M_ItemType::Normal) continue;
            // The two enums are compared by number, so colour goals have to keep the values of
            // M_ItemColor.
            const bool goal = std::any_of(
                lm->m_Collections.begin(), lm->m_Collections.end(), [im](Collections c) {
                    return static_cast<int>(c) == static_cast<int>(im->m_Color);
                });
            // Draws of 0 to 24 let the candy grow. A goal colour is refused first and uses up no
            // random number.
            if (goal || M_Functions::RandomInt(100) > 24) continue;
            const engine::Template* t = lm->CertainItem(2);
            if (!t) continue;
            engine::GameObject& old = im->gameObject();
            engine::GameObject& grown = engine::Instantiate(*t, board.m_transform);
            grown.transform().localPosition = old.transform().localPosition;
            if (ItemManager* g = grown.GetComponent<ItemManager>()) {
                g->X = x;
                g->Y = y;
            }
            board.ItemPool[x][y] = &grown; // the cell holds the new candy, never the old one
            engine::Destroy(old);
        }
    // Sent even when no candy grew, so this step returns Wait once in each turn it runs.
    board.m_gameState(M_GameState::checkAndChange);
    return StepResult::Wait;
}
