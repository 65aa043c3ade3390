#pragma once
// BoardRig: the real level controller, matcher and level data on a board written as text, the
// turn machine held still, for work measured or checked one step at a time. The benchmarks
// drive it through its own operations and include no board header; the board tests' fixture
// builds on it and reaches the controller itself.
//
//   BoardRig b;                             // fresh engine, controller, matcher, level data
//   b.Set({"4 4 . 4",                       // rows top first; the last row given is y = 0,
//          "1 2 4 3"});                     // missing rows and cells are empty squares
//   b.CheckMatch(false);                    // the trial check a swap makes
//
// A cell is a token, tokens are separated by blanks:
//   .         an empty square (no item); marks may follow (.! a fixed empty square)
//   #         no square at all (and no item)
//   N[K][M]   an item of colour N (a number: 0..7, 41..43, ...) and kind K; without N the kind's
//             own colour is used (pudding 80, else 0)
//   K  kinds: F FiveMarch, X CrossMarch, R FourMarch_Row, C FourMarch_Column, Q SquareMarch,
//             O Specail, S Stone, J Jelly, I IceBlock, B Book, K BombBox, D Dragon,
//             P Pudding, W BirdEgg, T Doughnut; none: a plain candy
//   M  marks: L the square's top layer is Lock1 (2L, 3L for Lock2, Lock3), ! the square does not
//             let its item move, = main layer Block1 (a blocked square)
// Colours: 1 G, 2 Y, 3 B, 4 R, 5 V, 6 O, 7 bless. A token outside this grammar, or more than
// nine rows or cells in a row, throws std::invalid_argument.
//
// The engine is one per process: a rig resets it when it is made and when it goes.

#include <cstddef>
#include <initializer_list>
#include <memory>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/Math.h"
#include "foundation/enums/M_ItemType.h"
#include "foundation/enums/M_SquareState.h"

class ItemManager;
class LevelManager;
class M_GamePlay;
class MarchManager;
class MoveEffectManager;
class SquareManager;
namespace engine {
class GameObject;
class Template;
class Transform;
} // namespace engine

// One cell of the text, read.
struct BoardCell {
    bool square = true;
    bool item = false;
    int colour = 0;
    M_ItemType type = M_ItemType::Normal;
    M_SquareState top = M_SquareState::Normal;
    M_SquareState main = M_SquareState::Normal;
    bool fixed = false;
};

BoardCell ParseBoardCell(std::string_view token);

class BoardRig {
public:
    BoardRig();
    virtual ~BoardRig();
    BoardRig(const BoardRig&) = delete;
    BoardRig& operator=(const BoardRig&) = delete;

    // Rows top first; the last given row is y = 0.
    void Set(std::initializer_list<std::string_view> rows) {
        Set(std::vector<std::string_view>(rows));
    }
    void Set(const std::vector<std::string_view>& rows);
    // Every cell empty, every square plain.
    void Clear();
    void Put(int x, int y, const BoardCell& c);
    void Put(int x, int y, std::string_view token) { Put(x, y, ParseBoardCell(token)); }

    M_GamePlay& gp() { return *gp_; }
    MarchManager& march() { return *mm_; }
    LevelManager& level() { return *lm_; }
    ItemManager* item(int x, int y);
    SquareManager* square(int x, int y);

    // A plain square in cell (x, y) of the controller's floor grid; under `parent`, where the
    // cell is drawn.
    static SquareManager& MakeSquare(M_GamePlay& gp, int x, int y,
                                     engine::Transform* parent = nullptr);
    // Puts the item object into cell (x, y) of the item grid; under a parent, where the cell
    // is drawn.
    static ItemManager& PlaceItem(M_GamePlay& gp, engine::GameObject& go, int x, int y);

    // ---- operations for callers that include no board header --------------------------------

    // The items of two cells trade places, as a swap leaves them (both cells must hold one).
    void SwapItems(int x1, int y1, int x2, int y2);
    // The match check (trial or real) and the cells it cleared.
    bool CheckMatch(bool real);
    std::size_t Cleared();
    // The move search: the items of the move found (none when there is no move).
    std::size_t FindNextMove();

    // Every column refilled from row `row` up.
    void SetColumnTops(int row);
    // Portal `id` from cell `in` to cell `out`: in the level's data, and (MarkPortal) on the
    // squares of the board as it stands.
    void AddPortal(int id, engine::Vector2Int in, engine::Vector2Int out);
    void MarkPortal(int id, engine::Vector2Int in, engine::Vector2Int out);
    // Cross walls: (edge index y * 10 + x, wall code) pairs, the wall map built from them with
    // cells of `unit` board units.
    void SetCrossWalls(const std::vector<std::pair<int, int>>& walls, float unit);
    // Every item drawn at its cell, cells of `unit` board units, the board centred.
    void DrawItemsAtCells(float unit);
    // The refill: the turn machine set waiting (HoldTurn), the refill routine started, done once
    // it hands over to the match check; the items it made.
    void HoldTurn();
    void StartRefill();
    bool RefillDone();
    int NewItems();
    // The fall path from cell (x, y): how many segments.
    std::size_t FallPathSegments(int x, int y);

private:
    std::vector<std::unique_ptr<engine::Template>> templates_;
    M_GamePlay* gp_ = nullptr;
    MarchManager* mm_ = nullptr;
    LevelManager* lm_ = nullptr;
    MoveEffectManager* me_ = nullptr;
};
