#pragma once
// Small views around the level rules: the level goals panel with the hero of the level's
// college skill, the hero animation that leaves after its five-moves clip, the plain
// end-of-level text panel, and the decoration card.
#include <string>
#include <vector>

#include "rules/M_CollegeSkill.h"
#include "engine/Curve.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/Routine.h"

namespace engine {
class Animation;
class Image;
class MeshRenderer;
class SkeletonAnimation;
class Text;
} // namespace engine

class LevelTargetManager : public engine::Component {
public:
    static constexpr const char* kTemplate = "LevelRes/Level/LevelTarget";
    // The panel's template: a title, the goals text, three goal icons with their counts and
    // the hero.
    static void RegisterTemplate();

    engine::Ref<engine::Text> Title, m_TextGoals;
    std::vector<engine::Ref<engine::Image>> _collectTarget;
    engine::Ref<engine::MeshRenderer> _heroRender;
    engine::Ref<engine::SkeletonAnimation> _HeroAnim;
    M_CollegeSkillIndex index = M_CollegeSkillIndex::Skill_0_BlessItem;

    void Awake() override;
    void Start() override;
    void SetHeroSkin(int skill);
    void ui_destroy();

private:
    engine::Routine ShowHero();
};

class HeroManager : public engine::Component {
public:
    engine::Transform* m_transform = nullptr;
    engine::Ref<engine::SkeletonAnimation> m_animation;
    void Start() override;
    // Stores the world position of the child "Bone" as the level's hero collect position.
    void UpdatePos();
};

class LevelEnd : public engine::Component {
public:
    engine::Ref<engine::Text> m_endText;
    void setText(const std::string& m_text);
    void restartLevel();
    // The level after the saved one (default 8) while that is 9 or less.
    void startNextLevel();
};

enum class DecorateState { AlreadyComplete = 0, NotOpen = 1, Current = 2 };
enum class DecorateAlignment {
    LeftAlignment = 0,
    RightAlignment = 1,
    Enlarge = 2,
    Smaller = 3,
    Normal = 4
};

class Decorate : public engine::Component {
public:
    engine::Ref<engine::GameObject> alreadyOpen, notOpen, OkImage, frame;
    engine::Ref<engine::Animation> bowImageAnim;
    engine::Ref<engine::GameObject> unlockEffect, blastEffect;
    engine::AnimationCurve enlargeCurve, smallerCurve;
    engine::Vector3 initialPos{};

    void Awake() override;
    void UpdateState(DecorateState state, DecorateAlignment alignment);
    void ShowEffect();
    void ShowBlastEffect();
    void PlayLoopAnim();
    void StopLoopAnim();
};
