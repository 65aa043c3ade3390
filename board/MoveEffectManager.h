#pragma once
// Stand-in of the board motion effects: only the names that the board items and the level
// controller call. The real component replaces this file.

#include <vector>

#include "engine/Object.h"
#include "foundation/M_Functions.h"

class MoveEffectManager : public engine::Component {
public:
    static engine::Ref<MoveEffectManager> Instance;

    void SpecialCollect(engine::GameObject* item, float delay) {}
    void hintItemMove(engine::GameObject* item) {}
    void HintMoveEnd(engine::GameObject* item) {}
    void hintMultyItem(engine::GameObject* item) {}
    void PunchEffect(engine::GameObject* item) {}
    void Explosion(const std::vector<M_Functions::MoveTerm>& terms, int index) {}
    // Until the layer damage and the goal flights land: a lock hit takes one lock level off
    // the square (true when a lock took it); a collected pudding leaves the board.
    bool tryCleanLock(engine::Vector2 pos);
    void CollectPudding(engine::Vector2 pos);

    void Awake() override { Instance = engine::Ref<MoveEffectManager>(this); }
    void OnDestroy() override {
        if (Instance.get() == this) Instance = {};
    }
};
