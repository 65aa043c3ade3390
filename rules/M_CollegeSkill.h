/*
 * Numbers the skill kinds that level files refer to, gives each its text name through EnumInfo,
 * and tells which kinds fire once charged. M_CollegeSkill holds one skill as its line in the level
 * gives it: the kind, the colour that charges it and the count needed. A kind for which
 * CollegeSkillLaunches is false can still appear in a level.
 */
#pragma once

#include "foundation/enums/EnumInfo.h"
#include "rules/Collections.h"

#include <array>
#include <cstdint>
#include <string_view>
#include <utility>

// The kind of a college skill; level files store the number (0..15). Kinds 2 and 4 to 11 charge
// but never launch.
enum class M_CollegeSkillIndex : std::int32_t {
    // The values are written out because level files store them: changing one would turn existing
    // levels' skills into other kinds.
    Skill_0_BlessItem = 0,
    Skill_1_PositiveCreate = 1,
    Skill_2_CreateSquareMarch = 2,
    Skill_3_CreateFourMarch_R = 3,
    Skill_4_FindKey = 4,
    Skill_5_CleanIce = 5,
    Skill_6_CleanBlock = 6,
    Skill_7_CleanBook = 7,
    Skill_8_CleanSantaGift = 8,
    Skill_9_CleanLock = 9,
    Skill_10_CleanScorchedPlace = 10,
    Skill_11_BreakDragonEgg = 11,
    Skill_12_CreateCrossMarch = 12,
    Skill_13_CreateFourMarch_C = 13,
    Skill_14_CreateFiveMarch = 14,
    Skill_15_CleanThreeBlock = 15,
};

template <> struct EnumInfo<M_CollegeSkillIndex> {
    using K = M_CollegeSkillIndex;
    // The size 16 is fixed by hand, so a new kind needs a new row here and a larger count.
    static constexpr std::array<std::pair<K, std::string_view>, 16> members = {{
        {K::Skill_0_BlessItem, "Skill_0_BlessItem"},
        {K::Skill_1_PositiveCreate, "Skill_1_PositiveCreate"},
        {K::Skill_2_CreateSquareMarch, "Skill_2_CreateSquareMarch"},
        {K::Skill_3_CreateFourMarch_R, "Skill_3_CreateFourMarch_R"},
        {K::Skill_4_FindKey, "Skill_4_FindKey"},
        {K::Skill_5_CleanIce, "Skill_5_CleanIce"},
        {K::Skill_6_CleanBlock, "Skill_6_CleanBlock"},
        {K::Skill_7_CleanBook, "Skill_7_CleanBook"},
        {K::Skill_8_CleanSantaGift, "Skill_8_CleanSantaGift"},
        {K::Skill_9_CleanLock, "Skill_9_CleanLock"},
        {K::Skill_10_CleanScorchedPlace, "Skill_10_CleanScorchedPlace"},
        {K::Skill_11_BreakDragonEgg, "Skill_11_BreakDragonEgg"},
        {K::Skill_12_CreateCrossMarch, "Skill_12_CreateCrossMarch"},
        {K::Skill_13_CreateFourMarch_C, "Skill_13_CreateFourMarch_C"},
        {K::Skill_14_CreateFiveMarch, "Skill_14_CreateFiveMarch"},
        {K::Skill_15_CleanThreeBlock, "Skill_15_CleanThreeBlock"},
    }};
};

// Whether a full charge of this kind ever launches.
constexpr bool CollegeSkillLaunches(M_CollegeSkillIndex k) {
    const int n = static_cast<int>(k);
    // Kinds 3 and 12 pass while 2 and 11 do not; a number outside 0 to 15, such as 16, also gives
    // false.
    return n == 0 || n == 1 || n == 3 || (n >= 12 && n <= 15);
}

// One college skill of a level, as its "CS" line gives it.
struct M_CollegeSkill {
    M_CollegeSkillIndex Index = M_CollegeSkillIndex::Skill_0_BlessItem;
    ::Collections Collections = ::Collections::Item_Bless; // the colour that charges it
    int NeedCount = 10;
    int PrivateParameter = 1;
};
