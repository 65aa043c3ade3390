// Stand-in for the ActivityRichMan pop-up until it is built: it closes at once and
// the chain goes on from its step.
#include "activities/ActivityManage.h"
#include "activities/ActivityPopups.h"
#include "engine/StandIn.h"

void ActivityPopups::RegisterRichMan() {
    RegisterStandIn(
        kRichMan, [] { STAND_IN("ActivityRichMan"); },
        [] { ActivityManage::ContinueChain(ActivityChainStep::Solo); });
}
