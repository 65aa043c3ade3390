#pragma once

// The view of one conveyor-belt segment: a straight or a corner look turned by its
// direction, an arrow, and a door at an entry or exit end.

#include "engine/Math.h"
#include "engine/Object.h"
#include "rules/PassDoorPair.h"

#include <vector>

class PassLine : public engine::Component {
public:
    engine::Vector2 _gridPos{0.0f, 0.0f};
    PassLineDir _passLineDir = PassLineDir::Null;
    PassLineType _passLineType = PassLineType::Null;
    engine::Ref<PassLine> _nextOutPassLine; // never set by the level
    int _lineID = 0;

    engine::Ref<engine::GameObject> _normalGo; // straight look
    engine::Ref<engine::Transform> _normal_bgRect;
    engine::Ref<engine::Transform> _normal_dirRect; // the arrow
    engine::Ref<engine::GameObject> _pivotGo;       // corner look
    engine::Ref<engine::Transform> _pivotRect;
    engine::Ref<engine::Transform> _pivot_dirParRect; // the arrow holder
    engine::Ref<engine::GameObject> _effectDoor;
    engine::Ref<engine::GameObject> _enterParGo;
    std::vector<engine::Ref<engine::GameObject>> _noNullDirs;
    float doorDis = 90.0f;

    engine::Vector3 arrowStartPos{0.0f, 0.0f, 0.0f};
    engine::Vector3 holderStartRotation{0.0f, 0.0f, 0.0f};
    float lastMoveTime = 0.0f; // the duration of the last move animation

    void Awake() override;
    void InitPassLine(int lineID, PassLineType passLineType, PassLineDir passLineMoveDir,
                      engine::Vector2 gridPos, engine::Vector2 localPos,
                      engine::Ref<PassLine> nextOutPassLine = {});
    // Starts the segment's move animation over `time` seconds: the arrow and its holder go
    // back to their start values first.
    void MoveLineAni(float time);

private:
    void PlaceEndDoor(int side);
};
