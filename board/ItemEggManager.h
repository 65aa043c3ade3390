#pragma once
// Marker component that item templates may carry. It does nothing.

#include "engine/Object.h"

class ItemEggManager : public engine::Component {};
