// Stand-in for the monthly activity calendar until it is built: it closes on the frame after
// it opened and, when the chain opened it, the chain goes on with its last step.
#include "activities/ActivityManage.h"
#include "activities/ActivityPopups.h"
#include "engine/Resources.h"
#include "engine/StandIn.h"

namespace {

class CalendarStandIn final : public engine::Component {
public:
    bool isOpen = false, bCallEndFunc = false;
    void Start() override {
        engine::Destroy(gameObject());
        if (!bCallEndFunc) return;
        ActivityManage::ContinueChain(ActivityChainStep::MonthlyCalendar, isOpen);
    }
};

} // namespace

void ActivityPopups::RegisterMonthlyActivityCalendar() {
    if (engine::Resources::FindTemplate(kMonthlyActivityCalendar)) return;
    engine::Resources::RegisterTemplate(kMonthlyActivityCalendar, [](engine::GameObject& root) {
        root.AddComponent<CalendarStandIn>();
    });
}

void ActivityPopups::ShowMonthlyActivityCalendar(engine::GameObject& calendar, bool isOpen,
                                                 bool bCallEndFunc) {
    STAND_IN("MonthlyActivityCalendar");
    if (auto* c = calendar.GetComponent<CalendarStandIn>()) {
        c->isOpen = isOpen;
        c->bCallEndFunc = bCallEndFunc;
    }
}
