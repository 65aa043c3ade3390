#pragma once

#include "engine/Math.h"

// A board cell (column x 0..8 from the left, row y 0..8 from the bottom), and a point in
// cell units (key-bear centres and extend bombs can lie between cells).
using LevelCell = engine::Vector2Int;
using LevelPoint = engine::Vector2;
