#pragma once
// Stand-in of the jam view on a floor: the square that owns it. The level mechanics replace it.

#include "engine/Object.h"

class SquareManager;

class JamManager : public engine::Component {
public:
    engine::Ref<SquareManager> Square;
};
