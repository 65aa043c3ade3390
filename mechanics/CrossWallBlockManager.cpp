#include "mechanics/CrossWallBlockManager.h"

#include "level/LevelFileReader.h"

void CrossWallBlockManager::InitCrossWallBlockMap(std::string_view line) {
    const int row = 9 - mapLine;
    ++mapLine;
    if (row < 0) return;
    int k = 0;
    for (const std::string& piece : LevelText::Split(line, ' ', false)) {
        if (k > 9) break;
        crossWallMap[static_cast<std::size_t>(row * 10 + k)] =
            LevelText::ParseInt(piece).value_or(0);
        ++k;
    }
}
