#pragma once
// Holder of a turn state. Nothing reads it; the turn machine keeps its own state.

#include "engine/Object.h"
#include "foundation/enums/M_GameState.h"

class M_FSM : public engine::Component {
public:
    static inline M_GameState M_FSM_State = M_GameState::start;
    void ChangeState(M_GameState newState) { M_FSM_State = newState; }
};
