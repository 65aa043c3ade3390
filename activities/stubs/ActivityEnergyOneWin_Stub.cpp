// Stand-in for the ActivityEnergyOneWin pop-up until it is built: it closes at once and
// the chain goes on from its step.
#include "activities/ActivityManage.h"
#include "activities/ActivityPopups.h"
#include "engine/StandIn.h"

void ActivityPopups::RegisterEnergyOneWin() {
    RegisterStandIn(
        kEnergyOneWin, [] { STAND_IN("ActivityEnergyOneWin"); },
        [] { ActivityManage::ContinueChain(ActivityChainStep::Energy); });
}
