#pragma once

// A key bear: hidden under frozen floors until none of its cells is frozen, then it jumps
// out ("RC"), flies to its goal slot ("FEI") and counts one there.

#include "engine/Curve.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/Skeleton.h"

#include <string>
#include <vector>

class M_GamePlay;
class LevelRules;
class SquareManager;
enum class Collections : std::int32_t;

class GoldKeyManager : public engine::Component {
public:
    Collections m_Collections{8}; // Key_B
    float UnitScale = 160.0f;
    engine::Ref<M_GamePlay> m_gamePlay;
    std::vector<engine::Vector2> m_checkPositions; // the cells the bear covers
    bool isCollected = false;
    bool isSmall = false;
    engine::Vector2 m_TargetPos{0.0f, 0.0f};
    engine::Vector2 m_Pos{0.0f, 0.0f}; // centre of the bear in cell units
    engine::Ref<LevelRules> m_levelManager;
    engine::Ref<engine::SkeletonAnimation> m_BearAnimation; // child "Bear"
    std::string Anim_Head = "D_";
    int index0 = 1; // goal slot it flies to
    engine::AnimationCurve m_Curve_Scale = engine::AnimationCurve::Linear(0, 0, 1, 1);
    engine::AnimationCurve m_Curve_Move = engine::AnimationCurve::Linear(0, 0, 1, 1);

    void Awake() override;
    void OnDestroy() override;
    // The board the bear lies under and its cell size, handed over by the level that makes it.
    void SetBoard(M_GamePlay* board);

    void setKeyPosition(bool m_isSmall, engine::Vector2 m_pos);
    // True once every covered cell is free of frozen floors (the bear then jumps out); the
    // first free cell moves the bear from the hidden to the visible key list.
    bool CheckFree();
    void CollectKey();
    void flyKey();

private:
    void Cache();
    void OnComplete(engine::TrackEntry& e);
    bool subscribed_ = false;
};
