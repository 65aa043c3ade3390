#pragma once

#include <array>
#include <cstdint>
#include <string_view>
#include <utility>

#include "foundation/enums/EnumInfo.h"

// Skins of a world map; their names are part of the saved map-skin keys.
enum class MapSkinType : std::int32_t {
    Null = -1,
    Default = 0,
    Valentine = 1,
};

template <> struct EnumInfo<MapSkinType> {
    static constexpr std::array<std::pair<MapSkinType, std::string_view>, 3> members = {{
        {MapSkinType::Null, "Null"},
        {MapSkinType::Default, "Default"},
        {MapSkinType::Valentine, "Valentine"},
    }};
};
