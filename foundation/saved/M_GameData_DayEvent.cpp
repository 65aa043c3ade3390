// Day events: the list of levels won with one or two stars that the challenge event offers.
#include <algorithm>

#include "foundation/tuning/M_Functions.h"
#include "foundation/saved/M_GameData.h"

void M_GameData::ConstructUnFullStarLevelData() {
    m_UnFullStarLevelList.clear();
    const int last = getLastLevel();
    const bool testMode = M_Functions::IsTestMod();
    for (int level = 1; level < last; ++level) {
        const int stars = getLevelStar(level);
        if (stars == 1 || stars == 2 || (testMode && stars < 3))
            m_UnFullStarLevelList.push_back(level);
    }
}

void M_GameData::AddCanChallengeLevel(int level) {
    auto& list = m_UnFullStarLevelList;
    if (std::find(list.begin(), list.end(), level) == list.end()) list.push_back(level);
}

void M_GameData::RemoveCanChallengeLevel(int level) {
    auto& list = m_UnFullStarLevelList;
    list.erase(std::remove(list.begin(), list.end(), level), list.end());
}
