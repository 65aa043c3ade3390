#pragma once
// How many coins a coin fly sends and how much gold each carries (the kinds of flight are in
// foundation/enums/GoldFlyType.h).
#include "foundation/enums/GoldFlyType.h"

struct GoldFlyPlan {
    int coins = 20;
    int goldPerCoin = 5;
    int firstOffset = 0;      // added once, to the first coin that lands
    bool standing = false;    // the coins start from a standing pile
    int analyticsSource = -1; // gold-gained analytics sent at the start (-1 none)
};

// The plan of a fly type (GoldPack draws its coin count); values outside 1..14 fly as Default.
GoldFlyPlan PlanGoldFly(GoldFlyType type);
