// Gold, hearts, lives and boosters. Stand-in bodies (marked) until that family lands.
#include "engine/Clock.h"
#include "engine/Prefs.h"
#include "foundation/saved/M_GameData.h"

// Stand-in: an unlimited-lives window is open (its expiry refill comes with the family).
bool M_GameData::IsLifeUnlimited() {
    if (!engine::Prefs::HasKey("Dazev3_UnlimitedLivesTimeStamp")) return false;
    const int64_t stamp = GetStamp("Dazev3_UnlimitedLivesTimeStamp");
    const int seconds = engine::Prefs::GetInt("Dazev3_UnlimitedLivesTimeInSeconds", 0);
    return static_cast<double>(stamp + seconds) - engine::Clock::Now() > 0;
}
