#pragma once
// The general skeletal board effect: blasts, lightning and skill shots. It ends itself when its
// animation completes (back to the pool when it is a pool copy, else destroyed).

#include <string>

#include "rules/M_CollegeSkill.h"
#include "engine/Math.h"
#include "engine/Object.h"

class M_GamePlay;
namespace engine {
class SkeletonAnimation;
}

class MultyExPlosionEffect : public engine::Component {
public:
    engine::Ref<engine::SkeletonAnimation> m_animation;
    engine::Vector2 m_LightingTargetPos{0, 0};
    int index = 0;
    M_CollegeSkillIndex m_skillIndex{};
    // Set once the "launch" event of this use has done its one action.
    bool isReset = false;
    // The board a lightning's "launch" converts a cell of: given by the board that starts it.
    engine::Ref<M_GamePlay> m_gamePlay;

    void Awake() override;
    // A reused instance may act on its next "launch" event again.
    void ResetPoolItem() { isReset = false; }
    void setAnimation(const std::string& m_action, bool isLoop);
    // A skill shot toward a cell: played once.
    void setAnimation(const std::string& m_action, engine::Vector2 m_targetPos,
                      M_CollegeSkillIndex m_skill);
    // The lightning toward a cell of the end-of-level routines.
    void setAnimation(int n, engine::Vector2 m_targetPos, bool isHarvest);

    // The "launch" step: converts the target cell once per use.
    void Launch(bool isLightning);
    // Back to the pool (a pool copy) or destroyed.
    void End();

private:
    void Bind();
    bool Play(const std::string& name, bool loop, float timeScale);
    bool HasEvent(const std::string& animation, const std::string& event);
    bool bound_ = false;
};
