// Stand-in for the ActivityLilySale pop-up until it is built: it closes at once and
// the chain goes on from its step.
#include "activities/ActivityManage.h"
#include "activities/ActivityPopups.h"
#include "engine/StandIn.h"

void ActivityPopups::RegisterLilySale() {
    RegisterStandIn(
        kLilySale, [] { STAND_IN("ActivityLilySale"); },
        [] { ActivityManage::ContinueChain(ActivityChainStep::LilySale); });
}
