/*
 * Builds a small working board around the real controller and matcher, and fills it from text. Set
 * clears the board, ParseBoardCell reads each token into a BoardCell, and Put turns that into a
 * square and perhaps an item in the controller's two grids. The remaining methods prepare level
 * data or run one step on that board. The grids and the singleton instances are shared with the
 * game code, so a rig's pointers hold only until the next engine reset.
 */
#include "level/BoardRig.h"

#include <cctype>
#include <sstream>
#include <stdexcept>
#include <string>

#include "board/Cells.h"
#include "board/ItemManager.h"
#include "board/M_GamePlay.h"
#include "board/MoveEffectManager.h"
#include "board/SquareManager.h"
#include "engine/Engine.h"
#include "engine/Object.h"
#include "engine/Resources.h"
#include "foundation/enums/M_GameState.h"
#include "level/LevelManager.h"
#include "match/MarchManager.h"
#include "mechanics/CrossWallBlockManager.h"
#include "rules/PassDoorPair.h"

// Reads a token from left to right: colour digits, at most one kind letter, then marks in any
// order. "43S=" gives colour 43, Stone and main layer Block1; "2L3!" gives a plain item of colour
// 2 under Lock3 on a fixed square.
BoardCell ParseBoardCell(std::string_view tok) {
    BoardCell c;
    if (tok == "#") {
        c.square = false;
        return c;
    }
    size_t i = 0;
    if (!tok.empty() && tok[0] == '.') {
        // An empty square; marks may follow.
        for (i = 1; i < tok.size(); ++i) {
            if (tok[i] == '!')
                c.fixed = true;
            else if (tok[i] == '=')
                c.main = M_SquareState::Block1;
            else
                throw std::invalid_argument("board text: unknown mark in " + std::string(tok));
        }
        return c;
    }
    bool hasColour = false;
    int colour = 0;
    // The cast to unsigned char matters because the character tests are undefined for negative
    // values.
    while (i < tok.size() && std::isdigit(static_cast<unsigned char>(tok[i]))) {
        colour = colour * 10 + (tok[i] - '0');
        hasColour = true;
        ++i;
    }
    c.item = true;
    // L is a mark and not a kind, so it is left for the mark loop; otherwise "4L" would be refused
    // as an unknown kind.
    if (i < tok.size() && std::isupper(static_cast<unsigned char>(tok[i])) && tok[i] != 'L') {
        switch (tok[i]) {
        case 'F':
            c.type = M_ItemType::FiveMarch;
            break;
        case 'X':
            c.type = M_ItemType::CrossMarch;
            break;
        case 'R':
            c.type = M_ItemType::FourMarch_Row;
            break;
        case 'C':
            c.type = M_ItemType::FourMarch_Column;
            break;
        case 'Q':
            c.type = M_ItemType::SquareMarch;
            break;
        case 'O':
            c.type = M_ItemType::Specail;
            break;
        case 'S':
            c.type = M_ItemType::Stone;
            break;
        case 'J':
            c.type = M_ItemType::Jelly;
            break;
        case 'I':
            c.type = M_ItemType::IceBlock;
            break;
        case 'B':
            c.type = M_ItemType::Book;
            break;
        case 'K':
            c.type = M_ItemType::BombBox;
            break;
        case 'D':
            c.type = M_ItemType::Dragon;
            break;
        case 'P':
            c.type = M_ItemType::Pudding;
            break;
        case 'W':
            c.type = M_ItemType::BirdEgg;
            break;
        case 'T':
            c.type = M_ItemType::Doughnut;
            break;
        default:
            throw std::invalid_argument("board text: unknown kind in " + std::string(tok));
        }
        ++i;
    }
    // The default depends on the kind, so it is chosen only now. hasColour tells "P", which gets
    // 80, from "0P", which keeps its 0.
    if (!hasColour) colour = c.type == M_ItemType::Pudding ? 80 : 0;
    c.colour = colour;
    while (i < tok.size()) {
        const char m = tok[i];
        if (m == 'L') {
            c.top = M_SquareState::Lock1;
            // The lock's level follows the L: "4L2" is colour 4 under Lock2, while "2L" is colour
            // 2 under Lock1. The extra step skips the digit so that it is not read as a mark.
            if (i + 1 < tok.size() && (tok[i + 1] == '2' || tok[i + 1] == '3')) {
                c.top = tok[i + 1] == '2' ? M_SquareState::Lock2 : M_SquareState::Lock3;
                ++i;
            }
        } else if (m == '!') {
            c.fixed = true;
        } else if (m == '=') {
            c.main = M_SquareState::Block1;
        } else {
            throw std::invalid_argument("board text: unknown mark in " + std::string(tok));
        }
        ++i;
    }
    return c;
}

// The grid slot is simply overwritten, so callers use this for a cell without a square. With a
// parent, cell (4, 4) lies at the parent's origin and x = 0 lies four units to its left; without
// one the position is left alone.
SquareManager& BoardRig::MakeSquare(M_GamePlay& gp, int x, int y, engine::Transform* parent) {
    auto& go = engine::GameObject::Create("Square", parent);
    if (parent)
        go.transform().localPosition =
            engine::Vector3{(x - 4) * gp.UnitScale, (y - 4) * gp.UnitScale, 0};
    auto& sq = go.AddComponent<SquareManager>();
    sq.PosX = x;
    sq.PosY = y;
    gp.FloorPool[x][y] = &sq;
    return sq;
}

// The object must already have an ItemManager. Its own X and Y and the grid slot are set together
// so they agree; the cell it came from is not cleared, which is up to the caller.
ItemManager& BoardRig::PlaceItem(M_GamePlay& gp, engine::GameObject& go, int x, int y) {
    if (go.transform().parent())
        go.transform().localPosition =
            engine::Vector3{(x - 4) * gp.UnitScale, (y - 4) * gp.UnitScale, 0};
    auto* im = go.GetComponent<ItemManager>();
    im->X = x;
    im->Y = y;
    gp.ItemPool[x][y] = &go;
    return *im;
}

BoardRig::BoardRig() {
    // The reset comes first, as it would otherwise take away the objects made below.
    engine::Engine::Reset();
    auto& root = engine::GameObject::Create("Board");
    gp_ = &root.AddComponent<M_GamePlay>();
    M_GamePlay::Instance = gp_;
    mm_ = &root.AddComponent<MarchManager>();
    MarchManager::Instance = mm_;
    auto& levelGo = engine::GameObject::Create("LevelManager");
    lm_ = &levelGo.AddComponent<LevelManager>();
    LevelManager::Instance = lm_;
    auto& effects = engine::GameObject::Create("MoveEffectManager");
    me_ = &effects.AddComponent<MoveEffectManager>();
    MoveEffectManager::Instance = me_;
    me_->m_gamePlay = gp_;
    // The six candy templates and the five-match template.
    for (int c = 1; c <= 6; ++c) {
        // Level data keeps plain pointers to the templates, so each is allocated on its own: its
        // address stays the same when the vector grows. The colour is captured by value,
        // independent of the loop variable.
        templates_.push_back(std::make_unique<engine::Template>(
            "Fixture/Candy" + std::to_string(c), [c](engine::GameObject& candy) {
                auto& im = candy.AddComponent<ItemManager>();
                im.m_Color = static_cast<M_ItemColor>(c);
            }));
        lm_->m_Items.push_back(templates_.back().get());
    }
    gp_->m_MultyItems.resize(4);
    templates_.push_back(
        std::make_unique<engine::Template>("Fixture/FiveMarch", [](engine::GameObject& five) {
            auto& im = five.AddComponent<ItemManager>();
            im.ItemType = M_ItemType::FiveMarch;
            im.m_Color = M_ItemColor::Color_Null;
        }));
    gp_->m_MultyItems[1] = templates_.back().get();
    gp_->m_gameState(M_GameState::checkAndChange);
    // The turn machine stays still: these boards test one step at a time.
    gp_->m_transform = &root.transform();
    gp_->SetEnabled(false);
    for (int x = 0; x < cells::kSize; ++x)
        for (int y = 0; y < cells::kSize; ++y)
            MakeSquare(*gp_, x, y);
}

BoardRig::~BoardRig() {
    // Members are destroyed after this body, so the templates still exist while the engine is
    // reset.
    engine::Engine::Reset();
}

void BoardRig::Set(const std::vector<std::string_view>& rows) {
    // Clearing first is what makes missing rows and cells empty squares. It also means that a bad
    // token leaves the new board filled up to that point, with the old one gone.
    Clear();
    const int n = static_cast<int>(rows.size());
    if (n > 9) throw std::invalid_argument("board text: more than 9 rows");
    for (int r = 0; r < n; ++r) {
        // Rows are given top first but y grows upwards: of three rows, the first goes to y = 2 and
        // the last to y = 0.
        const int y = n - 1 - r;
        std::istringstream in{std::string(rows.begin()[r])};
        std::string tok;
        int x = 0;
        while (in >> tok) {
            if (x >= 9) throw std::invalid_argument("board text: more than 9 cells in a row");
            Put(x, y, ParseBoardCell(tok));
            ++x;
        }
    }
}

void BoardRig::Clear() {
    // A default BoardCell has a square and no item, so this also restores squares that an earlier
    // "#" removed.
    for (int x = 0; x < cells::kSize; ++x)
        for (int y = 0; y < cells::kSize; ++y)
            Put(x, y, BoardCell{});
    // The recorded swap belongs to the old board and must not reach the next match check.
    gp_->m_SortExchange.clear();
    gp_->m_typeCur = gp_->m_typeTar = M_ItemType::Normal;
}

// Replaces whatever the cell held. Old objects are destroyed at once and their slots emptied, so
// nothing still finds them when the new item arrives. A square already there is kept, and only the
// fields below are rewritten.
void BoardRig::Put(int x, int y, const BoardCell& c) {
    if (auto* old = gp_->ItemPool[x][y].get()) engine::DestroyImmediate(old);
    gp_->ItemPool[x][y] = {};
    if (!c.square) {
        if (auto* sq = gp_->FloorPool[x][y].get()) engine::DestroyImmediate(&sq->gameObject());
        gp_->FloorPool[x][y] = {};
        return;
    }
    if (!gp_->FloorPool[x][y]) MakeSquare(*gp_, x, y);
    SquareManager& sq = *gp_->FloorPool[x][y];
    sq.SquareState = c.main;
    sq.SquareState_Top = c.top;
    sq.SquareState_Down = M_SquareState::Normal;
    const bool locked = c.top == M_SquareState::Lock1 || c.top == M_SquareState::Lock2 ||
                        c.top == M_SquareState::Lock3;
    const bool blocked = c.main == M_SquareState::Block1;
    sq.isEmpty = false;
    sq.isLock = locked;
    sq.isBlocked = locked || blocked;
    // A lock or a block sets isBlocked as well as stopping movement, while a fixed mark stops
    // movement alone: "4L" ends with isLock and isBlocked true, "4!" with both false, and CanMove
    // is false for either.
    sq.CanMove = !(locked || blocked || c.fixed);
    if (c.item) {
        // The item has no parent, so PlaceItem gives it no position; DrawItemsAtCells does that
        // when positions matter.
        auto& go = engine::GameObject::Create("Item");
        auto& im = go.AddComponent<ItemManager>();
        im.ItemType = c.type;
        im.m_Color = static_cast<M_ItemColor>(c.colour);
        PlaceItem(*gp_, go, x, y);
    }
}

ItemManager* BoardRig::item(int x, int y) {
    return gp_->ItemAt(x, y);
}

SquareManager* BoardRig::square(int x, int y) {
    return gp_->SquareAt(x, y);
}

void BoardRig::SwapItems(int x1, int y1, int x2, int y2) {
    // Both objects are read before either is placed, because the first PlaceItem overwrites the
    // slot of the second.
    engine::GameObject* a = gp_->ItemPool[x1][y1].get();
    engine::GameObject* b = gp_->ItemPool[x2][y2].get();
    PlaceItem(*gp_, *a, x2, y2);
    PlaceItem(*gp_, *b, x1, y1);
}

bool BoardRig::CheckMatch(bool real) {
    return mm_->checkMatch(real);
}

std::size_t BoardRig::Cleared() {
    return mm_->wholeMarch().size();
}

std::size_t BoardRig::FindNextMove() {
    return mm_->findNextMove().size();
}

void BoardRig::SetColumnTops(int row) {
    lm_->ColumnTopLine.fill(row);
}

void BoardRig::AddPortal(int id, engine::Vector2Int in, engine::Vector2Int out) {
    auto pair = std::make_shared<PassDoorPair>();
    pair->DoorID = id;
    pair->Pos_DoorIn = {static_cast<float>(in.x), static_cast<float>(in.y)};
    pair->Pos_DoorOut = {static_cast<float>(out.x), static_cast<float>(out.y)};
    // The id is the key, so adding a portal with an id already in use replaces the earlier pair.
    lm_->Dic_PassDoorPair[id] = pair;
    lm_->isMod_PassDoor = true;
}

void BoardRig::MarkPortal(int id, engine::Vector2Int in, engine::Vector2Int out) {
    // Both cells must have a square, as the pointers are used unchecked; call this after the board
    // is set.
    square(in.x, in.y)->isDoorIn = true;
    square(in.x, in.y)->ID_DoorIn = id;
    square(out.x, out.y)->isDoorOut = true;
    square(out.x, out.y)->ID_DoorOut = id;
}

void BoardRig::SetCrossWalls(const std::vector<std::pair<int, int>>& walls, float unit) {
    auto& map = CrossWallBlockManager::Instance();
    // Walls from an earlier call are removed first, so the list given is the complete set.
    map.Clear();
    for (const auto& [edge, code] : walls)
        map.crossWallMap.at(static_cast<std::size_t>(edge)) = code;
    map.GenerateCrossWallBlckMap({}, unit, nullptr);
}

void BoardRig::DrawItemsAtCells(float unit) {
    // With a unit of 1, cell (0, 0) is drawn at (-4, -4) and cell (4, 4) at the centre; cells
    // without an item are skipped.
    for (int x = 0; x < cells::kSize; ++x)
        for (int y = 0; y < cells::kSize; ++y)
            if (auto* im = item(x, y))
                im->transform().localPosition = engine::Vector3((x - 4) * unit, (y - 4) * unit, 0);
}

void BoardRig::HoldTurn() {
    // Call this before StartRefill: RefillDone looks for waitToCheck, and a state left over from
    // an earlier refill would make it report true too soon.
    gp_->m_gameState(M_GameState::justWait);
}

void BoardRig::StartRefill() {
    // The refill is a coroutine on the controller and goes on after this call returns, so callers
    // poll RefillDone.
    gp_->StartCoroutine(gp_->CreateNewItems());
}

bool BoardRig::RefillDone() {
    return gp_->m_gameState() == M_GameState::waitToCheck;
}

int BoardRig::NewItems() {
    return gp_->m_refillNewItems;
}

std::size_t BoardRig::FallPathSegments(int x, int y) {
    return gp_->GetMovePathList(x, y, false).size();
}
