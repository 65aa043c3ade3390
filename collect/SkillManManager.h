#pragma once
// Stand-in of the level's role character: what the level controller forwards to it.

#include "engine/Object.h"
#include "engine/StandIn.h"

class SkillManManager : public engine::Component {
public:
    bool bDoubleShuoHua = false;
    void PlayGuideVoice() { STAND_IN("SkillManManager.PlayGuideVoice"); }
    void ShuoHuaClick() { STAND_IN("SkillManManager.ShuoHuaClick"); }
    void ResetSkillManSortingOrder() { STAND_IN("SkillManManager.ResetSkillManSortingOrder"); }
    void ManLoseRC() { STAND_IN("SkillManManager.ManLoseRC"); }
    void ManWinRC() { STAND_IN("SkillManManager.ManWinRC"); }
    // The college-skill bar of the top bar.
    int m_CollectCountNeed = 12;
    int m_CollectCount = 0;
    bool isLaunching = false;
    template <class Skill> void InitSkill(const Skill& skill) {
        STAND_IN("SkillManManager.InitSkill");
        m_CollectCountNeed = skill.NeedCount;
    }
    void AddCollegeCollection(int n) {
        STAND_IN("SkillManManager.AddCollegeCollection");
        m_CollectCount += n;
    }
    void StartLaunch() {
        STAND_IN("SkillManManager.StartLaunch");
        isLaunching = true;
    }
    void EndLaunch() {
        STAND_IN("SkillManManager.EndLaunch");
        isLaunching = false;
    }
};
