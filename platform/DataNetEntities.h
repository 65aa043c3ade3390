#pragma once
// The records the data server's replies are read into (JSON objects whose keys are the field
// names). Reading fails on a missing key or a value of another type.

#include <cstdint>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace DataNet {

struct ActivityInfoEntity {
    std::int64_t beginTime = 0, activeEndTime = 0, giftEndTime = 0, nowTime = 0;
};
struct ActivityUserDataEntity {
    std::string userId;
    int lv = 0;
    int score = 0;
    std::string data, receiveGiftTime, joinTime;
};
struct ActivityGroupSearchConditionEntity {
    int lv = 0;
    int count = 0;
};
struct ActivityGroupUserData {
    std::string userId, alias;
    int score = 0;
    std::string data;
};
struct BoardUserDataEntity {
    std::string userId;
    int score = 0;
};
struct BoardDataEntity {
    std::string boardId;
    std::vector<BoardUserDataEntity> list;
};
struct BoardUserScoreEntity {
    std::string userId, boardId;
    int score = 0;
};
struct UserRankingDataEntity {
    std::string boardId, userId;
    int ranking = 0;
};
// The {"list": [...]} wrapper of lists in forms and replies.
template <class T> struct JsonListHelpEntity { std::vector<T> list; };

NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE(ActivityInfoEntity, beginTime, activeEndTime, giftEndTime,
                                   nowTime)
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE(ActivityUserDataEntity, userId, lv, score, data, receiveGiftTime,
                                   joinTime)
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE(ActivityGroupSearchConditionEntity, lv, count)
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE(ActivityGroupUserData, userId, alias, score, data)
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE(BoardUserDataEntity, userId, score)
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE(BoardDataEntity, boardId, list)
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE(BoardUserScoreEntity, userId, boardId, score)
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE(UserRankingDataEntity, boardId, userId, ranking)

template <class T> void to_json(nlohmann::json& j, const JsonListHelpEntity<T>& e) {
    j = nlohmann::json{{"list", e.list}};
}
template <class T> void from_json(const nlohmann::json& j, JsonListHelpEntity<T>& e) {
    j.at("list").get_to(e.list);
}

} // namespace DataNet
