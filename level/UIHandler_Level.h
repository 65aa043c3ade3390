#pragma once
// Stand-in of the level interface mover: what the level controller calls at scene start.

#include "engine/Object.h"

class UIHandler_Level : public engine::Component {
public:
    void UIMoveIn() {}
};
