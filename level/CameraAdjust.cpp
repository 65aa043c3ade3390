/*
 * Turns the screen's aspect and a level's text into a camera size and a board offset, without
 * touching the scene. ScanLevelBox walks the text once and returns one box of used cells;
 * ZoomForBox and OffsetForBox both take that box and give a neutral answer when it is empty. Rows
 * count down the file, so the vertical shift has the opposite sign to the horizontal one.
 */
#include "level/CameraAdjust.h"

#include "board/Cells.h"
#include "foundation/tuning/M_Functions.h"
#include "level/LevelFileReader.h"

#include <algorithm>

float CameraAdjust::FitSizeForAspect(float authoredSize, float aspect) {
    // Past aspect 0.62 the two steps cancel the aspect out: an authored size of 10 gives 11.25 at
    // 0.5, 10 at 0.5625 and about 9.07 for anything wider than 0.62.
    float size = authoredSize / (aspect / 0.5625f);
    if (aspect > 0.62f) size *= aspect / 0.62f;
    return size;
}

CameraAdjust::CellBox CameraAdjust::ScanLevelBox(std::string_view text) {
    static const char* const skipped[] = {
        "GM",       "LMT",      "SSC",    "CIN1",         "CIN2",     "CIN3",      "BOSS",
        "PC",       "PEND",     "ITR",    "GOAL",         "PREL",     "BOMB",      "CS",
        "HARD",     "GUIDE",    "DERIVE", "MOD_IM",       "EGG",      "EXTEND",    "DOUGHNUT",
        "COOKIEMK", "CHEMICAL", "MOD_SM", "FLOWERSTRING", "YELLOWFL", "COCOFIELD", "PUSH"};
    auto startsWith = [](const std::string& line, std::string_view key) {
        return line.compare(0, key.size(), key) == 0;
    };
    CellBox box;
    // The minimums start at the last column and row, so the first used cell can lower them.
    box.minX = M_Functions::MaxColumn - 1;
    box.minRow = M_Functions::MaxRow - 1;
    int r = 0;
    bool crossWall = false;
    for (const auto& [number, line] : LevelText::SplitLines(text)) {
        if (line.size() <= 3) continue;
        bool skip = false;
        for (const char* key : skipped)
            skip = skip || startsWith(line, key);
        if (skip) continue;
        if (startsWith(line, "MATRIX_UP") || startsWith(line, "MATRIX_DOWN") ||
            startsWith(line, "MATRIX_TOP") || startsWith(line, "DOOROUT")) {
            // Each layer header restarts the row count, so the box becomes the union of the
            // layers.
            r = 0;
            crossWall = false;
            continue;
        }
        if (startsWith(line, "MATRIX_CROSSWALL")) {
            r = 0;
            crossWall = true;
            continue;
        }
        if (startsWith(line, "PASSDOOR") || startsWith(line, "PASSLINE") ||
            startsWith(line, "__NEWITEM") || startsWith(line, "TATAGUM"))
            break;
        if (startsWith(line, "BONE") || startsWith(line, "GOPHERCANDY")) continue;
        if (crossWall) continue;
        const auto cells = LevelText::Split(line, ' ', false);
        // Only cells of the board count; a longer row is the reader's to reject.
        for (std::size_t j = 0; j < cells.size() && j < cells::kSize; ++j) {
            // Only the number before '_' decides: "12_3" counts as used, "0_1" does not.
            const std::string state = cells[j].substr(0, cells[j].find('_'));
            if (LevelText::ParseInt(state).value_or(0) > 0 && r < cells::kSize) {
                const int x = static_cast<int>(j);
                box.minX = std::min(box.minX, x);
                box.minRow = std::min(box.minRow, r);
                box.maxX = std::max(box.maxX, x);
                box.maxRow = std::max(box.maxRow, r);
                box.any = true;
            }
        }
        ++r;
    }
    return box;
}

float CameraAdjust::ZoomForBox(const CellBox& box) {
    if (!box.any) return 1.0f;
    // The tighter direction sets the zoom, so the whole box still fits.
    const float scale =
        std::min(static_cast<float>(M_Functions::MaxColumn) / (box.maxX - box.minX + 1),
                 static_cast<float>(M_Functions::MaxRow) / (box.maxRow - box.minRow + 1));
    return std::min(scale, M_Functions::MaxScale);
}

engine::Vector2 CameraAdjust::OffsetForBox(const CellBox& box) {
    // A file with no used cell is no playable level; the reader rejects it, and
    // the board keeps the full board's offset.
    if (!box.any) return M_Functions::GamePosOffset_Orig;
    // The factor 80 is half a cell of 160 units: columns 0 to 5 give (8 - 5 - 0) * 80 = 240 to the
    // right, and file rows 0 to 5 give 5 * 80 - 640 = -240, downwards.
    return {M_Functions::GamePosOffset_Orig.x + (8 - box.maxX - box.minX) * 80.0f,
            M_Functions::GamePosOffset_Orig.y + (box.maxRow + box.minRow) * 80.0f - 640.0f};
}
