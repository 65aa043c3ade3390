#pragma once
// What the login-time comparison of the local save with the cloud save found.
#include <array>
#include <cstdint>
#include <string_view>
#include <utility>

#include "foundation/enums/EnumInfo.h"

enum class DataExecuteType : std::int32_t {
    StartANewGame = 0,
    KeyCurrentData = 1,
    SyncServerData = 2,
};

template <> struct EnumInfo<DataExecuteType> {
    static constexpr std::array<std::pair<DataExecuteType, std::string_view>, 3> members = {{
        {DataExecuteType::StartANewGame, "StartANewGame"},
        {DataExecuteType::KeyCurrentData, "KeyCurrentData"},
        {DataExecuteType::SyncServerData, "SyncServerData"},
    }};
};
