#pragma once

// Stand-in for the map's shared names that the level scene uses: the map star's entrance
// animation, after which the star shows its image (handled by EvaluateAnim).

#include "foundation/tuning/M_Functions.h"

#include <string>

namespace Map_Sources {
inline const std::string& StarShiningInMap() {
    return M_Functions::Star_Shining_in_map;
}
} // namespace Map_Sources
