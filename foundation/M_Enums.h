#pragma once

// The five board enumerations.
#include "foundation/M_GameState.h"
#include "foundation/M_ItemAnimState.h"
#include "foundation/M_ItemColor.h"
#include "foundation/M_ItemType.h"
#include "foundation/M_SquareState.h"
