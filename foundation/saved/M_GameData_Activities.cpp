// Activity slots and energy activities. Stand-in bodies (marked) until that family lands.
#include "foundation/saved/M_GameData.h"

// Stand-in: no energy activity runs, so no one-win reward is owed.
bool M_GameData::GetIsHaveMapsActivtyEnergyReward() {
    return false;
}
