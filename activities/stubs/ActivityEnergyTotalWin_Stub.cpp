// Stand-in for the ActivityEnergyTotalWin pop-up until it is built: it closes at once and
// the chain goes on from its step.
#include "activities/ActivityManage.h"
#include "activities/ActivityPopups.h"
#include "engine/StandIn.h"

void ActivityPopups::RegisterEnergyTotalWin() {
    RegisterStandIn(
        kEnergyTotalWin, [] { STAND_IN("ActivityEnergyTotalWin"); },
        [] { ActivityManage::ContinueChain(ActivityChainStep::Energy); });
}
