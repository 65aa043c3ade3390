#pragma once
// How many coins a coin fly sends and how much gold each carries.
#include <cstdint>

enum class GoldFlyType : std::int32_t {
    Default = 0,
    GoldPack = 1,
    Ads_Gold = 2,
    Buy_Gold100 = 3,
    Buy_Gold550 = 4,
    Buy_Gold1200 = 5,
    Buy_SpecialOffer = 6,
    Redeem_Gold88 = 7,
    Buy_Pack100 = 8,
    Buy_Pack150 = 9,
    Buy_Pack400 = 10,
    Buy_Gold320 = 11,
    Buy_Pack4 = 12,
    Buy_Pack5 = 13,
    Buy_Pack6 = 14,
};

struct GoldFlyPlan {
    int coins = 20;
    int goldPerCoin = 5;
    int firstOffset = 0;      // added once, to the first coin that lands
    bool standing = false;    // the coins start from a standing pile
    int analyticsSource = -1; // gold-gained analytics sent at the start (-1 none)
};

// The plan of a fly type (GoldPack draws its coin count); values outside 1..14 fly as Default.
GoldFlyPlan PlanGoldFly(GoldFlyType type);
