// libFuzzer target: any byte string given to the level file reader is either read or
// rejected, never read out of bounds and never looped on.
#include "level/CameraAdjust.h"
#include "level/LevelFileReader.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    LevelReadContext ctx;
    ctx.fileName = "fuzz";
    ctx.getLevelOffset = [](int, int step) { return step > 10 ? -2 : 1; };
    ctx.guideText = [](int, int) { return std::string("text"); };
    ctx.gameText = [](int) { return std::string("goal"); };
    ctx.addOneMoveChance = 1;
    // The camera fit scans the same files before the reader.
    const CameraAdjust::CellBox box = CameraAdjust::ScanLevelBox(text);
    if (box.any && (box.minX < 0 || box.maxX > 8 || box.minRow < 0 || box.maxRow > 8))
        __builtin_trap();
    LevelReadResult r = ReadLevelText(text, ctx);
    if (r.ok) {
        // What the level start walks must stay on the board.
        for (const auto& chain : r.gumChains)
            for (const auto& piece : chain)
                if (piece.cell.x < 0 || piece.cell.x > 8 || piece.cell.y < 0 || piece.cell.y > 8)
                    __builtin_trap();
        for (const auto& c : r.data.PreLoadUserdPoses)
            if (c.x < 0 || c.x > 8 || c.y < 0 || c.y > 8) __builtin_trap();
    }
    return 0;
}
