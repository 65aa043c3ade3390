#pragma once
// Stand-in of the extend-area bomb: the board blasts it when an area may open; the board
// goes on at once instead of when the blast ends.

#include "engine/Debug.h"
#include "engine/Object.h"
#include "engine/StandIn.h"

class ExtendBombManager : public engine::Component {
public:
    void Blast() { STAND_IN("ExtendBombManager.Blast"); }
};
