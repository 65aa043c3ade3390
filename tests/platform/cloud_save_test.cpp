/*
 * Runs the cloud save helper against a local data server with scripted replies, then checks which
 * requests went out, what they carried and what the local save holds afterwards. A test scripts
 * the read and write paths, sets local progress, then either uploads as after a victory or fetches
 * and restores. The helper is a shared instance and the save is static state, so looped cases
 * rebuild the fixture between them. A restore uses the snapshot of the last good fetch, so a fetch
 * must finish before it.
 */
#include "platform/ZQ_SDKServerHelper.h"
#include "foundation/enums/M_Tool_Type.h"
#include "foundation/saved/OfferEnums.h"
#include "foundation/tuning/Vals.h"
#include "support/LocalServers.h"
#include "tests/platform/NetFixture.h"

using testsupport::DataServer;
using ZQ_SDK::SyncResult;

namespace {

constexpr const char* kGet = "/game/data/getData";
constexpr const char* kSet = "/game/data/setData";

// `extra` is spliced in before the closing brace, so it must start with a comma. LevelStars is a
// string holding a list, not a JSON array, and has five entries whatever the level.
std::string Snapshot(int level, int gold, const std::string& extra = "") {
    return R"({"LastLevel":)" + std::to_string(level) + R"(,"PlayerGold":)" + std::to_string(gold) +
           R"(,"ToolHammer":1,"ToolFlyBroom":2,"ToolMagicCap":3,)" +
           R"("LevelStars":"[3,2,3,1,1]")" + extra + "}";
}

class CloudSave : public NetFixture {
protected:
    // Only the write path gets a reply here; tests that read the cloud script kGet themselves.
    void SetUp() override {
        NetFixture::SetUp();
        server = std::make_unique<DataServer>();
        engine::Settings::Set("data_server_url", server->url());
        server->Set(kSet, DataServer::Ok());
    }
    ZQ_SDKServerHelper& H() { return ZQ_SDKServerHelper::Instance(); }
    void Login(const std::string& id = "fb-777") {
        M_GameData::SetFBID(id);
        Settle();
    }
    void Local(int level, int gold) {
        M_GameData::setLastLevel(level);
        M_GameData::SetPlayerGold(gold);
    }
    // Completion alone ends the wait, not success, so callers check syncResult() or gameData().
    // The callback writes to a local by reference and therefore has to run before this returns.
    void Fetch() {
        bool done = false;
        H().CheckPlayerDataFromServer([&] { done = true; });
        FramesUntil([&] { return done; });
    }
    // A victory's upload, run to its end.
    void Victory() {
        H().SetPlayerDataToServer();
        Settle();
    }
    // Replaced in every SetUp, which drops the scripted replies and starts the request counts from
    // zero.
    std::unique_ptr<DataServer> server;
};

TEST_F(CloudSave, GuestSendsNoCloudRequestButFeedbackGoesOut) {
    server->Set("/game/view/send", DataServer::Ok());
    Local(5, 100);
    Victory();
    EXPECT_EQ(server->Count(kGet) + server->Count(kSet), 0);
    H().SendComment("nice", 4);
    Settle();
    const auto seen = server->Last("/game/view/send");
    ASSERT_TRUE(seen);
    EXPECT_EQ(seen->field("contact"), "guest");
    EXPECT_EQ(seen->field("appId"), "Fizzlepop");
    EXPECT_EQ(seen->field("content"),
              "玩家等级: 5;设备：Desktop;语言：English;评星数: 4 ;反馈信息：nice");
    EXPECT_TRUE(Logged("提交评论成功"));
}

TEST_F(CloudSave, UploadComparesLevelThenGold) {
    struct Case {
        const char* name;
        int serverLevel, serverGold, localLevel, localGold;
        bool upload;
    };
    // Level decides first and gold only breaks a tie: 31 against 30 uploads despite 0 gold against
    // 900, while 31 against 32 does not despite 900 against 0.
    for (const Case& c : {Case{"server behind", 30, 900, 31, 0, true},
                          Case{"same level, more gold on the server", 31, 500, 31, 400, false},
                          Case{"same level, less gold on the server", 31, 400, 31, 500, true},
                          Case{"server ahead", 32, 0, 31, 900, false}}) {
        SCOPED_TRACE(c.name);
        // Rebuilt by hand so that each case counts requests from zero. The framework's own SetUp
        // and TearDown surround the loop, so the calls stay paired.
        TearDown();
        SetUp();
        Login();
        server->Set(kGet, DataServer::Ok(Snapshot(c.serverLevel, c.serverGold)));
        Local(c.localLevel, c.localGold);
        Victory();
        EXPECT_EQ(server->Count(kGet), 1);
        EXPECT_EQ(server->Count(kSet), c.upload ? 1 : 0);
        EXPECT_EQ(M_GameData::IsNewRecord(), c.upload);
        // Without an upload there is no kSet request to inspect.
        if (!c.upload) continue;
        const auto sent = server->Last(kSet);
        EXPECT_EQ(sent->field("userId"), "fb-777");
        EXPECT_EQ(sent->field("dataId"), "Data_Fizzlepop");
        // Once taken, the next victory uploads without asking first.
        Victory();
        // Counts run over both victories: still one read, but now two writes.
        EXPECT_EQ(server->Count(kGet), 1);
        EXPECT_EQ(server->Count(kSet), 2);
    }
}

TEST_F(CloudSave, NewRecordOnlyWhenTheUploadIsTaken) {
    // A short reply is no snapshot: upload; a refused upload sets nothing, for either result.
    struct Case {
        const char* name;
        std::string reply;
        DataServer::Reply set;
        bool newRecord;
    };
    // The first two replies count as no data; the third reaches the upload because its level 2 is
    // behind the local 9.
    for (const Case& c :
         {Case{"no data, taken", "null", DataServer::Ok(), true},
          Case{"no data, refused", "", DataServer::Code(5), false},
          Case{"server behind, refused", Snapshot(2, 0), DataServer::Http(500), false}}) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        Login();
        server->Set(kGet, DataServer::Ok(c.reply));
        server->Set(kSet, c.set);
        Local(9, 10);
        Victory();
        EXPECT_EQ(server->Count(kSet), 1);
        EXPECT_EQ(M_GameData::IsNewRecord(), c.newRecord);
        // Picks out the "null" and empty replies, with 4 and 0 characters; a snapshot is far
        // longer.
        if (c.reply.size() < 10) {
            EXPECT_EQ(H().syncResult(), SyncResult::NoData);
        }
    }
}

TEST_F(CloudSave, SnapshotHoldsTheSaveInItsKeyOrder) {
    Local(4, 250);
    M_GameData::setLevelStar(1, 3);
    M_GameData::setLevelStar(2, 2);
    M_GameData::setLevelStar(3, 3);
    M_GameData::ResetTool(M_Tool_Type::Hammer, 2);
    M_GameData::SetGoldenPigCoinNum(40);
    // Compared as text, so key order and quoting both matter. The two tool counts this test does
    // not set are read back from the save.
    EXPECT_EQ(
        H().GetGameData(),
        R"({"LastLevel":4,"PlayerGold":250,"ToolHammer":2,"ToolFlyBroom":)" +
            std::to_string(M_GameData::getToolCount(M_Tool_Type::FlyBroom)) +
            R"(,"ToolMagicCap":)" +
            std::to_string(M_GameData::getToolCount(M_Tool_Type::MagicCap)) +
            R"(,"LevelStars":"[3,2,3]","IsGoldPigBuy":"False","GoldenPigCoinNum":"40","OwnSkins":""})");
}

TEST_F(CloudSave, ReadingTheSnapshot) {
    ZQ_SDK::GameData d;
    std::string why;
    // Stars past LastLevel - 1 are dropped; the optional keys fall back.
    ASSERT_TRUE(ZQ_SDKServerHelper::ReadGameData(Snapshot(4, 7), d, &why)) << why;
    // Level 4 keeps 4 - 1 = 3 of the five stars.
    EXPECT_EQ(d.LevelStars, (std::vector<int>{3, 2, 3}));
    EXPECT_FALSE(d.IsGoldPigBuy);
    EXPECT_EQ(d.GoldenPigCoinNum, 0);
    EXPECT_EQ(d.OwnSkinsSaveInfoStr, "");
    // The optional values arrive as strings and are converted; `d` is reused, so they must also
    // replace the defaults from the first read.
    ASSERT_TRUE(ZQ_SDKServerHelper::ReadGameData(
        Snapshot(2, 7, R"(,"IsGoldPigBuy":"True","GoldenPigCoinNum":"12","OwnSkins":"a b")"), d,
        &why));
    EXPECT_TRUE(d.IsGoldPigBuy);
    EXPECT_EQ(d.GoldenPigCoinNum, 12);
    EXPECT_EQ(d.OwnSkinsSaveInfoStr, "a b");
    for (const char* bad : {R"({"LastLevel":3})", "[1,2]", R"({"LastLevel":"3","PlayerGold":1})"})
        EXPECT_FALSE(ZQ_SDKServerHelper::ReadGameData(bad, d, &why)) << bad;
}

TEST_F(CloudSave, RestoreKeepsIdAndVipAndRefusesWhatItCannotTrust) {
    Login();
    M_GameData::SetVIPState(VIPState::Subscribe);
    M_GameData::SetIsPlayAds(false);
    Local(3, 5);
    // A marker key that no snapshot carries: it survives a refused restore and disappears in a
    // successful one.
    engine::Prefs::SetInt("SomeTimer", 9);

    // Before any fetch: refused, nothing changed.
    bool ok = true;
    // `ok` starts as the opposite of the expected result, so a callback that never ran would fail
    // the test. No frames run before the check, so the answer must come within the call.
    H().SyncPlayerData([&](bool r) { ok = r; });
    EXPECT_FALSE(ok);
    EXPECT_EQ(M_GameData::getLastLevel(), 3);

    // A snapshot that is no playable save: refused before anything is deleted.
    Vals::Inst()._totalLevelCount = 100;
    // With 100 levels, 0 and 102 are out of range, and gold may not be negative. The last save has
    // the two stars level 3 calls for, so it is the star value 4 that gets it refused.
    for (const std::string& bad :
         {Snapshot(0, 5), Snapshot(102, 5), Snapshot(5, -1),
          std::string(R"({"LastLevel":3,"PlayerGold":1,"ToolHammer":0,"ToolFlyBroom":0,)"
                      R"("ToolMagicCap":0,"LevelStars":"[4,1]"})")}) {
        SCOPED_TRACE(bad);
        server->Set(kGet, DataServer::Ok(bad));
        Fetch();
        // These snapshots read without error, so the fetch succeeds and the refusal comes from
        // SyncPlayerData.
        ASSERT_EQ(H().syncResult(), SyncResult::SyncSuccess);
        ok = true;
        H().SyncPlayerData([&](bool r) { ok = r; });
        EXPECT_FALSE(ok);
        EXPECT_EQ(M_GameData::getLastLevel(), 3);
        EXPECT_EQ(engine::Prefs::GetInt("SomeTimer", 0), 9);
    }

    server->Set(kGet, DataServer::Ok(Snapshot(4, 600, R"(,"GoldenPigCoinNum":"8")")));
    Fetch();
    ok = false;
    H().SyncPlayerData([&](bool r) { ok = r; });
    EXPECT_TRUE(ok);
    EXPECT_EQ(M_GameData::getLastLevel(), 4);
    EXPECT_EQ(M_GameData::GetPlayerGold(), 600);
    EXPECT_EQ(M_GameData::getToolCount(M_Tool_Type::MagicCap), 3);
    EXPECT_EQ(M_GameData::getLevelStar(2), 2);
    EXPECT_EQ(M_GameData::GetGoldenPigCoinNum(), 8);
    // The id, VIP state and ads flag are not in the snapshot, so they must be carried across the
    // deletion that removes SomeTimer.
    EXPECT_EQ(M_GameData::GetFBID(), "fb-777");
    EXPECT_EQ(M_GameData::PlayerFBID(), "fb-777");
    EXPECT_EQ(M_GameData::GetVIPState(), VIPState::Subscribe);
    EXPECT_FALSE(M_GameData::GetIsPlayAds());
    EXPECT_FALSE(engine::Prefs::HasKey("SomeTimer"));
    Settle();
}

TEST_F(CloudSave, AFailedFetchKeepsTheLastGoodSnapshot) {
    Login();
    server->Set(kGet, DataServer::Ok(Snapshot(6, 1)));
    Fetch();
    server->Set(kGet, DataServer::Ok(R"({"LastLevel":99, "PlayerGold":"x"})")); // does not read
    Fetch();
    EXPECT_EQ(H().syncResult(), SyncResult::SyncSuccess);
    // Still the level from the first fetch, not the 99 of the unreadable reply.
    EXPECT_EQ(H().gameData().LastLevel, 6);
    server->Set(kGet, DataServer::Code(3));
    Fetch();
    EXPECT_EQ(H().gameData().LastLevel, 6);
}

TEST_F(CloudSave, AccountValuesStayOutOfTheLog) {
    server->Set("/game/view/send", DataServer::Ok());
    server->Set(kGet, DataServer::Ok(Snapshot(2, 1)));
    Login("fb-secret-42");
    H().Init();
    Local(4, 5);
    Victory();
    H().SendComment("hello", 5);
    Settle();
    // Shows that the id really was in use and sent, so its absence from the log means something.
    EXPECT_EQ(server->Last("/game/view/send")->field("contact"), "fb-secret-42");
    for (const auto& line : capture->lines()) {
        EXPECT_EQ(line.text.find("fb-secret-42"), std::string::npos) << line.text;
        EXPECT_EQ(line.text.find("LevelStars"), std::string::npos) << line.text;
    }
    // The login line must still be logged up to the '#'; the loop above ensures that what follows
    // is not the plain id.
    EXPECT_TRUE(Logged("初始化登录服务器：#"));
}

} // namespace
