#pragma once
// Positions in log lines: "(x, y, z)" with two decimals.

#include <cstdio>
#include <string>

#include "engine/Math.h"

inline std::string VectorText(const engine::Vector3& v) {
    char buf[96];
    std::snprintf(buf, sizeof buf, "(%.2f, %.2f, %.2f)", v.x, v.y, v.z);
    return buf;
}
