#pragma once
// What a level's board shows where its file puts an element: each cell whose upper layer holds
// an element (codes 2-99: blocks, books, stones, boxes, animals, machines...) must draw
// something more than the bare cell, in the window's last shot.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "board/M_GamePlay.h"
#include "board/SquareManager.h"
#include "engine/Camera.h"
#include "engine/Object.h"
#include "engine/Resources.h"
#include "engine/Transform.h"
#include "offscreen.h"

namespace frontend_test {

// A board row of a level file: nine cells, each a code (with its suffix, as "45_1", dropped).
inline bool BoardRow(const std::string& line, std::vector<int>& row) {
    row.clear();
    std::istringstream cells(line);
    std::string cell;
    while (cells >> cell) {
        if (cell.empty() || cell[0] < '0' || cell[0] > '9') return false;
        row.push_back(std::atoi(cell.c_str()));
    }
    return row.size() == 9;
}

// The upper layer of a level file, row by row from the board's top: 81 codes, or none
// when the file has no board. Its rows follow "MATRIX_UP", or open the file's board when the
// file has no such line.
inline std::vector<int> UpperLayer(const std::string& levelFile) {
    std::ifstream in(engine::Resources::root() / "Maps" / (levelFile + ".txt"));
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(line);
    }
    std::size_t from = 0;
    for (std::size_t i = 0; i < lines.size(); ++i)
        if (lines[i].rfind("MATRIX_UP", 0) == 0) from = i + 1;
    std::vector<int> codes, row;
    for (std::size_t i = from; i < lines.size() && codes.size() < 81; ++i) {
        if (BoardRow(lines[i], row))
            codes.insert(codes.end(), row.begin(), row.end());
        else if (!codes.empty())
            break;
    }
    if (codes.size() != 81) codes.clear();
    return codes;
}

// Checks, in `screen`'s last shot of the open level, that every element cell of the file
// draws more than the bare cell. The bare cell is drawn here once: an inner plain cell with
// its candy hidden for one frame (nothing runs meanwhile). Returns the invisible cells.
inline std::vector<std::string> InvisibleElements(Offscreen& screen, const std::string& levelFile) {
    std::vector<std::string> invisible;
    const std::vector<int> codes = UpperLayer(levelFile);
    M_GamePlay* gp = M_GamePlay::Instance.get();
    engine::Camera* cam = engine::Camera::main();
    if (codes.empty() || !gp || !cam) return {"(no board: " + levelFile + ")"};
    auto code = [&](int x, int y) {
        return x < 0 || y < 0 || x > 8 || y > 8 ? 0
                                                : codes[static_cast<std::size_t>((8 - y) * 9 + x)];
    };
    // A cell's centre on the screen and its half width.
    auto box = [&](int x, int y, Vector2& centre, float& half) {
        const SquareManager* sq = gp->SquareAt(x, y);
        if (!sq) return false;
        const engine::Vector3 w = sq->transform().position();
        const engine::Vector3 c = cam->WorldToScreenPoint(w);
        const engine::Vector3 e = cam->WorldToScreenPoint(w + engine::Vector3{80, 0, 0});
        centre = Vector2{c.x, c.y};
        half = std::abs(e.x - c.x);
        return half > 4;
    };
    // The inner part of a cell (clear of the board's edge tiles and the cell's rim).
    auto read = [&](Vector2 centre, float half) {
        std::vector<Rgb> px;
        const int r = static_cast<int>(std::lround(half * 0.6f));
        for (int dy = -r; dy < r; ++dy)
            for (int dx = -r; dx < r; ++dx)
                px.push_back(screen.At(Vector2{centre.x + dx + 0.5f, centre.y + dy + 0.5f}));
        return px;
    };
    struct Cell {
        int x, y, code;
        std::vector<Rgb> px;
    };
    std::vector<Cell> cells;
    for (int y = 0; y < 9; ++y)
        for (int x = 0; x < 9; ++x) {
            Vector2 c;
            float h = 0;
            if (code(x, y) >= 2 && code(x, y) <= 99 && box(x, y, c, h))
                cells.push_back({x, y, code(x, y), read(c, h)});
        }
    if (cells.empty()) return invisible;

    // The bare cell: a plain one whose neighbours are all plain.
    int bx = -1, by = -1;
    for (int y = 1; y < 8 && bx < 0; ++y)
        for (int x = 1; x < 8 && bx < 0; ++x) {
            bool plain = true;
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx)
                    plain = plain && code(x + dx, y + dy) == 1;
            if (plain && gp->ItemPool[x][y]) bx = x, by = y;
        }
    if (bx < 0) return {"(no plain inner cell to compare with: " + levelFile + ")"};
    engine::GameObject* candy = gp->ItemPool[bx][by].get();
    candy->SetActive(false);
    screen.Draw();
    candy->SetActive(true);
    Vector2 bc;
    float bh = 0;
    box(bx, by, bc, bh);
    const std::vector<Rgb> bare = read(bc, bh);

    for (const Cell& cell : cells) {
        if (cell.px.size() != bare.size()) continue;
        std::size_t differ = 0;
        for (std::size_t i = 0; i < bare.size(); ++i)
            differ += Near(cell.px[i], bare[i], 30) ? 0 : 1;
        // Some picture: at least a twentieth of the cell's inner part differs from the bare cell.
        if (differ * 20 < bare.size())
            invisible.push_back("code " + std::to_string(cell.code) + " in the file's row " +
                                std::to_string(9 - cell.y) + ", column " +
                                std::to_string(cell.x + 1));
    }
    return invisible;
}

} // namespace frontend_test
