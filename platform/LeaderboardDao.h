/*
 * Declares requests that name a board, and where needed a user, a score or a range, and report
 * through a callback. The functions return nothing, so a caller has to continue inside the
 * callback. It gets a code and, for the reads, an optional entity that must be tested before it is
 * used.
 */
#pragma once
// The data server's leaderboard requests (only the debug harness sends them).

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/DataNetEntities.h"

namespace DataNet {

class LeaderboardDao {
public:
    // These hold the path alone, with a leading slash and no host.
    static constexpr const char* SCORE_SET = "/game/score/setScore";
    static constexpr const char* SCORE_GET = "/game/score/getScore";
    static constexpr const char* SCORE_DEL = "/game/score/delScore";
    static constexpr const char* SCORE_LIST = "/game/score/list";
    static constexpr const char* SCORE_GET_RANKING = "/game/score/getRanking";
    static constexpr const char* SCORE_GET_BY_USERIDS = "/game/score/getScoreByUserIds";

    using Code = std::function<void(int code)>;
    using Board = std::function<void(int code, std::optional<BoardDataEntity>)>;
    using Ranking = std::function<void(int code, std::optional<UserRankingDataEntity>)>;
    using Score = std::function<void(int code, std::optional<BoardUserScoreEntity>)>;

    static void SetScoreByUserId(const std::string& boardId, const std::string& userId, int score,
                                 Code done);
    // Has no user parameter, unlike SetScoreByUserId; the reads below come in the same two forms.
    static void SetScore(const std::string& boardId, int score, Code done);
    // No ids: nothing is sent; (0, the board with an empty list) at once.
    static void GetScoresByUserIds(const std::string& boardId,
                                   const std::vector<std::string>* userIds, Board done);
    static void DelScore(const std::string& boardId, int score, Code done);
    static void GetRankingByUserId(const std::string& boardId, const std::string& userId,
                                   Ranking done);
    static void GetRanking(const std::string& boardId, Ranking done);
    static void GetScoreByUserId(const std::string& boardId, const std::string& userId, Score done);
    static void GetScore(const std::string& boardId, Score done);
    // The callback stands before the range here, not last as elsewhere. Both range values are
    // plain ints, so swapping them still compiles.
    static void GetBoardList(const std::string& boardId, Board done, int startIndex, int size);
};

} // namespace DataNet
