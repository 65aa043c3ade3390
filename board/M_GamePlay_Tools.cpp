// Booster aiming and launch.
//
// Stand-in body (marked below) until the boosters land.
#include "board/M_GamePlay.h"

// Stand-in: a release outside the booster state does nothing; no booster is built yet.
void M_GamePlay::ClickUp(engine::GameObject*) {}
