// The title's version check, its update prompt, the save comparison's result and the cloud-sync
// prompt (keep, reset for another account, take over; one request; a late answer).
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>
#include <thread>

#include "engine/Android.h"
#include "engine/App.h"
#include "engine/Clock.h"
#include "engine/Debug.h"
#include "engine/Engine.h"
#include "engine/Prefs.h"
#include "engine/Resources.h"
#include "engine/Scene.h"
#include "engine/Ui.h"
#include "engine/WebRequest.h"
#include "foundation/helpers/Glb.h"
#include "foundation/saved/M_GameData.h"
#include "foundation/saved/OfferEnums.h"
#include "platform/Aux_PlatformAndroid.h"
#include "platform/DataExecuteType.h"
#include "platform/DataNetManager.h"
#include "platform/VersionDao.h"
#include "support/LocalServers.h"
#include "platform/ZQ_SDKServerHelper.h"
#include "support/Frames.h"
#include "ui/GameToast.h"
#include "ui/PopupCanvas_Sync.h"
#include "ui/TilteManager.h"
#include "ui/UpdateManager.h"

using testkit::Frames;

namespace {

// Builds a title over empty saves and a fixed date, with a counter in place of the title scene.
// Sync requests go to the helper singleton, which records them and holds the answer until a test
// calls AnswerSync, so a test decides how many frames pass before it. Tests that loop over cases
// call SetUp again for each case, so everything a case can change has to be put back there.
class TitlePrompts : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Engine::Reset();
        engine::Debug::SetEnabled(false);
        engine::Prefs::OpenInMemory();
        M_GameData::ResetRuntimeValues();
        engine::Clock::Set(engine::Clock::FromDate(2026, 3, 10, 12, 0, 0));
        DataNetManager::ResetForTests();
        // The helper outlives a test. SyncRequests counts over this whole list, so calls left from
        // an earlier case would be counted again.
        ZQ_SDKServerHelper::Instance().calls.clear();
        ZQ_SDKServerHelper::Instance().pendingSync = nullptr;
        ZQ_SDKServerHelper::Instance().holdSyncForTests = true;
        titleLoads = 0;
        engine::SceneManager::Register(0, "TitleScene", [this] { ++titleLoads; });
        title = &engine::GameObject::Create("Title").AddComponent<TilteManager>();
    }
    void TearDown() override {
        engine::Engine::Reset();
        engine::Settings::Unset("data_server_url");
        DataNetManager::ResetForTests();
    }
    // Frames (with real time passing) until the predicate holds or 5 s went by.
    static bool FramesUntil(const std::function<bool()>& done) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        // The local server answers in real time, not in engine time. The deadline therefore uses
        // the steady clock, and each tick is followed by a short sleep that gives the reply time
        // to arrive.
        while (!done() && std::chrono::steady_clock::now() < end) {
            engine::Engine::Tick(1.0f / 60.0f);
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        // Asks once more, so a result that came with the very last tick still counts.
        return done();
    }
    static int SyncRequests() {
        int n = 0;
        for (const auto& c : ZQ_SDKServerHelper::Instance().calls)
            n += c.name == "SyncPlayerData" ? 1 : 0;
        return n;
    }
    // Opens the prompt from its template and runs one frame, so its start-up is done before a test
    // reads the text or presses a button.
    static PopupCanvas_Sync* OpenSync() {
        PopupCanvas_Sync::RegisterTemplate();
        auto* s = engine::Instantiate(*engine::Resources::FindTemplate(PopupCanvas_Sync::kTemplate))
                      .GetComponent<PopupCanvas_Sync>();
        Frames(1);
        return s;
    }
    TilteManager* title = nullptr;
    int titleLoads = 0;
};

TEST_F(TitlePrompts, VersionCheckAsksOncePerOutdatedVersion) {
    const std::string version = engine::Application::version();
    const std::string path = "/game/version/checkVersion";
    using testsupport::DataServer;
    struct Case {
        const char* name;
        DataServer::Reply reply;
        bool prompt;
    };
    // Error code 7 and the answer "True" bring no prompt; "false" does.
    for (const Case& c :
         {Case{"failed", DataServer::Code(7), false}, Case{"valid", DataServer::Ok("True"), false},
          Case{"outdated", DataServer::Ok("false"), true}}) {
        SCOPED_TRACE(c.name);
        // A new server for each case starts its request count at zero. It lives until the end of
        // the loop body, so it is still there when TearDown removes its address from the settings.
        DataServer server;
        server.Set(path, c.reply);
        engine::Settings::Set("data_server_url", server.url());
        SetUp();
        title->UpdateNewVersion();
        ASSERT_TRUE(FramesUntil([&] { return server.Count(path) == 1; }));
        const auto seen = server.Last(path);
        EXPECT_EQ(seen->field("appId"), "com.fizzlepop.free");
        EXPECT_EQ(seen->field("version"), version);
        // The server counts a request when it arrives, which is before the client has handled the
        // reply. Waiting until no request is open, and then two frames more, gives the prompt time
        // to appear.
        FramesUntil([] { return engine::WebRequest::openCount() == 0; });
        Frames(2);
        EXPECT_EQ(engine::GameObject::FindObjectOfType<UpdateManager>() != nullptr, c.prompt);
        // The saved version is the mark that the prompt was shown; it stays empty after a failed
        // check or a valid version, so those are asked again.
        EXPECT_EQ(engine::Prefs::GetString("UpdateNewVersionCheck", ""), c.prompt ? version : "");
        // The next check asks again unless the prompt was shown for this version.
        title->UpdateNewVersion();
        // These frames let a second request open. Without them the wait below could end at once,
        // because nothing would be open yet.
        Frames(3);
        FramesUntil([] { return engine::WebRequest::openCount() == 0; });
        EXPECT_EQ(server.Count(path), c.prompt ? 1 : 2);
        TearDown();
    }
}

TEST_F(TitlePrompts, UpdatePromptOpensTheStoreAndCloses) {
    // Hands the title an "outdated" result directly, so no server is needed here.
    title->GetNewVersion(0, false);
    Frames(2);
    UpdateManager* u = engine::GameObject::FindObjectOfType<UpdateManager>();
    ASSERT_NE(u, nullptr);
    // Drops the calls made so far, so the single startActivity expected below can come from the
    // button alone.
    engine::android::ClearCalls();
    u->OnButtonClick(*u->Button_Update);
    const auto calls = engine::android::CallsTo("startActivity");
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(std::get<std::string>(calls[0].args[1]), "market://details?id=com.fizzlepop.free");
    EXPECT_EQ(std::get<std::string>(calls[0].args[2]), "com.android.vending");
    EXPECT_FALSE(u->isEnd) << "the prompt stays open";
    u->OnButtonClick(*u->Button_Close);
    // 90 frames are 1.5 s, enough for the closing prompt to be destroyed.
    Frames(90);
    EXPECT_EQ(engine::GameObject::FindObjectOfType<UpdateManager>(), nullptr);
}

// Compares the save's owner, PlayerFBID, with the logged-in account, "me". A save owned by "other"
// is wiped by No and then belongs to "me"; one owned by "me" or by nobody keeps its progress.
TEST_F(TitlePrompts, NoResetsAnotherAccountsSaveAndKeepsOurOwn) {
    struct Case {
        const char* owner;
        bool reset;
    };
    for (const Case c : {Case{"other", true}, Case{"me", false}, Case{"", false}}) {
        SCOPED_TRACE(c.owner);
        SetUp();
        M_GameData::SetFBID("me");
        M_GameData::PlayerFBID(c.owner);
        M_GameData::SetVIPState(VIPState::Subscribe);
        M_GameData::IsNewRecord(true);
        // Serves as the marker of old progress: the key is gone after a reset and still there
        // otherwise.
        engine::Prefs::SetInt("Dazev3_LastLevel", 30);
        PopupCanvas_Sync* s = OpenSync();
        // rfind with position 0 tests for a prefix, so this checks that the other-account wording
        // appears in the reset case and in no other.
        EXPECT_EQ(s->Text_Content->text.rfind("We’ve found you", 0) == 0, c.reset);
        s->ClickButtonNO();
        EXPECT_EQ(engine::Prefs::HasKey("Dazev3_LastLevel"), !c.reset);
        // The login and the subscription survive both paths, and the new-record flag is cleared on
        // both.
        EXPECT_EQ(M_GameData::GetFBID(), "me");
        EXPECT_EQ(M_GameData::GetVIPState(), VIPState::Subscribe);
        EXPECT_FALSE(M_GameData::IsNewRecord());
        if (c.reset) {
            EXPECT_EQ(M_GameData::PlayerFBID(), "me");
            EXPECT_TRUE(M_GameData::IsPrivacyProvided());
            EXPECT_FALSE(M_GameData::GetIsPlayAds());
        }
        EXPECT_TRUE(s->isEnd);
    }
}

TEST_F(TitlePrompts, YesSendsOneRequestAndSuccessReloadsTheTitle) {
    PopupCanvas_Sync* s = OpenSync();
    s->ClickButtonYES();
    // One second at 60 frames a second, well inside the 3 s during which a second press is
    // refused.
    Frames(60);
    s->ClickButtonYES(); // within 3 s: refused
    EXPECT_EQ(SyncRequests(), 1);
    EXPECT_EQ(s->Text_Content->text, "Please wait a moment...");
    // The held answer is delivered inside this call, so the text can be checked without running a
    // frame. The title reload comes later, within the next 40 frames.
    ZQ_SDKServerHelper::Instance().AnswerSync(true);
    EXPECT_EQ(s->Text_Content->text, "Success! Enjoy yourself!");
    Frames(40);
    EXPECT_EQ(titleLoads, 1);
}

TEST_F(TitlePrompts, LateAnswersAfterTheTimeOut) {
    // A failure in time, a success after the time-out (prompt still closing, and gone).
    struct Case {
        const char* name;
        int framesBeforeAnswer;
        bool ok;
        const char* text;
        int loads;
    };
    // The time-out falls at 180 frames, or 3 s. 30 frames answer in time, 190 come just after it
    // while the prompt is still closing, and 400 come after it is gone. A null text stands for a
    // prompt that no longer exists.
    for (const Case c : {Case{"fail", 30, false, "Fail to synchronize!", 0},
                         Case{"late success, closing", 190, true, "Success! Enjoy yourself!", 1},
                         Case{"late success, gone", 400, true, nullptr, 1}}) {
        SCOPED_TRACE(c.name);
        SetUp();
        PopupCanvas_Sync* s = OpenSync();
        // The prompt may be destroyed during the wait, so the raw pointer is not used after it;
        // the Ref tells whether the object is still there.
        engine::Ref<PopupCanvas_Sync> ref(s);
        s->ClickButtonYES();
        Frames(c.framesBeforeAnswer);
        if (c.framesBeforeAnswer > 180) {
            EXPECT_EQ(engine::GameObject::FindObjectOfType<PopupCanvas_Sync>() == nullptr,
                      c.text == nullptr);
        }
        // A late success still reloads the title, even with no prompt left to show the text.
        ZQ_SDKServerHelper::Instance().AnswerSync(c.ok);
        if (c.text) {
            ASSERT_TRUE(ref);
            EXPECT_EQ(ref->Text_Content->text, c.text);
        }
        Frames(40);
        EXPECT_EQ(titleLoads, c.loads);
    }
}

// Runs the three results one after another on the same title. Keeping the current data gives an
// unowned save to the logged-in account, a new game wipes the progress but keeps the subscription
// state, and syncing opens the prompt.
TEST_F(TitlePrompts, DataReadyResults) {
    M_GameData::SetFBID("me");
    M_GameData::PlayerFBID("");
    title->OnDataReady(DataExecuteType::KeyCurrentData);
    EXPECT_EQ(M_GameData::PlayerFBID(), "me");
    ASSERT_TRUE(title->_toast);
    EXPECT_EQ(title->_toast->_text, "Data ready!\r\nYou can save your progress now!");
    engine::Prefs::SetInt("Dazev3_LastLevel", 12);
    M_GameData::SetVIPState(VIPState::Cancelled_Subscription);
    title->OnDataReady(DataExecuteType::StartANewGame);
    EXPECT_FALSE(engine::Prefs::HasKey("Dazev3_LastLevel"));
    EXPECT_EQ(M_GameData::GetVIPState(), VIPState::Cancelled_Subscription);
    EXPECT_FALSE(M_GameData::GetIsPlayAds());
    EXPECT_TRUE(M_GameData::IsPrivacyProvided());
    EXPECT_FALSE(M_GameData::IsFirstOpenGame());
    EXPECT_EQ(title->_toast->_text, "Data ready!\r\nYou will start a new game!");
    title->OnDataReady(DataExecuteType::SyncServerData);
    EXPECT_NE(engine::GameObject::FindObjectOfType<PopupCanvas_Sync>(), nullptr);
}

// The social login keeps the title that asked for it, to hand it the login's result.
TEST_F(TitlePrompts, TheSocialLoginKeepsTheTitleThatAsked) {
    M_GameData::SetFBID("fb-1");
    // Logging out empties the saved account and stores the title in the platform singleton. The
    // login result below is delivered to that stored title, so it has to be alive then.
    Aux_PlatformAndroid::FBLogOut(title);
    EXPECT_EQ(Glb<Aux_PlatformAndroid>::Inst().m_titleManager.get(), title);
    EXPECT_EQ(M_GameData::GetFBID(), "");
    Aux_PlatformAndroid::onSocialLoggedin(true); // the title takes the result (and ignores it)
}

} // namespace
