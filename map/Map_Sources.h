#pragma once

// Stand-in for the map's source table: the names the level scene uses and the table of the
// levels that introduce an item (their icons). The table is the map's editor data; until the
// map brings it, it is empty (no level has an icon and GetLevel answers -1).

#include "engine/Render.h"
#include "foundation/tuning/M_Functions.h"

#include <string>
#include <vector>

namespace Map_Sources {

struct ItemPair {
    int Level = 0;
    engine::SpriteRef Icon;
};

inline std::vector<ItemPair>& ItemPairs() {
    static std::vector<ItemPair> pairs;
    return pairs;
}

inline const std::string& StarShiningInMap() {
    return M_Functions::Star_Shining_in_map;
}

// The icon of the item first introduced at exactly that level; none for other levels.
inline engine::SpriteRef GetLevelIcon(int level) {
    for (const ItemPair& p : ItemPairs())
        if (p.Level == level) return p.Icon;
    return nullptr;
}

// The level of entry i of the table; -1 outside it.
inline int GetLevel(int i) {
    if (i < 0 || i >= static_cast<int>(ItemPairs().size())) return -1;
    return ItemPairs()[static_cast<std::size_t>(i)].Level;
}

} // namespace Map_Sources
