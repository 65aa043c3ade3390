/*
 * Declares static requests that set or read an alias at two fixed server paths; results arrive
 * through a callback.
 */
#pragma once
// The data server's alias requests (only the debug harness sends them).

#include <functional>
#include <optional>
#include <string>

namespace DataNet {

class UserInfoDao {
public:
    static constexpr const char* ALIAS_SET = "/game/userInfo/setAlias";
    static constexpr const char* ALIAS_GET = "/game/userInfo/getAlias";

    static void SetAlias(const std::string& userId, const std::string& alias,
                         std::function<void(int)> done);
    static void SetAlias(const std::string& alias, std::function<void(int)> done);
    // The text is optional apart from the int, so a caller must test it before use; the overload
    // without userId answers the same way.
    static void GetAlias(const std::string& userId,
                         std::function<void(int, const std::optional<std::string>&)> done);
    static void GetAlias(std::function<void(int, const std::optional<std::string>&)> done);
};

} // namespace DataNet
