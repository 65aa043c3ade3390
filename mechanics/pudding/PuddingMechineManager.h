#pragma once
// A pudding machine: a floor under a square that, once per move, turns the plain candy
// standing on it into a pudding.

#include "engine/Object.h"
#include "engine/Skeleton.h"

class SquareManager;

class M_GamePlay;

class PuddingMechineManager : public engine::Component {
public:
    // The board the machine stands on, given by its square when it is made.
    engine::Ref<M_GamePlay> m_gamePlay;
    float UnitScale = 160;
    int x = 0, y = 0;
    engine::Ref<SquareManager> m_SquareManager;
    engine::Ref<engine::SkeletonAnimation> puddingAnim; // of the last pudding made

    // Binds the machine to the square whose transform this is.
    void Init(engine::Transform* floorTrans);
    // Keeps the square's floor a pudding machine when a hit took it to a plain floor.
    void Update() override;
    bool CanGeneratePudding() const;
    void PlayGeneratePuddingAnim();
    void GeneratePudding();
    void StopAnim() {}
};
