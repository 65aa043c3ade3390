/*
 * Sends sample requests by hand and logs what comes back. Start sets the player id that later
 * requests carry; after that Update watches the switches, while the Test methods wait to be called
 * from elsewhere. The answers arrive in callbacks on later frames, so log lines can appear well
 * after the switch was set. The callbacks capture nothing and do not touch this component, so an
 * answer may arrive after it is gone.
 */
#include "platform/DataNetTest.h"

#include "engine/App.h"
#include "engine/Debug.h"
#include "platform/ActivityDao.h"
#include "platform/DataNetManager.h"
#include "platform/UserInfoDao.h"
#include "platform/VersionDao.h"

namespace DataNet {

namespace {

void LogCode(const std::string& what, int code) {
    engine::Debug::Log(what + ":" + std::to_string(code));
}

} // namespace

void DataNetTest::Start() {
    DataNetManager::Login(userId);
}

void DataNetTest::Update() {
    // The switch is cleared before the request goes out, otherwise the next frame would send it
    // again. The switches below follow the same pattern, and several set in one frame are all
    // served in it.
    if (debugGetData) {
        debugGetData = false;
        DataNetManager::GetData("test", [](int code, const std::optional<std::string>& msg) {
            LogCode("GetData", code);
            (void)msg; // stored data stays out of the log
        });
    }
    if (debugSetData) {
        debugSetData = false;
        DataNetManager::SetData("test", "test data", [](int code) { LogCode("SetData", code); });
    }
    if (debugGetDateTime) {
        debugGetDateTime = false;
        DataNetManager::GetDateTime([](int code, double t) {
            // The cast drops the fraction, so the log shows whole seconds.
            engine::Debug::Log("GetDateTime:" + std::to_string(code) + " " +
                               std::to_string(static_cast<long long>(t)));
        });
    }
    if (debugSendView) {
        debugSendView = false;
        DataNetManager::SendView(engine::Application::productName(), "test view", "",
                                 [](int code) { LogCode("SendView", code); });
    }
    if (debug) {
        debug = false;
        UserInfoDao::GetAlias([](int code, const std::optional<std::string>& alias) {
            // A missing alias logs as an empty text after the code, the same as an alias that is
            // empty.
            engine::Debug::Log("GetAlias:" + std::to_string(code) + " " + alias.value_or(""));
        });
    }
    if (debugCheckVersion) {
        debugCheckVersion = false;
        VersionDao::Check(engine::Application::productName(), engine::Application::version(),
                          [](int code, bool valid) {
                              engine::Debug::Log("CheckVersion:" + std::to_string(code) + " " +
                                                 (valid ? "True" : "False"));
                          });
    }
}

void DataNetTest::TestActivityInfo() {
    ActivityDao::GetActivityInfo([](int code, std::optional<ActivityInfoEntity> info) {
        engine::Debug::Log("GetActivityInfo:" + std::to_string(code) +
                           (info ? " " + nlohmann::json(*info).dump() : std::string()));
    });
}

// Starts its requests one after another without waiting for any answer. Nothing here makes
// GetUserData wait for the writes above it, so its level need not be the 2 just sent.
void DataNetTest::TestActivityUserData() {
    ActivityDao::SetUserAllData(1, 100, "test", [](int code) { LogCode("SetUserAllData", code); });
    ActivityDao::SetUserScore(200, [](int code) { LogCode("SetUserScore", code); });
    ActivityDao::SetUserLv(2, [](int code) { LogCode("SetUserLv", code); });
    ActivityDao::ReceiveGift([](int code) { LogCode("ReceiveGift", code); });
    ActivityDao::GetUserData([](int code, std::optional<ActivityUserDataEntity> data) {
        engine::Debug::Log("GetUserData:" + std::to_string(code) +
                           (data ? " lv " + std::to_string(data->lv) : std::string()));
    });
    ActivityDao::GetGroupData({{1, 10}}, [](int code, auto users) {
        // A missing list counts as 0 users, so the code has to be read along with the number.
        engine::Debug::Log("GetGroupData:" + std::to_string(code) + " " +
                           std::to_string(users ? users->size() : 0));
    });
}

void DataNetTest::TestSetAlias() {
    UserInfoDao::SetAlias("tester", [](int code) { LogCode("SetAlias", code); });
}

} // namespace DataNet
