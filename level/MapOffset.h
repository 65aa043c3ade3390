#pragma once

// Per-level move offsets: a tuning table, apart from the level files, that adds or removes
// moves for single main levels ("LevelRes/Maps/MapLevelInfo/LevelOffset", one line per
// level: the level, ":" and the offset). Loaded once per process by the first Instance().

#include "engine/Object.h"

#include <string_view>
#include <vector>

class MapOffsetTest : public engine::Component {
public:
    // Entry k is the offset of main level k; entry 0 is never used.
    static inline std::vector<int> LevelOffsets = std::vector<int>(510, 0);

    // The instance on the hidden persistent object "MapOffset", made (and the table loaded)
    // on first use.
    static MapOffsetTest& Instance();
    // The moves to add to level `level`'s move limit `origStep`: never more than a fifth of
    // the moves removed, rounded down; 0 for a level outside the table.
    static int GetLevelOffset(int level, int origStep);
    // Fills the table from its text for levels 1..totalLevelCount.
    static void LoadTable(std::string_view text, int totalLevelCount);
    // Forgets the instance and the table (tests).
    static void ResetForTests();

private:
    static inline engine::Ref<MapOffsetTest> s_instance;
};
