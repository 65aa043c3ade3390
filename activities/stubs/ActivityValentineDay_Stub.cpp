// Stand-in for the ActivityValentineDay pop-up until it is built: it closes at once and
// the chain goes on from its step.
#include "activities/ActivityManage.h"
#include "activities/ActivityPopups.h"
#include "engine/StandIn.h"
#include "foundation/saved/M_GameData.h"

void ActivityPopups::RegisterValentineDay() {
    RegisterStandIn(
        kValentineDay, [] { STAND_IN("ActivityValentineDay"); },
        [] {
            M_GameData::m_bIsAutoOpenValentineUI = false;
            ActivityManage::ContinueChain(ActivityChainStep::ValentineDay);
        });
}
