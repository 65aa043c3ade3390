#pragma once
// Stand-in for the data server's version check: records the form request it would send
// ("/game/version/checkVersion" with "appId" and "version") and keeps the callback, which the
// caller's answer (tests) completes with (result, valid version).
#include <functional>
#include <string>
#include <vector>

#include "engine/StandIn.h"
#include "platform/PlatformCall.h"

class VersionDao {
public:
    using Callback = std::function<void(int result, bool bValidVersion)>;
    static constexpr const char* kPath = "/game/version/checkVersion";

    static VersionDao& Instance() {
        static VersionDao dao;
        return dao;
    }
    static void Check(const std::string& appId, const std::string& version, Callback callback) {
        engine::StandIns::Reach("VersionDao.Check");
        VersionDao& d = Instance();
        d.calls.push_back({kPath, {"appId=" + appId, "version=" + version}});
        d.pending = std::move(callback);
    }
    // Answers the request waiting, if any.
    bool Answer(int result, bool bValidVersion) {
        Callback cb = std::move(pending);
        pending = nullptr;
        if (!cb) return false;
        cb(result, bValidVersion);
        return true;
    }
    std::vector<PlatformCall> calls;
    Callback pending;

private:
    VersionDao() = default;
};
