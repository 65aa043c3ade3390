/*
 * Rolls gum back in timed passes at the end of a turn, and rebuilds the cells it uncovers.
 * EndOfTurn starts TryCleanTata when isTataClean is set; the routine works through
 * maxCleanTataGumCount passes over the level's gum heads and then moves the game state on.
 * CleanTataGum fills one cell from the level's maps and preset items.
 */
#include "mechanics/gum/GumRolls.h"

#include <string>

#include "board/M_GamePlay.h"
#include "board/SquareManager.h"
#include "engine/Random.h"
#include "mechanics/gum/TataGum.h"
#include "rules/LevelRules.h"

StepResult GumRolls::EndOfTurn(BoardContext& ctx) {
    if (!ctx.rules->isMod_TataGum || !isTataClean) return StepResult::Next;
    // Lowered before the routine starts, so one request starts one routine.
    isTataClean = false;
    ctx.board.m_gameState(M_GameState::waitToTataGum);
    ctx.board.StartCoroutine(TryCleanTata(ctx.board));
    return StepResult::Wait;
}

engine::Routine GumRolls::TryCleanTata(M_GamePlay& gp) {
    constexpr float kPass = 0.2f;
    while (true) {
        // The count is tested before each pass: 2 gives two passes 0.2 seconds apart, and the
        // third time round ends the routine. The per-head counts are dropped here so that they do
        // not carry over to the next cleaning.
        if (maxCleanTataGumCount <= 0) {
            TargetCleanTataGumCountDic.clear();
            gp.m_gameState(M_GameState::waitToCreateNew);
            gp.waitTime = 0.3f;
            co_return;
        }
        --maxCleanTataGumCount;
        if (LevelRules* lm = LevelRules::Instance.get()) {
            auto& heads = lm->Level_TataGums;
            // Runs backwards so that erasing a dead head does not shift the ones still to be
            // visited.
            for (int i = static_cast<int>(heads.size()) - 1; i >= 0; --i) {
                TataGum* head = heads[static_cast<std::size_t>(i)].get();
                if (!head) {
                    heads.erase(heads.begin() + i);
                    continue;
                }
                head->TryCleanGum(kPass);
                auto it = TargetCleanTataGumCountDic.find(head->GetInstanceID());
                if (it != TargetCleanTataGumCountDic.end()) {
                    // Compares the value before the decrement: a head with 3 gets WaitClean(false)
                    // on its third pass, and not again as the count falls below 1. A head without
                    // an entry gets it on each pass.
                    if (it->second-- == 1) head->WaitClean(false);
                } else {
                    head->WaitClean(false);
                }
            }
        }
        co_await engine::WaitForSeconds{kPass};
    }
}

void GumRolls::CleanTataGum(M_GamePlay& gp, engine::Vector2 pos) {
    LevelRules* lm = LevelRules::Instance.get();
    const int x = static_cast<int>(pos.x), y = static_cast<int>(pos.y);
    SquareManager* sq = gp.SquareAt(x, y);
    if (!lm || !sq) return;
    // The maps are stored row by row, nine cells to a row: x = 2, y = 3 is index 29.
    const int i = y * 9 + x;
    const int up = lm->map_Upper[i], low = lm->map_Bottom[i], top = lm->map_Top[i];
    sq->setState(static_cast<M_SquareState>(up), static_cast<M_SquareState>(low),
                 static_cast<M_SquareState>(top));
    auto pre = lm->TataPreItems.find(LevelCell{x, y});
    if (pre != lm->TataPreItems.end()) {
        PreLoadItem e = pre->second;
        // A stone's second value is stored 1000 higher than the one passed on: 1003 becomes 3.
        if (static_cast<M_ItemType>(e[0]) == M_ItemType::Stone) e[1] -= 1000;
        gp.CreateAnItemInStart(static_cast<M_ItemType>(e[0]), static_cast<M_ItemColor>(e[1]), x, y,
                               engine::Random::Range(0.0f, 0.5f), true, false);
        return;
    }
    gp.TryCreateASquareItem(up, x, y, true);
    // Ground uncovered here can bring its mode into play in mid-level, so the rule is switched on
    // now.
    if (low == static_cast<int>(M_SquareState::MagicGrass)) lm->isMod_MagicGrass = true;
    if (low == static_cast<int>(M_SquareState::ScorchedPlace)) lm->isMod_Scorched = true;
}
