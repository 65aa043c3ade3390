#pragma once

#include "engine/Object.h"

// The hatching effect of a dragon egg. Stand-in: loops "chufa" on track 0 when spawned.
class DragonBearManager : public engine::Component {
public:
    void InitBearEffect();
};
