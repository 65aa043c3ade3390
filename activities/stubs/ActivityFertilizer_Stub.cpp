// Stand-in for the ActivityFertilizer pop-up until it is built: it closes at once and
// the chain goes on from its step.
#include "activities/ActivityManage.h"
#include "activities/ActivityPopups.h"
#include "engine/StandIn.h"

void ActivityPopups::RegisterFertilizer() {
    RegisterStandIn(
        kFertilizer, [] { STAND_IN("ActivityFertilizer"); },
        [] { ActivityManage::ContinueChain(ActivityChainStep::Fertilizer); });
}
