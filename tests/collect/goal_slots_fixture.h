#pragma once
// A board whose level has a top bar of three goal slots, 50 pieces needed in each, at
// (-300, 1200), (0, 1200) and (300, 1200): where the goal pieces of the flight tests land.
#include <array>

#include "board/MoveEffectManager.h"
#include "engine/Engine.h"
#include "engine/Object.h"
#include "level/LevelManager.h"
#include "level/UIHeadManager.h"
#include "support/BoardFixture.h"
#include "support/Frames.h"

struct GoalSlotsBoard {
    fixture::Board b;
    UIHeadManager* head = nullptr;
    // `settle`: seconds played once the bar is in (the level rules' start resets the goals).
    explicit GoalSlotsBoard(int steps = 20, float settle = 0) {
        auto& go = engine::GameObject::Create("TopBar");
        head = &go.AddComponent<UIHeadManager>();
        b.level().m_UIHeadManager = engine::Ref<UIHeadManager>(head);
        if (settle > 0) Run(settle);
        b.level().SetSteps(steps);
        head->needCount1 = head->needCount2 = head->needCount3 = 50;
        b.level().m_CollectionPos1 = {-300, 1200};
        b.level().m_CollectionPos2 = {0, 1200};
        b.level().m_CollectionPos3 = {300, 1200};
    }
    MoveEffectManager& me() { return *MoveEffectManager::Instance.get(); }
    std::array<int, 3> own() const { return {head->ownCount1, head->ownCount2, head->ownCount3}; }
    static void Run(float seconds) { testkit::RunFor(seconds); }
};
