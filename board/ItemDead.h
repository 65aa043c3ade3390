#pragma once
// Marker component that item templates may carry. It does nothing.

#include "engine/Object.h"

class ItemDead : public engine::Component {};
