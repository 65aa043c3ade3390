#pragma once

// Store product lists (stand-in: the consumables the saved state prices).

#include <string>
#include <utility>
#include <vector>

class ZQ_SDKConfig {
public:
    ZQ_SDKConfig() = delete;

    // Install-attribution event tokens of the newest-level milestones (settings of the
    // attribution account), as (level, token).
    static inline std::vector<std::pair<int, std::string>> AttributionLevelTokens = {
        {6, "lv6f2k"},     {31, "lv31mq"},  {71, "lv71hd"},
        {181, "lv181t"},   {301, "lv301w"}, {431, "lv431c"},
    };

    // The consumable product ids, in their fixed order (one entry is rewritten per channel
    // at start-up, so the list is not const).
    static inline std::vector<std::string> IAP_SKU_consumes = {
        "com.vizorezevi.fizzlepop.coin100",
        "com.vizorezevi.fizzlepop.coin550",
        "com.vizorezevi.fizzlepop.coin1200",
        "com.fizzlepop.free.coins320",
        "com.fizzlepop.free.beginnerspack",
        "com.fizzlepop.free.sweetpack",
        "com.fizzlepop.free.giantpack",
        "com.vizorezevi.fizzlepop.package1",
        "com.fizzlepop.free.package4",
        "com.fizzlepop.free.package5",
        "com.fizzlepop.free.package6",
        "com.fizzlepop.free.goldenpiggy",
        "com.fizzlepop.free.coin500",
        "com.fizzlepop.free.coin1000",
        "com.fizzlepop.free.life3h",
        "com.fizzlepop.free.life12h",
        "com.fizzlepop.free.revive1st",
        "com.fizzlepop.free.revive2nd",
        "com.fizzlepop.free.revive3rd",
        "com.fizzlepop.free.coin111",
        "com.fizzlepop.free.coin140",
        "com.fizzlepop.free.coin600",
        "com.fizzlepop.free.novice",
        "com.fizzlepop.free.weekly",
        "com.fizzlepop.free.hearthalfh",
        "com.fizzlepop.free.itempack1",
        "com.fizzlepop.free.itempack2",
        "com.fizzlepop.free.itempack3",
        "com.fizzlepop.free.skinsummerred.hw",
        "com.fizzlepop.free.skinsummergreen.hw",
        "com.fizzlepop.free.skinsummerblue.hw",
        "com.fizzlepop.free.skinsummerorange.hw",
        "com.fizzlepop.free.skinsummerviolet.hw",
        "com.fizzlepop.free.skinsummeryellow.hw",
    };
};
