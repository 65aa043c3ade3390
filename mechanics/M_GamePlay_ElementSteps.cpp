// The board elements' side of the level controller: the set-up hooks of the elements
// and the end-of-turn element steps.
//
// Stand-in bodies (marked below) until the level mechanics land. Routines that the turn
// machine parks the board for hand it back (waitToPlay) so that the chain goes on; each one
// logs "[stand-in] " and its name, so a test can see the order the chain reached them.
#include <string>

#include "board/M_GamePlay.h"
#include "engine/Debug.h"
#include "level/LevelManager.h"

namespace {
void Note(const char* name) {
    engine::Debug::Log(std::string("[stand-in] ") + name);
}
} // namespace

// ---- set-up hooks (stand-ins: nothing is made) --------------------------------------------------
void M_GamePlay::CreateExtendBlock() {}
void M_GamePlay::PassLine_OnAfterInitFloor() {}
void M_GamePlay::CreateIceBear(int, int, M_ItemType) {}
void M_GamePlay::CreateBone(int, int, M_ItemType) {}
void M_GamePlay::CreateCocoField(int, int) {}
void M_GamePlay::CreatePushRocket(M_ItemType, int, int) {}
void M_GamePlay::CreateGopher(M_ItemType, int, int) {}
void M_GamePlay::InitGrowPos() {}
void M_GamePlay::ShowFlowers() {}

// ---- end-of-turn steps (stand-ins)
// ---------------------------------------------------------------

engine::Routine M_GamePlay::TryCleanTata() {
    Note("TryCleanTata");
    co_await engine::NextFrame{};
    m_gameState(M_GameState::waitToPlay);
}

engine::Routine M_GamePlay::PushRocketPushing() {
    Note("PushRocketPushing");
    activePushRockets.clear();
    co_await engine::NextFrame{};
    m_gameState(M_GameState::waitToPlay);
}

void M_GamePlay::GopherUpdateApearCount() {
    Note("GopherUpdateApearCount");
}
void M_GamePlay::GopherCandyRefresh(int, int, int) {
    Note("GopherCandyRefresh");
}
void M_GamePlay::GopherCandyAnimationRefresh() {
    Note("GopherCandyAnimationRefresh");
}

engine::Routine M_GamePlay::IPassLineMove(float time) {
    Note("IPassLineMove");
    isCheckPassLine = false;
    co_await engine::WaitForSeconds{time};
    m_gameState(M_GameState::waitToPlay);
}

bool M_GamePlay::CheckPasslineMove() {
    const LevelManager* lm = LevelManager::Instance.get();
    return lm && lm->isMod_PassLine && !lm->Level_PassLineMoves.empty();
}

void M_GamePlay::CheckStoneMaker() {
    Note("CheckStoneMaker");
}

engine::Routine M_GamePlay::CreateStone() {
    Note("CreateStone");
    Level_StoneMaker_Ready.clear();
    co_await engine::NextFrame{};
    m_gameState(M_GameState::waitToPlay);
}

void M_GamePlay::InitPuddingMechines() {}
void M_GamePlay::RunCocoFieldActions() {
    Note("RunCocoFieldActions");
}

// ---- element actions of the spreading blockers and push rockets (stand-ins) ---------------------

