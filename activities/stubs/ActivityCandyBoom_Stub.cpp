// Stand-in for the ActivityCandyBoom pop-up until it is built: it closes at once and
// the chain goes on from its step.
#include "activities/ActivityManage.h"
#include "activities/ActivityPopups.h"
#include "engine/StandIn.h"

void ActivityPopups::RegisterCandyBoom() {
    RegisterStandIn(
        kCandyBoom, [] { STAND_IN("ActivityCandyBoom"); },
        [] { ActivityManage::ContinueChain(ActivityChainStep::CandyBoom); });
}
