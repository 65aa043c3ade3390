// Stand-in for the ActivityJoker pop-up until it is built: it closes at once
// (it is no step of the chain).
#include "activities/ActivityPopups.h"
#include "engine/StandIn.h"

void ActivityPopups::RegisterJoker() {
    RegisterStandIn(
        kJoker, [] { STAND_IN("ActivityJoker"); }, nullptr);
}
