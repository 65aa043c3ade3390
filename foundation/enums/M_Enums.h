#pragma once

// The five board enumerations.
#include "foundation/enums/M_GameState.h"
#include "foundation/enums/M_ItemAnimState.h"
#include "foundation/enums/M_ItemColor.h"
#include "foundation/enums/M_ItemType.h"
#include "foundation/enums/M_SquareState.h"
