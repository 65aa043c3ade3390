#pragma once
// The Android side: Java calls by method name on classes and on the current activity, and
// the text messages the Java side sends back to a named scene object and method.
//
//   auto activity = android::CurrentActivity();      // invalid when not connected
//   activity.Call("IapBuy", productId);               // no result
//   int ready = activity.Call<int>("isLoadRewardAd"); // int, bool or std::string results
//   android::JavaClass("com.vantorelgames.zq_sdklibary.GameNotificationManager")
//       .CallStatic("CancelNotification", 2);
//
// Connected (an activity exists) when the application runs as Android (Application::platform)
// and SetConnected has not turned it off. Without a connection calls do nothing and value
// calls give 0, false or "".
//
// Messages from the Java side are queued with a delay and delivered by Pump(dt), which the
// frame loop runs in its Messages stage, so every answer arrives between frames on the main
// thread, in order, one handler after the other. A message posted while messages are being
// delivered waits for the next frame. A message to an object that does not exist (or has no
// handler for the method) is logged as an error and dropped; message texts are never logged, as
// they may carry purchase receipts.
//
// Behind the calls sits a JavaSide; the default is DesktopSdk, a stand-in for the maker's SDK
// library (store, prices, ads, notifications, channel and version, quitting) that tests
// script through android::Sdk().
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace engine::android {

// Java argument and result values: boolean, int, long, float, String, String[].
using JavaValue = std::variant<std::monostate, bool, std::int32_t, std::int64_t, float, std::string,
                               std::vector<std::string>>;

// What a call hands over: its values, and its texts and text lists by view, which the call's
// record copies into room of its own (so a call builds no text of its own for an argument).
using JavaArg = std::variant<std::monostate, bool, std::int32_t, std::int64_t, float,
                             std::string_view, const std::vector<std::string>*>;

inline JavaArg ToJava(bool v) {
    return v;
}
inline JavaArg ToJava(std::int32_t v) {
    return v;
}
inline JavaArg ToJava(std::int64_t v) {
    return v;
}
inline JavaArg ToJava(long long v) {
    return static_cast<std::int64_t>(v);
}
inline JavaArg ToJava(float v) {
    return v;
}
inline JavaArg ToJava(double v) {
    return static_cast<float>(v);
}
inline JavaArg ToJava(const char* v) {
    return std::string_view(v);
}
inline JavaArg ToJava(std::string_view v) {
    return v;
}
inline JavaArg ToJava(const std::string& v) {
    return std::string_view(v);
}
// The list must outlive the call (an argument of the call expression does).
inline JavaArg ToJava(const std::vector<std::string>& v) {
    return &v;
}

// "int", "String", "String[]" ...: what logs say of an argument (never its value).
std::string_view TypeName(const JavaValue& v);

struct JavaCall {
    std::string className; // the activity's class for activity calls
    std::string method;
    std::vector<JavaValue> args;
    bool isStatic = false;
};

// What answers the calls. Implementations may post messages through Post().
class JavaSide {
public:
    virtual ~JavaSide() = default;
    virtual JavaValue Invoke(const JavaCall& call) = 0;
};

// The class whose static field "currentActivity" holds the activity.
inline constexpr std::string_view kPlayerClass = "org.fizzlepop.engine.GamePlayer";
inline constexpr std::string_view kActivityClass = "org.fizzlepop.engine.GameActivity";

namespace detail {
// Records the call (in the room of a record a reset emptied) and hands it to the Java side.
JavaValue Invoke(std::string_view className, std::string_view method,
                 std::initializer_list<JavaArg> args, bool isStatic);
template <class R> R As(const JavaValue& v) {
    if constexpr (std::is_same_v<R, void>) {
        return;
    } else if constexpr (std::is_same_v<R, std::string>) {
        if (auto* s = std::get_if<std::string>(&v)) return *s;
        return {};
    } else if constexpr (std::is_same_v<R, bool>) {
        if (auto* b = std::get_if<bool>(&v)) return *b;
        return false;
    } else {
        if (auto* i = std::get_if<std::int32_t>(&v)) return static_cast<R>(*i);
        if (auto* l = std::get_if<std::int64_t>(&v)) return static_cast<R>(*l);
        return R{};
    }
}
} // namespace detail

class JavaObject {
public:
    JavaObject() = default;
    explicit JavaObject(std::string className) : className_(std::move(className)) {}
    explicit operator bool() const { return !className_.empty(); }
    const std::string& className() const { return className_; }

    template <class R = void, class... A> R Call(std::string_view method, A&&... args) const {
        if (!*this) return detail::As<R>(JavaValue{});
        return detail::As<R>(
            detail::Invoke(className_, method, {ToJava(std::forward<A>(args))...}, false));
    }

private:
    std::string className_;
};

class JavaClass {
public:
    explicit JavaClass(std::string name) : name_(std::move(name)) {}
    template <class R = void, class... A> R CallStatic(std::string_view method, A&&... args) const {
        return detail::As<R>(
            detail::Invoke(name_, method, {ToJava(std::forward<A>(args))...}, true));
    }
    // Only kPlayerClass."currentActivity" exists; anything else is an invalid object.
    JavaObject GetStatic(std::string_view field) const;

private:
    std::string name_;
};

bool IsConnected();
void SetConnected(bool connected); // tests: run as if no Java side were there
JavaObject CurrentActivity();

// --- messages back from the Java side ---------------------------------------------------

// Queues a message for delivery after `delay` seconds (0: the next delivery).
void Post(std::string objectName, std::string method, std::string text, float delay = 0.0f);
// Advances the delivery clock and delivers every message that is due. Messages stage.
void Pump(float dt);
std::size_t pendingCount();
double now(); // the delivery clock, seconds since the last Reset

// Delivers one message; returns false when no object/handler took it. The engine's own
// finds the named active scene object and calls the handler registered for the method
// (Component::RegisterMessage) on each of its components; tests may install their own
// until the next Reset.
using Receiver = std::function<bool(const std::string& object, const std::string& method,
                                    const std::string& text)>;
void SetReceiver(Receiver r);

// Every call made, in order (tests).
const std::vector<JavaCall>& calls();
std::vector<JavaCall> CallsTo(std::string_view method);
void ClearCalls();

// --- the desktop stand-in of the maker's SDK library -------------------------------------

class DesktopSdk : public JavaSide {
public:
    enum class Purchase { Succeed, Cancel, Fail, NoAnswer };
    enum class Video { Watched, Closed, ShowFails, Waits };

    struct Notification {
        std::string appName;
        int id = 0;
        std::string title, message;
        std::int64_t delaySeconds = 0;
        bool repeating = false;
        double scheduledAt = 0; // delivery clock when set
    };

    // Where the library's answers go.
    std::string targetObject = "ZQ_SDKManager";
    std::string targetMethod = "JavaCall";

    std::string channelName = "hw_zorbin";
    std::optional<std::string> versionName; // default Application::version()
    int versionCode = 1;

    // Store. Outcome per product id, else as the "store_answer" setting says ("ok": Succeed,
    // "cancel": Cancel, anything else: NoAnswer), else the default. Answers come after
    // purchaseDelay (0: the next frame). A purchase left without an answer waits for
    // AnswerPurchase (a newer one takes its place).
    Purchase defaultPurchase = Purchase::NoAnswer;
    std::map<std::string, Purchase, std::less<>> purchaseOutcome;
    float purchaseDelay = 0.0f;
    std::optional<std::string> waitingPurchase; // the product id
    // Answers the waiting purchase as told (NoAnswer: drops it); false when none waits.
    bool AnswerPurchase(Purchase outcome);
    std::string cancelCode = "1"; // store response code of a cancel by the player
    std::string failCode = "6";   // and of a failed payment
    // Display prices; a product without one is answered with defaultPrice unless
    // pricesAnswered is false or it is in unansweredPrices.
    std::map<std::string, std::string, std::less<>> prices;
    std::string defaultPrice = "$0.99";
    bool pricesAnswered = true;
    std::set<std::string, std::less<>> unansweredPrices;
    float priceDelay = 0.2f;

    // Ads. A rewarded video ends as the "video_answer" setting says ("ok": Watched, "cancel":
    // Closed, anything else: Waits), else as `video` says. Watched sends "AdsRewardOpen",
    // "AdsRewardComplete" and "AdsRewardOff"; Closed the opening and the close; a video that
    // Waits sends nothing until AnswerVideo.
    bool rewardedAvailable = true;     // loads succeed
    bool interstitialAvailable = true; // loads succeed
    bool splashAvailable = true;
    Video video = Video::Waits;
    float loadDelay = 0.5f;
    float showDelay = 0.1f;    // between the events of one show
    float watchTime = 1.0f;    // from opening to the reward
    bool videoWaiting = false; // a video shown and waiting for AnswerVideo
    // Answers the waiting video with the chosen events, in this order: the opening
    // ("AdsRewardOpen"), the reward ("AdsRewardComplete") and the close ("AdsRewardOff"); they
    // arrive at the next delivery. False when no video waits.
    bool AnswerVideo(bool opened, bool completed, bool closed);
    // A rewarded video loaded at once (or none, and none to come): loads then follow suit.
    void SetRewardedLoaded(bool loaded);

    // What the library was told (tests read these).
    bool initialized = false;
    bool debugEnabled = false;
    bool bannerShown = false;
    int quitCalls = 0;
    std::map<std::string, std::vector<std::string>> iapItems; // list kind -> product ids
    std::map<int, Notification> notifications;                // pending, by id
    std::vector<std::string> notificationLog; // "set 2 25", "cancel 2", "cancelAll", "shown 2"
    // Shows (prints) every notification that has fallen due by the delivery clock; a
    // repeating one is set again. The delivery (Pump) runs it each frame.
    void ShowDueNotifications();
    bool rewardedLoaded() const { return rewardedLoaded_; }
    bool interstitialLoaded() const { return interstitialLoaded_; }

    // Sends a raw message text to the target, as the library would.
    void Send(std::string text, float delay = 0.0f);

    JavaValue Invoke(const JavaCall& call) override;

private:
    JavaValue Activity(const JavaCall& call);
    JavaValue Notifications(const JavaCall& call);
    void Buy(const std::string& id);
    void Answer(const std::string& id, Purchase outcome);
    void LoadRewarded(float delay);
    void LoadInterstitial(float delay);
    void Later(float delay, std::function<void()> fn);

    // A video is at hand from the start, as after the library's own first load.
    bool rewardedLoaded_ = true;
    bool interstitialLoaded_ = false;
    int orders_ = 0;
};

inline constexpr std::string_view kNotificationClass =
    "com.vantorelgames.zq_sdklibary.GameNotificationManager";

// The desktop stand-in in use; Reset() puts a fresh one in place.
DesktopSdk& Sdk();
// The desktop stand-in when it is what answers the calls, else nullptr (never makes one).
DesktopSdk* DesktopSide();
// Replaces what answers the calls (nullptr: the desktop stand-in again).
void SetJavaSide(std::unique_ptr<JavaSide> side);
// A fresh stand-in, no queued messages, no recorded calls, connected, clock at 0, the
// engine's receiver. Engine::Reset runs it.
void Reset();

} // namespace engine::android
