/*
 * Declares static request functions for an activity: reading its info, user and group data,
 * storing a user's level, score and data, and claiming its gift. None of them returns a result;
 * the answer goes to the `done` callback as an integer code, joined by an optional payload where
 * data is asked for. The path constants name one endpoint per request.
 */
#pragma once
// The data server's activity requests (only the debug harness sends them).

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/DataNetEntities.h"

namespace DataNet {

// Holds no state: every member is static, so no object is needed. A callback with a payload must
// test the optional before reading it, since the type allows a code to arrive without data.
class ActivityDao {
public:
    static constexpr const char* GET_ACTIVITY_INFO = "/game/activity/getActivityInfo";
    static constexpr const char* GET_USER_DATA = "/game/activity/getUserData";
    static constexpr const char* SET_USER_ALL_DATA = "/game/activity/setUserAllData";
    static constexpr const char* SET_USER_SCORE = "/game/activity/setUserScore";
    static constexpr const char* SET_USER_LV = "/game/activity/setUserLv";
    static constexpr const char* RECEIVE_GIFT = "/game/activity/receiveGift";
    static constexpr const char* GET_GROUP_DATA = "/game/activity/getGroupDataOnce";
    static constexpr const char* GET_USERS_INFO = "/game/activity/getUsersInfo";

    using Code = std::function<void(int code)>;
    using Users = std::function<void(int code, std::optional<std::vector<ActivityGroupUserData>>)>;

    static void GetActivityInfo(std::function<void(int, std::optional<ActivityInfoEntity>)> done);
    static void GetUserData(std::function<void(int, std::optional<ActivityUserDataEntity>)> done);
    static void SetUserAllData(int lv, int score, const std::string& data, Code done);
    static void SetUserScore(int score, Code done);
    static void SetUserLv(int lv, Code done);
    static void ReceiveGift(Code done);
    static void GetGroupData(const std::vector<ActivityGroupSearchConditionEntity>& conditions,
                             Users done);
    static void GetUsersInfo(const std::vector<std::string>& userIds, Users done);
};

} // namespace DataNet
