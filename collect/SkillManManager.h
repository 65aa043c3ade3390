#pragma once
// Stand-in of the level's role character: what the level controller forwards to it.

#include "engine/Object.h"

class SkillManManager : public engine::Component {
public:
    bool bDoubleShuoHua = false;
    void PlayGuideVoice() {}
    void ShuoHuaClick() {}
    void ResetSkillManSortingOrder() {}
    void ManLoseRC() {}
    // The college-skill bar of the top bar.
    int m_CollectCountNeed = 12;
    int m_CollectCount = 0;
    bool isLaunching = false;
    template <class Skill> void InitSkill(const Skill& skill) {
        m_CollectCountNeed = skill.NeedCount;
    }
    void AddCollegeCollection(int n) { m_CollectCount += n; }
    void StartLaunch() { isLaunching = true; }
    void EndLaunch() { isLaunching = false; }
};
