// The board's jam operations, kept for their callers: each forwards to the jam mechanic
// (mechanics/jam/JamSpread.h) with this board. A board without the mechanic has no jam.
#include "board/M_GamePlay.h"
#include "mechanics/jam/JamSpread.h"

using engine::Vector2;

// Gives the board's callers one set of jam calls and passes them to the mechanic with this board.
// Queries use JamSpread's static functions and read only the squares, so they need no mechanic
// object. Calls that use the batch number or the has-jam flag look the mechanic up first and do
// nothing when it is absent.
JamSpread* M_GamePlay::JamMechanic() const {
    return FindMechanic<JamSpread>();
}

bool M_GamePlay::IsJam(int pos_x, int pos_y) const {
    return JamSpread::IsJam(*this, pos_x, pos_y);
}

JamManager* M_GamePlay::GetJam(int x, int y) const {
    return JamSpread::GetJam(*this, x, y);
}

bool M_GamePlay::IsChangeJamSquare(Vector2 m_pos, M_SquareState color) const {
    return JamSpread::IsChangeJamSquare(*this, m_pos, color);
}

// Colour, type and just_mark go through untouched; JamSpread makes its own copy of the area, so
// the caller's vector is not changed.
void M_GamePlay::ChangeJamSquare(const std::vector<Vector2>& area, Vector2 start,
                                 M_SquareState Color, int type, bool just_mark) {
    if (JamSpread* j = JamMechanic())
        j->ChangeJamSquare(*this, area, start, Color, type, just_mark);
}

void M_GamePlay::ChangeJamSquareImp(M_SquareState Color,
                                    const std::vector<Vector2>& seed_and_result) {
    if (JamSpread* j = JamMechanic()) j->ChangeJamSquareImp(*this, Color, seed_and_result);
}

// The two coordinates are ignored because only the floor code decides the count. It runs even
// without a mechanic, as the function is static and needs just the context.
void M_GamePlay::Jam_InitFloor(int, int, M_SquareState mapIndex_Down) {
    BoardContext ctx = MechanicsContext();
    JamSpread::Jam_InitFloor(ctx, mapIndex_Down);
}

// Belongs after the last square's set-up, since the edges are worked out from neighbouring
// squares.
void M_GamePlay::Jam_OnAfterInitFloor() {
    if (JamSpread* j = JamMechanic()) j->Jam_OnAfterInitFloor(*this);
}

void M_GamePlay::Jam_OnOrderExplosion(std::span<const Vector2> m_pair) {
    if (JamSpread* j = JamMechanic()) j->Jam_OnOrderExplosion(*this, m_pair);
}

void M_GamePlay::Jam_OnFiveMarchShine(Vector2 fiveposf, M_ItemColor m_color,
                                      std::span<const Vector2> shone) {
    if (JamSpread* j = JamMechanic()) j->Jam_OnFiveMarchShine(*this, fiveposf, m_color, shone);
}

void M_GamePlay::Jam_OnLaunchTool() {
    if (JamSpread* j = JamMechanic()) j->Jam_OnLaunchTool(*this);
}

// Only the position is used; the removed object is ignored, as the colour to lay comes from the
// square's mark.
void M_GamePlay::Jam_OnRemoveItem(engine::GameObject*, Vector2 posf) {
    if (JamSpread* j = JamMechanic()) j->Jam_OnRemoveItem(*this, posf);
}

void M_GamePlay::Jam_OnColorBombStart(Vector2 posf) {
    if (JamSpread* j = JamMechanic()) j->Jam_OnColorBombStart(*this, posf);
}

void M_GamePlay::Jam_OnRefreshPendingSpaceStateWithJam(int x, int y) {
    if (JamSpread* j = JamMechanic()) j->Jam_OnRefreshPendingSpaceStateWithJam(*this, x, y);
}
