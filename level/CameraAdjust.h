#pragma once

// The camera fit of the level scene: sizes the level camera for the screen's shape and, from
// the box of used cells in the level file, sets the board offset before the board exists.

#include "engine/Math.h"
#include "engine/Object.h"

#include <string_view>

struct LevelFileText;

class CameraAdjust : public engine::Component {
public:
    // The box of used cells: columns minX..maxX, file rows minRow..maxRow (file row 0 is
    // board row 8). `any` is false when the scan met no cell above 0.
    struct CellBox {
        int minX = 8;
        int minRow = 8;
        int maxX = 0;
        int maxRow = 0;
        bool any = false;
    };

    float orthographicSize = 0.0f; // the camera's size after the fit

    // Runs when the camera fit is created: the size for the screen, then the level scan.
    void Awake() override;
    // The level scan: reads the level file of the level being played and sets the offset.
    void initLevelConfig();
    // The level file of `fullLevelId` as the last level scan found it, handed over once (the
    // level start of the same scene reads no second copy); found again when the scan looked
    // at another level or has handed its file over already.
    static LevelFileText TakeLevelFile(int fullLevelId);

    // The size that keeps a 9:16 screen at the authored size: narrower screens see more
    // height, wider ones keep the size of aspect 0.62.
    static float FitSizeForAspect(float authoredSize, float aspect);
    // The scan of a level text for its used cells.
    static CellBox ScanLevelBox(std::string_view text);
    // The zoom for a box (at most MaxScale) and the board offset that centres it.
    static float ZoomForBox(const CellBox& box);
    static engine::Vector2 OffsetForBox(const CellBox& box);
};
