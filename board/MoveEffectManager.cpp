/*
 * Defines the motion component's shared instance and, at scene start, takes the level's board if
 * none was handed over.
 */
#include "board/MoveEffectManager.h"

#include <cmath>

#include "board/M_GamePlay.h"
#include "board/SquareManager.h"
#include "foundation/enums/M_GameState.h"
#include "foundation/helpers/Common_Expand.h"

engine::Ref<MoveEffectManager> MoveEffectManager::Instance;

void MoveEffectManager::Start() {
    if (!m_gamePlay) m_gamePlay = M_GamePlay::Instance;
    MakeCheckedListRoom();
}
