/*
 * Drives the Android layer from the game's side: calls made on the activity or on the notification
 * class are recorded and answered by the desktop SDK, and the answers come back as texts posted to
 * a named object. A Receiver on that object copies each JavaCall text, with its frame and its
 * stage, into vectors of the fixture. A test usually scripts the shared sdk() state, makes a call,
 * ticks frames and compares what was collected. Answers arrive in a tick and not inside the call,
 * so Frames has to come between a call and the check of its answer. Engine, layer and application
 * state is global, so it is reset before and after each test.
 */
#include "engine/Android.h"
#include "engine/App.h"
#include "engine/Debug.h"
#include "engine/Engine.h"
#include "engine/Object.h"
#include "engine/Time.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstdint>
#include <map>
#include <string>
#include <vector>

using namespace engine;
namespace an = engine::android;

namespace {

// Turns the delays, which are in seconds, into frame counts: 0.5 s is 30 frames and 0.1 s is 6.
// Tests that set such a delay leave a frame or two of margin around these numbers.
constexpr float kFrame = 1.0f / 60.0f;

// Stands where the SDK agent stands: receives "JavaCall" and notes the frame
// and the stage.
class Receiver : public Component {
public:
    // These four point into the fixture and are filled by SetUp after AddComponent. The handler
    // and Update use them unchecked, so they must be set before the first tick.
    std::vector<std::string>* got = nullptr;
    std::vector<int>* frames = nullptr;
    // Frames clears this flag before each tick and Update raises it. While a message is handled,
    // false therefore means that this frame's Update has not run yet.
    bool* updatedThisFrame = nullptr;
    std::vector<bool>* beforeUpdate = nullptr;

    void Awake() override {
        // The handler adds one entry to each of the three vectors per message, so the same index
        // in got, frames and beforeUpdate describes the same message.
        RegisterMessage("JavaCall", [this](const MessageArg& arg) {
            got->push_back(arg.AsString());
            frames->push_back(Time::frameCount());
            beforeUpdate->push_back(!*updatedThisFrame);
        });
    }
    void Update() override { *updatedThisFrame = true; }
};

// Starts each test with a store that approves purchases and with answers that do not wait. A test
// that wants a delay, a refusal or silence scripts it after SetUp.
class AndroidTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The resets come before the scripting below, because an engine reset puts scripted SDK
        // values back to their defaults.
        Engine::Reset();
        an::Reset();
        sdk().defaultPurchase = an::DesktopSdk::Purchase::Succeed; // the store says yes
        Application::ResetForTests();
        auto& go = GameObject::Create("ZQ_SDKManager");
        go.SetHideFlags(HideFlags::HideAndDontSave); // as the SDK agent keeps it
        auto& r = go.AddComponent<Receiver>();
        r.got = &got;
        r.frames = &frames;
        r.updatedThisFrame = &updated;
        r.beforeUpdate = &beforeUpdate;
        // With zero delays an answer is delivered on the next tick, so one frame is enough to see
        // it.
        sdk().purchaseDelay = 0;
        sdk().priceDelay = 0;
        sdk().loadDelay = 0;
        sdk().showDelay = 0;
        sdk().watchTime = 0;
    }
    // The state is global, and one test sets a receiver that captures the fixture by reference. It
    // has to be gone before the fixture is.
    void TearDown() override {
        Engine::Reset();
        an::Reset();
        Application::ResetForTests();
    }
    static an::DesktopSdk& sdk() { return an::Sdk(); }
    // Plays n frames of 1/60 s. The flag is cleared inside the loop, so the order of message and
    // Update is judged for each frame and not for the whole run.
    void Frames(int n) {
        for (int i = 0; i < n; ++i) {
            updated = false;
            Engine::Tick(kFrame);
        }
    }
    // Asked for anew at each use, because the result depends on the connection and the platform
    // setting at that moment.
    an::JavaObject activity() { return an::CurrentActivity(); }

    std::vector<std::string> got;
    std::vector<int> frames;
    bool updated = false;
    std::vector<bool> beforeUpdate;
};

} // namespace

// The price, the purchase and the second price are answered in the order of the calls, all on the
// one frame that follows, and ahead of that frame's Update.
TEST_F(AndroidTest, AnswersReachTheNamedObjectInOrderBetweenFrames) {
    Frames(1);
    ASSERT_TRUE(activity());
    activity().Call("ConsumeDetails", std::string("com.fizzlepop.free.coins320"));
    activity().Call("IapBuy", std::string("com.fizzlepop.free.coins320"));
    activity().Call("ConsumeDetails", std::string("com.fizzlepop.free.novice"));
    EXPECT_TRUE(got.empty()); // nothing is delivered inside the call
    // Read before the tick, so that the frame noted by the handler can be compared with exactly
    // one more.
    const int frameOfCalls = Time::frameCount();
    Frames(1);
    ASSERT_EQ(got.size(), 3u);
    EXPECT_EQ(got[0], "IAP_consumes|com.fizzlepop.free.coins320|$0.99");
    // Only the prefix is compared here. The rest is JSON and is parsed below, so the check does
    // not hang on the order of its keys.
    EXPECT_TRUE(got[1].starts_with("Purchase|"));
    EXPECT_EQ(got[2], "IAP_consumes|com.fizzlepop.free.novice|$0.99");
    for (std::size_t i = 0; i < got.size(); ++i) {
        EXPECT_EQ(frames[i], frameOfCalls + 1);
        EXPECT_TRUE(beforeUpdate[i]); // delivered in the Messages stage, before Update
    }

    // The purchase list: an array of one item with the six text keys.
    auto list = nlohmann::json::parse(got[1].substr(std::string("Purchase|").size()));
    ASSERT_TRUE(list.is_array());
    ASSERT_EQ(list.size(), 1u);
    for (const char* k :
         {"itemType", "productID", "signature", "receipt", "developerPayload", "token"})
        EXPECT_TRUE(list[0].contains(k) && list[0][k].is_string()) << k;
    EXPECT_EQ(list[0]["productID"], "com.fizzlepop.free.coins320");
}

// The first message lacks its object and the second its handler. Each is logged by object and
// method, and the third still arrives, so a drop does not hold up the messages behind it.
TEST_F(AndroidTest, MessageToMissingObjectIsLoggedAndDropped) {
    Debug::Capture log;
    an::Post("Nobody", "JavaCall", "Purchase|[]");
    an::Post("ZQ_SDKManager", "NoSuchHandler", "x");
    an::Post("ZQ_SDKManager", "JavaCall", "after");
    Frames(1);
    EXPECT_TRUE(log.ContainsError("Nobody.JavaCall dropped"));
    EXPECT_TRUE(log.ContainsError("ZQ_SDKManager.NoSuchHandler dropped"));
    EXPECT_FALSE(log.ContainsError("Purchase|")); // texts are not logged
    EXPECT_EQ(got, std::vector<std::string>{"after"});
    EXPECT_EQ(an::pendingCount(), 0u);
    Frames(2);
    EXPECT_EQ(got.size(), 1u); // dropped, not retried
}

// Messages of one frame to one name: once the object the first went to is no longer that
// name's active object, the next ones go to the object the name finds now.
TEST_F(AndroidTest, AFrameOfMessagesFollowsTheNamedObjectWhenItGoes) {
    // Notes each text under its own tag and, when it was given an act, runs it on its own object
    // after the first text.
    struct Switch : Component {
        std::vector<std::string>* got = nullptr;
        std::function<void(GameObject&)> act;
        std::string tag;
        void Awake() override {
            RegisterMessage("Note", [this](const MessageArg& arg) {
                // Noted before act runs, so the entry is there even when act takes the object
                // away.
                got->push_back(tag + ":" + arg.AsString());
                if (act) act(gameObject());
                act = nullptr;
            });
        }
    };
    // Three ways for the first Target to stop being found by its name while messages to that name
    // are still queued.
    const std::pair<const char*, std::function<void(GameObject&)>> cases[] = {
        {"made inactive", [](GameObject& go) { go.SetActive(false); }},
        {"renamed", [](GameObject& go) { go.name = "Other"; }},
        {"destroyed at once", [](GameObject& go) { DestroyImmediate(go); }},
    };
    for (const auto& [what, act] : cases) {
        SCOPED_TRACE(what);
        // Clears the Targets of the case before, which share the name and could otherwise receive
        // this case's messages.
        Engine::Reset();
        an::Reset();
        std::vector<std::string> seen;
        for (const char* tag : {"first", "second"}) {
            auto& s = GameObject::Create("Target").AddComponent<Switch>();
            s.got = &seen;
            s.tag = tag;
            // The second Target gets no act and stays active under the name, so it is there to
            // take over.
            if (s.tag == "first") s.act = act;
        }
        for (const char* text : {"a", "b", "c"})
            an::Post("Target", "Note", text);
        Frames(1);
        // All three texts fall in one tick: first notes a and its act runs, then b and c go to
        // second. A target looked up once for the whole frame would lose them or send them to the
        // wrong object.
        EXPECT_EQ(seen, (std::vector<std::string>{"first:a", "second:b", "second:c"}));
    }
}

TEST_F(AndroidTest, MessagesWaitForTheirDelayAndOnesPostedDuringDeliveryWaitAFrame) {
    sdk().purchaseDelay = 0.5f;
    activity().Call("IapBuy", std::string("com.fizzlepop.free.weekly"));
    // The delay of 0.5 s is 30 frames. After 29 the answer is still held and after 31 it has come.
    // Frame 30 itself is not checked, since adding up float steps may land on either side of 0.5.
    Frames(29);
    EXPECT_TRUE(got.empty());
    Frames(2);
    ASSERT_EQ(got.size(), 1u);

    // A handler that makes a call answered at once sees the answer on the next
    // frame only.
    got.clear();
    // From here this function receives the messages in place of the scene's object. Were the
    // Receiver still served too, each text would appear in got twice.
    an::SetReceiver(
        [&](const std::string& object, const std::string& method, const std::string& text) {
            got.push_back(text);
            // Posted while messages are being delivered, so it has to wait for the next tick. If
            // it were delivered at once, a handler that posts back each time would never let the
            // frame end.
            if (text == "first") an::Post(object, method, "second");
            return true;
        });
    an::Post("ZQ_SDKManager", "JavaCall", "first");
    Frames(1);
    EXPECT_EQ(got, std::vector<std::string>{"first"});
    Frames(1);
    EXPECT_EQ(got, (std::vector<std::string>{"first", "second"}));
}

TEST_F(AndroidTest, StoreAnswersAsScripted) {
    // Outcomes are scripted per product id and take precedence over the fixture's default of
    // success.
    sdk().purchaseOutcome["com.fizzlepop.free.life3h"] = an::DesktopSdk::Purchase::Cancel;
    sdk().purchaseOutcome["com.fizzlepop.free.life12h"] = an::DesktopSdk::Purchase::Fail;
    sdk().purchaseOutcome["com.fizzlepop.free.revive1st"] = an::DesktopSdk::Purchase::NoAnswer;
    sdk().prices["com.fizzlepop.free.coin500"] = "HK$ 31.00";
    sdk().unansweredPrices.insert("com.fizzlepop.free.coin1000");
    struct Case {
        const char* method;
        const char* id;
        const char* answer; // "" = none ever
    };
    // The number in a Canceled answer tells the two refusals apart: Cancel gives 1 and Fail gives
    // 6. An id the store does not sell, further down, gets 6 as well.
    const Case cases[] = {
        {"IapBuy", "com.fizzlepop.free.life3h", "Canceled|1|com.fizzlepop.free.life3h"},
        {"IapBuy", "com.fizzlepop.free.life12h", "Canceled|6|com.fizzlepop.free.life12h"},
        {"IapBuy", "com.fizzlepop.free.revive1st", ""},
        {"ConsumeDetails", "com.fizzlepop.free.coin500",
         "IAP_consumes|com.fizzlepop.free.coin500|HK$ 31.00"},
        {"ConsumeDetails", "com.fizzlepop.free.coin1000", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        got.clear();
        activity().Call(c.method, std::string(c.id));
        // One frame would do for an answer without delay. Three give an unexpected answer time to
        // show in the cases that should have none.
        Frames(3);
        if (*c.answer)
            EXPECT_EQ(got, std::vector<std::string>{c.answer});
        else
            EXPECT_TRUE(got.empty());
    }

    // Once told its product lists, the store refuses ids it does not sell.
    activity().Call("AddIapItems", std::string("SKU_noconsumes"),
                    std::vector<std::string>{"com.vizorezevi.fizzlepop.noads"});
    got.clear();
    activity().Call("IapBuy", std::string("com.fizzlepop.free.unknown"));
    activity().Call("IapBuy", std::string("com.vizorezevi.fizzlepop.noads"));
    Frames(1);
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[0], "Canceled|6|com.fizzlepop.free.unknown");
    // The prefix "Purchase|" is 9 characters long, so the JSON begins at index 9.
    auto list = nlohmann::json::parse(got[1].substr(9));
    // The item type of a purchase is the name of the list under which its id was registered.
    EXPECT_EQ(list[0]["itemType"], "SKU_noconsumes");

    // No prices at all.
    sdk().pricesAnswered = false;
    got.clear();
    // This id has a price of its own scripted above, yet gets no answer: pricesAnswered overrules
    // the single prices.
    activity().Call("ConsumeDetails", std::string("com.fizzlepop.free.coin500"));
    Frames(3);
    EXPECT_TRUE(got.empty());
}

// The steps build on each other: the video used up or loaded by one is what the next finds.
TEST_F(AndroidTest, AdsLoadShowRewardAndCloseOrAreMissing) {
    sdk().loadDelay = 0.1f;
    sdk().watchTime = 0.5f;
    // Set because a video waits for AnswerVideo by default. Watched lets it finish by itself after
    // watchTime.
    sdk().video = an::DesktopSdk::Video::Watched;
    EXPECT_EQ(activity().Call<int>("isLoadRewardAd"), 1) << "one at hand from the start";
    activity().Call("InitSDK");
    // The load takes 0.1 s, which is 6 frames, so 8 leave room for both load events.
    Frames(8);
    EXPECT_EQ(got,
              (std::vector<std::string>{"ADS|AdsInsertLoadComplete", "ADS|AdsRewardLoadComplete"}));
    EXPECT_EQ(activity().Call<int>("isLoadRewardAd"), 1);

    got.clear();
    activity().Call("ShowRewardedVideo");
    EXPECT_EQ(activity().Call<int>("isLoadRewardAd"),
              0); // the shown video is used up
    Frames(1);
    EXPECT_EQ(got, std::vector<std::string>{"ADS|AdsRewardOpen"});
    // Watching takes 0.5 s, which is 30 frames. Together with the frame above 32 have passed, so
    // both the reward and the close are in.
    Frames(31);
    EXPECT_EQ(got, (std::vector<std::string>{"ADS|AdsRewardOpen", "ADS|AdsRewardComplete",
                                             "ADS|AdsRewardOff"}));

    // Closed before the reward.
    sdk().video = an::DesktopSdk::Video::Closed;
    // The show above used up the video, so another has to be loaded first.
    activity().Call("LoadRewardAd");
    Frames(8);
    got.clear();
    activity().Call("ShowRewardedVideo");
    // Two frames are enough although watchTime is still half a second: a video closed early does
    // not wait for it.
    Frames(2);
    EXPECT_EQ(got, (std::vector<std::string>{"ADS|AdsRewardOpen", "ADS|AdsRewardOff"}));

    // No video to be had.
    sdk().rewardedAvailable = false;
    sdk().interstitialAvailable = false;
    got.clear();
    activity().Call("LoadRewardAd");
    activity().Call("loadInterstitialAd");
    Frames(8);
    EXPECT_EQ(got,
              (std::vector<std::string>{"ADS|AdsRewardLoadDefeated", "ADS|AdsInsertLoadDefeated"}));
    EXPECT_EQ(activity().Call<int>("isLoadRewardAd"), 0);
    got.clear();
    // Without a video the show is answered with a defeat event, so the game is told that no reward
    // will follow.
    activity().Call("ShowRewardedVideo");
    activity().Call("showInterstitialAd"); // nothing loaded: nothing shows
    Frames(1);
    EXPECT_EQ(got, std::vector<std::string>{"ADS|AdsRewardShowDefeated"});

    activity().Call("LoadBannerAd");
    // Banner calls act inside the call, so the flag can be read without a tick.
    EXPECT_TRUE(sdk().bannerShown);
    activity().Call("DestroyBannerAd");
    EXPECT_FALSE(sdk().bannerShown);
}

TEST_F(AndroidTest, AWaitingVideoSendsTheEventsItIsAnsweredWith) {
    struct Case {
        bool opened, completed, closed;
        std::vector<std::string> events;
    };
    // The flags stand for Open, Complete and Off and are independent of each other. The third case
    // rewards without closing, and no Off is added for it.
    const Case cases[] = {
        {true, true, true, {"ADS|AdsRewardOpen", "ADS|AdsRewardComplete", "ADS|AdsRewardOff"}},
        {true, false, true, {"ADS|AdsRewardOpen", "ADS|AdsRewardOff"}},
        {true, true, false, {"ADS|AdsRewardOpen", "ADS|AdsRewardComplete"}},
    };
    for (const Case& c : cases) {
        ASSERT_EQ(sdk().video, an::DesktopSdk::Video::Waits) << "unless told, a video waits";
        // With no video waiting the answer is refused and sends nothing, as the empty got after
        // the frames below confirms.
        EXPECT_FALSE(sdk().AnswerVideo(true, true, true)) << "none shown yet";
        // Puts a video at hand without a load call, so no load event mixes with the events
        // compared.
        sdk().SetRewardedLoaded(true);
        activity().Call("ShowRewardedVideo");
        // Two seconds of frames with all delays at zero show that the video does not end by
        // itself.
        Frames(120);
        EXPECT_TRUE(got.empty());
        EXPECT_TRUE(sdk().videoWaiting);
        EXPECT_TRUE(sdk().AnswerVideo(c.opened, c.completed, c.closed));
        EXPECT_FALSE(sdk().videoWaiting);
        // The answer ends the waiting at once, but its events go through the message queue and
        // need a tick.
        Frames(1);
        EXPECT_EQ(got, c.events);
        got.clear();
    }
    // The setting answers instead: "cancel" closes the video early.
    engine::Settings::Set("video_answer", "cancel");
    sdk().SetRewardedLoaded(true);
    activity().Call("ShowRewardedVideo");
    Frames(30);
    EXPECT_EQ(got, (std::vector<std::string>{"ADS|AdsRewardOpen", "ADS|AdsRewardOff"}));
    EXPECT_FALSE(sdk().videoWaiting);
    // Taken back so that no later video is answered by it.
    engine::Settings::Unset("video_answer");
}

// Notifications are kept by id: the second set with id 2 takes the place of the first, and
// cancelling 2 leaves 1 alone.
TEST_F(AndroidTest, NotificationsAreScheduledReplacedAndCancelled) {
    an::JavaClass notes{std::string(an::kNotificationClass)};
    notes.CallStatic("SetNotification", std::string("Fizzlepop"), 1,
                     std::string("Time to Fizzlepop!"),
                     std::string("Sweet Fizzlepop is Waiting for You !"), 172680, false);
    notes.CallStatic("SetNotification", std::string("Fizzlepop"), 2, std::string("t"),
                     std::string("m"), 3000, false);
    // The delay is accepted as an int or as a 64-bit integer, and both end up in delaySeconds.
    notes.CallStatic("SetNotification", std::string("Fizzlepop"), 2, std::string("t"),
                     std::string("m"), std::int64_t{25}, true);
    ASSERT_EQ(sdk().notifications.size(), 2u);
    EXPECT_EQ(sdk().notifications[1].delaySeconds, 172680);
    EXPECT_EQ(sdk().notifications[1].title, "Time to Fizzlepop!");
    EXPECT_EQ(sdk().notifications[2].delaySeconds,
              25); // the later set replaced the first
    EXPECT_TRUE(sdk().notifications[2].repeating);
    notes.CallStatic("CancelNotification", 2);
    EXPECT_EQ(sdk().notifications.count(2), 0u);
    notes.CallStatic("CancelAll");
    EXPECT_TRUE(sdk().notifications.empty());
    // The log is a history and not the present state: it keeps both sets of id 2 and is still
    // there after everything was cancelled.
    EXPECT_EQ(sdk().notificationLog,
              (std::vector<std::string>{"set 1 172680", "set 2 3000", "set 2 25", "cancel 2",
                                        "cancelAll"}));

    Debug::Capture log;
    // A method is found by its argument types. The text does not match the integer id, so nothing
    // is cancelled and the log stays at five entries.
    notes.CallStatic("CancelNotification",
                     std::string("2")); // wrong argument type
    EXPECT_TRUE(log.ContainsError("no method"));
    EXPECT_EQ(sdk().notificationLog.size(), 5u);
}

// A reset keeps the room of the calls' records and of the notifications for the next ones:
// what is recorded and set after it holds the new call's values alone, whatever the record
// or notification whose room it took held before.
TEST_F(AndroidTest, CallsAndNotificationsAfterAResetHoldOnlyTheirOwnValues) {
    an::JavaClass notes{std::string(an::kNotificationClass)};
    const std::vector<std::string> products{"com.fizzlepop.free.coin500.longer", "b"};
    // Long texts, a list and true flags go in before the reset, so that anything left of them
    // would show in the shorter values that follow.
    notes.CallStatic("SetNotification", "Fizzlepop-and-a-longer-name", 7,
                     "a title longer than a string's room", "a message as long as that", 999, true);
    activity().Call("AddIapItems", "consumable", products);
    activity().Call("SetDebugEnable", true);
    // Number 7 is cancelled and 8 is still set when the reset comes, so a removed and a live
    // notification both precede the new one.
    notes.CallStatic("CancelNotification", 7);
    notes.CallStatic("SetNotification", "Fizzlepop", 8, "t8", "m8", std::int64_t{80}, true);
    Engine::Reset();

    // The first records now take other types in each place, the notification another id.
    activity().Call("SetDebugEnable", false);
    activity().Call("AddIapItems", std::string("subs"), std::vector<std::string>{"w"});
    notes.CallStatic("SetNotification", std::string("F"), 3, std::string("t"), std::string(""), 25,
                     false);
    // Five calls were made before the reset, and none of them may be counted.
    ASSERT_EQ(an::calls().size(), 3u);
    // The first call before the reset was static and had six arguments. This one is made on the
    // activity with one, so a kept flag or argument would fail here.
    EXPECT_EQ(an::calls()[0].method, "SetDebugEnable");
    EXPECT_EQ(an::calls()[0].args, (std::vector<an::JavaValue>{false}));
    EXPECT_FALSE(an::calls()[0].isStatic);
    EXPECT_EQ(an::calls()[1].args,
              (std::vector<an::JavaValue>{std::string("subs"), std::vector<std::string>{"w"}}));
    EXPECT_EQ(an::calls()[2].className, an::kNotificationClass);
    EXPECT_TRUE(an::calls()[2].isStatic);
    EXPECT_EQ(an::calls()[2].args,
              (std::vector<an::JavaValue>{std::string("F"), 3, std::string("t"), std::string(""),
                                          25, false}));
    // The whole map is compared, so the consumable list from before the reset would be noticed.
    EXPECT_EQ(sdk().iapItems, (std::map<std::string, std::vector<std::string>>{{"subs", {"w"}}}));
    ASSERT_EQ(sdk().notifications.size(), 1u);
    const an::DesktopSdk::Notification& n = sdk().notifications.at(3);
    EXPECT_EQ(n.appName, "F");
    EXPECT_EQ(n.id, 3);
    EXPECT_EQ(n.title, "t");
    EXPECT_EQ(n.message, "");
    EXPECT_EQ(n.delaySeconds, 25);
    // Both earlier notifications were repeating, so a value left over would be true.
    EXPECT_FALSE(n.repeating);
    EXPECT_EQ(sdk().notificationLog, std::vector<std::string>{"set 3 25"});
}

TEST_F(AndroidTest, ChannelVersionQuitAndNoConnection) {
    EXPECT_EQ(activity().Call<std::string>("getChannelName"), "hw_zorbin");
    sdk().channelName = "hw_plinket";
    EXPECT_EQ(activity().Call<std::string>("getChannelName"), "hw_plinket");
    Settings::Set("version", "2.3.1");
    EXPECT_EQ(activity().Call<std::string>("getVersionName"), "2.3.1");
    Settings::Unset("version");
    EXPECT_EQ(activity().Call<int>("getVersionCode"), 1);
    activity().Call("SetDebugEnable", true);
    EXPECT_TRUE(sdk().debugEnabled);
    activity().Call("quitGame");
    EXPECT_EQ(sdk().quitCalls, 1);
    // The call is counted by the SDK and also raises the application's quit request. The test runs
    // on, since nothing exits inside the call.
    EXPECT_TRUE(Application::quitRequested());
    EXPECT_EQ(an::CallsTo("quitGame").size(), 1u);

    Debug::Capture log;
    activity().Call("noSuchMethod");
    EXPECT_TRUE(log.ContainsError("noSuchMethod"));

    // Off Android there is no activity: calls do nothing, value calls give 0 or
    // "".
    an::ClearCalls();
    an::SetConnected(false);
    EXPECT_FALSE(activity());
    EXPECT_EQ(activity().Call<int>("isLoadRewardAd"), 0);
    EXPECT_EQ(activity().Call<std::string>("getChannelName"), "");
    an::JavaClass{std::string(an::kNotificationClass)}.CallStatic("CancelAll");
    EXPECT_TRUE(an::calls().empty());
    an::SetConnected(true);
    // The connection is back, yet a platform other than Android is enough to leave no activity.
    Settings::Set("platform", "linux");
    EXPECT_FALSE(activity());
    Settings::Unset("platform");
    EXPECT_TRUE(activity());
}

// The queue, the channel name and the call records all go with Engine::Reset, without a separate
// reset of the Android layer.
TEST_F(AndroidTest, EngineResetForgetsQueuedAnswersAndScripts) {
    sdk().channelName = "hw_plinket";
    sdk().purchaseDelay = 5;
    activity().Call("IapBuy", std::string("com.fizzlepop.free.weekly"));
    EXPECT_EQ(an::pendingCount(), 1u);
    Engine::Reset();
    EXPECT_EQ(an::pendingCount(), 0u);
    EXPECT_EQ(an::Sdk().channelName, "hw_zorbin");
    EXPECT_TRUE(an::calls().empty());

    // Delivery still runs in the frame after a reset.
    std::vector<std::string> seen;
    // Receives the text directly, so no object has to be made again after the reset.
    an::SetReceiver([&](const std::string&, const std::string&, const std::string& text) {
        seen.push_back(text);
        return true;
    });
    an::Sdk().Send("Restore|com.vizorezevi.fizzlepop.noads");
    Engine::Tick(kFrame);
    EXPECT_EQ(seen, std::vector<std::string>{"Restore|com.vizorezevi.fizzlepop.noads"});
    // The receiver refers to the local vector, so it must be gone before the test returns.
    an::Reset();
}

// The bytes ff and fe cannot occur in UTF-8, and nlohmann's dump throws on such text by default,
// so the answer has to be written with replacements.
TEST_F(AndroidTest, ProductIdThatIsNotUtf8IsBoughtWithoutThrowing) {
    // Joined from pieces because a hex escape takes in all hex digits after it: written together,
    // the 500 would become part of \xfe.
    const std::string id = std::string("com.fizzlepop.free.coin") + "\xff\xfe" + "500";
    activity().Call("IapBuy", id);
    Frames(2);
    ASSERT_EQ(got.size(), 1u);
    ASSERT_EQ(got[0].rfind("Purchase|", 0), 0u) << got[0];
    auto list = nlohmann::json::parse(got[0].substr(9)); // the answer is valid JSON
    EXPECT_EQ(list[0]["productID"], "com.fizzlepop.free.coin\xEF\xBF\xBD\xEF\xBF\xBD"
                                    "500"); // bad bytes become U+FFFD
}

TEST_F(AndroidTest, WronglyTypedCallLogsArgumentTypesNeverValues) {
    Debug::Capture log;
    // One argument too many here and too few in the next call, so neither finds a method. The word
    // SECRET marks the values that must not reach the log.
    activity().Call("IapBuy", std::string("receipt-SECRET-123"), 1);
    an::JavaClass(std::string(an::kNotificationClass))
        .CallStatic("SetNotification", std::string("Fizzlepop"), 2, std::string("Title-SECRET"));
    Frames(2);
    EXPECT_TRUE(got.empty());
    EXPECT_TRUE(log.ContainsError("IapBuy taking (String, int)"));
    EXPECT_TRUE(log.ContainsError("SetNotification taking (String, int, String)"));
    // Goes through the captured lines whatever their level, not just the two errors found above.
    for (const auto& l : log.lines())
        EXPECT_EQ(l.text.find("SECRET"), std::string::npos) << l.text;
}
