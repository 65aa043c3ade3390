#pragma once

// Stand-in for the data-server client: records its start with the saved login id.

#include <string>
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
    // Player feedback for the data server's feedback path (recorded here).
    void SendComment(const std::string& text, int stars) {
        engine::StandIns::Reach("ZQ_SDKServerHelper.SendComment");
        calls.push_back({"SendComment", {text, std::to_string(stars)}});
    }
    std::vector<PlatformCall> calls;

private:
    ZQ_SDKServerHelper() = default;
};
