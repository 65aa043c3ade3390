#pragma once
// The data server's version check: is this build's version still served?

#include <functional>
#include <string>

namespace DataNet {

class VersionDao {
public:
    static constexpr const char* CHECK_VERSION = "/game/version/checkVersion";
    using Callback = std::function<void(int result, bool bValidVersion)>;
    // Code 0 with the reply read as a boolean ("True"/"False", any case); otherwise false.
    static void Check(const std::string& appId, const std::string& version, Callback callback);
};

} // namespace DataNet

using DataNet::VersionDao;
