// Modes of M_Functions read from the tuning values.

#include "foundation/helpers/GameHooks.h"
#include "foundation/tuning/M_Functions.h"
#include "foundation/saved/M_GameData.h"
#include "foundation/tuning/Vals.h"

#include <cstdint>
#include <string>

// Answers mode questions from shared state and, through the static setters of M_GameData, closes
// an activity whose recorded start lies ahead of the clock. The level id is built afresh on each
// call: map level 12 gives "LV12", or "LV12_Challenge" in challenge mode.
bool M_Functions::IsTestMod() {
    return Vals::Inst()._isTestMod;
}

std::string M_Functions::getDClevelID() {
    std::string id = "LV" + std::to_string(M_GameData::getMapLevel(false));
    if (M_GameData::isChallengeMod) id += "_Challenge";
    return id;
}

void M_Functions::CheatingInTesting() {
    const std::int64_t now = GetTimeStampToInt64();
    if (now >= M_GameData::getActivityChallengeStartTime()) return;
    // The device clock stands before the activity began: the activity ends here.
    const std::int64_t hours = now / 3600;
    float duration = 0.0f;
    const auto& solo = GameHooks::Activities().GetActivityGroup(ActivityGroupType::Solo);
    const int index = M_GameData::GetActivityIndex();
    if (index >= 0 && index < static_cast<int>(solo.size()))
        duration = solo[static_cast<std::size_t>(index)].activityInfo.duration;
    M_GameData::setActivityChallengeStartTime(now);
    M_GameData::SetIsInActivity(false);
    M_GameData::SetActivityWin(false);
    M_GameData::SetActivityIsEnd(1);
    // Only the whole hours of now count: with now at 7300 and a duration of 1.5, the end is 5400 +
    // 7200 = 12600.
    M_GameData::SetActivityEndTimeStamp(static_cast<std::int64_t>(duration * 3600.0f) +
                                        hours * 3600);
}
