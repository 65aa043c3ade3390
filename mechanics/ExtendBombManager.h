#pragma once
// Stand-in of the extend-area bomb: the board blasts it when an area may open. The level
// mechanics replace it (the real bomb hands the board on when its blast ends).

#include "engine/Debug.h"
#include "engine/Object.h"

class ExtendBombManager : public engine::Component {
public:
    void Blast() { engine::Debug::Log("[stand-in] ExtendBombManager.Blast"); }
};
