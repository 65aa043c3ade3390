/*
 * Lets the turn go on unless the match manager reports a pudding match, which sends the board to
 * waitToCreateNew.
 */
#include "mechanics/pudding/PuddingMatches.h"

#include "board/M_GamePlay.h"
#include "match/MarchManager.h"

StepResult PuddingMatches::EndOfTurn(BoardContext& ctx) {
    if (MarchManager* mm = MarchManager::Instance.get(); mm && mm->checkMatchForPudding()) {
        ctx.board.m_gameState(M_GameState::waitToCreateNew);
        return StepResult::Wait;
    }
    return StepResult::Next;
}
