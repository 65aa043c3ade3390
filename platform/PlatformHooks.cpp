// The platform's answers to foundation code: analytics, notifications, the store's price
// requests, the data server and the debug console.
#include "foundation/helpers/GameHooks.h"
#include "foundation/helpers/Glb.h"
#include "platform/Aux_PlatformAndroid.h"
#include "platform/DataNetManager.h"
#include "platform/DebugConsole.h"
#include "platform/ZQ_SDKAgent.h"
#include "platform/ZQ_SDKConfig.h"

namespace {

// Gives foundation code its way up to the platform without depending on it: the foundation calls
// the PlatformHooks interface, and the overrides hand the arguments on to the class in charge. The
// object has no state of its own.
class Platform final : public PlatformHooks {
public:
    void GAEvent(const std::string& eventId) override { Aux_PlatformAndroid::GAEvent(eventId); }
    void GAEvent(const std::string& eventId, int value) override {
        Aux_PlatformAndroid::GAEvent(eventId, value);
    }
    void umengEvent_Count(const std::string& eventId) override {
        Aux_PlatformAndroid::umengEvent_Count(eventId);
    }
    // Reports the level, then sends the token of each table entry with exactly this level. A jump
    // from 4 to 7 would therefore skip an entry for 5, and a repeated call sends its token again.
    void PlayerLevelReached(int level) override {
        Aux_PlatformAndroid::umengPlayerLevel(level);
        // Raising the last level to 6 passes level 5: the milestone of 5, and so on.
        for (const auto& [at, token] : ZQ_SDKConfig::AttributionLevelTokens)
            if (at == level) ZQ_SDKAgent::Instance().Adjust_SimpleEvent(token);
    }
    void SetGroup(const std::string& groupName) override {
        Aux_PlatformAndroid::SetGroup(groupName);
    }
    void showAdBanner(bool show, bool isOnTop) override {
        Aux_PlatformAndroid::showAdBanner(show, isOnTop);
    }
    // Returned by value, so changes the caller makes to the list do not reach the configuration.
    std::vector<std::string> ConsumableProducts() override {
        return ZQ_SDKConfig::IAP_SKU_consumes;
    }
    void IapConsumeDetails(const std::string& productId) override {
        Aux_PlatformAndroid::IapConsumeDetails(productId);
    }
    void Notification_heart_full(int delayInSeconds) override {
        ZQ_SDKAgent::Instance().Notification_heart_full(delayInSeconds);
    }
    void Cancel_Notification_heart_full() override {
        ZQ_SDKAgent::Instance().Cancel_Notification_heart_full();
    }
    void Event_Resource(ResourceType currency, ResourceItemType itemType, int count,
                        ResourceEvent flow, const std::string& detail) override {
        ZQ_SDKAgent::Instance().Event_Resource(currency, itemType, count, flow, detail);
    }
    void InitDataNet(const std::string& url, const std::string& userId) override {
        DataNetManager::Init(url, userId);
    }
    void ConsoleLog(const std::string& value, engine::Color color, bool clear) override {
        DebugConsole::log(value, color, clear);
    }
};

// Must stay above kRegistered: objects in one file are initialised in order of definition. Static
// storage keeps the registered address valid until the program ends.
Platform platform;
// Defined for the side effect of its initialiser, which registers the hooks during static
// initialisation. Nothing reads the value, hence maybe_unused.
[[maybe_unused]] const bool kRegistered = GameHooks::Register(&platform);

} // namespace
