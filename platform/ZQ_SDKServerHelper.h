#pragma once

// Stand-in for the data-server client: records its start with the saved login id.

#include <vector>

#include "engine/StandIn.h"
#include "platform/PlatformCall.h"

class ZQ_SDKServerHelper {
public:
    static ZQ_SDKServerHelper& Instance() {
        static ZQ_SDKServerHelper helper;
        return helper;
    }
    void Init() {
        engine::StandIns::Reach("ZQ_SDKServerHelper.Init");
        calls.push_back({"Init", {}});
    }
    std::vector<PlatformCall> calls;

private:
    ZQ_SDKServerHelper() = default;
};
