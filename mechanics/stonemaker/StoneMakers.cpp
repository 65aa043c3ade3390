/*
 * Runs the machines' end-of-turn step, skipped during or before a harvest. CheckStoneMaker fills
 * the removal and ready lists, removals are carried out at once, and any ready machine starts the
 * CreateStone coroutine, for which the turn waits.
 */
#include "mechanics/stonemaker/StoneMakers.h"

#include <algorithm>

#include "board/M_GamePlay.h"
#include "foundation/pools/PoolMaster.h"
#include "rules/LevelRules.h"
#include "rules/StoneMakerInfo.h"

StepResult StoneMakers::EndOfTurn(BoardContext& ctx) {
    LevelRules* lm = ctx.rules;
    M_GamePlay& board = ctx.board;
    if (!lm || !lm->isMod_StoneMaker || board.isPrepareHarvest || board.isHarvest)
        return StepResult::Next;
    board.CheckStoneMaker();
    for (auto it = readyToDelete_StoneMaker.rbegin(); it != readyToDelete_StoneMaker.rend(); ++it) {
        const Maker& info = *it;
        if (!info) continue;
        engine::GameObject* go = info->Go.get();
        auto& list = lm->Level_StoneMachineInfos;
        // The removal list still holds the info, so erasing it from the level's list cannot free
        // it in mid-loop.
        list.erase(
            std::remove_if(list.begin(), list.end(), [&info](const auto& s) { return s == info; }),
            list.end());
        if (go) {
            PoolMaster::GetInstance().SpawnItem(PoolType::FX_bomb_fengshan,
                                                go->transform().position(), engine::Vector3{});
            engine::Destroy(*go);
        }
    }
    readyToDelete_StoneMaker.clear();
    if (!Level_StoneMaker_Ready.empty()) {
        // Set before the coroutine starts, because CreateStone sets the following state itself
        // when it finishes.
        board.m_gameState(M_GameState::waitToCreateStones);
        InitStoneMechine = false;
        board.StartCoroutine(board.CreateStone());
        return StepResult::Wait;
    }
    return StepResult::Next;
}
