/*
 * Runs the network layer against a local HTTP server and checks both ends: what the server saw and
 * what the callback was handed. A test points the data_server_url setting at the server, prepares
 * a reply for a path, sends, and drives engine frames until the callback has run, because the
 * server's answers arrive while frames pass. The key, the user id and the log are shared state, so
 * the order of Init, requests and log checks matters.
 */
#include "platform/ActivityDao.h"
#include "platform/DataNetManager.h"
#include "platform/LeaderboardDao.h"
#include "platform/SecurityUtil.h"
#include "platform/UserInfoDao.h"
#include "platform/VersionDao.h"
#include "engine/Clock.h"
#include "engine/Time.h"
#include "support/LocalServers.h"
#include "tests/platform/NetFixture.h"

#include <optional>

using DataNet::LeaderboardDao;
using DataNet::SecurityUtil;
using testsupport::DataServer;

namespace {

struct Answer {
    bool done = false;
    int code = -1;
    std::optional<std::string> msg;
};

class DataNetTest : public NetFixture {
protected:
    // The address ends in a slash and the paths start with one, yet the tests look requests up
    // under the plain path, so the join has to cope with both. Without this call a test has no
    // server address.
    void UseServer() { engine::Settings::Set("data_server_url", server.url() + "/"); }
    // Turns the callback interface into a return value: the lambda fills the local answer while
    // FramesUntil keeps the engine running. If the callback has not run, done stays false and code
    // stays -1, which no test expects.
    Answer Send(const std::string& path, const engine::WebForm* form) {
        Answer a;
        DataNetManager::SendMsg(path, form, [&a](int code, const std::optional<std::string>& msg) {
            a.done = true;
            a.code = code;
            a.msg = msg;
        });
        FramesUntil([&] { return a.done; });
        return a;
    }
    DataServer server;
};

TEST(SecurityUtilTest, DesAndBase64OnFixedVectors) {
    // DES-CBC, key = IV = "5867mpqr", PKCS#7: one block of padding after 8 bytes of text.
    // Vectors from an independent DES implementation.
    const std::string sealed = SecurityUtil::Encrypt("userId=1", "5867mpqr");
    EXPECT_EQ(sealed, "8PRK+T3Nhl0HKNouedvS6w==");
    // Seven bytes take one byte of padding and stay in a single block: 8 sealed bytes, 12 Base64
    // characters. The 8-byte text above needs a second block and comes to 16 bytes, 24 characters.
    EXPECT_EQ(SecurityUtil::Encrypt("a=1&b=2", "5867mpqr"), "mLndd+bYNpc=");
    EXPECT_EQ(SecurityUtil::Decrypt(sealed, "5867mpqr"), "userId=1");
    // A wrong key must give no value rather than garbled text, so a caller can tell it from a real
    // message.
    EXPECT_EQ(SecurityUtil::Decrypt(sealed, "quoxbalT"), std::nullopt);
    EXPECT_EQ(SecurityUtil::ToBase64("5867mpqr"), "NTg2N21wcXI=");
    EXPECT_EQ(SecurityUtil::ParseBase64("5L2g5aW9"), "你好");
    EXPECT_EQ(SecurityUtil::ParseBase64("%%%"), std::nullopt);
    EXPECT_EQ(SecurityUtil::Encrypt("x", "short"), ""); // a key must be 8 bytes
}

TEST_F(DataNetTest, FormTravelsAsDkUnderTheKeyTheHeaderNames) {
    UseServer();
    server.Set("/game/x", DataServer::Ok("答复"));
    engine::WebForm form;
    form.AddField("userId", "guest");
    // The value holds the two separators of form data, & and =, and a non-ASCII sign. Unless they
    // are escaped before sealing, the server would split this field in the wrong places.
    form.AddField("text", "a&b=c 你");
    Answer a = Send("/game/x", &form);
    EXPECT_EQ(a.code, 0);
    EXPECT_EQ(a.msg, "答复");
    auto seen = server.Last("/game/x");
    ASSERT_TRUE(seen);
    EXPECT_EQ(seen->key, "5867mpqr");
    ASSERT_TRUE(seen->decoded);
    EXPECT_EQ(seen->fields, (std::vector<std::pair<std::string, std::string>>{
                                {"userId", "guest"}, {"text", "a&b=c 你"}}));
    // Without a form: no body, still the key header.
    Answer b = Send("/game/x", nullptr);
    EXPECT_EQ(b.code, 0);
    seen = server.Last("/game/x");
    EXPECT_FALSE(seen->hasBody);
    EXPECT_EQ(seen->key, "5867mpqr");
}

TEST_F(DataNetTest, RepliesMapToCodesAndTexts) {
    UseServer();
    struct Case {
        const char* name;
        DataServer::Reply reply;
        int code;
        std::optional<std::string> msg;
    };
    const std::string notJson = "<html>busy</html>";
    const std::string badBase64 = R"({"code":0,"msg":"%%%"})";
    for (const Case& c : {
             // A missing code counts as 0 and a missing msg as none, so the first two rows both
             // succeed. Replies that cannot be read and HTTP errors become code 1, while the
             // server's own code, here 2001, comes through with its decoded text.
             Case{"code 0 without msg", DataServer::Raw(R"({"code":0})"), 0, std::nullopt},
             Case{"no code", DataServer::Raw(R"({"msg":"b2s="})"), 0, std::string("ok")},
             Case{"not JSON", DataServer::Raw(notJson), 1, "数据解析出错:" + notJson},
             Case{"bad Base64", DataServer::Raw(badBase64), 1, "数据解析出错:" + badBase64},
             Case{"server code", DataServer::Code(2001, "已领取"), 2001, std::string("已领取")},
             Case{"HTTP 500", DataServer::Http(500), 1, std::string("HTTP 500")},
         }) {
        SCOPED_TRACE(c.name);
        server.Set("/game/y", c.reply);
        Answer a = Send("/game/y", nullptr);
        ASSERT_TRUE(a.done);
        EXPECT_EQ(a.code, c.code);
        EXPECT_EQ(a.msg, c.msg);
    }
    EXPECT_TRUE(Logged("error:HTTP 500"));
}

TEST_F(DataNetTest, SilenceTimesOutOnRealTimeWithoutBlockingAFrame) {
    UseServer();
    server.Set("/game/slow", DataServer::Silence());
    DataNetManager::Instance();
    DataNetManager::TimeOut(1);
    // With the scale at 0, scaled engine time stands still, so a limit counted in it would never
    // run out. The one-second limit has to be measured on the real clock.
    engine::Time::SetTimeScale(0.0f);
    Answer a;
    DataNetManager::SendMsg("/game/slow", nullptr,
                            [&a](int code, const std::optional<std::string>& msg) {
                                a = {true, code, msg};
                            });
    const auto start = std::chrono::steady_clock::now();
    double longestFrame = 0;
    while (!a.done && std::chrono::steady_clock::now() - start < std::chrono::seconds(5)) {
        const auto t0 = std::chrono::steady_clock::now();
        engine::Engine::Tick(1.0f / 60.0f);
        longestFrame =
            std::max(longestFrame,
                     std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());
        // Each Tick claims 1/60 s but may take little more than 5 ms of real time. Sixty ticks,
        // one second by frame count, can pass in about 0.3 s, and the lower bound on took would
        // catch a limit that counted frames.
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    const double took =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    // The scale is global, so it goes back before the ASSERT, which on failure would leave the
    // test with time still stopped.
    engine::Time::SetTimeScale(1.0f);
    ASSERT_TRUE(a.done);
    // Code 2 sets a timeout apart from code 1, which stands for a failed or unreadable answer. The
    // bounds on took leave 0.05 s for rounding and 1.5 s for a slow machine.
    EXPECT_EQ(a.code, 2);
    EXPECT_EQ(a.msg, "Connect time out.");
    EXPECT_GE(took, 0.95);
    EXPECT_LT(took, 2.5);
    EXPECT_LT(longestFrame, 0.25); // a frame never waits for the answer
}

TEST_F(DataNetTest, NoAddressFailsAtOnce) {
    Answer a = Send("/game/data/getData", nullptr);
    EXPECT_EQ(a.code, 1);
    EXPECT_EQ(engine::WebRequest::openCount(), 0);
}

TEST_F(DataNetTest, KeyFetchTriesThreeTimesAndKeepsTheDefaultKey) {
    UseServer();
    // One reply per try, each failing in another way: a server code, an HTTP error, and a
    // well-formed answer whose key has 7 bytes.
    server.QueueKey(DataServer::Code(1));
    server.QueueKey(DataServer::Http(500));
    server.QueueKey(DataServer::Ok("7bytes!")); // not 8 bytes: refused
    DataNetManager::Init("", "");
    FramesUntil([&] { return LogCount("获取加密key失败") > 0; });
    // The failure is logged once the tries are used up; the frames after it would let a fourth
    // request reach the server and upset the count.
    Settle();
    EXPECT_EQ(server.Count("/game/login/getKey"), 3);
    EXPECT_EQ(LogCount("获取加密key失败"), 1);
    EXPECT_TRUE(DataNetManager::usesDefaultKey());
    for (const auto& s : server.seen())
        EXPECT_FALSE(s.hasBody);
}

TEST_F(DataNetTest, FetchedKeySealsLaterRequestsAndNeverReachesTheLog) {
    UseServer();
    server.QueueKey(DataServer::Code(1));
    server.QueueKey(DataServer::Ok("k3y9Zq7w"));
    server.Set("/game/x", DataServer::Ok());
    DataNetManager::Init("", "fb-123456");
    FramesUntil([] { return !DataNetManager::usesDefaultKey(); });
    Settle();
    EXPECT_EQ(server.Count("/game/login/getKey"), 2);
    EXPECT_FALSE(DataNetManager::usesDefaultKey());
    engine::WebForm form;
    form.AddField("a", "1");
    Send("/game/x", &form);
    auto seen = server.Last("/game/x");
    // The header names the fetched key, and decoded shows that the body was sealed with that same
    // key. Had just one of them switched, the server could not open the body.
    EXPECT_EQ(seen->key, "k3y9Zq7w");
    EXPECT_TRUE(seen->decoded);
    // The id and the key stay out of the log; the login check names a tag.
    EXPECT_TRUE(DataNetManager::IsPlayerLogin());
    EXPECT_FALSE(Logged("k3y9Zq7w"));
    EXPECT_FALSE(Logged("fb-123456"));
    EXPECT_TRUE(Logged("玩家ID=#"));
}

TEST_F(DataNetTest, InitKeepsTheIdWhenGivenNone) {
    DataNetManager::Init("", "fb-1");
    // An empty id means that the present one stays, not that the player logs out. The reset brings
    // back "guest", which the login check does not take for a logged-in player.
    DataNetManager::Init("", "");
    EXPECT_EQ(DataNetManager::userId(), "fb-1");
    EXPECT_TRUE(DataNetManager::IsPlayerLogin());
    DataNetManager::ResetForTests();
    EXPECT_EQ(DataNetManager::userId(), "guest");
    EXPECT_FALSE(DataNetManager::IsPlayerLogin());
}

// --- the request families ----------------------------------------------------------------

TEST_F(DataNetTest, TypedRequestsReadTheirReplies) {
    // The steps share code, board and done, so done is lowered again before each later wait. Left
    // true, FramesUntil would return at once and the checks would read the values of the step
    // before.
    UseServer();
    // No ids: answered at once, nothing sent.
    std::optional<DataNet::BoardDataEntity> board;
    int code = -1;
    // With no ids the callback runs inside the call itself, and the checks follow without a frame
    // in between. A null list and an empty one are treated alike.
    LeaderboardDao::GetScoresByUserIds("b1", nullptr, [&](int c, auto b) { code = c, board = b; });
    EXPECT_EQ(code, 0);
    ASSERT_TRUE(board);
    EXPECT_EQ(board->boardId, "b1");
    EXPECT_TRUE(board->list.empty());
    const std::vector<std::string> none;
    code = -1;
    LeaderboardDao::GetScoresByUserIds("b1", &none, [&](int c, auto) { code = c; });
    EXPECT_EQ(code, 0);
    Settle();
    EXPECT_TRUE(server.seen().empty());

    // A ranking that is not a number: (1, none).
    server.Set("/game/score/getRanking", DataServer::Ok("first"));
    bool done = false;
    std::optional<DataNet::UserRankingDataEntity> rank;
    LeaderboardDao::GetRanking("b1", [&](int c, auto r) { code = c, rank = r, done = true; });
    FramesUntil([&] { return done; });
    // The server reported success, but the text does not parse as a number, so the caller gets
    // code 1 instead of a made-up rank.
    EXPECT_EQ(code, 1);
    EXPECT_FALSE(rank);
    server.Set("/game/score/getRanking", DataServer::Ok("42"));
    done = false;
    LeaderboardDao::GetRanking("b1", [&](int c, auto r) { code = c, rank = r, done = true; });
    FramesUntil([&] { return done; });
    ASSERT_TRUE(rank);
    EXPECT_EQ(rank->ranking, 42);
    EXPECT_EQ(rank->userId, "guest");
    EXPECT_EQ(rank->boardId, "b1");
    // A user's score reads the same way, into the score's own fields.
    server.Set("/game/score/getScore", DataServer::Ok("7"));
    done = false;
    std::optional<DataNet::BoardUserScoreEntity> score;
    LeaderboardDao::GetScoreByUserId("b1", "u9",
                                     [&](int c, auto s) { code = c, score = s, done = true; });
    FramesUntil([&] { return done; });
    ASSERT_TRUE(score);
    EXPECT_EQ(score->score, 7);
    EXPECT_EQ(score->userId, "u9");
    EXPECT_EQ(score->boardId, "b1");

    // The ids go joined by ",", and the board reads back.
    server.Set("/game/score/getScoreByUserIds",
               DataServer::Ok(R"({"boardId":"b1","list":[{"userId":"u1","score":7}]})"));
    const std::vector<std::string> ids{"u1", "u2"};
    done = false;
    LeaderboardDao::GetScoresByUserIds("b1", &ids,
                                       [&](int c, auto b) { code = c, board = b, done = true; });
    FramesUntil([&] { return done; });
    ASSERT_TRUE(board);
    ASSERT_EQ(board->list.size(), 1u);
    EXPECT_EQ(board->list[0].score, 7);
    EXPECT_EQ(server.Last("/game/score/getScoreByUserIds")->field("userIds"), "u1,u2");

    // The version check reads a boolean in any case.
    server.Set("/game/version/checkVersion", DataServer::Ok("true"));
    bool valid = false;
    done = false;
    VersionDao::Check("app", "1.0", [&](int c, bool v) { code = c, valid = v, done = true; });
    FramesUntil([&] { return done; });
    EXPECT_EQ(code, 0);
    EXPECT_TRUE(valid);

    // Activity lists travel as {"list": [...]}.
    server.Set("/game/activity/getGroupDataOnce",
               DataServer::Ok(R"({"list":[{"userId":"u","alias":"A","score":3,"data":""}]})"));
    std::optional<std::vector<DataNet::ActivityGroupUserData>> users;
    done = false;
    DataNet::ActivityDao::GetGroupData({{5, 10}},
                                       [&](int c, auto u) { code = c, users = u, done = true; });
    FramesUntil([&] { return done; });
    ASSERT_TRUE(users);
    EXPECT_EQ((*users)[0].alias, "A");
    // The text is compared as a whole, so key order matters: the pair {5, 10} is lv 5 and count
    // 10, and count is written first.
    EXPECT_EQ(server.Last("/game/activity/getGroupDataOnce")->field("conditions"),
              R"({"list":[{"count":10,"lv":5}]})");
}

TEST_F(DataNetTest, ServerTimeFallsBackToNow) {
    UseServer();
    engine::Clock::Set(engine::Clock::FromDate(2026, 5, 1, 8, 0, 0));
    struct Case {
        const char* name;
        DataServer::Reply reply;
        int code;
        double time;
    };
    // The callback gets a usable time in each row: a readable text is parsed, the other two give
    // the engine clock. An unreadable time still reports code 0, and a server failure keeps its
    // code 7.
    for (const Case& c : {Case{"readable", DataServer::Ok("2026-12-24 18:30:05"), 0,
                               engine::Clock::FromDate(2026, 12, 24, 18, 30, 5)},
                          Case{"unreadable", DataServer::Ok("tomorrow"), 0, engine::Clock::Now()},
                          Case{"failure", DataServer::Code(7), 7, engine::Clock::Now()}}) {
        SCOPED_TRACE(c.name);
        server.Set("/game/data/getTime", c.reply);
        bool done = false;
        int code = -1;
        double t = 0;
        DataNetManager::GetDateTime([&](int cd, double s) { code = cd, t = s, done = true; });
        ASSERT_TRUE(FramesUntil([&] { return done; }));
        EXPECT_EQ(code, c.code);
        EXPECT_NEAR(t, c.time, 1.0); // the test clock moves with the frames
    }
    EXPECT_FALSE(server.Last("/game/data/getTime")->hasBody);
}

TEST_F(DataNetTest, SendViewSendsAnEmptyContactField) {
    UseServer();
    server.Set("/game/view/send", DataServer::Ok());
    int code = -1;
    DataNetManager::SendView("Fizzlepop", "hi", "", [&](int c) { code = c; });
    FramesUntil([&] { return code != -1; });
    EXPECT_EQ(code, 0);
    const auto seen = server.Last("/game/view/send");
    // The empty contact must stay in the form as an empty value. The comparison covers the order
    // of the fields too.
    EXPECT_EQ(
        seen->fields,
        (std::vector<std::pair<std::string, std::string>>{
            {"appId", "Fizzlepop"}, {"userId", "guest"}, {"content", "hi"}, {"contact", ""}}));
}

} // namespace
