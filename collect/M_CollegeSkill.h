#pragma once

#include "collect/Collections.h"

#include <cstdint>

// The kind of a college skill; level files store the number (0..15). The skill rules
// name the members they act on.
enum class M_CollegeSkillIndex : std::int32_t {
    Skill_0_BlessItem = 0,
    Skill_1_PositiveCreate = 1,
    Skill_3_CreateFourMarch_R = 3,
    Skill_12_CreateCrossMarch = 12,
    Skill_13_CreateFourMarch_C = 13,
    Skill_14_CreateFiveMarch = 14,
    Skill_15_CleanThreeBlock = 15,
};

// One college skill of a level, as its "CS" line gives it.
struct M_CollegeSkill {
    M_CollegeSkillIndex Index = M_CollegeSkillIndex::Skill_0_BlessItem;
    ::Collections Collections = ::Collections::Item_Bless; // the colour that charges it
    int NeedCount = 10;
    int PrivateParameter = 1;
};
