// Jelly: the end-of-turn spread of one jelly, and the square of a jelly already gone.
#include "mechanics/jelly/JellySpread.h"

#include <algorithm>
#include <cstddef>
#include <utility>
#include <vector>

#include "board/ItemManager.h"
#include "board/M_GamePlay.h"
#include "board/SquareManager.h"
#include "engine/Random.h"
#include "foundation/sound/LevelSounds.h"
#include "foundation/tuning/M_Functions.h"
#include "rules/LevelRules.h"

// Lets at most one jelly spread at the end of a turn, and takes a jelly that has left its cell off
// the list. EndOfTurn picks a random jelly to start from and offers the candidates to
// M_GamePlay::AddJelly, one target order after another. AddJelly either spreads at once or leaves
// an upward spread in waitToAddJelly as a fallback. The flag isAddJelly holds the step back until
// it is cleared again.
StepResult JellySpread::EndOfTurn(BoardContext& ctx) {
    if (!ctx.rules->isMod_Jelly || isAddJelly) return StepResult::Next;
    isAddJelly = true;
    M_GamePlay& gp = ctx.board;
    std::vector<engine::Ref<engine::GameObject>>& jellies = gp.Level_Jelly;
    // Dead references go first, so that n counts living jellies and the random start falls on one
    // of them.
    jellies.erase(std::remove_if(jellies.begin(), jellies.end(),
                                 [](const engine::Ref<engine::GameObject>& r) { return !r; }),
                  jellies.end());
    const int n = static_cast<int>(jellies.size());
    if (n == 0) return StepResult::Next;
    const int first = engine::Random::Range(0, n);
    // Taken once before the search, so all candidates are judged by the same balance.
    const bool isUpMore = gp.CompareJellyNumber();
    using Order = M_GamePlay::JellyOrder;
    for (Order order : {Order::Normal, Order::Empty, Order::MultipleElimination}) {
        bool spread = false;
        for (int i = 0; i < n && !spread; ++i) {
            // Wraps around from the random start: with three jellies and first 2, the order is 2,
            // 0, 1.
            engine::GameObject* j = jellies[static_cast<std::size_t>((first + i) % n)].get();
            if (!j) continue;
            const engine::Vector3 lp = j->transform().localPosition;
            // Turns a position centred on the board into a cell: two units left of the middle
            // gives -2 + 4 = 2.
            const int x = static_cast<int>(lp.x / gp.UnitScale + 4);
            const int y = static_cast<int>(lp.y / gp.UnitScale + 4);
            const SquareManager* sq = gp.SquareAt(x, y);
            // A jelly under Lock1 cannot spread, but the others still get their turn.
            if (sq && sq->SquareState_Top == M_SquareState::Lock1) continue;
            if (gp.AddJelly(x, y, order, isUpMore)) {
                // A direct spread wins, so a fallback kept by an earlier jelly is dropped;
                // otherwise two jellies could appear in one turn.
                waitToAddJelly = nullptr;
                if (LevelSounds* s = LevelSounds::Instance())
                    s->PlayAudio(M_Functions::M_AudioName::Item_Jelly_Copy);
                spread = true;
            }
        }
        if (spread) break;
        // The fallback runs as soon as its own order yields no direct spread, before the next
        // order is tried.
        if (waitToAddJelly) {
            // Moved out and cleared before the call, because a moved-from std::function has no
            // specified content and the member must read as empty.
            auto kept = std::move(waitToAddJelly);
            waitToAddJelly = nullptr;
            kept();
            break;
        }
        waitToAddJelly = nullptr;
    }
    return StepResult::Next;
}

void JellySpread::OpenBareSquare(M_GamePlay& gp, SquareManager& sq, int x, int y) {
    sq.cleanBlock();
    // The jelly of this cell may still be on its way (to the goal panel, or shrinking away):
    // it is off the board, so it is no longer a jelly that spreads or counts.
    auto offTheBoard = [&gp, x, y](const engine::Ref<engine::GameObject>& r) {
        const engine::GameObject* go = r.get();
        if (!go) return true;
        // A jelly still held by this cell in ItemPool stays listed, even though its position
        // matches.
        if (gp.ItemPool[x][y].get() == go) return false;
        const engine::Vector3 lp = go->transform().localPosition;
        // Either the position or the stored X and Y may point here, so a jelly that has moved away
        // is still recognised by its stored cell.
        const ItemManager* im = go->GetComponent<ItemManager>();
        return (static_cast<int>(lp.x / gp.UnitScale + 4) == x &&
                static_cast<int>(lp.y / gp.UnitScale + 4) == y) ||
               (im && im->X == x && im->Y == y);
    };
    std::vector<engine::Ref<engine::GameObject>>& jellies = gp.Level_Jelly;
    jellies.erase(std::remove_if(jellies.begin(), jellies.end(), offTheBoard), jellies.end());
    if (JellySpread* spread = gp.FindMechanic<JellySpread>()) spread->isAddJelly = true;
}
