// The activities' answers to saved state: the activity configuration's records, the open
// flag of a day event that starts, and the coin-spending task count.
#include "activities/ActivityManage.h"
#include "activities/Activity_Config.h"
#include "activities/ZQ_TaskManager.h"
#include "foundation/helpers/GameHooks.h"

namespace {

// Passes each ActivityHooks call on to the singleton that holds the data, keeping no state of its
// own. One static object serves the whole program and is handed to GameHooks during static
// initialization. Lookups return what Activity_Config gives, including a null or a reference,
// without copying it.
class Activities final : public ActivityHooks {
public:
    const ActivityInfo* GetActivityInfo(ActivityName name) override {
        return Activity_Config::Inst().GetActivityInfo(name);
    }
    const std::vector<ActivityInfoContainer>& GetActivityGroup(ActivityGroupType type) override {
        return Activity_Config::Inst().GetActivityGroup(type);
    }
    void ActivityStarted(ActivityName name) override {
        ActivityManage* manage = ActivityManage::instance();
        // With no manager instance the start is dropped: nothing here remembers it or sets the
        // flag later.
        if (!manage) return;
        switch (name) {
        case ActivityName::DeliciousCandy:
            manage->SetDeliciousCandyActivityOpen(true);
            break;
        case ActivityName::LuckyEggs:
            manage->SetLuckyEggsActivityOpen(true);
            break;
        case ActivityName::CandyBoom:
            manage->SetCandyBoomActivityOpen(true);
            break;
        case ActivityName::Joker:
            manage->SetJokerActivityOpen(true);
            break;
        case ActivityName::LilySale:
            manage->SetLilySaleActivityOpen(true);
            break;
        case ActivityName::ChallengeUnFullLevel:
            manage->SetChallengeUnFullActivityOpen(true);
            break;
        // Other activities have no open flag to set here, so their start changes nothing.
        default:
            break;
        }
    }
    void UseCoins(int amount) override {
        ZQ_TaskManager::GetInstance().AddDataForce(ZQ_TaskDataType::UseCoins, amount);
    }
};

// Must stay above kRegistered: objects in one source file are initialized in order of definition.
Activities activities;
[[maybe_unused]] const bool kRegistered = GameHooks::Register(&activities);

} // namespace
