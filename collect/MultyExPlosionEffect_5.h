#pragma once
// Stand-in of the colour bomb's view: its hint. The board effects replace it.

#include "engine/Object.h"

class MultyExPlosionEffect_5 : public engine::Component {
public:
    // Plays the hint once when idle; true when it did. The stand-in has no skeleton.
    bool Hint() { return false; }
};
