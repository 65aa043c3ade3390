/*
 * Holds the shipped list of consumable product ids and ties it to engine resets. DefaultConsumes
 * hands out one constant list, which the header copies into the changeable IAP_SKU_consumes at
 * start-up. A handler registered here during static initialisation copies it in again on a reset.
 */
#include "platform/ZQ_SDKConfig.h"

#include "engine/Engine.h"

namespace {
// An engine reset puts the shipped list back, whatever a channel rewrote.
[[maybe_unused]] const bool kHooked = [] {
    // The assignment copies the whole vector, so a later edit of IAP_SKU_consumes does not reach
    // the shipped one.
    engine::Engine::OnReset(
        "sdk_config", [] { ZQ_SDKConfig::IAP_SKU_consumes = ZQ_SDKConfig::DefaultConsumes(); });
    return true;
}();
} // namespace

const std::vector<std::string>& ZQ_SDKConfig::DefaultConsumes() {
    // Being local to the function, the list is built on the first call, so a static initialiser in
    // another file can ask for it before this file's own statics have run.
    static const std::vector<std::string> shipped = {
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
    return shipped;
}
