// Progress, levels and chapters. Stand-in bodies (marked) until that family lands.
#include "engine/Prefs.h"
#include "foundation/saved/M_GameData.h"

// Stand-in: the newest level reached.
int M_GameData::getLastLevel() {
    return engine::Prefs::GetInt("Dazev3_LastLevel", 1);
}

// Stand-in: the chosen level (activity levels come with the activities).
int M_GameData::getMapLevel(bool) {
    return engine::Prefs::GetInt("MapLevel", 1);
}
