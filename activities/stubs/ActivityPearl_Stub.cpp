// Stand-in for the ActivityPearl pop-up until it is built: it closes at once and
// the chain goes on from its step.
#include "activities/ActivityManage.h"
#include "activities/ActivityPopups.h"
#include "engine/StandIn.h"

void ActivityPopups::RegisterPearl() {
    RegisterStandIn(
        kPearl, [] { STAND_IN("ActivityPearl"); },
        [] { ActivityManage::ContinueChain(ActivityChainStep::Solo); });
}
