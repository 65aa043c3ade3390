#pragma once
// The board fixtures of the tests: one set of builders for squares and items in the real level
// controller's grids, and two ways to use them.
//
// BoardTest, a test fixture: the controller on a board object with a plain square in every
// cell, items made from the item templates where a test asks, the turn machine running and a
// frame step of 1/60 s.
//
// fixture::Board, a board written as text, the turn machine held still: the game's BoardRig
// (level/BoardRig.h, where the cell tokens are described) with a swap and a colour grid:
//
//   fixture::Board b;
//   b.Set({"4 4 . 4",
//          "1 2 4 3"});
//   b.Swap({3, 0}, {3, 1});                 // touched cell, target cell: items exchanged
//   b.march().checkMatch(false);

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <initializer_list>
#include <memory>
#include <span>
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
#include "level/BoardRig.h"
#include "level/LevelManager.h"
#include "match/MarchManager.h"
#include "support/Frames.h"

using testkit::Frames;
using testkit::Seconds;

namespace fixture {

using CellSpec = BoardCell;

inline CellSpec ParseCell(std::string_view tok) {
    return ParseBoardCell(tok);
}

inline engine::Vector2 V(float x, float y) {
    return {x, y};
}

// Cells -> "x,y x,y ...", the form Cells reads.
inline std::string Text(std::span<const engine::Vector2> cells) {
    std::ostringstream o;
    for (size_t i = 0; i < cells.size(); ++i)
        o << (i ? " " : "") << cells[i].x << "," << cells[i].y;
    return o.str();
}
inline std::string Text(const std::vector<engine::Vector2>& cells) {
    return Text(std::span<const engine::Vector2>(cells));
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

inline SquareManager& MakeSquare(M_GamePlay& gp, int x, int y,
                                 engine::Transform* parent = nullptr) {
    return BoardRig::MakeSquare(gp, x, y, parent);
}

inline ItemManager& PlaceItem(M_GamePlay& gp, engine::GameObject& go, int x, int y) {
    return BoardRig::PlaceItem(gp, go, x, y);
}

class Board : public BoardRig {
public:
    // A swap of the item at `touched` towards `target`, as the board's swap leaves it before
    // its trial check: kinds and cells recorded, and (with exchange) the items exchanged.
    void Swap(engine::Vector2 touched, engine::Vector2 target, bool exchange = true) {
        const int tx = static_cast<int>(touched.x), ty = static_cast<int>(touched.y);
        const int gx = static_cast<int>(target.x), gy = static_cast<int>(target.y);
        ItemManager* a = item(tx, ty);
        ItemManager* b = item(gx, gy);
        gp().m_typeCur = a ? a->ItemType : M_ItemType::Normal;
        gp().m_typeTar = b ? b->ItemType : M_ItemType::Normal;
        gp().currentPositionByIndex = {touched.x - 4, touched.y - 4};
        gp().targetPositionByIndex = {target.x - 4, target.y - 4};
        gp().m_SortExchange = {touched, target};
        if (exchange) {
            std::swap(gp().ItemPool[tx][ty], gp().ItemPool[gx][gy]);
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

    engine::GameObject* levelObj = nullptr;
    LevelManager* level = nullptr;
    engine::GameObject* board = nullptr;
    M_GamePlay* gp = nullptr;
    MapManager* map = nullptr;
};
