#pragma once
// Map widgets apart from the chapter's buttons: the level stone (a skeletal stone with the
// level's number and up to three shining stars), the scroll spring that pulls a dragged strip
// back inside its bounds, and the hard-tag holder.

#include <map>
#include <string>

#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/Routine.h"
#include "engine/Skeleton.h"

namespace engine {
class TextMesh;
class Transform;
class TrackEntry;
} // namespace engine

class LevelInMap : public engine::Component {
public:
    engine::Ref<engine::GameObject> Star1, Star2, Star3;
    engine::Ref<engine::SkeletonAnimation> m_AStar1, m_AStar2, m_AStar3, m_AStone;
    engine::SkeletonDataRef m_BossLevelAssetes;
    engine::Ref<engine::TextMesh> m_Text_Level;
    engine::Ref<engine::Transform> m_BoneFollower;
    engine::Ref<engine::GameObject> m_LevelImg;
    std::string StopName_Stone;
    int m_levelCount = 1;
    float waitTime = 0.4f;
    bool isHide = true;
    engine::Color Color_Normal_P{1, 0.91764706f, 0, 1}, Color_Boss_P{1, 0.91764706f, 0, 1};
    engine::Color Color_Normal_N{0, 0, 0, 0}, Color_Boss_N{0, 0, 0, 0};

    void Start() override;
    void setLevel(int LevelState, int LevelCount, int StarCount, bool isNew);
    void tryShiningStar(engine::GameObject* star, engine::SkeletonAnimation* anim, bool isNew);
    engine::Routine OpenLevel();
    void closeLevel();
    void UnLockLevel();
    void state_End(engine::TrackEntry& entry);

private:
    engine::Routine close();
    void subscribe();
    bool subscribed_ = false;
};

class FriendsPosition : public engine::Component {
public:
    float minPos = 0;
    float maxPos = 1120;
    bool isInTouch = false;
    float lastPos = 0, nowPosY = 0;
    engine::Ref<engine::Transform> m_transform;
    engine::Vector3 m_pos{};
    void Start() override;
    void Update() override;
    void setTouch(bool touch) { isInTouch = touch; }
};

class MapParser : public engine::Component {
public:
    static std::map<int, bool>& HardTags() {
        static std::map<int, bool> tags;
        return tags;
    }
};
