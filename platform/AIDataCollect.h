#pragma once

// The play-data recorder: describes the board in a fixed numeric form for the move-choosing
// server (81 cells of 13 integers, a text of the open goals, integer move ids) and, in
// ordinary play, keeps every successful swap and booster use of the level with the board as
// it stood before the move. The records live in memory only; the level's end discards them
// and counts the level in the saved "HistoryID".
//
// Sections: 1. cell and record types   2. the recorder   3. move ids (free functions)

#include <array>
#include <string>
#include <vector>

#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/Routine.h"
#include "engine/detail/PoolMemory.h"
#include "platform/AIBoardAccess.h"

enum class M_Tool_Type : int;
enum class Collections : std::int32_t;

// ---- 1. cell and record types ---------------------------------------------------------------

// One board cell of the snapshot: 13 numbers, the flags 0 or 1.
struct CheckerboardState {
    int itemID = 0;
    int canMove = 0;
    int isOccupyMultiGrid = 0;
    int isTarget = 0;
    int haveDoorEntrance = 0;
    int haveDoorExport = 0;
    int haveCookie = 0;
    int cookieIsTarget = 0;
    int haveLock = 0;
    int haveStoneMaker = 0;
    int havePassLine = 0;
    int passLineDir = 0;
    int haveItemMachine = 0;

    // The 13 numbers in decimal joined by "," without spaces.
    std::string ToString() const;
};

// One recorded move.
struct PlayerOperatingData {
    // The 81 cells, cell (x, y) at 9x + y; kept as numbers and written out as their texts
    // (CheckerboardState::ToString) when read, so a move records without 81 texts. The board
    // is always 9x9, so the cells live in the record itself rather than in a list of their own.
    std::array<CheckerboardState, 81> states{};
    int lollipopCount = 0, fireworkCount = 0, flyingSaucerCount = 0;
    int operationId = 0;
    // The goal text after this move; empty until the next move. A move writes it, so its
    // characters come from the engine's block pools.
    engine::detail::PoolString target;
};

// ---- 2. the recorder --------------------------------------------------------------------------

class AIDataCollect : public engine::Component {
public:
    static constexpr int kCells = 81;

    std::vector<PlayerOperatingData> playerOperatingDataList;
    int currentLevel = 0;
    bool isError = false;
    engine::Vector2 itemPos1{}, itemPos2{};

    // At every level start: forgets the last level's records and takes the new level's board
    // and rules (before the first level every cell reads empty). Room is made for a record
    // for each of the level's `moves`, so that recording a move does not grow the list.
    void InitLevelInfo(int moves = 0);
    // Fills the record's states with the snapshot and its three booster counts. With isChange
    // the cells itemPos1 and itemPos2 are read crosswise (the board before a swap). False when
    // the snapshot failed: the level's records are then emptied and recording stops.
    bool SaveCurrentGameState(PlayerOperatingData& data, bool isChange);
    // {"key":count,...} over the goal slots 1 to 3 with a goal; logged.
    std::string GetCollectionString();
    // A matching swap: pos1 the touched cell, pos2 the other (board indices), after the swap.
    void SaveOperacteData(engine::Vector2 pos1, engine::Vector2 pos2);
    // A booster use on a cell, before the booster acts.
    void SaveOperacteData(M_Tool_Type m_Tool_Type, engine::Vector2 pos);
    // The level's end: discards the records over 0.1 s each and counts the level.
    void SendPlayerData(bool isWin);

    // The board text: the compact JSON array of the 81 cell texts of a fresh snapshot (no
    // crosswise reading). Empty when the snapshot failed.
    std::string GetBoardText();

    // The move id of a swap of pos1 (touched) with pos2, board indices.
    int GetCurrentOprateIndex(engine::Vector2 pos1, engine::Vector2 pos2) const;
    // The content id of a cell's item.
    static int GetItemNewID(const AIBoardItem& item);
    // The goal key of a goal code, 0 when the table has none.
    static int GetItemNewIDByItemCollection(Collections collectionID);
    // The 1-based goal slot collecting Cookie (15), 0 when none.
    int CheckCookie();
    // 1..3 when the goal slot that counts the colour code is not complete yet, else 0.
    int CheckIsTarget(int itemColor);

private:
    bool Refresh();
    // GetCollectionString from the last read, written over `out`.
    template <class Text> void WriteCollectionText(Text& out) const;
    static int CookieSlot(const AIBoardInput& in);
    static int TargetSlot(const AIBoardInput& in, int itemColor);
    engine::Routine SaveRoutine(std::vector<PlayerOperatingData> records);
    bool Snapshot(std::array<CheckerboardState, kCells>& cells, bool isChange);
    void Fail();
    AIBoardInput board_; // the last read, reused
};

// ---- 3. move ids ------------------------------------------------------------------------------

namespace ai_moves {
// The recorded id of a swap of p1 (touched) with p2: 1..72 horizontal pairs by their left
// cell, 73..144 vertical pairs by their lower cell; negative when the touched cell was the
// right or the upper one.
int SwapId(engine::Vector2Int p1, engine::Vector2Int p2);
// 144 + 81 type + x + 9 y.
int ToolId(int type, engine::Vector2Int cell);
} // namespace ai_moves
