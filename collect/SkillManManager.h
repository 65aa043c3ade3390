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
};
