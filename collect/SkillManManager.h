#pragma once
// The hero beside the goal panel: its college-skill bar (have / need), its role by the skill's
// kind, and its poses (entrance, idle, charged, cast, tutorial talk, win and lose). The cast's
// "QQ" event fires the skill.

#include <array>
#include <string>

#include "rules/M_CollegeSkill.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "foundation/enums/RoleType.h"

namespace engine {
class Image;
class SkeletonAnimation;
class Text;
class TrackEntry;
class Transform;
struct SkeletonEvent;
} // namespace engine
class LevelRules;

class SkillManManager : public engine::Component {
public:
    // The hero's parts: "Scaler" with "Man" (the skeleton) and "BallPos", the bar's text and
    // images, and the blue role's effect.
    static SkillManManager& Create(engine::Transform* parent);
    // Role by skill kind, and whether the kind has one (kinds 0, 1, 3, 12, 13, 14, 15).
    static bool RoleOf(M_CollegeSkillIndex kind, RoleType& role);
    // The hero's skeleton data by skill kind (the tuning values' name), "" for a kind without one.
    static std::string HeroSkeletonOf(M_CollegeSkillIndex kind);
    // The scale that fits the hero to a screen of this width / height.
    static float FitScale(float aspect);

    engine::Ref<engine::Text> Text_CollectCount;
    engine::Ref<engine::Image> Image_CollectBar, Image_CollectOrig, Image_CollectFinal,
        Image_CollectFill;
    int m_CollectCountHave = 0;
    int m_CollectCountNeed = 12;
    float _MaxFillAmount = 1;
    float _FillChanges = 1;
    float _ChangeFillAmount = 0.65f;
    float _MinFillAmount = 0;
    float m_CurrentFills = 0;
    float m_FinalFills = 0;
    M_CollegeSkill m_skill{M_CollegeSkillIndex::Skill_0_BlessItem, Collections::Item_Bless, 10, 1};
    engine::Ref<LevelRules> m_levelManager;
    engine::Ref<engine::SkeletonAnimation> m_Anim_SkillMan;
    engine::Ref<engine::Transform> m_scaler;
    engine::Ref<engine::GameObject> m_BlueSkillManEffect;
    RoleType roleType = RoleType::RoleRed;
    bool bDoubleShuoHua = false;
    bool isFilling = false;
    engine::Color LaunchSkillColor{0.7882353f, 0.81960785f, 0.8627451f, 1};
    bool isEnd = false;

    int CollectCountNeed() const { return m_CollectCountNeed; }
    void InitSkill(const M_CollegeSkill& skill);
    void AddCollegeCollection(int n);
    void RefreshCollections();
    void StartLaunchSkill();
    void EndLaunchSkill();
    void ManWinRC();
    void ManLoseRC();
    void ResetSkillManSortingOrder();
    void ShuoHuaClick();
    void PlayGuideVoice();
    void SetShuoHuaDouble(bool bDouble) { bDoubleShuoHua = bDouble; }
    void BindEffect();
    void DeleteBindEffect();

    // The animation playing on track 0, "" when none.
    std::string CurrentAnimation() const;

private:
    void Play(const std::string& name, bool loop);
    void Queue(const std::string& name, bool loop);
    // Listens to the hero's completed animations and events (once).
    void Bind();
    void OnComplete(engine::TrackEntry& e);
    void OnEvent(const engine::SkeletonEvent& e);
    void Tint(engine::Color c, float seconds);
    void CastVoice();
    bool Launching() const;
    void LogLaunch();
    bool bound_ = false;
};

// A skill ball's view, dressed in the skin worn for its role.
class SkillBall : public engine::Component {
public:
    RoleType roleType = RoleType::RoleRed;
    engine::Ref<engine::SkeletonAnimation> m_Anim_SkillMan;
    void Start() override;
    void OnEnable() override;

private:
    bool started_ = false;
};
