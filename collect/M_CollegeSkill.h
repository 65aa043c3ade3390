#pragma once

#include "collect/Collections.h"

#include <cstdint>

// The kind of a college skill; level files store the number (0..15). The skill rules
// name the members they act on.
enum class M_CollegeSkillIndex : std::int32_t {
    Skill_0_BlessItem = 0,
};

// One college skill of a level, as its "CS" line gives it.
struct M_CollegeSkill {
    M_CollegeSkillIndex Index = M_CollegeSkillIndex::Skill_0_BlessItem;
    ::Collections Collections = ::Collections::Item_Bless; // the colour that charges it
    int NeedCount = 10;
    int PrivateParameter = 1;
};
