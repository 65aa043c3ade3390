// Offers, VIP and no-ads state. Stand-in bodies are marked.
#include "engine/StandIn.h"
#include "foundation/saved/M_GameData.h"

// Stand-in: advertisements play unless turned off.
bool M_GameData::GetIsPlayAds() {
    STAND_IN("M_GameData.GetIsPlayAds");
    return GetFlagNonZero("Dazev3_IsPlayAds", 1);
}
