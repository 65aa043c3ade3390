/*
 * Decides at the end of a turn whether the gopher cycle takes a normal step or all holes are
 * refreshed. GopherCheck, run for a clear, collects a gopher on that cell and records in
 * IsRefreshAllGopher and ActiveHole what the next EndOfTurn needs. TurnStarted allows one such
 * step per turn; the counting and the choice of holes are done by the board.
 */
#include "mechanics/gophers/GopherHoles.h"

#include "board/M_GamePlay.h"
#include "board/MoveEffectManager.h"
#include "foundation/sound/LevelSounds.h"
#include "foundation/tuning/M_Functions.h"
#include "mechanics/gophers/GopherCandyManager.h"
#include "rules/LevelRules.h"

namespace {

void PlayShow() {
    if (LevelSounds* s = LevelSounds::Instance())
        s->PlayAudio(M_Functions::M_AudioName::Item_Worm_Show);
}

} // namespace

void GopherHoles::TurnStarted(BoardContext&) {
    IsGopherChange = true;
}

StepResult GopherHoles::EndOfTurn(BoardContext& ctx) {
    if (!ctx.rules || !ctx.rules->isMod_GopherCandy) return StepResult::Next;
    M_GamePlay& board = ctx.board;
    if (!IsPlayGopherAudio) {
        IsPlayGopherAudio = true;
        PlayShow();
    }
    if (IsGopherChange) {
        // Lowered before the work, so a further end-of-turn pass in the same turn does not advance
        // the count again.
        IsGopherChange = false;
        board.GopherUpdateApearCount();
        if (IsRefreshAllGopher) {
            IsRefreshAllGopher = false;
            PlayShow();
            // The zeros say that no gopher is up and none is stuck under a cover, which is what
            // the flag stands for.
            board.GopherCandyRefresh(0, 0, ActiveHole);
        } else {
            board.GopherCandyAnimationRefresh();
        }
    }
    return StepResult::Next;
}

void GopherHoles::GopherCheck(BoardContext& ctx, engine::Vector2 pos) {
    LevelRules* lm = ctx.rules;
    if (!lm) return;
    const int x = static_cast<int>(pos.x), y = static_cast<int>(pos.y);
    ActiveHole = 0;
    // Assumed true and then disproved by the loop. It is worked out afresh on each call, even when
    // the clear hits no hole.
    IsRefreshAllGopher = true;
    GopherModeInfo& mode = lm->GopherCandyModeInfo;
    const engine::Vector2 goal = mode.CollectionsIndex == 3   ? lm->m_CollectionPos3
                                 : mode.CollectionsIndex == 2 ? lm->m_CollectionPos2
                                                              : lm->m_CollectionPos1;
    for (GopherCandyInfo& info : mode.GopherCandy) {
        GopherCandyManager* hole = info.GopherCandy ? info.m_Manager.get() : nullptr;
        if (!hole) {
            // A default hole whose view is absent counts as a gopher still up, so it holds the
            // full refresh back.
            if (info.IsDefual) IsRefreshAllGopher = false;
            continue;
        }
        ++ActiveHole;
        const engine::Vector2Int own = hole->Cell();
        const bool here =
            (info.ItemPos.x == x && info.ItemPos.y == y) || (own.x == x && own.y == y);
        if (here && hole->IsCollect(M_ItemColor::Color_Null)) {
            if (ctx.effects) ctx.effects->GopherCollect(hole->transform().position());
            hole->CollectGopher_Animation(goal);
        }
        // Read after the collect above, so a gopher taken just now no longer counts as up.
        if (hole->GopherState != GopherCandyManager::m_GopherState::GopherState_NoGopher)
            IsRefreshAllGopher = false;
    }
}
