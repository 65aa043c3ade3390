// The debug console, the frame-rate label, the language switch and the iOS bridges with the
// purchase test screen.
#include <gtest/gtest.h>

#include "engine/Android.h"
#include "engine/Debug.h"
#include "engine/Engine.h"
#include "engine/Prefs.h"
#include "engine/Resources.h"
#include "engine/Ui.h"
#include "foundation/saved/M_GameData.h"
#include "foundation/text/LanguageUtil.h"
#include "platform/DebugConsole.h"
#include "platform/FPS2.h"
#include "platform/LanguageTest.h"
#include "platform/MetaBridge.h"
#include "platform/ZQ_SDK_IAPManager.h"
#include "platform/testIAP.h"
#include "ui/GameToast.h"

namespace {

// Each test gets an empty engine, preferences held in memory and a console it can write to.
// Console and template outlive a test object, so SetUp and TearDown both reset them; otherwise
// lines logged by one test could show up in the next.
class DebugTools : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Engine::Reset();
        engine::Prefs::OpenInMemory();
        DebugConsole::RegisterTemplate(true);
        DebugConsole::ResetForTests();
    }
    void TearDown() override {
        DebugConsole::RegisterTemplate(false);
        DebugConsole::ResetForTests();
        engine::Engine::Reset();
    }
    // Time passes in fixed steps of 1/60 s without real waiting, so Frames(300) is 5 s of engine
    // time.
    static void Frames(int n) {
        for (int i = 0; i < n; ++i)
            engine::Engine::Tick(1.0f / 60);
    }
};

// ---- console --------------------------------------------------------------------------------

TEST_F(DebugTools, ConsoleKeepsTheLastTwentyTaggedLines) {
    for (int i = 1; i <= 21; ++i)
        DebugConsole::log("line " + std::to_string(i), engine::Color{1, 0.5f, 0, 1}, false);
    DebugConsole* con = DebugConsole::Con();
    ASSERT_TRUE(con);
    EXPECT_EQ(con->gameObject().name, "DebugConsole");
    EXPECT_EQ(con->_log.substr(0, con->_log.find('\n')), "<color=#ff7f00ff>line 2</color>");
    EXPECT_EQ(con->_log.substr(con->_log.rfind('\n') + 1), "<color=#ff7f00ff>line 21</color>");
    EXPECT_EQ(std::count(con->_log.begin(), con->_log.end(), '\n'), 19);
    ASSERT_TRUE(con->_text);
    EXPECT_EQ(con->_text->text, con->_log);

    // A see-through colour shows opaque white; cls clears first; clear() empties.
    DebugConsole::log("ghost", engine::Color{0, 0, 0, 0}, true);
    EXPECT_EQ(con->_log, "<color=#ffffffff>ghost</color>");
    DebugConsole::clear();
    EXPECT_EQ(con->_log, "");
}

TEST_F(DebugTools, WithoutAConsoleTheTemplateIsReadOnce) {
    DebugConsole::RegisterTemplate(false);
    DebugConsole::ResetForTests();
    int builds = 0;
    engine::Resources::RegisterTemplate(DebugConsole::kTemplatePath, [&](engine::GameObject& root) {
        ++builds;
        root.AddComponent<DebugConsole>()._isOn = false;
    });
    DebugConsole::log("a", engine::Color{1, 1, 1, 1}, false);
    DebugConsole::clear();
    DebugConsole::log("b", engine::Color{1, 1, 1, 1}, true);
    EXPECT_EQ(DebugConsole::Con(), nullptr);
    // Two log calls, a clear and Con() all look for the console, yet the template is built once:
    // finding none is remembered instead of being tried again with each line.
    EXPECT_EQ(builds, 1);
}

TEST_F(DebugTools, ConsoleLinesAreCleaned) {
    struct Case {
        std::string raw, shown;
    };
    // A payload after "Purchase|" is replaced by its size: [{"token":"abc"}] has 17 characters. In
    // other text the values of secret fields turn into ***, also with spaces around the colon or
    // an escaped quote inside. A value that never closes is cut off, and a field name without a
    // colon is left alone. Line breaks become spaces, since breaks separate the lines of the log.
    for (const Case& c : {
             Case{"Purchase|[{\"token\":\"abc\"}]", "Purchase|(17 bytes)"},
             Case{R"(iap ok {"productID":"coin","receipt":"R1","signature" : "S\"2"})",
                  R"(iap ok {"productID":"coin","receipt":"***","signature" : "***"})"},
             Case{R"({"purchaseToken":"t0k","developerPayload":"p"})",
                  R"({"purchaseToken":"***","developerPayload":"***"})"},
             Case{"two\nlines\r", "two lines "},
             Case{R"({"token":"unclosed)", R"({"token":)"},
             Case{R"(plain "token" word)", R"(plain "token" word)"},
         })
        EXPECT_EQ(DebugConsole::Clean(c.raw), c.shown) << c.raw;
    DebugConsole::log(R"({"receipt":"R"})", engine::Color{1, 1, 1, 1}, false);
    EXPECT_EQ(DebugConsole::Con()->_log, R"(<color=#ffffffff>{"receipt":"***"}</color>)");
}

// ---- frame-rate label -----------------------------------------------------------------------

TEST_F(DebugTools, FrameRateShowsZeroForTheFirstHalfSecond) {
    engine::GameObject& go = engine::GameObject::Create("FPS");
    auto& text = go.AddComponent<engine::Text>();
    go.AddComponent<FPS2>();
    Frames(2);
    EXPECT_EQ(text.text, "FPS:0.00");
    // 2 + 27 = 29 frames are 0.483 s, short of the half second. The 4 frames after that bring it
    // to 0.55 s, and the first measured rate is shown.
    Frames(27); // 0.48 s
    EXPECT_EQ(text.text, "FPS:0.00");
    Frames(4);
    ASSERT_EQ(text.text.substr(0, 4), "FPS:");
    const float fps = std::stof(text.text.substr(4));
    EXPECT_TRUE(fps > 55 && fps < 65) << text.text; // frames at 1/60 s
}

TEST_F(DebugTools, LanguageSwitchRunsOnceWhenAsked) {
    LanguageUtil::ResetInstance();
    LanguageUtil::instance().SetLanguageType(LanguageType::English);
    engine::GameObject& go = engine::GameObject::Create("LanguageTest");
    LanguageTest& test = go.AddComponent<LanguageTest>();
    test.key = "goldPig.openTip";
    test.language = LanguageType::SimpleChinese;
    engine::Debug::Capture log;
    // With debug still false these frames must change nothing: the flag starts the switch, not the
    // other fields. It lowers itself afterwards, so one request gives one switch.
    Frames(2);
    EXPECT_EQ(LanguageUtil::instance().languageType(), LanguageType::English);
    test.debug = true;
    Frames(2);
    EXPECT_FALSE(test.debug);
    EXPECT_EQ(LanguageUtil::instance().languageType(), LanguageType::SimpleChinese);
    EXPECT_FALSE(LanguageUtil::instance().GetUI("goldPig.openTip").empty());
    EXPECT_TRUE(log.Contains("key:" + LanguageUtil::instance().GetUI("goldPig.openTip"),
                             engine::Debug::Level::Log));
    // The language lives in a shared instance, so it is put back for the tests that follow.
    LanguageUtil::instance().SetLanguageType(LanguageType::English);
}

// ---- iOS bridges and the purchase test screen ------------------------------------------------

TEST_F(DebugTools, MetaBridgeJsonAndCodes) {
    engine::Debug::Capture log;
    EXPECT_EQ(MetaBridge::JsonStr("page", "main", "n"), "");
    EXPECT_TRUE(log.ContainsError("JsonStr Error: JsonStr requires an even number of arguments!"));
    // Arguments are read as pairs of name and value, and numbers are written as JSON strings. An
    // odd count gives an empty text and an error in the log.
    EXPECT_EQ(MetaBridge::JsonStr("ID", 7, "golds", 1.5f), R"({"ID":"7","golds":"1.5"})");
    // The codes travel as plain numbers, as in the "5,true" of the next test, so a changed value
    // would break the match with the other side. 0x100004 is 1048576 + 4, built on the same step
    // that KX_SHARE_TO takes 13 times.
    EXPECT_EQ(KX_HAS_BANNER, 5);
    EXPECT_EQ(KX_HAS_INTERSTITIAL_GIFT, 0x100004);
    EXPECT_EQ(KX_SHARE_TO, 13 * 1048576 + 5);
    EXPECT_EQ(KX_VN_UMENG_GOLDCOST, 134217744);
    EXPECT_EQ(KX_INIT_PLUGIN, 1118481);

    MetaBridge& bridge = MetaBridge::GetInstance();
    EXPECT_EQ(bridge.gameObject().name, "MetaBridgeGo");
    // Creating the bridge already sends one message, so tests that count queries clear sent first.
    ASSERT_EQ(bridge.sent.size(), 1u);
    EXPECT_EQ(bridge.sent[0].first, KX_SET_ICON);
    EXPECT_EQ(bridge.invokeMeta(KX_SHOW_BANNER, ""), "");
}

TEST_F(DebugTools, MetaBridgeKeepsAvailabilityAndAsksAgainLater) {
    MetaBridge& bridge = MetaBridge::GetInstance();
    Frames(300); // 5 s of engine time
    bridge.sent.clear();
    // The text before the first comma is the code, here KX_HAS_BANNER, and the rest is the value.
    // That is why "999,hello,world" below is logged with hello,world in one piece.
    bridge.invokeMetaCallback("5,true");
    EXPECT_TRUE(bridge.Has_Banner);
    EXPECT_TRUE(bridge.IfHasAds(KX_HAS_BANNER));
    EXPECT_TRUE(bridge.sent.empty()) << "no query while a banner is there";

    // Not there: asked again when the last check lies more than 1 s back (video).
    EXPECT_FALSE(bridge.IfHasAds(KX_HAS_VIDEO));
    ASSERT_EQ(bridge.sent.size(), 1u);
    EXPECT_EQ(bridge.sent[0], (std::pair<int, std::string>{KX_HAS_VIDEO, R"({"page":"main"})"}));
    EXPECT_FALSE(bridge.IfHasAds(KX_HAS_VIDEO));
    EXPECT_EQ(bridge.sent.size(), 1u) << "checked a moment ago";

    // "false" asks again 5 s later, three times at most.
    bridge.sent.clear();
    // 301 frames are 5.02 s, just past the delay. The first three "false" answers each lead to one
    // query; the fourth leads to none and the counter is back at 0.
    for (int i = 0; i < 4; ++i) {
        bridge.invokeMetaCallback(std::to_string(KX_HAS_NATIVE) + ",false");
        Frames(301);
    }
    EXPECT_EQ(bridge.sent.size(), 3u);
    EXPECT_EQ(bridge.CheckTimes_Native, 0);

    engine::Debug::Capture log;
    bridge.invokeMetaCallback("999,hello,world");
    EXPECT_TRUE(log.Contains("[未处理的回传消息 ]999/hello,world", engine::Debug::Level::Log));
    EXPECT_FALSE(bridge.IfHasAds(12345));
}

TEST_F(DebugTools, StoreBridgeIsInertAndBuysOneAtATime) {
    M_GameData::SetVIPState(VIPState::Cancelled_Subscription);
    ZQ_SDK_IAPManager& store = ZQ_SDK_IAPManager::GetInstance();
    EXPECT_EQ(store.gameObject().name, "ZQ_SDK_IAPManager");
    store.GetNonConsumeList();
    EXPECT_EQ(store._VIPState, VIPState::Cancelled_Subscription);

    engine::Debug::Capture log;
    int ok = 0, failed = 0;
    // Raised by hand to stand for a purchase in progress. Buy must then end in a toast and run
    // neither callback.
    store.isBuying = true;
    store.Buy(
        "coin100", [&] { ++ok; }, [&] { ++failed; });
    EXPECT_FALSE(log.ContainsError("BuyProduct")) << "no native call while a purchase runs";
    GameToast* toast = engine::GameObject::FindObjectOfType<GameToast>();
    ASSERT_TRUE(toast);
    EXPECT_EQ(toast->_text, ZQ_SDK_IAPManager::kBusyToast);
    EXPECT_EQ(ok + failed, 0);

    // With no native store a purchase fails at once, and the next may start.
    store.isBuying = false;
    store.Buy(
        "coin100", [&] { ++ok; }, [&] { ++failed; });
    EXPECT_TRUE(log.ContainsError("BuyProduct"));
    EXPECT_EQ(failed, 1);
    EXPECT_FALSE(store.isBuying);
    // ProvideContent is the way a success arrives: it runs callBackSuccess and lowers isBuying,
    // without which the next Buy would be turned away.
    store.isBuying = true;
    store.callBackSuccess = [&] { ++ok; };
    store.ProvideContent("coin100");
    EXPECT_EQ(ok, 1);
    EXPECT_FALSE(store.isBuying);
    store.GetiOSVersion("yes");
    EXPECT_TRUE(store.iOS7);
}

TEST_F(DebugTools, PurchaseTestScreenBuysEachProductInTurn) {
    // The record of calls is shared, so it is emptied before the counts below.
    engine::android::ClearCalls();
    engine::GameObject& go = engine::GameObject::Create("TestIAP");
    testIAP& screen = go.AddComponent<testIAP>();
    screen.SKU_consumes = {"a", "b"};
    screen.SKU_noconsumes = {"b", "c"};
    Frames(1);
    // The first frame merges both lists in order and keeps b once, hence three AddIapItems calls.
    // The four clicks then walk a, b, c and wrap around to a.
    EXPECT_EQ(screen.sku_list, (std::vector<std::string>{"a", "b", "c"}));
    EXPECT_EQ(engine::android::CallsTo("AddIapItems").size(), 3u);
    EXPECT_EQ(engine::android::CallsTo("InitSDK").size(), 1u);
    for (int i = 0; i < 4; ++i)
        screen.OnClick();
    std::vector<std::string> bought;
    for (const auto& c : engine::android::CallsTo("IapBuy"))
        bought.push_back(std::get<std::string>(c.args.at(0)));
    EXPECT_EQ(bought, (std::vector<std::string>{"a", "b", "c", "a"}));
}

} // namespace
