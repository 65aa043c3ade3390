// Stand-in for the ActivityChallengeUnFullLevel pop-up until it is built: it closes at once and
// the chain goes on from its step.
#include "activities/ActivityManage.h"
#include "activities/ActivityPopups.h"
#include "engine/StandIn.h"

void ActivityPopups::RegisterChallengeUnFull() {
    RegisterStandIn(
        kChallengeUnFull, [] { STAND_IN("ActivityChallengeUnFullLevel"); },
        [] { ActivityManage::ContinueChain(ActivityChainStep::ChallengeUnFull); });
}
