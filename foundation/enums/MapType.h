#pragma once

#include <array>
#include <cstdint>
#include <string_view>
#include <utility>

#include "foundation/enums/EnumInfo.h"

// The world map's kinds; their names are part of the saved map-skin keys.
enum class MapType : std::int32_t {
    Null = -1,
    MapSea = 0,
    MapIsland = 1,
    MapSky = 2,
    Max = 3,
};

template <> struct EnumInfo<MapType> {
    static constexpr std::array<std::pair<MapType, std::string_view>, 5> members = {{
        {MapType::Null, "Null"},
        {MapType::MapSea, "MapSea"},
        {MapType::MapIsland, "MapIsland"},
        {MapType::MapSky, "MapSky"},
        {MapType::Max, "Max"},
    }};
};
