#pragma once

#include "engine/Object.h"

// The ice-cream blast effect. Stand-in: plays "penshe" once on track 0 when spawned.
class IceCreamBlastEffect : public engine::Component {
public:
    void InitBlastEffect();
};
