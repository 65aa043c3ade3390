// Stand-in for the ActivityDeliciousCandy pop-up until it is built: it closes at once and
// the chain goes on from its step.
#include "activities/ActivityManage.h"
#include "activities/ActivityPopups.h"
#include "engine/StandIn.h"

void ActivityPopups::RegisterDeliciousCandy() {
    RegisterStandIn(
        kDeliciousCandy, [] { STAND_IN("ActivityDeliciousCandy"); },
        [] { ActivityManage::ContinueChain(ActivityChainStep::DeliciousCandy); });
}
