#pragma once
// The whole level scene for board tests: a shipped level (or a level given as data) built,
// filled and ticked frame by frame at 1/60 s.

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "support/PlatformSeen.h"
#include "board/ItemManager.h"
#include "ui/LevelScene.h"
#include "board/M_GamePlay.h"
#include "board/SquareManager.h"
#include "engine/Debug.h"
#include "engine/Engine.h"
#include "engine/Object.h"
#include "engine/Prefs.h"
#include "engine/Random.h"
#include "engine/Time.h"
#include "foundation/helpers/Glb.h"
#include "foundation/saved/M_GameData.h"
#include "level/LevelManager.h"
#include "match/MarchManager.h"
#include "platform/Aux_PlatformAndroid.h"
#include "support/Frames.h"

using testkit::Frames;

class LevelSceneTest : public ::testing::Test {
protected:
    static constexpr float kStep = 1.0f / 60.0f;
    static constexpr int kNoLevel = 99999; // no such file: the test gives the level itself

    void TearDown() override {
        M_GameData::m_PreItemUse = {};
        engine::Engine::Reset();
    }

    // A fresh scene on the shipped level (its tutorial marked as shown).
    void Open(int level, unsigned seed = 1) {
        engine::Engine::Reset();
        engine::Prefs::OpenInMemory();
        engine::Random::InitState(static_cast<int>(seed));
        engine::Prefs::SetInt("MapLevel", level);
        engine::Prefs::SetInt("guide_" + std::to_string(level), 1);
        LevelScene::Build();
        gp = M_GamePlay::Instance.get();
        lm = LevelManager::Instance.get();
        mm = MarchManager::Instance.get();
    }

    // A scene whose level is the given text, changed by `edit` before the board is built.
    void OpenText(const std::string& text, const std::function<void(LevelManager&)>& edit = {}) {
        Open(kNoLevel);
        {
            engine::Debug::Capture quiet; // the missing level file of the first frame
            Frame();
        }
        ASSERT_TRUE(lm->InitMapFromText(text, "test")) << lm->levelLoadError;
        if (edit) edit(*lm);
        gp->StartCoroutine(gp->initFloor());
    }

    void Frame() { engine::Engine::Tick(kStep); }
    // Ticks until pred holds; false after maxSeconds.
    bool RunUntil(const std::function<bool()>& pred, float maxSeconds = 10) {
        for (int i = 0; i < static_cast<int>(maxSeconds / kStep); ++i) {
            if (pred()) return true;
            Frame();
        }
        return pred();
    }
    bool RunToPlaying(float maxSeconds = 10) {
        return RunUntil([this] { return gp->m_gameState() == M_GameState::playing; }, maxSeconds);
    }

    static std::string Board(const std::string& rows, const std::string& header = "") {
        return "GM 1\nLMT 0/25\nSSC 1000/2500/4000\nCIN1 1/12/0\nITR 17/17/17/17/16/16/0/0/0\n" +
               header + rows;
    }
    static std::string FullBoard(const std::string& header = "") {
        std::string rows;
        for (int r = 0; r < 9; ++r)
            rows += "1 1 1 1 1 1 1 1 1\n";
        return Board(rows, header);
    }

    // Counts the analytics events of this id sent so far.
    static int Events(const std::string& id) { return PlatformSeen::Sent("design", {id}); }

    // Sets every candy's colour so that no swap makes a run ((x + 3y) mod 6 + 1).
    void PaintNoMatch() {
        for (int x = 0; x < 9; ++x)
            for (int y = 0; y < 9; ++y)
                if (ItemManager* im = gp->ItemAt(x, y))
                    im->m_Color = static_cast<M_ItemColor>((x + 3 * y) % 6 + 1);
    }
    // As PaintNoMatch, but one swap, (0, 6) with (1, 6), makes a run at the top of column 0:
    // the board keeps a move, so play goes on without a shuffle.
    void PaintOneMoveAtTheTopLeft() {
        PaintNoMatch();
        for (auto [x, y] : {std::pair{0, 7}, std::pair{0, 8}, std::pair{1, 6}})
            Paint(x, y, 6);
    }
    void Paint(int x, int y, int colour) {
        if (ItemManager* im = gp->ItemAt(x, y)) im->m_Color = static_cast<M_ItemColor>(colour);
    }

    M_GamePlay* gp = nullptr;
    LevelManager* lm = nullptr;
    MarchManager* mm = nullptr;
};
