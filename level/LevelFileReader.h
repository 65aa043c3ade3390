#pragma once

// The level file reader. It turns the text of one level file into `LevelData` and the
// list of things the level start must still do with views (portal doors, belt segments,
// clouds, gum pieces, cross walls, the goal panel). It touches nothing outside its
// result, so a file that fails leaves the level as it was.
//
// Level files are outside input (they also arrive by download). Every key's field count,
// every number, every coordinate (and the cells a multi-cell piece covers), the rows and
// cells of each section, the 10×10 cross-wall section, the two college-skill slots and
// the known code ranges are checked; the gum, flower and portal walks are bounded. The
// first failure rejects the whole file with its line and reason.
//
// Sections:
//   LevelReadContext / LevelReadResult   what the reader is given and gives back
//   ReadLevelText                        the reader
//   Line helpers                         rules/LevelText.h

#include "rules/LevelData.h"
#include "rules/LevelText.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct LevelReadContext {
    std::string fileName = "level"; // named in error lines
    int mapCount = 1;               // full id of the level played
    int addOneMoveChance = 0;       // saved one-extra-move grants
    int addRewardMoveChance = 0;    // saved reward moves
    bool isScreenshotMod = false;
    // Moves to add to the level's move limit (the per-level offset table); empty: 0.
    std::function<int(int level, int origStep)> getLevelOffset;
    // Text of a guide step (level, step from 1); empty: "".
    std::function<std::string(int level, int step)> guideText;
    // Text of a `LanguageText` key in the current language; empty: "".
    std::function<std::string(int key)> gameText;
};

struct LevelReadMessage {
    enum class Kind { Log, Error };
    Kind kind = Kind::Log;
    std::string text;
};

// A call the reader makes on the goal panel, in file order.
struct GoalPanelCall {
    enum class Kind {
        StarMarks,      // slot unused; need = s1, icon = s2, code = s3
        HideCondition,  // slot
        ResetCondition, // slot, icon, need
        SetCollection,  // slot, code
        RefreshRates,   // the colour rates changed
    };
    Kind kind = Kind::RefreshRates;
    int slot = 0;
    int icon = 0;
    int need = 0;
    int code = 0;
};

// One piece of a gum chain: its cell and its direction (Empty 0, Up 1, Down 2, Left 3,
// Right 4, Null 5).
struct GumPiece {
    LevelCell cell;
    int dir = 0;
};

// One row of a portal or belt section as written, with its row number in its section.
struct SectionRow {
    std::string line;
    int row = 0;
    bool secondPortalGrid = false; // a "DOOROUT" row
};

struct LevelReadResult {
    bool ok = false;
    int errorLine = 0; // 1-based line of the failure, 0 for the file as a whole
    std::string error; // "<file> line <n>: <reason>"
    LevelData data;
    std::vector<LevelReadMessage> messages; // log lines of the read, in order
    std::vector<GoalPanelCall> panelCalls;
    int addOneMoveChance = 0; // the saved chances after the read spent them
    int addRewardMoveChance = 0;
    bool hasBottomLayer = false;
    bool hasTopLayer = false;
    std::vector<LevelPoint> clouds;       // "PEND" cloud cells
    std::vector<SectionRow> passDoorRows; // "PASSDOOR" and "DOOROUT" rows in file order
    std::vector<SectionRow> passLineRows;
    std::vector<std::string> crossWallRows;
    std::vector<std::vector<GumPiece>> gumChains; // one per head of `TataGumHeads`
};

LevelReadResult ReadLevelText(std::string_view text, const LevelReadContext& ctx);

// The connection mask of a flower direction (thousands up, hundreds down, tens left,
// ones right).
int FlowerConnectionMask(int direction);

// Goal icon index of a goal code, or -1 when the code has no icon.
int GoalIconOf(int code);
