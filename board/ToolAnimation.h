#pragma once
// A booster's animation on the board: it plays the booster's clip, fires the booster at the
// clip's hit (M_GamePlay::LaunchTool), shakes the camera, spawns the fly broom's rockets and, as
// an exchange hand, carries a candy to the other candy's cell. It destroys itself when its last
// clip completes.

#include <string>

#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/Routine.h"

namespace engine {
class SkeletonAnimation;
class Transform;
class TrackEntry;
struct SkeletonEvent;
} // namespace engine
class M_GamePlay;

class ToolAnimation : public engine::Component {
public:
    static constexpr const char* kTemplate = "LevelRes/Board/Tool";
    static constexpr const char* kSkeleton = "LevelRes/Skeletons/Tool";
    // The booster template: a skeleton, the hand's "ItemBone" and the four rocket anchors.
    static void RegisterTemplate();

    engine::Ref<engine::SkeletonAnimation> m_animation;
    bool isInit = false;
    engine::Ref<M_GamePlay> m_gamePlay;
    engine::Vector2 m_targetPos{};
    engine::Ref<engine::Transform> m_ItemBone;
    engine::Ref<engine::Transform> m_FollowItem;
    engine::Vector2 m_ExchangeOrigPos{};
    engine::Vector2 m_ExchangeTargetPos{};
    bool isReadyToExchange = false;
    bool isAllowToExchange = false;
    bool isExchangeCancle = false;
    float waitExchangeTime = 0;
    engine::Ref<engine::Transform> m_FlyBroomUp, m_FlyBroomdDown, m_FlyBroomdLeft, m_FlyBroomdRight;
    engine::Ref<engine::Transform> up, down, left, right, bomb_hit;
    int _skipFrame = 1;

    void Awake() override;
    void Start() override;
    void Update() override;

    // Sets up one part of the mirror: plays the named clip once.
    void InitToolAnimation(const std::string& m_AnimationName);
    // Sets up an exchange hand on its candy.
    void InitExhangeHand(engine::GameObject* m_item);
    // Gives the hand the place its candy goes to.
    void StartExchange(engine::Vector3 m_pos, bool isFirstHand);
    // The hand puts its candy down and leaves (once).
    void StopExchangeHand();
    // The magic cap's exit once its blast has run down.
    void StopMagicCap();

    // The hand's carry path: origin, a point 30 % of the way pushed a fifth of the distance to
    // the left of the direction of travel, and the target.
    static engine::Vector2 ExchangeMiddle(engine::Vector2 orig, engine::Vector2 target);
    // Seconds a hand takes to carry its candy this far.
    static float ExchangeDuration(float length) { return length * 1.5f / 2000.0f; }

private:
    void Bind();
    void OnComplete(engine::TrackEntry& e);
    void OnEvent(const engine::SkeletonEvent& e);
    void Play(const std::string& name, bool loop);
    void Grab(float scale, float seconds);
    void Drop();
    void SpawnRockets();
    void DespawnRockets();
    engine::Routine MoveExchange(float wait);
    engine::Routine FlyBroomJump();
    bool bound_ = false;
    bool shown_ = false;
};
