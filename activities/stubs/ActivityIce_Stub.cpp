// Stand-in for the ActivityIce pop-up until it is built: it closes at once and
// the chain goes on from its step.
#include "activities/ActivityManage.h"
#include "activities/ActivityPopups.h"
#include "engine/StandIn.h"

void ActivityPopups::RegisterIce() {
    RegisterStandIn(
        kIce, [] { STAND_IN("ActivityIce"); },
        [] { ActivityManage::ContinueChain(ActivityChainStep::Solo); });
}
