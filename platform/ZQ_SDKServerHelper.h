#pragma once

// Stand-in for the data-server client: records its start with the saved login id.

#include <functional>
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
    // Uploads the progress snapshot (recorded here), 5 s after a purchase.
    void SetPlayerDataToServer() {
        engine::StandIns::Reach("ZQ_SDKServerHelper.SetPlayerDataToServer");
        calls.push_back({"SetPlayerDataToServer", {}});
    }
    // Player feedback for the data server's feedback path (recorded here).
    void SendComment(const std::string& text, int stars) {
        engine::StandIns::Reach("ZQ_SDKServerHelper.SendComment");
        calls.push_back({"SendComment", {text, std::to_string(stars)}});
    }
    // Takes over the server's snapshot of the save and reports whether it did (recorded here;
    // the callback waits for AnswerSync).
    void SyncPlayerData(std::function<void(bool)> callback) {
        engine::StandIns::Reach("ZQ_SDKServerHelper.SyncPlayerData");
        calls.push_back({"SyncPlayerData", {}});
        pendingSync = std::move(callback);
    }
    bool AnswerSync(bool ok) {
        std::function<void(bool)> cb = std::move(pendingSync);
        pendingSync = nullptr;
        if (!cb) return false;
        cb(ok);
        return true;
    }
    std::function<void(bool)> pendingSync;
    std::vector<PlatformCall> calls;

private:
    ZQ_SDKServerHelper() = default;
};
