#pragma once
// A small board for tests: the level controller on a board object, squares and items made
// where a test asks for them, and a frame step at 1/60 s.

#include <gtest/gtest.h>

#include "board/ItemManager.h"
#include "board/ItemTemplates.h"
#include "board/M_GamePlay.h"
#include "board/MapManager.h"
#include "board/SquareManager.h"
#include "engine/Engine.h"
#include "engine/Object.h"
#include "engine/Prefs.h"
#include "engine/Resources.h"
#include "level/LevelManager.h"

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
        auto& go = engine::GameObject::Create("Square", &board->transform());
        go.transform().localPosition =
            engine::Vector3{(x - 4) * gp->UnitScale, (y - 4) * gp->UnitScale, 0};
        auto& sq = go.AddComponent<SquareManager>();
        sq.PosX = x;
        sq.PosY = y;
        gp->FloorPool[x][y] = &sq;
        return sq;
    }

    // An item from its template, standing in the cell and in the item grid.
    ItemManager& Item(const char* templ, int x, int y) {
        const engine::Template* t = engine::Resources::LoadTemplate(templ);
        EXPECT_NE(t, nullptr) << templ;
        auto& go = engine::Instantiate(*t, &board->transform());
        go.transform().localPosition =
            engine::Vector3{(x - 4) * gp->UnitScale, (y - 4) * gp->UnitScale, 0};
        auto* im = go.GetComponent<ItemManager>();
        im->X = x;
        im->Y = y;
        gp->ItemPool[x][y] = &go;
        return *im;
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
