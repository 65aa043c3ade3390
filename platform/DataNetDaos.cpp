// The typed request families: activity, leaderboard, alias and version check. Each builds its
// form, sends it through the client and reads the reply text into its result; a text that
// does not read ends the request in (1, none) through the client's parse failure.
#include <charconv>
#include <exception>

#include "engine/Json.h"
#include "platform/ActivityDao.h"
#include "platform/DataNetManager.h"
#include "platform/LeaderboardDao.h"
#include "platform/UserInfoDao.h"
#include "platform/VersionDao.h"

namespace DataNet {

namespace {

using Msg = std::optional<std::string>;

// Turns a typed callback into a reader for SendRead. The reader's result tells the client whether
// the reply was dealt with: true once the code or value has been handed over, false when the text
// did not read. On false, done has not been called here, so the caller is not told twice. T is
// deduced when the argument is already a std::function of the matching shape; a bare lambda needs
// T spelled out.
template <class T>
DataNetManager::Reader ReadJson(std::function<void(int, std::optional<T>)> done) {
    return [done = std::move(done)](int code, const Msg& msg) {
        // A failed request is passed on before the text is looked at, and counts as handled: true
        // here means "delivered", not "succeeded".
        if (code != DataNetResult::SUCCESS) {
            if (done) done(code, std::nullopt);
            return true;
        }
        // Success without any text is a failed read, not an empty value.
        if (!msg) return false;
        std::string why;
        nlohmann::json j = engine::ParseJson(*msg, &why);
        if (!why.empty()) return false;
        std::optional<T> value;
        // get throws on a missing key or a mismatched type. Only the conversion sits inside the
        // try, so an exception thrown by the caller's own callback is not mistaken for a bad
        // reply.
        try {
            value = j.get<T>();
        } catch (const std::exception&) {
            return false;
        }
        if (done) done(0, std::move(value));
        return true;
    };
}

// Accepts the text only if all of it is one decimal int: "12" gives 12 and "-3" gives -3. "12 "
// and "12.5" stop before the end and give none, as do " 12" and "+12", which from_chars rejects at
// the start. "3000000000" does not fit a 32-bit int and gives none as well.
std::optional<int> ReadInt(const Msg& msg) {
    if (!msg || msg->empty()) return std::nullopt;
    int v = 0;
    const char* end = msg->data() + msg->size();
    auto [p, ec] = std::from_chars(msg->data(), end, v);
    if (ec != std::errc() || p != end) return std::nullopt;
    return v;
}

// Ignores ASCII case, so "True" and "TRUE" both read as true. Surrounding spaces are not trimmed,
// and "1" or "0" give none.
std::optional<bool> ReadBool(const Msg& msg) {
    if (!msg) return std::nullopt;
    std::string t = *msg;
    for (char& c : t)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (t == "true") return true;
    if (t == "false") return false;
    return std::nullopt;
}

engine::WebForm UserForm(const std::string& userId) {
    engine::WebForm f;
    f.AddField("userId", userId);
    return f;
}

// A number of one user on a board (its rank, its score), handed over as what `make` builds of
// the board, the user and the number.
template <class T, class Make>
void SendUserNumber(const char* type, const std::string& boardId, const std::string& userId,
                    std::function<void(int, std::optional<T>)> done, Make make) {
    // The form is a local passed by address and is gone once this function returns. The callback
    // instead captures its own copies of both ids, so it does not depend on the caller's strings
    // when the reply arrives.
    engine::WebForm f;
    f.AddField("boardId", boardId);
    f.AddField("userId", userId);
    DataNetManager::SendRead(
        type, &f, [boardId, userId, make, done = std::move(done)](int code, const Msg& msg) {
            if (code != DataNetResult::SUCCESS) {
                if (done) done(code, std::nullopt);
                return true;
            }
            std::optional<int> n = ReadInt(msg);
            if (!n) return false;
            // The reply is a bare number, so make fills in the board and user from the request,
            // not from the server.
            if (done) done(0, make(boardId, userId, *n));
            return true;
        });
}

} // namespace

// --- activities ----------------------------------------------------------------------------

void ActivityDao::GetActivityInfo(
    std::function<void(int, std::optional<ActivityInfoEntity>)> done) {
    // The one request here sent without a form: the activity's times do not depend on a user.
    DataNetManager::SendRead(GET_ACTIVITY_INFO, nullptr, ReadJson(std::move(done)));
}

void ActivityDao::GetUserData(
    std::function<void(int, std::optional<ActivityUserDataEntity>)> done) {
    engine::WebForm f = UserForm(DataNetManager::userId());
    DataNetManager::SendRead(GET_USER_DATA, &f, ReadJson(std::move(done)));
}

// The setters go through SendMsg, not SendRead: their callback takes no value, so there is no
// reply text to read. The user id is looked up at the moment of the call.
void ActivityDao::SetUserAllData(int lv, int score, const std::string& data, Code done) {
    engine::WebForm f = UserForm(DataNetManager::userId());
    f.AddField("lv", lv);
    f.AddField("score", score);
    f.AddField("data", data);
    DataNetManager::SendMsg(SET_USER_ALL_DATA, &f, std::move(done));
}

void ActivityDao::SetUserScore(int score, Code done) {
    engine::WebForm f = UserForm(DataNetManager::userId());
    f.AddField("score", score);
    DataNetManager::SendMsg(SET_USER_SCORE, &f, std::move(done));
}

void ActivityDao::SetUserLv(int lv, Code done) {
    engine::WebForm f = UserForm(DataNetManager::userId());
    f.AddField("lv", lv);
    DataNetManager::SendMsg(SET_USER_LV, &f, std::move(done));
}

void ActivityDao::ReceiveGift(Code done) {
    engine::WebForm f = UserForm(DataNetManager::userId());
    DataNetManager::SendMsg(RECEIVE_GIFT, &f, std::move(done));
}

// Unwraps the list so that callers get a plain vector. The lambda given to ReadJson is never
// empty, so ReadJson's own check cannot notice a missing done; it has to be tested again inside.
static DataNetManager::Reader ReadUsers(ActivityDao::Users done) {
    return ReadJson<JsonListHelpEntity<ActivityGroupUserData>>(
        [done = std::move(done)](int code,
                                 std::optional<JsonListHelpEntity<ActivityGroupUserData>> v) {
            if (!done) return;
            if (v)
                done(code, std::move(v->list));
            else
                done(code, std::nullopt);
        });
}

void ActivityDao::GetGroupData(const std::vector<ActivityGroupSearchConditionEntity>& conditions,
                               Users done) {
    engine::WebForm f;
    // The conditions travel as JSON text in a single field. One condition with lv 3 and count 5
    // becomes {"list":[{"count":5,"lv":3}]}; no conditions become {"list":[]}, and the request is
    // still sent.
    f.AddField(
        "conditions",
        nlohmann::json(JsonListHelpEntity<ActivityGroupSearchConditionEntity>{conditions}).dump());
    DataNetManager::SendRead(GET_GROUP_DATA, &f, ReadUsers(std::move(done)));
}

void ActivityDao::GetUsersInfo(const std::vector<std::string>& userIds, Users done) {
    engine::WebForm f;
    f.AddField("userIds", nlohmann::json(JsonListHelpEntity<std::string>{userIds}).dump());
    DataNetManager::SendRead(GET_USERS_INFO, &f, ReadUsers(std::move(done)));
}

// --- leaderboards --------------------------------------------------------------------------

void LeaderboardDao::SetScoreByUserId(const std::string& boardId, const std::string& userId,
                                      int score, Code done) {
    engine::WebForm f = UserForm(userId);
    f.AddField("boardId", boardId);
    f.AddField("score", score);
    DataNetManager::SendMsg(SCORE_SET, &f, std::move(done));
}

void LeaderboardDao::SetScore(const std::string& boardId, int score, Code done) {
    SetScoreByUserId(boardId, DataNetManager::userId(), score, std::move(done));
}

void LeaderboardDao::GetScoresByUserIds(const std::string& boardId,
                                        const std::vector<std::string>* userIds, Board done) {
    // With no ids there is nothing to ask: done runs at once, before this call returns, with
    // success and an empty board. Callers must be ready for that immediate callback.
    if (!userIds || userIds->empty()) {
        if (done) done(DataNetResult::SUCCESS, BoardDataEntity{boardId, {}});
        return;
    }
    // Ids go as plain comma-separated text, "a,b" for a and b, unlike the JSON list GetUsersInfo
    // sends.
    std::string joined;
    for (const std::string& id : *userIds)
        joined += (joined.empty() ? "" : ",") + id;
    engine::WebForm f;
    f.AddField("boardId", boardId);
    f.AddField("userIds", joined);
    DataNetManager::SendRead(SCORE_GET_BY_USERIDS, &f, ReadJson(std::move(done)));
}

// The score is ignored; the entry is named by the board and the current user alone.
void LeaderboardDao::DelScore(const std::string& boardId, int /*score*/, Code done) {
    engine::WebForm f = UserForm(DataNetManager::userId());
    f.AddField("boardId", boardId);
    DataNetManager::SendMsg(SCORE_DEL, &f, std::move(done));
}

void LeaderboardDao::GetRankingByUserId(const std::string& boardId, const std::string& userId,
                                        Ranking done) {
    SendUserNumber(SCORE_GET_RANKING, boardId, userId, std::move(done),
                   [](const std::string& board, const std::string& user, int n) {
                       return UserRankingDataEntity{board, user, n};
                   });
}

void LeaderboardDao::GetRanking(const std::string& boardId, Ranking done) {
    GetRankingByUserId(boardId, DataNetManager::userId(), std::move(done));
}

void LeaderboardDao::GetScoreByUserId(const std::string& boardId, const std::string& userId,
                                      Score done) {
    SendUserNumber(SCORE_GET, boardId, userId, std::move(done),
                   [](const std::string& board, const std::string& user, int n) {
                       // The user comes first here, while UserRankingDataEntity starts with the
                       // board. Both are strings, so the compiler would not notice a swap.
                       return BoardUserScoreEntity{user, board, n};
                   });
}

void LeaderboardDao::GetScore(const std::string& boardId, Score done) {
    GetScoreByUserId(boardId, DataNetManager::userId(), std::move(done));
}

// The range is forwarded unchecked, with startIndex sent under the key "first".
void LeaderboardDao::GetBoardList(const std::string& boardId, Board done, int startIndex,
                                  int size) {
    engine::WebForm f;
    f.AddField("boardId", boardId);
    f.AddField("first", startIndex);
    f.AddField("size", size);
    DataNetManager::SendRead(SCORE_LIST, &f, ReadJson(std::move(done)));
}

// --- aliases -------------------------------------------------------------------------------

void UserInfoDao::SetAlias(const std::string& userId, const std::string& alias,
                           std::function<void(int)> done) {
    engine::WebForm f = UserForm(userId);
    f.AddField("alias", alias);
    DataNetManager::SendMsg(ALIAS_SET, &f, std::move(done));
}

void UserInfoDao::SetAlias(const std::string& alias, std::function<void(int)> done) {
    SetAlias(DataNetManager::userId(), alias, std::move(done));
}

void UserInfoDao::GetAlias(const std::string& userId,
                           std::function<void(int, const std::optional<std::string>&)> done) {
    engine::WebForm f = UserForm(userId);
    // The alias is the raw reply text, so no reader is needed. Completion selects the callback
    // form that receives the text along with the code, where SetAlias gets the code only.
    DataNetManager::SendMsg(ALIAS_GET, &f, DataNetManager::Completion(std::move(done)));
}

void UserInfoDao::GetAlias(std::function<void(int, const std::optional<std::string>&)> done) {
    GetAlias(DataNetManager::userId(), std::move(done));
}

// --- version -------------------------------------------------------------------------------

void VersionDao::Check(const std::string& appId, const std::string& version, Callback callback) {
    engine::WebForm f;
    f.AddField("appId", appId);
    f.AddField("version", version);
    DataNetManager::SendRead(CHECK_VERSION, &f,
                             [callback = std::move(callback)](int code, const Msg& msg) {
                                 if (code != DataNetResult::SUCCESS) {
                                     // The false here is only a filler: callers must look at the
                                     // code first, since the flag says something about the version
                                     // only when the code is 0.
                                     if (callback) callback(code, false);
                                     return true;
                                 }
                                 std::optional<bool> valid = ReadBool(msg);
                                 // A reply other than true or false is a failed read, so it is not
                                 // reported as an invalid version.
                                 if (!valid) return false;
                                 if (callback) callback(0, *valid);
                                 return true;
                             });
}

} // namespace DataNet
