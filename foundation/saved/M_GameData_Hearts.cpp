#include <algorithm>

#include "engine/Debug.h"
#include "engine/Prefs.h"
#include "foundation/helpers/GameHooks.h"
#include "foundation/helpers/Glb.h"
#include "foundation/tuning/M_Functions.h"
#include "foundation/saved/M_GameData.h"

namespace {

const std::string kHeartLeft = "Dazev3_HeartLeft";
const std::string kHeartUse = "Dazev3_HeartUse";
const std::string kTimer = "Dazev3_Timer";
const std::string kTimeStamp = "Dazev3_TimeStamp";
const std::string kActivityIsUseHeart = "ActivityIsUseHeart";

constexpr int kPeriod = M_GameData::HeartPeriodSeconds;
// Notifications fire a little after the last heart is back.
constexpr int kNotificationSlack = 180;

void ScheduleHeartsFull(int delaySeconds) {
    GameHooks::Platform().Notification_heart_full(delaySeconds);
}

} // namespace

int M_GameData::getHeart() {
    return engine::Prefs::GetInt(kHeartLeft, GetHeartUpperLimitCount());
}

void M_GameData::setHeart(int hearts) {
    engine::Prefs::SetInt(kHeartLeft, hearts);
}

bool M_GameData::getHeartUse() {
    return GetFlagNonZero(kHeartUse, 0);
}

void M_GameData::setHeartUse(bool use) {
    SetFlag(kHeartUse, use);
}

int M_GameData::GetHeartUpperLimitCount() {
    return IsVIPPlayer() ? 7 : 5;
}

int M_GameData::getTimer() {
    return engine::Prefs::GetInt(kTimer, 0);
}

void M_GameData::setTimer(int seconds) {
    engine::Prefs::SetInt(kTimer, seconds);
}

float M_GameData::getTimeStamp() {
    // Only read once a step has written it (UpdateHeart checks first).
    return engine::Prefs::GetFloat(kTimeStamp, GetHeartStampNow());
}

void M_GameData::SetTimeStamp(float stamp) {
    engine::Prefs::SetFloat(kTimeStamp, stamp);
}

void M_GameData::UpdateHeart() {
    const bool use = getHeartUse();
    if (use) {
        SetActivityIsUseHeart(true);
    }
    setHeartUse(false);

    const int used = use ? 1 : 0;
    const int b = getHeart();
    const int cap = GetHeartUpperLimitCount();
    const float now = GetHeartStampNow();

    if (b - used >= cap) {
        SetTimeStamp(now);
        setTimer(kPeriod);
        return;
    }

    // No stamp yet (a heart spent before any step ran at full hearts): the period starts now.
    const bool hasStamp = engine::Prefs::HasKey(kTimeStamp);
    const float savedStamp = hasStamp ? getTimeStamp() : now;
    const int savedTimer = hasStamp ? getTimer() : kPeriod;

    float elapsed =
        now - savedStamp + (static_cast<float>(kPeriod) - static_cast<float>(savedTimer));
    // A stamp that wrapped (or a clock set back) gives nothing and takes nothing: the period
    // restarts now. A wild saved timer cannot push the value out of integer range either.
    elapsed = std::clamp(elapsed, 0.0f, 1.0e9f);

    const float periods = elapsed / static_cast<float>(kPeriod);
    float e = periods > 1.0f ? periods : 0.0f;
    e = e + static_cast<float>(b - used);

    int count = 0;
    int timer = 0;
    if (e > static_cast<float>(cap)) {
        count = cap;
        timer = kPeriod;
    } else {
        const int whole = static_cast<int>(elapsed);
        timer = (kPeriod - whole % kPeriod) % kPeriod;
        if (whole == 0) {
            timer = kPeriod; // a period that has only just begun still has all of it to run
        }
        count = static_cast<int>(e);
    }

    setTimer(timer);
    SetTimeStamp(now);

    int hearts = std::max(count, 0);
    if (M_Functions::IsTestMod() && count <= 0) {
        hearts = 1;
    }

    if (hearts == 0) {
        if (!IsHeartEmpty) {
            IsHeartEmpty = true;
            GameHooks::Platform().umengEvent_Count(M_Functions::Event_Count_OutOfHeart);
        }
    } else {
        IsHeartEmpty = false;
    }

    setHeart(hearts);

    if (hearts > cap - 1) {
        GameHooks::Platform().Cancel_Notification_heart_full();
    } else if (use) {
        ScheduleHeartsFull((cap - 1 - hearts) * kPeriod + timer + kNotificationSlack);
    }
}

void M_GameData::HandleQuitHearts() {
    UpdateHeart();
    const int h = getHeart();
    const int cap = GetHeartUpperLimitCount();
    if (h < cap - 1) {
        ScheduleHeartsFull((cap - 1 - h) * kPeriod + getTimer() + kNotificationSlack);
    }
}

// ---- neighbouring families the hearts read ---------------------------------------------------

bool M_GameData::GetActivityIsUseHeart() {
    return GetFlagIsOne(kActivityIsUseHeart, 0);
}

void M_GameData::SetActivityIsUseHeart(bool used) {
    SetFlag(kActivityIsUseHeart, used);
}
