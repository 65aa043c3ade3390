#pragma once

// Stand-in for the store client: records the request for the products owned for good.

#include <vector>

#include "engine/StandIn.h"
#include "platform/PlatformCall.h"

class ZQ_SDK_IAPManager {
public:
    static ZQ_SDK_IAPManager& GetInstance() {
        static ZQ_SDK_IAPManager manager;
        return manager;
    }
    void GetNonConsumeList() {
        engine::StandIns::Reach("ZQ_SDK_IAPManager.GetNonConsumeList");
        calls.push_back({"GetNonConsumeList", {}});
    }
    std::vector<PlatformCall> calls;

private:
    ZQ_SDK_IAPManager() = default;
};
