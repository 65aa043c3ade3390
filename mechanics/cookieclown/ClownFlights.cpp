/*
 * Checks the clown flight once a turn: CookieClownFlight sets the flag itself and TurnStarted
 * clears it.
 */
#include "mechanics/cookieclown/ClownFlights.h"

#include "board/M_GamePlay.h"

void ClownFlights::TurnStarted(BoardContext&) {
    isCookieClownFlyChecked = false;
}

StepResult ClownFlights::EndOfTurn(BoardContext& ctx) {
    if (!isCookieClownFlyChecked && ctx.board.CookieClownFlight()) return StepResult::Wait;
    return StepResult::Next;
}
