// Stand-ins for the operations that the clearing calls and that other work defines: the
// five-match sequence, the jam and colour-wheel hooks, the goal
// flights and the level rules. Each definition here goes away when its real
// one lands in its own file; those that change the board log "[stand-in] " and their name.
#include <algorithm>
#include <cmath>
#include <string>

#include "board/ItemManager.h"
#include "board/M_GamePlay.h"
#include "board/MoveEffectManager.h"
#include "engine/Debug.h"
#include "engine/Tween.h"
#include "match/MarchManager.h"

using engine::Vector2;

namespace {
void Note(const char* name) {
    engine::Debug::Log(std::string("[stand-in] ") + name);
}
} // namespace

// ---- board controller ----------------------------------------------------------------------

// No five-match sequence yet: its targets are dropped, its unit goes back and the board
// refills.
void M_GamePlay::doFiveMarchExpolosin() {
    Note("doFiveMarchExpolosin");
    m_FiveMarchMultyExploList.clear();
    ExplosionHold::Adopt(*this).Release();
    m_gameState(M_GameState::waitToCreateNew);
    waitTime = 0.3f;
}


// ---- match finder --------------------------------------------------------------------------

// No swap combinations yet: the swapped specials stay and nothing goes off.
void MarchManager::checkExchangeExplosion(engine::GameObject*, engine::GameObject*) {
    Note("checkExchangeExplosion");
}

// ---- motion, layer damage and goal flights ------------------------------------------------

// No square-special flight yet: without a target the special goes.
void MoveEffectManager::StartASquareMarch(engine::GameObject* item, Vector2) {
    Note("StartASquareMarch");
    if (item && item->alive()) engine::Destroy(*item);
}
