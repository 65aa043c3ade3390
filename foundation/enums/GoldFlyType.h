#pragma once
// The coin flights of the coin shop by what paid them. Below the game modules, so that the
// store's answers (platform/) can name the flight a redeemed gift takes.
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
