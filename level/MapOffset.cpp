/*
 * Keeps a table of move offsets indexed by level: LoadTable fills it from text and GetLevelOffset
 * reads it, limiting how many moves it may take away.
 */
#include "level/MapOffset.h"

#include "engine/Debug.h"
#include "level/LevelFileReader.h"

#include <algorithm>
#include <cmath>

void MapOffsetTest::LoadTable(std::string_view text, int totalLevelCount) {
    // One entry more than there are levels, so the level number is the index; levels without a
    // line keep 0.
    LevelOffsets.assign(static_cast<std::size_t>(std::max(0, totalLevelCount) + 1), 0);
    for (const auto& [number, line] : LevelText::SplitLines(text)) {
        if (line.size() <= 3) continue;
        const auto parts = LevelText::Split(line, ':', false);
        if (parts.size() < 2) continue;
        const auto level = LevelText::ParseInt(parts[0]);
        const auto offset = LevelText::ParseInt(parts[1]);
        if (!level || !offset) {
            engine::Debug::LogError("关卡偏移获取失败:line " + std::to_string(number) + " \"" +
                                    line + "\"");
            continue;
        }
        // Levels outside the table are ignored, and a repeated level takes its last line.
        if (*level > 0 && *level < static_cast<int>(LevelOffsets.size()))
            LevelOffsets[static_cast<std::size_t>(*level)] = *offset;
    }
}

int MapOffsetTest::GetLevelOffset(int level, int origStep) {
    if (level < 1 || level >= static_cast<int>(LevelOffsets.size())) return 0;
    int a = LevelOffsets[static_cast<std::size_t>(level)];
    // For 24 moves, -6 is a quarter and becomes -4 (4.8 rounded down), while -4 stays.
    if (static_cast<double>(a) / origStep < -0.2) a = -static_cast<int>(std::floor(origStep * 0.2));
    engine::Debug::Log("step offset = " + std::to_string(a));
    return a;
}

void MapOffsetTest::ResetForTests() {
    s_instance.reset();
    LevelOffsets.assign(510, 0);
}
