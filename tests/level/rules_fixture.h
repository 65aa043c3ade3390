#pragma once
// The level rules around a board: the level object, the top bar with its default tree and
// the board controller (held still, so no turn machine runs), stepped at 1/60 s.

#include "board/M_GamePlay.h"
#include "engine/Audio.h"
#include "engine/Debug.h"
#include "engine/Engine.h"
#include "engine/Prefs.h"
#include "engine/Random.h"
#include "foundation/saved/M_GameData.h"
#include "level/LevelManager.h"
#include "level/UIHeadManager.h"
#include "ui/PopupManager_Victory.h"

#include <gtest/gtest.h>

#include <array>
#include "support/Frames.h"

using testkit::Frames;
using testkit::Seconds;

class RulesTest : public ::testing::Test {
protected:
    static constexpr float kStep = 1.0f / 60.0f;

    void SetUp() override {
        engine::Engine::Reset();
        engine::Prefs::OpenInMemory();
        engine::Random::InitState(7);
        engine::Audio::Reset();
        engine::Audio::SetBank({"event:/UI/Voice_Judge", "event:/UI/end_start"});
        engine::Prefs::SetInt("MapLevel", 10);
        engine::Prefs::SetInt("Dazev3_LastLevel", 10);
        head = &UIHeadManager::CreateTopBar();
        engine::GameObject& levelObj = engine::GameObject::Create("LevelManager");
        lm = &levelObj.AddComponent<LevelManager>();
        lm->SetEnabled(false); // no level file is read
        lm->m_UIHeadManager = head;
        gp = &engine::GameObject::Create("Board").AddComponent<M_GamePlay>();
        gp->SetEnabled(false);
        Frames(1);
        lm->MapCount = 10;
        lm->StepLeft = 20;
    }
    void TearDown() override { engine::Engine::Reset(); }

    // Goal slot `slot` with goal `code`, `own` of `need` collected.
    void Goal(int slot, Collections code, int need, int own = 0) {
        lm->m_Collections[static_cast<std::size_t>(slot - 1)] = code;
        head->m_Collections[static_cast<std::size_t>(slot - 1)] = code;
        head->ResetCondition(slot, 0, engine::Vector2(1, 1), 0.0f, need, own);
    }
    static void Fails(int level, int n) {
        engine::Prefs::SetInt("LevelFailTime_" + std::to_string(level), n);
    }
    std::array<int, 9> Rates() const { return lm->ItemRates; }

    LevelManager* lm = nullptr;
    UIHeadManager* head = nullptr;
    M_GamePlay* gp = nullptr;
};
