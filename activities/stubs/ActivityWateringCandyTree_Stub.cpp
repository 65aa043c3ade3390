// Stand-in for the ActivityWateringCandyTree pop-up until it is built: it closes at once and
// the chain goes on from its step.
#include "activities/ActivityManage.h"
#include "activities/ActivityPopups.h"
#include "engine/StandIn.h"

void ActivityPopups::RegisterWateringTree() {
    RegisterStandIn(
        kWateringTree, [] { STAND_IN("ActivityWateringCandyTree"); },
        [] { ActivityManage::ContinueChain(ActivityChainStep::WateringTree); });
}
