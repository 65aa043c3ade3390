// The Java bridge (calls, message queue) and the desktop stand-in of the SDK library.
#include "engine/Android.h"

#include "engine/App.h"
#include "engine/Debug.h"
#include "engine/Engine.h"
#include "engine/Object.h"
#include "engine/SpareTexts.h"
#include "engine/Time.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdio>
#include <map>
#include <type_traits>
#include <typeinfo>
#include <variant>

namespace engine::android {

namespace {

// One item of the queue: a message, an action, or an action followed by a message. seq numbers the
// items in the order they were queued, which lets Pump hold back those added while it is
// delivering.
struct Entry {
    std::uint64_t seq;
    std::string object, method, text;
    std::function<void()> action; // runs first (the library's state changes with its answer)
    bool hasMessage = true;
};

// The object the last message of this frame's delivery went to. A level's start gets the
// store's answers for every product in one frame, all for one object, and a look-up by name
// walks the whole scene: the object is looked up once a frame, then taken again while it is
// alive, active and so named.
struct FrameTarget {
    std::string name;
    Ref<GameObject> object;
};

FrameTarget& frameTarget() {
    static FrameTarget t;
    return t;
}

// The engine's delivery: the named active object's components that handle the method.
bool DeliverToObject(const std::string& object, const std::string& method,
                     const std::string& text) {
    FrameTarget& last = frameTarget();
    GameObject* go = last.object.get();
    // The remembered object serves again only if it passes every test here. A failed search is
    // stored as null, so the next message searches again.
    if (!go || !go->activeInHierarchy() || go->name != object || last.name != object) {
        go = GameObject::Find(object);
        last.name = object;
        last.object = Ref<GameObject>(go);
    }
    if (!go) return false;
    // The components are copied into references first, because a handler may add or destroy
    // components and so change the list being walked. One destroyed on the way reads as null and
    // is skipped.
    std::vector<Ref<Component>> targets;
    for (const auto& c : go->components())
        targets.emplace_back(c.get());
    const MessageArg arg(text);
    bool taken = false;
    // The call stands left of ||, so every component gets the message even after one has taken it.
    for (Ref<Component>& c : targets)
        if (c) taken = c->ReceiveMessage(method, arg) || taken;
    return taken;
}

// All state of the Java side in one place: the side that answers calls, the record of calls made,
// and the queue of messages going back to the game, with stores of used records whose memory is
// taken again.
struct Bridge {
    std::unique_ptr<JavaSide> side;
    // Points into side when that is a DesktopSdk and is null otherwise. It owns nothing, so it has
    // to change whenever side does.
    DesktopSdk* sdk = nullptr;
    bool connected = true;
    // Seconds added up by Pump, not wall time. The queue's keys and the notification times are
    // measured on it.
    double clock = 0;
    std::uint64_t seq = 0;
    // Sorted by due time. A multimap keeps equal keys in the order they were inserted, so messages
    // due at the same moment arrive as they were posted.
    std::multimap<double, Entry> queue;
    Receiver receiver;
    std::vector<JavaCall> calls;
    // Emptied records and argument texts keeping their room. The bridge starts with records
    // and texts of room enough for any call a level makes, so that the calls of a level, in
    // whatever order, fill in room made before it.
    std::vector<JavaCall> spareCalls;
    SpareTexts spareTexts{kCalls, kArgTexts, kTextRoom};
    // The stand-in's dropped notifications, keeping their texts' room for the next ones set (a
    // lost level's end sets the same ones in every level).
    std::vector<std::map<int, DesktopSdk::Notification>::node_type> spareNotifications;

    void Spare(std::map<int, DesktopSdk::Notification>::node_type node) {
        // An extract that found nothing gives an empty node, which is passed over here, so callers
        // needn't test first.
        if (node) spareNotifications.push_back(std::move(node));
    }

    static constexpr std::size_t kCalls = 64; // a level makes about 40 (the store asks 34 prices)
    static constexpr std::size_t kArgs = 8;
    static constexpr std::size_t kNameRoom = 63;
    static constexpr std::size_t kTextRoom = 127;
    static constexpr std::size_t kArgTexts = kCalls * kArgs; // every call's arguments texts

    // Keeps the text a value held, if any, before the value is given another.
    void Drop(JavaValue& v) {
        // Leaves the value holding a moved-from text, so the caller must overwrite or remove it
        // next.
        if (auto* t = std::get_if<std::string>(&v)) spareTexts.Give(std::move(*t));
    }

    // Empties the record of calls; their room serves the next calls.
    void ClearCalls() {
        spareCalls.reserve(spareCalls.size() + calls.size());
        // Walks backwards because Invoke takes records from the back. Calls A, B, C are stored as
        // C, B, A, so the next round's first call gets A's record, whose arguments probably
        // already have the right kinds and room.
        for (auto it = calls.rbegin(); it != calls.rend(); ++it)
            spareCalls.push_back(std::move(*it));
        calls.clear();
    }

    Bridge() {
        calls.reserve(kCalls);
        spareCalls.resize(kCalls);
        for (JavaCall& c : spareCalls) {
            c.className.reserve(kNameRoom);
            c.method.reserve(kNameRoom);
            c.args.reserve(kArgs);
        }
        // Notifications made with room for their texts, as a lost level's end sets some.
        spareNotifications.reserve(8);
        std::map<int, DesktopSdk::Notification> made;
        for (int id = 0; id < 4; ++id) {
            DesktopSdk::Notification& n = made[id];
            n.appName.reserve(kNameRoom);
            n.title.reserve(kTextRoom);
            n.message.reserve(kTextRoom);
        }
        // Takes the nodes out of the map whole, so their reserved texts move along without a copy.
        // This calls the member directly, since bridge() can't be entered again while its static
        // object is still being built.
        while (!made.empty())
            Spare(made.extract(made.begin()));
        Fresh();
        receiver = &DeliverToObject;
        // Messages are pumped on unscaled time, so a paused or slowed game still gets its answers.
        // Both lambdas are only stored here and run after the constructor has finished.
        Engine::SetStage(
            FrameStage::Messages, [] { Pump(Time::unscaledDeltaTime()); }, "android");
        Engine::OnReset("android", [] { Reset(); });
    }

    void Fresh() {
        // The desktop stand-in answering now is renewed in its own room (a reset ends every
        // level); anything else set in its place gives way to a new stand-in.
        if (side) {
            JavaSide& current = *side;
            // The exact type is compared because a class derived from DesktopSdk would only have
            // its base part renewed by the assignment below; such a side is replaced instead.
            if (typeid(current) == typeid(DesktopSdk)) {
                sdk = static_cast<DesktopSdk*>(&current);
                while (!sdk->notifications.empty())
                    Spare(sdk->notifications.extract(sdk->notifications.begin()));
                std::vector<std::string> log = std::move(sdk->notificationLog);
                log.clear();
                log.reserve(16);
                *sdk = DesktopSdk();
                sdk->notificationLog = std::move(log);
                return;
            }
        }
        auto s = std::make_unique<DesktopSdk>();
        // Taken before the move; the object stays at the same address when its owner changes.
        sdk = s.get();
        side = std::move(s);
    }
};

// Built on first use, which is also when the message stage and the reset hook are registered.
Bridge& bridge() {
    static Bridge b;
    return b;
}

void Enqueue(float delay, Entry e) {
    Bridge& b = bridge();
    // A negative delay counts as zero. At clock 10, a delay of 0.5 gives the key 10.5, and the
    // item goes out in the first Pump that reaches it.
    e.seq = b.seq++;
    b.queue.emplace(b.clock + std::max(0.0f, delay), std::move(e));
}

// --- argument checks for the stand-in ---------------------------------------------------

enum class T { Bool, Int, Long, IntOrLong, Float, String, Strings };

// Matches the exact kind without widening: a 32-bit value doesn't pass for Long, and only
// IntOrLong takes both widths.
bool Matches(const JavaValue& v, T t) {
    switch (t) {
    case T::Bool:
        return std::holds_alternative<bool>(v);
    case T::Int:
        return std::holds_alternative<std::int32_t>(v);
    case T::Long:
        return std::holds_alternative<std::int64_t>(v);
    case T::IntOrLong:
        return std::holds_alternative<std::int32_t>(v) || std::holds_alternative<std::int64_t>(v);
    case T::Float:
        return std::holds_alternative<float>(v);
    case T::String:
        return std::holds_alternative<std::string>(v);
    case T::Strings:
        return std::holds_alternative<std::vector<std::string>>(v);
    }
    return false;
}

bool Signature(const JavaCall& c, std::initializer_list<T> types) {
    // The count is compared first, so the index below can't run past the arguments. A mismatch is
    // logged and returns false, upon which the callers give back an empty value and change
    // nothing.
    if (c.args.size() == types.size()) {
        std::size_t i = 0;
        bool ok = true;
        for (T t : types)
            ok = ok && Matches(c.args[i++], t);
        if (ok) return true;
    }
    // Types only: arguments may be receipts, tokens or player text.
    std::string got;
    for (const JavaValue& a : c.args)
        got += (got.empty() ? "" : ", ") + std::string(TypeName(a));
    Debug::LogError("android: no method " + c.className + "." + c.method + " taking (" + got + ")");
    return false;
}

// Needs a Signature check before it, as std::get throws when the argument isn't a text.
const std::string& Str(const JavaCall& c, std::size_t i) {
    return std::get<std::string>(c.args[i]);
}

// Brings both widths that IntOrLong allows to 64 bits; any other kind throws.
std::int64_t Whole(const JavaValue& v) {
    if (auto* i = std::get_if<std::int32_t>(&v)) return *i;
    return std::get<std::int64_t>(v);
}

// Copies a call's argument into its record's value, in the text or list room that value
// already has when it held one, a text in a spare text's room otherwise.
void Keep(Bridge& b, JavaValue& to, const JavaArg& arg) {
    std::visit(
        [&b, &to](const auto& v) {
            using V = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<V, std::string_view>) {
                if (auto* s = std::get_if<std::string>(&to)) {
                    s->assign(v);
                } else {
                    std::string t = b.spareTexts.Take();
                    t.assign(v);
                    // The value held no text in this branch, so there is none to hand back first.
                    to = std::move(t);
                }
            } else if constexpr (std::is_same_v<V, const std::vector<std::string>*>) {
                // The list arrives as a pointer that is read without a test, so it must not be
                // null.
                if (auto* l = std::get_if<std::vector<std::string>>(&to)) {
                    l->assign(v->begin(), v->end());
                } else {
                    b.Drop(to);
                    to.emplace<std::vector<std::string>>(*v);
                }
            } else {
                b.Drop(to);
                to = v;
            }
        },
        arg);
}

} // namespace

std::string_view TypeName(const JavaValue& v) {
    // The order must follow the alternatives of JavaValue, because index() picks the name. An
    // empty value is the first one and reads as "void".
    static constexpr std::string_view names[] = {"void",  "boolean", "int",     "long",
                                                 "float", "String",  "String[]"};
    return names[v.index()];
}

JavaValue detail::Invoke(std::string_view className, std::string_view method,
                         std::initializer_list<JavaArg> args, bool isStatic) {
    Bridge& b = bridge();
    // Without a connection the call is not recorded either, and the caller gets an empty value.
    if (!IsConnected()) return {};
    JavaCall call;
    if (!b.spareCalls.empty()) {
        call = std::move(b.spareCalls.back());
        b.spareCalls.pop_back();
    }
    call.className.assign(className);
    call.method.assign(method);
    // Surplus arguments give their texts back before they go. A reused record with six arguments
    // that now serves a call with one returns up to five texts.
    while (call.args.size() > args.size()) {
        b.Drop(call.args.back());
        call.args.pop_back();
    }
    call.args.resize(args.size());
    auto to = call.args.begin();
    for (const JavaArg& a : args)
        Keep(b, *to++, a);
    call.isStatic = isStatic;
    // Recorded before it is answered, so calls() shows it even if the side rejects it. The side
    // gets a reference into this vector, valid only until the record grows or is cleared.
    b.calls.push_back(std::move(call));
    return b.side ? b.side->Invoke(b.calls.back()) : JavaValue{};
}

bool IsConnected() {
    return bridge().connected && Application::platform() == RuntimePlatform::Android;
}

void SetConnected(bool connected) {
    // Switching it off stops calls and the activity look-up, while messages already queued are
    // still delivered.
    bridge().connected = connected;
}

JavaObject JavaClass::GetStatic(std::string_view field) const {
    // The one static field known here is the player's current activity; any other name, or no
    // connection, gives an empty object.
    if (name_ == kPlayerClass && field == "currentActivity" && IsConnected())
        return JavaObject(std::string(kActivityClass));
    return JavaObject();
}

JavaObject CurrentActivity() {
    return JavaClass(std::string(kPlayerClass)).GetStatic("currentActivity");
}

void Post(std::string objectName, std::string method, std::string text, float delay) {
    Enqueue(delay, Entry{0, std::move(objectName), std::move(method), std::move(text), {}, true});
}

void Pump(float dt) {
    Bridge& b = bridge();
    // A negative step doesn't turn the clock back, so nothing already due becomes early again.
    b.clock += std::max(0.0f, dt);
    if (b.sdk && !b.sdk->notifications.empty()) b.sdk->ShowDueNotifications();
    if (b.queue.empty()) return;
    frameTarget().object = {};         // looked up anew each frame
    const std::uint64_t limit = b.seq; // what is posted while delivering waits a frame
    for (;;) {
        // Starts from the front each time, because a handler may post messages or reset the bridge
        // and leave an old iterator invalid. Due items with a seq at or above limit are stepped
        // over: with a limit of 5, an answer posted now without delay gets seq 5 and waits for the
        // next Pump.
        auto it = b.queue.begin();
        while (it != b.queue.end() && it->first <= b.clock && it->second.seq >= limit)
            ++it;
        if (it == b.queue.end() || it->first > b.clock) break;
        // Moved out and erased before it runs, so the handler can change or clear the queue
        // freely.
        Entry e = std::move(it->second);
        b.queue.erase(it);
        if (e.action) e.action();
        if (!e.hasMessage) continue;
        const bool taken = b.receiver && b.receiver(e.object, e.method, e.text);
        // The error gives the size of the text and not its content, which may be a receipt or
        // token.
        if (!taken)
            Debug::LogError("android: message for " + e.object + "." + e.method +
                            " dropped: no such object or handler (" +
                            std::to_string(e.text.size()) + " bytes)");
    }
}

void DesktopSdk::ShowDueNotifications() {
    const double t = now();
    for (auto it = notifications.begin(); it != notifications.end();) {
        Notification& n = it->second;
        // Set at clock 10 with a delay of 5, a notification is kept until the clock reaches 15.
        if (n.scheduledAt + static_cast<double>(n.delaySeconds) > t) {
            ++it;
            continue;
        }
        std::printf("[%s] notification %d: %s - %s\n", n.appName.c_str(), n.id, n.title.c_str(),
                    n.message.c_str());
        std::fflush(stdout);
        notificationLog.push_back("shown " + std::to_string(n.id));
        // The next wait counts from the moment it was shown, so one long frame shows it once and
        // not several times. A repeating one without a delay would come back in each Pump, so it
        // is dropped after one showing.
        if (n.repeating && n.delaySeconds > 0) {
            n.scheduledAt = t;
            ++it;
        } else {
            // The next position is taken first, because extracting the node removes its iterator
            // from this map.
            const auto next = std::next(it);
            bridge().Spare(notifications.extract(it));
            it = next;
        }
    }
}

std::size_t pendingCount() {
    return bridge().queue.size();
}

double now() {
    return bridge().clock;
}

void SetReceiver(Receiver r) {
    bridge().receiver = std::move(r);
}

const std::vector<JavaCall>& calls() {
    return bridge().calls;
}

std::vector<JavaCall> CallsTo(std::string_view method) {
    // Gives copies, so the result outlasts ClearCalls and later calls, unlike the reference from
    // calls().
    std::vector<JavaCall> out;
    for (const JavaCall& c : bridge().calls)
        if (c.method == method) out.push_back(c);
    return out;
}

void ClearCalls() {
    bridge().ClearCalls();
}

DesktopSdk* DesktopSide() {
    return bridge().sdk;
}

DesktopSdk& Sdk() {
    Bridge& b = bridge();
    if (!b.sdk) b.Fresh();
    return *b.sdk;
}

void SetJavaSide(std::unique_ptr<JavaSide> side) {
    Bridge& b = bridge();
    if (!side) {
        b.Fresh();
        return;
    }
    // Null for a side of another kind, in which case Pump shows no notifications. It has to be
    // read before the pointer is moved away.
    b.sdk = dynamic_cast<DesktopSdk*>(side.get());
    b.side = std::move(side);
}

void Reset() {
    Bridge& b = bridge();
    // seq is left counting on purpose of order: if a handler resets the bridge during Pump, items
    // posted afterwards still get numbers at or above that Pump's limit and wait a frame.
    b.queue.clear();
    b.ClearCalls();
    b.clock = 0;
    b.connected = true;
    b.Fresh();
    b.receiver = &DeliverToObject;
    frameTarget() = {};
}

// --- the desktop stand-in ---------------------------------------------------------------

void DesktopSdk::Send(std::string text, float delay) {
    // The target object and method are read now, so changing them later doesn't redirect messages
    // already queued.
    Enqueue(delay, Entry{0, targetObject, targetMethod, std::move(text), {}, true});
}

void DesktopSdk::Later(float delay, std::function<void()> fn) {
    // Queues an action without a message, so Pump runs it and doesn't look for a receiver.
    Enqueue(delay, Entry{0, {}, {}, {}, std::move(fn), false});
}

JavaValue DesktopSdk::Invoke(const JavaCall& call) {
    // Both the class and the static flag must fit: the activity takes instance calls only and the
    // notification class static ones only.
    if (!call.isStatic && call.className == kActivityClass) return Activity(call);
    if (call.isStatic && call.className == kNotificationClass) return Notifications(call);
    Debug::LogError("android: class " + call.className + " has no " +
                    (call.isStatic ? "static " : "") + "method " + call.method);
    return {};
}

JavaValue DesktopSdk::Activity(const JavaCall& c) {
    // Each branch checks its argument kinds before it reads them. A wrong list and a method
    // without a result both return an empty value.
    const std::string& m = c.method;
    // Channel, version and set-up.
    if (m == "getChannelName") return Signature(c, {}) ? JavaValue(channelName) : JavaValue{};
    if (m == "getVersionName")
        return Signature(c, {}) ? JavaValue(versionName.value_or(Application::version()))
                                : JavaValue{};
    if (m == "getVersionCode") return Signature(c, {}) ? JavaValue(versionCode) : JavaValue{};
    if (m == "SetDebugEnable") {
        if (Signature(c, {T::Bool})) debugEnabled = std::get<bool>(c.args[0]);
        return {};
    }
    if (m == "AddIapItems") {
        if (Signature(c, {T::String, T::Strings}))
            iapItems[Str(c, 0)] = std::get<std::vector<std::string>>(c.args[1]);
        return {};
    }
    if (m == "InitSDK") {
        // A second call does nothing, so the ads below are loaded by this method only once.
        if (!Signature(c, {}) || initialized) return {};
        initialized = true;
        // The library loads the first interstitial and rewarded video by itself.
        LoadInterstitial(loadDelay);
        LoadRewarded(loadDelay);
        return {};
    }
    if (m == "quitGame") {
        if (Signature(c, {})) {
            ++quitCalls;
            Application::Quit();
        }
        return {};
    }
    // Store.
    if (m == "IapBuy") {
        if (Signature(c, {T::String})) Buy(Str(c, 0));
        return {};
    }
    if (m == "ConsumeDetails") {
        if (!Signature(c, {T::String})) return {};
        const std::string& id = Str(c, 0);
        // Sends no message at all, which lets the game's waiting for a price be tried out. A
        // product without its own price is answered with defaultPrice.
        if (!pricesAnswered || unansweredPrices.count(id)) return {};
        auto it = prices.find(id);
        Send("IAP_consumes|" + id + "|" + (it != prices.end() ? it->second : defaultPrice),
             priceDelay);
        return {};
    }
    // Ads.
    if (m == "isLoadRewardAd")
        return Signature(c, {}) ? JavaValue(rewardedLoaded_ ? 1 : 0) : JavaValue{};
    if (m == "LoadRewardAd") {
        if (Signature(c, {})) LoadRewarded(loadDelay);
        return {};
    }
    if (m == "ShowRewardedVideo") {
        if (!Signature(c, {})) return {};
        Video outcome = video;
        // The setting wins over the video field: "ok" is watched to the end, "cancel" is closed
        // early, and any other text leaves the video waiting.
        if (std::optional<std::string> answer = Settings::Find("video_answer"))
            outcome = *answer == "ok"       ? Video::Watched
                      : *answer == "cancel" ? Video::Closed
                                            : Video::Waits;
        if (!rewardedLoaded_ || outcome == Video::ShowFails) {
            Send("ADS|AdsRewardShowDefeated", showDelay);
            return {};
        }
        // Showing uses up the loaded video, so another needs a new load. A video that waits sends
        // nothing until AnswerVideo.
        rewardedLoaded_ = false;
        if (outcome == Video::Waits) {
            videoWaiting = true;
            return {};
        }
        Send("ADS|AdsRewardOpen", showDelay);
        if (outcome == Video::Watched) {
            // With a showDelay of 1 and a watchTime of 5, the messages come at 1 (open), 6
            // (complete) and 7 (off). A video closed early sends open at 1 and off at 2, without
            // the complete message.
            Send("ADS|AdsRewardComplete", showDelay + watchTime);
            Send("ADS|AdsRewardOff", 2 * showDelay + watchTime);
        } else {
            Send("ADS|AdsRewardOff", 2 * showDelay);
        }
        return {};
    }
    if (m == "loadInterstitialAd") {
        if (Signature(c, {})) LoadInterstitial(loadDelay);
        return {};
    }
    if (m == "showInterstitialAd") {
        if (!Signature(c, {}) || !interstitialLoaded_) return {};
        interstitialLoaded_ = false;
        // Both have the same delay and arrive in this order, because the queue keeps equal times
        // as posted.
        Send("ADS|AdsInsertShow", showDelay);
        Send("ADS|AdsInsertOpen", showDelay);
        Send("ADS|AdsInsertOff", 2 * showDelay + watchTime);
        return {};
    }
    if (m == "LoadBannerAd") {
        if (Signature(c, {})) bannerShown = true;
        return {};
    }
    if (m == "DestroyBannerAd") {
        if (Signature(c, {})) bannerShown = false;
        return {};
    }
    if (m == "LoadSplashAd") {
        if (Signature(c, {}))
            Send(splashAvailable ? "ADS|AdsSplashLoadComplete" : "ADS|AdsSplashLoadDefeated",
                 loadDelay);
        return {};
    }
    Debug::LogError("android: the activity has no method " + m);
    return {};
}

void DesktopSdk::Buy(const std::string& id) {
    // An outcome set for this product comes first, then the "store_answer" setting, then the
    // default. The check against the listed products comes last and turns any of them into a
    // failure; with no list given it is skipped.
    Purchase outcome = defaultPurchase;
    if (auto it = purchaseOutcome.find(id); it != purchaseOutcome.end()) {
        outcome = it->second;
    } else if (std::optional<std::string> answer = Settings::Find("store_answer")) {
        outcome = *answer == "ok"       ? Purchase::Succeed
                  : *answer == "cancel" ? Purchase::Cancel
                                        : Purchase::NoAnswer;
    }
    // A store refuses products it was never told about.
    if (!iapItems.empty()) {
        bool known = false;
        for (const auto& [kind, ids] : iapItems)
            known = known || std::find(ids.begin(), ids.end(), id) != ids.end();
        if (!known) outcome = Purchase::Fail;
    }
    if (outcome == Purchase::NoAnswer) {
        // Only one purchase can wait, so a later one without an answer takes its place.
        waitingPurchase = id;
        return;
    }
    Answer(id, outcome);
}

bool DesktopSdk::AnswerPurchase(Purchase outcome) {
    if (!waitingPurchase) return false;
    // The id is taken out and the slot emptied before answering. NoAnswer just drops the waiting
    // purchase, and the result tells whether there was one.
    const std::string id = std::move(*waitingPurchase);
    waitingPurchase.reset();
    if (outcome != Purchase::NoAnswer) Answer(id, outcome);
    return true;
}

void DesktopSdk::Answer(const std::string& id, Purchase outcome) {
    switch (outcome) {
    case Purchase::NoAnswer:
        return;
    case Purchase::Cancel:
        Send("Canceled|" + cancelCode + "|" + id, purchaseDelay);
        return;
    case Purchase::Fail:
        Send("Canceled|" + failCode + "|" + id, purchaseDelay);
        return;
    case Purchase::Succeed:
        break;
    }
    // Used when no list names the product. If several do, the last kind in the map's order is
    // taken.
    std::string kind = "SKU_consumes";
    for (const auto& [k, ids] : iapItems)
        if (std::find(ids.begin(), ids.end(), id) != ids.end()) kind = k;
    // Counts up with each success, so two purchases of one product still have different receipts,
    // signatures and tokens.
    const int order = ++orders_;
    nlohmann::json item = {
        {"itemType", kind},
        {"productID", id},
        {"signature", "desktop-signature-" + std::to_string(order)},
        {"receipt", "desktop-receipt-" + std::to_string(order)},
        {"developerPayload", ""},
        {"token", "desktop-token-" + std::to_string(order)},
    };
    // Text that is not UTF-8 (a product id from a bad table) travels with U+FFFD in place of
    // its bad bytes instead of throwing.
    std::string json = nlohmann::json::array({item}).dump(-1, ' ', false,
                                                          nlohmann::json::error_handler_t::replace);
    // Fields are cut at '|', so a '|' inside the JSON travels as its escape.
    std::string safe;
    for (char ch : json)
        safe += ch == '|' ? std::string("\\u007c") : std::string(1, ch);
    Send("Purchase|" + safe, purchaseDelay);
}

bool DesktopSdk::AnswerVideo(bool opened, bool completed, bool closed) {
    if (!videoWaiting) return false;
    videoWaiting = false;
    // Sent in the order a real showing has, each only if asked for, so a video that was closed but
    // never completed can be played out.
    if (opened) Send("ADS|AdsRewardOpen");
    if (completed) Send("ADS|AdsRewardComplete");
    if (closed) Send("ADS|AdsRewardOff");
    return true;
}

void DesktopSdk::SetRewardedLoaded(bool loaded) {
    // Sets the present state and also the result of later loads, which LoadRewarded reads from
    // rewardedAvailable.
    rewardedAvailable = loaded;
    rewardedLoaded_ = loaded;
}

void DesktopSdk::LoadRewarded(float delay) {
    // The result is fixed when the load is asked for, not when it arrives.
    const bool ok = rewardedAvailable;
    Later(delay, [ok] {
        if (DesktopSdk* s = bridge().sdk) s->rewardedLoaded_ = ok;
    });
    Send(ok ? "ADS|AdsRewardLoadComplete" : "ADS|AdsRewardLoadDefeated", delay);
}

void DesktopSdk::LoadInterstitial(float delay) {
    const bool ok = interstitialAvailable;
    // Runs before the message below for the same reason, so showInterstitialAd works from within
    // its handler.
    Later(delay, [ok] {
        if (DesktopSdk* s = bridge().sdk) s->interstitialLoaded_ = ok;
    });
    Send(ok ? "ADS|AdsInsertLoadComplete" : "ADS|AdsInsertLoadDefeated", delay);
}

JavaValue DesktopSdk::Notifications(const JavaCall& c) {
    if (c.method == "SetNotification") {
        if (!Signature(c, {T::String, T::Int, T::String, T::String, T::IntOrLong, T::Bool}))
            return {};
        const int id = std::get<std::int32_t>(c.args[1]);
        // A later set of the same id replaces it; a new id takes a dropped one's room.
        auto it = notifications.find(id);
        if (it == notifications.end()) {
            auto& spare = bridge().spareNotifications;
            if (spare.empty()) {
                it = notifications.try_emplace(id).first;
            } else {
                auto node = std::move(spare.back());
                spare.pop_back();
                // A node's key can be changed only while it is outside a map. The id was just
                // found to be absent, so the insert succeeds and gives the new position.
                node.key() = id;
                it = notifications.insert(std::move(node)).position;
            }
        }
        // A reused node still holds the dropped notification's values, so every field is written
        // again.
        Notification& n = it->second;
        n.appName = Str(c, 0);
        n.id = id;
        n.title = Str(c, 2);
        n.message = Str(c, 3);
        n.delaySeconds = Whole(c.args[4]);
        n.repeating = std::get<bool>(c.args[5]);
        n.scheduledAt = now();
        notificationLog.push_back("set " + std::to_string(n.id) + " " +
                                  std::to_string(n.delaySeconds));
        return {};
    }
    if (c.method == "CancelNotification") {
        if (!Signature(c, {T::Int})) return {};
        const int id = std::get<std::int32_t>(c.args[0]);
        // An unknown id removes nothing, yet the cancel is still logged.
        bridge().Spare(notifications.extract(id));
        notificationLog.push_back("cancel " + std::to_string(id));
        return {};
    }
    if (c.method == "CancelAll") {
        if (!Signature(c, {})) return {};
        while (!notifications.empty())
            bridge().Spare(notifications.extract(notifications.begin()));
        notificationLog.push_back("cancelAll");
        return {};
    }
    Debug::LogError("android: class " + c.className + " has no static method " + c.method);
    return {};
}

} // namespace engine::android
