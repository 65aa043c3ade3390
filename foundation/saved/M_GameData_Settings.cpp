// Settings, accounts and one-time flags. Stand-in bodies (marked) until that family lands.
#include <string>

#include "engine/Prefs.h"
#include "foundation/saved/M_GameData.h"

// Stand-in: the tutorial of the level was shown ("guide_" + level is not 0).
bool M_GameData::isGuideOpened(int level) {
    return GetFlagNonZero("guide_" + std::to_string(level), 0);
}
