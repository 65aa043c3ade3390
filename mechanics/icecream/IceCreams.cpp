/*
 * Takes the live ice creams off the board's list and sets off their blasts, answering Wait if
 * there were any and Next if not.
 */
#include "mechanics/icecream/IceCreams.h"

#include "board/M_GamePlay.h"
#include "foundation/helpers/Common_Expand.h"
#include "mechanics/StoneManager.h"

#include <vector>

StepResult IceCreams::EndOfTurn(BoardContext& ctx) {
    M_GamePlay& board = ctx.board;
    std::erase_if(board.ActiveIceCreams, [](const engine::Ref<StoneManager>& r) { return !r; });
    if (board.ActiveIceCreams.empty()) return StepResult::Next;
    std::vector<engine::Ref<StoneManager>>& list = blasting_;
    list.assign(board.ActiveIceCreams.begin(), board.ActiveIceCreams.end());
    board.ActiveIceCreams.clear();
    list.front()->IceCreamBlast();
    for (std::size_t i = 1; i < list.size(); ++i) {
        // The delayed call needs its own Ref: the list is cleared before it runs, and the ice
        // cream may be gone by then.
        engine::Ref<StoneManager> ice = list[i];
        Common_Expand::delayCall(
            &board,
            [ice] {
                if (StoneManager* s = ice.get()) s->IceCreamBlast();
            },
            0.0f);
    }
    list.clear();
    board.waitTime = 0.25f;
    return StepResult::Wait;
}
