#pragma once

// Stand-in for the persistent SDK agent: records notifications, resource events and
// attribution events.

#include <string>
#include <vector>

#include "engine/StandIn.h"
#include "foundation/enums/EnumInfo.h"
#include "platform/PlatformCall.h"
#include "foundation/enums/ResourceType.h"

class ZQ_SDKAgent {
public:
    static ZQ_SDKAgent& Instance() {
        static ZQ_SDKAgent agent;
        return agent;
    }

    // Cancels the hearts-full notification (id 2), then schedules it after the delay (25 s in
    // test mode).
    void Notification_heart_full(int delayInSeconds);
    void Cancel_Notification_heart_full() { Record("Cancel_Notification", {"2"}); }
    void Event_Resource(ResourceType currency, ResourceItemType itemType, int count,
                        ResourceEvent flow, const std::string& detail) {
        Record("Event_Resource", {EnumName(currency), EnumName(itemType), std::to_string(count),
                                  EnumName(flow), detail});
    }
    void Adjust_SimpleEvent(const std::string& token) { Record("Adjust_SimpleEvent", {token}); }
    // An analytics event with one parameter.
    void ReportEvent(const std::string& name, const std::string& key, const std::string& value) {
        Record("ReportEvent", {name, key, value});
    }
    // Start-up of the SDKs (channel, analytics, attribution, ads, store items).
    void InitSDK() { Record("InitSDK", {}); }
    // Reschedules the come-back notification.
    void Notification_come_back() { Record("Notification_come_back", {}); }
    // The Android side ends the application: here the game's loop stops.
    void AndroidQuitGame();
    bool NeedRecordQuitApp = false;

    std::vector<PlatformCall> calls;

private:
    ZQ_SDKAgent() = default;
    void Record(std::string name, std::vector<std::string> args) {
        engine::StandIns::Reach("ZQ_SDKAgent." + name);
        calls.push_back({std::move(name), std::move(args)});
    }
};
