/*
 * Turns the live 9x9 board into numbers and keeps one record per move in memory. Refresh empties
 * board_ and lets AIBoardAccess fill it, Snapshot codes that read into 81 cells,
 * SaveCurrentGameState adds the booster counts, and the SaveOperacteData overloads append the
 * record with its move id. A record's goal text is written when the next move arrives, from the
 * read that move has just made. board_ is shared, so every Refresh replaces what the previous
 * reader left. A failed snapshot sets isError, which halts recording until InitLevelInfo or
 * SendPlayerData resets it.
 */
#include "platform/AIDataCollect.h"

#include <algorithm>
#include <array>
#include <cstdint>

#include "engine/Debug.h"
#include "engine/Time.h"
#include "foundation/enums/M_ItemColor.h"
#include "foundation/enums/M_ItemType.h"
#include "foundation/enums/M_SquareState.h"
#include "foundation/enums/M_Tool_Type.h"
#include "foundation/saved/M_GameData.h"
#include "rules/Collections.h"

using engine::Vector2;
using engine::Vector2Int;

namespace {

// Rounding rather than truncating keeps a float position such as 2.9999 in cell 3 instead of cell
// 2.
Vector2Int Cell(Vector2 v) {
    return {engine::Mathf::RoundToInt(v.x), engine::Mathf::RoundToInt(v.y)};
}

bool OnBoard(int x, int y) {
    return x >= 0 && x < 9 && y >= 0 && y < 9;
}

// Runs column by column: (3, 4) is entry 31, (4, 4) is entry 40 and (8, 8) is the last, 80.
// Coordinates from outside the loops need OnBoard first, since (2, -1) would quietly give 17, the
// top cell of column 1.
int Entry(int x, int y) {
    return 9 * x + y;
}

// Colour-bound kinds read their colour 1..6; other colour codes give 0.
int ColourOf(M_ItemColor c) {
    const int v = static_cast<int>(c);
    return v >= 1 && v <= 6 ? v : 0;
}

} // namespace

// ---- 1. cell text -----------------------------------------------------------------------------

std::string CheckerboardState::ToString() const {
    // A number in the text is identified by its position alone, so this order must not change.
    const int v[13] = {itemID,         canMove,     isOccupyMultiGrid, isTarget, haveDoorEntrance,
                       haveDoorExport, haveCookie,  cookieIsTarget,    haveLock, haveStoneMaker,
                       havePassLine,   passLineDir, haveItemMachine};
    std::string out;
    // With a two-digit itemID and single digits elsewhere the text takes 14 digits and 12 commas,
    // 26 characters, so 40 spares the string from growing.
    out.reserve(40);
    for (int i = 0; i < 13; ++i) {
        if (i) out += ',';
        out += std::to_string(v[i]);
    }
    return out;
}

// ---- 2. move ids ------------------------------------------------------------------------------

int ai_moves::SwapId(Vector2Int p1, Vector2Int p2) {
    // A row holds 8 side-by-side pairs, hence the factor 8. (2, 1) to (3, 1) gives 2 + 8 + 1 = 11,
    // and the same pair touched from the right gives -11. Counting from 1 matters because 0 could
    // not carry the sign. The cells are taken to be neighbours; nothing here checks it.
    if (p1.x != p2.x) {
        if (p1.x < p2.x) return p1.x + 8 * p1.y + 1;
        return -(p2.x + 8 * p1.y + 1);
    }
    // Vertical pairs follow the 72 horizontal ones, nine to a row: (4, 0) to (4, 1) gives 4 + 0 +
    // 73 = 77, the reverse -77, and the last pair, from (8, 7), gives 144.
    if (p1.y <= p2.y) return p1.x + 9 * p1.y + 73;
    return -(p1.x + 9 * p2.y + 73);
}

// The cell part runs from 0 to 80, so the step of 81 keeps two types from overlapping. Type 1 on
// cell (2, 3) gives 144 + 81 + 2 + 27 = 254.
int ai_moves::ToolId(int type, Vector2Int cell) {
    return 144 + 81 * type + cell.x + 9 * cell.y;
}

// ---- 3. the recorder --------------------------------------------------------------------------

void AIDataCollect::InitLevelInfo(int moves) {
    isError = false;
    playerOperatingDataList.clear();
    // The old buffer may have left with SaveRoutine, so room is reserved anew for each level. The
    // test also keeps a negative count from turning into a huge size_t; the list then simply grows
    // as needed.
    if (moves > 0) playerOperatingDataList.reserve(static_cast<std::size_t>(moves) + 1);
    currentLevel = M_GameData::getMapLevel(false);
    if (AIBoardAccess* access = AIBoardAccess::Get()) access->Bind();
}

// With no board access the result is false and board_ stays emptied, so a snapshot reads default
// cells rather than the previous board.
bool AIDataCollect::Refresh() {
    // Emptied in place: the lists keep their room from read to read.
    board_.cells.fill(AIBoardCell{});
    board_.goals.fill(AIBoardGoal{});
    board_.hasGoalPanel = false;
    board_.passLines.clear();
    board_.stoneMakers.clear();
    board_.itemMachines.clear();
    AIBoardAccess* access = AIBoardAccess::Get();
    return access && access->Read(board_);
}

// Each colour-bound kind owns a block of six ids: colour 3 gives 3 for a plain item, 9 for
// FourMarch_Row, 15 for FourMarch_Column, 21 for CrossMarch and 66 for an iced plain item.
// Snapshot tests some of these ids as literals, so a change here has to be carried over there.
int AIDataCollect::GetItemNewID(const AIBoardItem& item) {
    if (!item.present || !item.hasItemManager) return 0;
    const int colour = ColourOf(static_cast<M_ItemColor>(item.colour));
    switch (static_cast<M_ItemType>(item.itemType)) {
    case M_ItemType::Normal:
        // An unknown colour must not reach the sums: iced it would give 0 + 63, the id of an open
        // gem box, and in the FourMarch_Row case 0 + 6, a plain item of colour 6.
        if (!colour) return 0;
        return item.isIcing ? colour + 63 : colour;
    case M_ItemType::FourMarch_Row:
        return colour ? colour + 6 : 0;
    case M_ItemType::FourMarch_Column:
        return colour ? colour + 12 : 0;
    case M_ItemType::CrossMarch:
        return colour ? colour + 18 : 0;
    case M_ItemType::FiveMarch:
        return 25;
    case M_ItemType::Book:
        return item.bookPower == 2 ? 28 : item.bookPower == 1 ? 27 : 26;
    case M_ItemType::Specail:
        return 29;
    case M_ItemType::CookieDog:
        return 30;
    case M_ItemType::Stone:
        return item.spriteIndex == 2 ? 33 : item.spriteIndex == 1 ? 32 : 31;
    case M_ItemType::SantaGift:
    case M_ItemType::Bottle_Item:
        return 34;
    case M_ItemType::Book_G:
    case M_ItemType::Book_Y:
    case M_ItemType::Book_B:
    case M_ItemType::Book_R:
    case M_ItemType::Book_V:
    case M_ItemType::Book_O:
        // The subtraction relies on the six Book enumerators being consecutive from Book_G, which
        // makes them fill 35 to 40, right below Jelly's 41.
        return 35 + (item.itemType - static_cast<int>(M_ItemType::Book_G));
    case M_ItemType::Jelly:
        return 41;
    case M_ItemType::Macaroon:
        return 42;
    case M_ItemType::Stone_G:
    case M_ItemType::Stone_Y:
    case M_ItemType::Stone_B:
    case M_ItemType::Stone_R:
    case M_ItemType::Stone_V:
    case M_ItemType::Stone_O:
        // The same reliance on consecutive enumerators: the six fill 43 to 48, just before
        // ColorBomb's 49.
        return 43 + (item.itemType - static_cast<int>(M_ItemType::Stone_G));
    case M_ItemType::ColorBomb:
        return 49;
    case M_ItemType::DeriveBox:
        return 50;
    case M_ItemType::BirdEgg:
        return 51;
    case M_ItemType::IceBlock:
        return 52;
    case M_ItemType::Doughnut:
        return 53;
    case M_ItemType::PearlShell:
        return item.isShellOpen ? 61 : 60;
    case M_ItemType::GemBoxClose:
    case M_ItemType::GemBoxOpen:
        // The flag decides, not which of the two types the item carries.
        return item.gemBoxOpen ? 63 : 62;
    case M_ItemType::IceCream:
        return 70;
    case M_ItemType::CookieMaker:
        return 71;
    default:
        return 0;
    }
}

// Many keys equal the ids GetItemNewID gives the matching items, so a goal can be compared with
// the cells; PearlShell and GemBox take their closed forms, 60 and 62. Cookie is not in the table,
// so its goal is written under key 0.
int AIDataCollect::GetItemNewIDByItemCollection(Collections collectionID) {
    const int code = static_cast<int>(collectionID);
    switch (collectionID) {
    case Collections::Item_G:
    case Collections::Item_Y:
    case Collections::Item_B:
    case Collections::Item_R:
    case Collections::Item_V:
    case Collections::Item_O:
        // Colour goals pass through unchanged, which makes the values of these enumerators part of
        // the goal text.
        return code;
    case Collections::Specail_P:
        return 29;
    case Collections::Book:
    case Collections::Book_G:
        return 26;
    case Collections::Donut:
        return 31;
    case Collections::PearlShell:
        return 60;
    case Collections::IceCream:
        return 70;
    case Collections::Bottle_Item:
        return 34;
    case Collections::BirdEgg:
        return 51;
    case Collections::Doughnut:
        return 53;
    case Collections::Jelly:
        return 41;
    case Collections::Big_Col_IceBear:
        return 52;
    case Collections::GemBox:
        return 62;
    case Collections::TataGum:
        return 73;
    default:
        return 0;
    }
}

// Slots count from 1 so that 0 can mean none. If several goals collect Cookie, the first one is
// reported.
int AIDataCollect::CookieSlot(const AIBoardInput& in) {
    for (int slot = 0; slot < 3; ++slot)
        if (in.goals[static_cast<std::size_t>(slot)].code == static_cast<int>(Collections::Cookie))
            return slot + 1;
    return 0;
}

int AIDataCollect::TargetSlot(const AIBoardInput& in, int itemColor) {
    AIBoardAccess* access = AIBoardAccess::Get();
    if (!access) return 0;
    const int slot = access->CollectionSlot(itemColor);
    // Keeps the index slot - 1 below within the three goals; any other answer from the level
    // counts as no goal.
    if (slot < 1 || slot > 3) return 0;
    return in.goals[static_cast<std::size_t>(slot - 1)].full ? 0 : slot;
}

// Refresh empties and rereads board_. Snapshot therefore calls CookieSlot and TargetSlot directly,
// as going through here would replace the board in the middle of its loop.
int AIDataCollect::CheckCookie() {
    Refresh();
    return CookieSlot(board_);
}

int AIDataCollect::CheckIsTarget(int itemColor) {
    Refresh();
    return TargetSlot(board_, itemColor);
}

// Works in two passes: the loop codes each cell from its item or, without one, from its square,
// and then pass lines, stone makers and machines are laid on top. On false the cells after the
// failing one have not been written, so the array must not be used.
bool AIDataCollect::Snapshot(std::array<CheckerboardState, kCells>& cells, bool isChange) {
    Refresh();
    const AIBoardInput& in = board_;
    const Vector2Int p1 = Cell(itemPos1), p2 = Cell(itemPos2);
    const bool cookieGoal = CookieSlot(in) > 0;
    // Each colour's goal slot, asked of the level once a snapshot (most cells share a few).
    std::array<std::int8_t, 128> slots;
    // -1 marks a colour not asked about yet. 0 cannot serve for that, being a real answer: no open
    // goal.
    slots.fill(-1);
    auto targetSlot = [&](int colour) {
        // A code outside 0 to 127 has no place in the table, so it is asked about every time
        // instead of being remembered.
        if (colour < 0 || colour >= static_cast<int>(slots.size())) return TargetSlot(in, colour);
        std::int8_t& slot = slots[static_cast<std::size_t>(colour)];
        if (slot < 0) slot = static_cast<std::int8_t>(TargetSlot(in, colour));
        return static_cast<int>(slot);
    };
    for (int x = 0; x < 9; ++x) {
        for (int y = 0; y < 9; ++y) {
            CheckerboardState& c = cells[static_cast<std::size_t>(Entry(x, y))];
            // The reset matters for a cell with neither item nor square: it is left at once and
            // has to read as thirteen zeros.
            c = {};
            const AIBoardCell& cell = in.cells[static_cast<std::size_t>(Entry(x, y))];
            if (!cell.item.present) {
                if (!cell.square) continue;
                const int state = cell.squareState;
                c.itemID = state > 100                                         ? 72
                           : state == static_cast<int>(M_SquareState::TataGum) ? 73
                                                                               : 0;
                c.canMove = cell.canMove;
                c.haveCookie = cell.squareStateDown == static_cast<int>(M_SquareState::Cookie1);
                c.cookieIsTarget = c.haveCookie && cookieGoal;
                const bool dogOrMacaroon = state == static_cast<int>(M_SquareState::CookieDog) ||
                                           state == static_cast<int>(M_SquareState::Macaroon);
                // A ColorBomb square counts as part of a larger piece, yet isTarget below stays 0
                // for it, as only the other two states are looked up.
                c.isOccupyMultiGrid =
                    dogOrMacaroon || state == static_cast<int>(M_SquareState::ColorBomb);
                c.isTarget = dogOrMacaroon && targetSlot(state) > 0;
                c.haveDoorEntrance = cell.isDoorIn;
                c.haveDoorExport = cell.isDoorOut;
                c.haveLock = cell.isLock;
                continue;
            }
            // Read crosswise: the swap has been made in the grid, the snapshot wants the board
            // before it.
            int ix = x, iy = y;
            // For a swap of (3, 4) with (4, 4), entry 31 takes the item now at entry 40 and entry
            // 40 the one now at entry 31.
            if (isChange && x == p1.x && y == p1.y) {
                ix = p2.x;
                iy = p2.y;
            } else if (isChange && x == p2.x && y == p2.y) {
                ix = p1.x;
                iy = p1.y;
            }
            // Only the item is taken from the partner cell. Doors, lock, cookie and canMove belong
            // to the square and still come from (x, y).
            const AIBoardItem* item = &cell.item;
            if (ix != x || iy != y) {
                // If the partner is off the board or empty, what stood here before the swap cannot
                // be told, so the whole snapshot fails.
                item = OnBoard(ix, iy) ? &in.cells[static_cast<std::size_t>(Entry(ix, iy))].item
                                       : nullptr;
                if (!item || !item->present) {
                    engine::Debug::Log("交换的另一个位置没有元件?");
                    return false;
                }
            }
            if (!item->hasItemManager) {
                engine::Debug::Log("没有itemManager这个脚本?");
                return false;
            }
            c.itemID = GetItemNewID(*item);
            c.canMove = cell.square && cell.canMove;
            // By the table in GetItemNewID these ids are CookieDog, Macaroon, ColorBomb and
            // IceBlock.
            c.isOccupyMultiGrid =
                c.itemID == 30 || c.itemID == 42 || c.itemID == 49 || c.itemID == 52;
            // Looked up by the raw colour code rather than itemID, so a plain item and a
            // FourMarch_Row with the same code get the same answer.
            c.isTarget = targetSlot(item->colour) > 0;
            if (cell.square) {
                c.haveDoorEntrance = cell.isDoorIn;
                c.haveDoorExport = cell.isDoorOut;
                c.haveLock = cell.isLock;
                c.haveCookie = cell.squareStateDown == static_cast<int>(M_SquareState::Cookie1);
            }
            c.cookieIsTarget = c.haveCookie && cookieGoal;
        }
    }
    // Has to follow the loop, which resets each cell. When two lines name the same cell, the later
    // direction stays.
    for (const auto& [g, dir] : in.passLines) {
        if (!OnBoard(g.x, g.y)) continue;
        CheckerboardState& c = cells[static_cast<std::size_t>(Entry(g.x, g.y))];
        c.havePassLine = 1;
        c.passLineDir = dir;
    }
    for (const Vector2Int& start : in.stoneMakers)
        if (OnBoard(start.x, start.y))
            cells[static_cast<std::size_t>(Entry(start.x, start.y))].haveStoneMaker = 1;
    // A machine feeds the cell below it. One on the bottom row feeds no cell of the board
    // (9x + y - 1 would name the top cell of the column to its left, or entry -1).
    for (const Vector2Int& m : in.itemMachines) {
        if (m.y < 1 || !OnBoard(m.x, m.y - 1)) continue;
        // A machine at (4, 3) marks cell (4, 2), entry 9 * 4 + 2 = 38.
        cells[static_cast<std::size_t>(Entry(m.x, m.y - 1))].haveItemMachine = 1;
    }
    return true;
}

void AIDataCollect::Fail() {
    // The earlier moves go too, so a level is never left with a gap in its sequence. GetBoardText
    // can also lead here, since it takes its snapshot through SaveCurrentGameState.
    playerOperatingDataList.clear();
    isError = true;
}

bool AIDataCollect::SaveCurrentGameState(PlayerOperatingData& data, bool isChange) {
    if (!Snapshot(data.states, isChange)) {
        Fail();
        return false;
    }
    data.lollipopCount = M_GameData::getToolCount(M_Tool_Type::Hammer);
    data.fireworkCount = M_GameData::getToolCount(M_Tool_Type::FlyBroom);
    data.flyingSaucerCount = M_GameData::getToolCount(M_Tool_Type::MagicCap);
    return true;
}

std::string AIDataCollect::GetBoardText() {
    PlayerOperatingData data;
    const Vector2 keep1 = itemPos1, keep2 = itemPos2;
    const bool ok = SaveCurrentGameState(data, false);
    itemPos1 = keep1;
    itemPos2 = keep2;
    if (!ok) return {};
    std::string out = "[";
    for (std::size_t i = 0; i < data.states.size(); ++i) {
        if (i) out += ',';
        // Cell texts hold only digits, commas and perhaps a minus sign, so plain quotes are enough
        // and nothing needs escaping.
        out += '"';
        out += data.states[i].ToString();
        out += '"';
    }
    out += ']';
    return out;
}

std::string AIDataCollect::GetCollectionString() {
    Refresh();
    std::string out;
    WriteCollectionText(out);
    return out;
}

template <class Text> void AIDataCollect::WriteCollectionText(Text& out) const {
    // Replaces whatever the target held. Text is std::string for GetCollectionString and the
    // pooled string when a record is filled.
    out.assign(1, '{');
    bool first = true;
    for (const AIBoardGoal& goal : board_.goals) {
        if (goal.code == 0) continue;
        // Overshoot is cut to 0: a PearlShell goal with 3 of 5 and an IceCream goal with 4 of 2
        // give {"60":2,"70":0}. Without a goal panel each count is written as 0.
        const int left = board_.hasGoalPanel ? std::max(0, goal.needCount - goal.ownCount) : 0;
        if (!first) out += ',';
        first = false;
        out += '"';
        out += std::to_string(GetItemNewIDByItemCollection(static_cast<Collections>(goal.code)));
        out += "\":";
        out += std::to_string(left);
    }
    out += '}';
    if (engine::Debug::enabled())
        engine::Debug::Log("collections：" + std::string(out.data(), out.size()));
}

int AIDataCollect::GetCurrentOprateIndex(Vector2 pos1, Vector2 pos2) const {
    return ai_moves::SwapId(Cell(pos1), Cell(pos2));
}

void AIDataCollect::SaveOperacteData(Vector2 pos1, Vector2 pos2) {
    if (isError) return;
    // Must be set before the snapshot, which uses both positions to undo the swap on paper.
    itemPos1 = pos1;
    itemPos2 = pos2;
    PlayerOperatingData data;
    // On failure Fail has already emptied the list, so there is neither an earlier record to
    // complete nor a new one to add.
    if (!SaveCurrentGameState(data, true)) return;
    // The snapshot has just read the board; nothing has moved since.
    if (!playerOperatingDataList.empty())
        WriteCollectionText(playerOperatingDataList.back().target);
    data.operationId = GetCurrentOprateIndex(pos1, pos2);
    if (engine::Debug::enabled())
        engine::Debug::Log("operationId：" + std::to_string(data.operationId));
    playerOperatingDataList.push_back(std::move(data));
}

void AIDataCollect::SaveOperacteData(M_Tool_Type m_Tool_Type, Vector2 pos) {
    if (isError) return;
    PlayerOperatingData data;
    // No crosswise reading: a booster has exchanged no items, so the board is taken as it stands.
    if (!SaveCurrentGameState(data, false)) return;
    if (!playerOperatingDataList.empty())
        WriteCollectionText(playerOperatingDataList.back().target);
    data.operationId = ai_moves::ToolId(static_cast<int>(m_Tool_Type), Cell(pos));
    if (engine::Debug::enabled())
        engine::Debug::Log("operationId：" + std::to_string(data.operationId));
    playerOperatingDataList.push_back(std::move(data));
}

void AIDataCollect::SendPlayerData(bool isWin) {
    if (isError) {
        // A level whose recording failed has no records left; it is dropped without being counted,
        // and the flag is lowered.
        isError = false;
        return;
    }
    // The routine takes the level's records at once, so a next level that starts before it
    // ends keeps its own.
    StartCoroutine("SaveRoutine", SaveRoutine(std::move(playerOperatingDataList)));
    // A moved-from vector is valid but its content is unspecified, so it is emptied explicitly.
    playerOperatingDataList.clear();
}

engine::Routine AIDataCollect::SaveRoutine(std::vector<PlayerOperatingData> records) {
    if (engine::Debug::enabled())
        engine::Debug::Log("保存开始时时间" + std::to_string(engine::Time::timeSinceLevelLoad()));
    // The wait grows with the level: 30 records take about 3 seconds. The coroutine owns them
    // through its by-value parameter.
    for (std::size_t i = 0; i < records.size(); ++i)
        co_await engine::WaitForSeconds{0.1f};
    records.clear();
    if (engine::Debug::enabled())
        engine::Debug::Log("保存结束时时间" + std::to_string(engine::Time::timeSinceLevelLoad()));
    // Comes after the waits, so a routine stopped earlier leaves the level uncounted.
    M_GameData::AiDataCollectHistoryID(M_GameData::AiDataCollectHistoryID() + 1);
}
