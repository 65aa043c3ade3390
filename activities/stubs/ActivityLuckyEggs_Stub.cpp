// Stand-in for the ActivityLuckyEggs pop-up until it is built: it closes at once and
// the chain goes on from its step.
#include "activities/ActivityManage.h"
#include "activities/ActivityPopups.h"
#include "engine/StandIn.h"

void ActivityPopups::RegisterLuckyEggs() {
    RegisterStandIn(
        kLuckyEggs, [] { STAND_IN("ActivityLuckyEggs"); },
        [] { ActivityManage::ContinueChain(ActivityChainStep::LuckyEggs); });
}
