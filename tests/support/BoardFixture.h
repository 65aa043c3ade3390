#pragma once
// The board fixtures of the tests: one set of builders for squares and items in the real level
// controller's grids, and two ways to use them.
//
// BoardTest, a test fixture: the controller on a board object with a plain square in every
// cell, items made from the item templates where a test asks, the turn machine running and a
// frame step of 1/60 s.
//
// fixture::Board, a board written as text, the turn machine held still:
//
//   fixture::Board b;                       // fresh engine, controller, matcher, level data
//   b.Set({"4 4 . 4",                       // rows top first; the last row given is y = 0,
//          "1 2 4 3"});                     // missing rows and cells are empty squares
//   b.Swap({3, 0}, {3, 1});                 // touched cell, target cell: items exchanged
//   b.march().checkMatch(false);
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
// Colours: 1 G, 2 Y, 3 B, 4 R, 5 V, 6 O, 7 bless.

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <initializer_list>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "board/ItemManager.h"
#include "board/ItemTemplates.h"
#include "board/M_GamePlay.h"
#include "board/MapManager.h"
#include "board/MoveEffectManager.h"
#include "board/SquareManager.h"
#include "engine/Engine.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/Prefs.h"
#include "engine/Resources.h"
#include "foundation/enums/M_GameState.h"
#include "level/LevelManager.h"
#include "match/MarchManager.h"

namespace fixture {

struct CellSpec {
    bool square = true;
    bool item = false;
    int colour = 0;
    M_ItemType type = M_ItemType::Normal;
    M_SquareState top = M_SquareState::Normal;
    M_SquareState main = M_SquareState::Normal;
    bool fixed = false;
};

inline CellSpec ParseCell(std::string_view tok) {
    CellSpec c;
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
                throw std::invalid_argument("board fixture: unknown mark in " + std::string(tok));
        }
        return c;
    }
    bool hasColour = false;
    int colour = 0;
    while (i < tok.size() && std::isdigit(static_cast<unsigned char>(tok[i]))) {
        colour = colour * 10 + (tok[i] - '0');
        hasColour = true;
        ++i;
    }
    c.item = true;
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
            throw std::invalid_argument("board fixture: unknown kind in " + std::string(tok));
        }
        ++i;
    }
    if (!hasColour) colour = c.type == M_ItemType::Pudding ? 80 : 0;
    c.colour = colour;
    while (i < tok.size()) {
        const char m = tok[i];
        if (m == 'L') {
            c.top = M_SquareState::Lock1;
            if (i + 1 < tok.size() && (tok[i + 1] == '2' || tok[i + 1] == '3')) {
                c.top = tok[i + 1] == '2' ? M_SquareState::Lock2 : M_SquareState::Lock3;
                ++i;
            }
        } else if (m == '!') {
            c.fixed = true;
        } else if (m == '=') {
            c.main = M_SquareState::Block1;
        } else {
            throw std::invalid_argument("board fixture: unknown mark in " + std::string(tok));
        }
        ++i;
    }
    return c;
}

inline engine::Vector2 V(float x, float y) {
    return {x, y};
}

// Cells -> "x,y x,y ...", the form Cells reads.
inline std::string Text(const std::vector<engine::Vector2>& cells) {
    std::ostringstream o;
    for (size_t i = 0; i < cells.size(); ++i)
        o << (i ? " " : "") << cells[i].x << "," << cells[i].y;
    return o.str();
}

// As Text, in order of x, then y.
inline std::string SortedText(std::vector<engine::Vector2> cells) {
    std::sort(cells.begin(), cells.end(),
              [](auto a, auto b) { return a.x != b.x ? a.x < b.x : a.y < b.y; });
    return Text(cells);
}

// "x,y x,y ..." -> cells.
inline std::vector<engine::Vector2> Cells(std::string_view text) {
    std::vector<engine::Vector2> out;
    std::istringstream in{std::string(text)};
    std::string tok;
    while (in >> tok) {
        const auto comma = tok.find(',');
        out.push_back({std::stof(tok.substr(0, comma)), std::stof(tok.substr(comma + 1))});
    }
    return out;
}

// A plain square in cell (x, y) of the controller's floor grid; under `parent`, where the cell
// is drawn.
inline SquareManager& MakeSquare(M_GamePlay& gp, int x, int y,
                                 engine::Transform* parent = nullptr) {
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

// Puts the item object into cell (x, y) of the item grid; under a parent, where the cell is
// drawn.
inline ItemManager& PlaceItem(M_GamePlay& gp, engine::GameObject& go, int x, int y) {
    if (go.transform().parent())
        go.transform().localPosition =
            engine::Vector3{(x - 4) * gp.UnitScale, (y - 4) * gp.UnitScale, 0};
    auto* im = go.GetComponent<ItemManager>();
    im->X = x;
    im->Y = y;
    gp.ItemPool[x][y] = &go;
    return *im;
}

class Board {
public:
    Board() {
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
        // The six candy templates and the five-match template.
        for (int c = 1; c <= 6; ++c) {
            templates_.push_back(std::make_unique<engine::Template>(
                "Fixture/Candy" + std::to_string(c), [c](engine::GameObject& root) {
                    auto& im = root.AddComponent<ItemManager>();
                    im.m_Color = static_cast<M_ItemColor>(c);
                }));
            lm_->m_Items.push_back(templates_.back().get());
        }
        gp_->m_MultyItems.resize(4);
        templates_.push_back(
            std::make_unique<engine::Template>("Fixture/FiveMarch", [](engine::GameObject& root) {
                auto& im = root.AddComponent<ItemManager>();
                im.ItemType = M_ItemType::FiveMarch;
                im.m_Color = M_ItemColor::Color_Null;
            }));
        gp_->m_MultyItems[1] = templates_.back().get();
        gp_->m_gameState(M_GameState::checkAndChange);
        // The turn machine stays still: these boards test one step at a time.
        gp_->m_transform = &root.transform();
        gp_->SetEnabled(false);
        for (int x = 0; x < 9; ++x)
            for (int y = 0; y < 9; ++y)
                MakeSquare(*gp_, x, y);
    }
    ~Board() { engine::Engine::Reset(); }
    Board(const Board&) = delete;
    Board& operator=(const Board&) = delete;

    M_GamePlay& gp() { return *gp_; }
    MarchManager& march() { return *mm_; }
    LevelManager& level() { return *lm_; }

    // Rows top first; the last given row is y = 0.
    void Set(std::initializer_list<std::string_view> rows) {
        Set(std::vector<std::string_view>(rows));
    }
    void Set(const std::vector<std::string_view>& rows) {
        Clear();
        const int n = static_cast<int>(rows.size());
        if (n > 9) throw std::invalid_argument("board fixture: more than 9 rows");
        for (int r = 0; r < n; ++r) {
            const int y = n - 1 - r;
            std::istringstream in{std::string(rows.begin()[r])};
            std::string tok;
            int x = 0;
            while (in >> tok) {
                if (x >= 9)
                    throw std::invalid_argument("board fixture: more than 9 cells in a row");
                Put(x, y, ParseCell(tok));
                ++x;
            }
        }
    }

    // Every cell empty, every square plain.
    void Clear() {
        for (int x = 0; x < 9; ++x)
            for (int y = 0; y < 9; ++y)
                Put(x, y, CellSpec{});
        gp_->m_SortExchange.clear();
        gp_->m_typeCur = gp_->m_typeTar = M_ItemType::Normal;
    }

    void Put(int x, int y, const CellSpec& c) {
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
        sq.CanMove = !(locked || blocked || c.fixed);
        if (c.item) {
            auto& go = engine::GameObject::Create("Item");
            auto& im = go.AddComponent<ItemManager>();
            im.ItemType = c.type;
            im.m_Color = static_cast<M_ItemColor>(c.colour);
            PlaceItem(*gp_, go, x, y);
        }
    }

    ItemManager* item(int x, int y) { return gp_->ItemAt(x, y); }
    SquareManager* square(int x, int y) { return gp_->SquareAt(x, y); }

    // A swap of the item at `touched` towards `target`, as the board's swap leaves it before
    // its trial check: kinds and cells recorded, and (with exchange) the items exchanged.
    void Swap(engine::Vector2 touched, engine::Vector2 target, bool exchange = true) {
        const int tx = static_cast<int>(touched.x), ty = static_cast<int>(touched.y);
        const int gx = static_cast<int>(target.x), gy = static_cast<int>(target.y);
        ItemManager* a = item(tx, ty);
        ItemManager* b = item(gx, gy);
        gp_->m_typeCur = a ? a->ItemType : M_ItemType::Normal;
        gp_->m_typeTar = b ? b->ItemType : M_ItemType::Normal;
        gp_->currentPositionByIndex = {touched.x - 4, touched.y - 4};
        gp_->targetPositionByIndex = {target.x - 4, target.y - 4};
        gp_->m_SortExchange = {touched, target};
        if (exchange) {
            std::swap(gp_->ItemPool[tx][ty], gp_->ItemPool[gx][gy]);
            if (auto* i = item(tx, ty)) {
                i->X = tx;
                i->Y = ty;
            }
            if (auto* i = item(gx, gy)) {
                i->X = gx;
                i->Y = gy;
            }
        }
    }

    // The start colour grid of the board as it stands (0 where no plain candy colour is).
    std::array<std::array<int, 9>, 9> ColourIndex() {
        std::array<std::array<int, 9>, 9> g{};
        for (int x = 0; x < 9; ++x)
            for (int y = 0; y < 9; ++y)
                if (auto* i = item(x, y)) g[x][y] = static_cast<int>(i->m_Color);
        return g;
    }

private:
    std::vector<std::unique_ptr<engine::Template>> templates_;
    M_GamePlay* gp_ = nullptr;
    MarchManager* mm_ = nullptr;
    LevelManager* lm_ = nullptr;
    MoveEffectManager* me_ = nullptr;
};

} // namespace fixture

class BoardTest : public ::testing::Test {
protected:
    static constexpr float kStep = 1.0f / 60.0f;

    void SetUp() override {
        engine::Engine::Reset();
        ItemTemplates::RegisterAll();
        // No level file: the controller's own board set-up stays out of these boards.
        engine::Prefs::OpenInMemory();
        engine::Prefs::SetInt("MapLevel", 99999);
        levelObj = &engine::GameObject::Create("LevelManager");
        level = &levelObj->AddComponent<LevelManager>();
        board = &engine::GameObject::Create("Board");
        gp = &board->AddComponent<M_GamePlay>();
        map = &board->AddComponent<MapManager>();
        gp->DropSpeeds[0] = 600; // board units per second
        gp->acceleration = 0;    // the turn machine keeps this fall speed
        // One normal square per cell, so that items may stand anywhere.
        for (int x = 0; x < 9; ++x)
            for (int y = 0; y < 9; ++y)
                Square(x, y);
    }

    void TearDown() override { engine::Engine::Reset(); }

    SquareManager& Square(int x, int y) {
        if (auto* sq = gp->FloorPool[x][y].get()) return *sq;
        return fixture::MakeSquare(*gp, x, y, &board->transform());
    }

    // An item from its template, standing in the cell and in the item grid.
    ItemManager& Item(const char* templ, int x, int y) {
        const engine::Template* t = engine::Resources::LoadTemplate(templ);
        EXPECT_NE(t, nullptr) << templ;
        return fixture::PlaceItem(*gp, engine::Instantiate(*t, &board->transform()), x, y);
    }

    ItemManager& Candy(int colour, int x, int y) {
        return Item(ItemTemplates::CandyPath(colour).c_str(), x, y);
    }

    void Frames(int n) {
        for (int i = 0; i < n; ++i)
            engine::Engine::Tick(kStep);
    }
    void Seconds(float s) { Frames(static_cast<int>(s / kStep + 0.5f)); }

    engine::GameObject* levelObj = nullptr;
    LevelManager* level = nullptr;
    engine::GameObject* board = nullptr;
    M_GamePlay* gp = nullptr;
    MapManager* map = nullptr;
};
