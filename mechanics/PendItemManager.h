#pragma once

// The pending sun and the clouds over the pending area. The sun lies under frozen floors;
// once its four cells are free it leaves, and the events of its leaving open the area: the
// clouds blow away ("yun"), the covered cells open ("diban_ruchang"), the area's items drop
// ("DL_yuanjian").

#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/Routine.h"
#include "engine/Skeleton.h"

#include <string>
#include <vector>

class M_GamePlay;

class PendItemManager : public engine::Component {
public:
    float UnitScale = 160.0f;
    engine::Ref<M_GamePlay> m_gamePlay;
    std::vector<engine::Vector2> m_checkPositions; // the sun's four cells
    bool isCollected = false;
    bool isSmall = false;
    engine::Ref<engine::SkeletonAnimation> m_animation;
    engine::Ref<engine::SkeletonAnimation> m_faceAnimation; // a cloud's face
    engine::Ref<engine::GameObject> m_face;
    float time = 2.25f; // how long the sun's leaving may last

    static constexpr const char* kCloudPrefix = "PendItem_Cloud";

    void Awake() override;
    void Update() override;
    // The board the sun or cloud lies over and its cell size, handed over by the level that
    // makes it.
    void SetBoard(M_GamePlay* board);

    void setCloud();
    void setItemPosition(int x, int y);
    // The sun: true once none of its cells is frozen (it then leaves).
    bool CheckFree();
    // One cell: false once collected, else true when its square is not frozen.
    bool CheckFree(engine::Vector2 m_checkPosition) const;
    // The sun's leaving (true) or a cloud's end (false).
    void EndAnimaiton(bool isItem);

    bool isCloud() const;
    bool isLeaving() const { return leaving_; }

private:
    void Subscribe();
    void OnEvent(const engine::SkeletonEvent& e);
    void OnComplete(engine::TrackEntry& e);
    engine::Routine CloudEnd();
    void SetPendingSpace(bool on) const;
    bool subscribed_ = false;
    bool leaving_ = false; // the sun's leaving plays
    bool dropped_ = false;
};
