// Stand-in for the ActivityDoubleSweet pop-up until it is built: it closes at once and
// the chain goes on from its step.
#include "activities/ActivityManage.h"
#include "activities/ActivityPopups.h"
#include "engine/StandIn.h"

void ActivityPopups::RegisterDoubleSweet() {
    RegisterStandIn(
        kDoubleSweet, [] { STAND_IN("ActivityDoubleSweet"); },
        [] { ActivityManage::ContinueChain(ActivityChainStep::DoubleSweet); });
}
