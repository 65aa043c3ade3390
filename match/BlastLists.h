#pragma once

// The lists a special candy's blast is told by: an entry is [cell, (code, 0), covered
// cells...], a list holds entries, and a pair is [entries, {claimed cells}]. Blasts make, copy
// and drop them many times a clear, so their storage comes from the engine's block pools.

#include "engine/Math.h"
#include "engine/PooledVector.h"

namespace blast {

using Entry = engine::PooledVector<engine::Vector2>;
using List = engine::PooledVector<Entry>;
using Pair = engine::PooledVector<List>;

} // namespace blast
