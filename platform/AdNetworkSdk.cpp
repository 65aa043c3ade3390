/*
 * Holds the one SDK object in use and implements the fake that answers by default. Each request to
 * the fake is logged, its outcome is looked up in the scripted settings, and the listener call is
 * either queued or, for a Wait outcome, parked until a test answers it. The Messages stage of the
 * frame runs the queue through Deliver, so no listener is called from inside the request itself.
 * Listeners are kept as raw pointers and must outlive their queued and parked calls.
 */
#include "platform/AdNetworkSdk.h"

#include <algorithm>
#include <typeinfo>
#include <utility>

#include "engine/Engine.h"

namespace AdNetworkSdk {

namespace {

// The SDK in use, with the fake it is when it is one: every frame asks for the fake, and the
// answer changes only with the SDK.
struct Installed {
    std::unique_ptr<Sdk> sdk;
    FakeAdNetworkSdk* fake = nullptr;

    // The cast has to come before the move, which leaves `next` empty. Replacing `sdk` destroys
    // the previous object, so a reference taken from Current() earlier dangles afterwards.
    void Set(std::unique_ptr<Sdk> next) {
        fake = dynamic_cast<FakeAdNetworkSdk*>(next.get());
        sdk = std::move(next);
    }
};

Installed& Slot() {
    // Made on first use, so it is ready even when code running during static initialisation asks
    // for it.
    static Installed installed = [] {
        Installed made;
        made.Set(std::make_unique<FakeAdNetworkSdk>());
        return made;
    }();
    return installed;
}

// The value is of no interest: initialising it registers the reset and frame hooks before main
// runs.
[[maybe_unused]] const bool kHooked = [] {
    engine::Engine::OnReset("ad_network_sdk", [] { SetSdk(nullptr); });
    // Listener calls arrive between frames, with the other answers from outside.
    engine::Engine::SetStage(
        engine::FrameStage::Messages,
        [] {
            // Another SDK has no queue that could be drained here, so the stage then does nothing.
            if (FakeAdNetworkSdk* fake = Fake()) fake->Deliver();
        },
        "ad_network_sdk");
    return true;
}();

} // namespace

std::string_view Name(InitError e) {
    switch (e) {
    case InitError::Internal:
        return "INTERNAL_ERROR";
    case InitError::InvalidArgument:
        return "INVALID_ARGUMENT";
    case InitError::AdBlocked:
        return "AD_BLOCKED";
    }
    // Reached only by a number cast to the enum that matches none of its values.
    return "UNKNOWN";
}

std::string_view Name(LoadError e) {
    switch (e) {
    case LoadError::Undetermined:
        return "UNDETERMINED";
    case LoadError::NotInitialized:
        return "NOT_INITIALIZED";
    case LoadError::Internal:
        return "INTERNAL_ERROR";
    case LoadError::InvalidArgument:
        return "INVALID_ARGUMENT";
    case LoadError::NoFill:
        return "NO_FILL";
    case LoadError::Timeout:
        return "TIMEOUT";
    }
    return "UNKNOWN";
}

std::string_view Name(ShowError e) {
    switch (e) {
    case ShowError::NotInitialized:
        return "NOT_INITIALIZED";
    case ShowError::NotReady:
        return "NOT_READY";
    case ShowError::Player:
        return "PLAYER_ERROR";
    case ShowError::InvalidArgument:
        return "INVALID_ARGUMENT";
    case ShowError::NoConnection:
        return "NO_CONNECTION";
    case ShowError::Busy:
        return "ALREADY_SHOWING";
    }
    return "UNKNOWN";
}

Sdk& Current() {
    return *Slot().sdk;
}

FakeAdNetworkSdk* Fake() {
    return Slot().fake;
}

void SetSdk(std::unique_ptr<Sdk> sdk) {
    Installed& slot = Slot();
    if (sdk) {
        slot.Set(std::move(sdk));
    } else if (const Sdk* now = slot.sdk.get(); now && typeid(*now) == typeid(FakeAdNetworkSdk)) {
        slot.fake->Clear(); // every reset: not made again
    } else {
        // typeid compares exact types, so a class derived from the fake lands here and is
        // replaced, not cleared: Clear knows nothing of state a subclass adds. The plain fake is
        // kept, so pointers from Fake() survive an ordinary reset.
        slot.Set(std::make_unique<FakeAdNetworkSdk>());
    }
}

// ---------------------------------------------------------------------------------------

void FakeAdNetworkSdk::Clear() {
    // These values repeat the member defaults in the class. A field added there needs its line
    // here, or it leaks from one reset to the next.
    supported = false;
    init = InitOutcome::Complete;
    defaultLoad = LoadOutcome::Loaded;
    loads.clear();
    defaultShow = ShowOutcome::Completed;
    shows.clear();
    log.clear();
    bannerShown = false;
    // Calls still queued are dropped and their listeners hear nothing. A batch that Deliver has
    // already taken runs on to its end.
    queue_.clear();
    waitingInit_ = nullptr;
    waitingLoads_.clear();
    waitingBannerLoads_.clear();
    waitingShows_.clear();
    bannerId_.clear();
    banner_ = {};
}

// ---------------------------------------------------------------------------------------

int FakeAdNetworkSdk::Count(std::string_view entry) const {
    // Compares whole entries: "load video" does not count "loadBanner video".
    return static_cast<int>(std::count(log.begin(), log.end(), entry));
}

void FakeAdNetworkSdk::Deliver() {
    // What a delivered call asks for waits for the next frame. Most frames deliver nothing:
    // they make no list (an empty deque still allocates).
    if (queue_.empty()) return;
    // The batch moves to a local list because a delivered call may queue more, and adding to a
    // deque while looping over it invalidates the iterators.
    std::deque<std::function<void()>> due;
    due.swap(queue_);
    for (std::function<void()>& fn : due)
        fn();
}

void FakeAdNetworkSdk::Initialize(const std::string& gameId, bool testMode,
                                  InitListener* listener) {
    // Logged before the null check, so a request without a listener can still be counted.
    log.push_back("init " + gameId + " test=" + (testMode ? "1" : "0"));
    if (!listener) return;
    switch (init) {
    case InitOutcome::Complete:
        Later([listener] { listener->OnInitializationComplete(); });
        return;
    case InitOutcome::Fail:
        Later([listener] {
            listener->OnInitializationFailed(InitError::Internal, "initialisation refused");
        });
        return;
    case InitOutcome::Wait:
        // There is room for one waiting listener: a second waiting Initialize replaces the first,
        // which then gets no answer.
        waitingInit_ = listener;
        return;
    }
}

bool FakeAdNetworkSdk::CompleteInit() {
    // Emptying the slot while reading it makes a second answer return false instead of calling the
    // listener twice.
    InitListener* l = std::exchange(waitingInit_, nullptr);
    if (!l) return false;
    Later([l] { l->OnInitializationComplete(); });
    return true;
}

bool FakeAdNetworkSdk::FailInit() {
    InitListener* l = std::exchange(waitingInit_, nullptr);
    if (!l) return false;
    Later([l] { l->OnInitializationFailed(InitError::Internal, "initialisation refused"); });
    return true;
}

FakeAdNetworkSdk::LoadOutcome FakeAdNetworkSdk::LoadOf(const std::string& id) const {
    auto it = loads.find(id);
    return it != loads.end() ? it->second : defaultLoad;
}

void FakeAdNetworkSdk::Load(const std::string& placementId, LoadListener* listener) {
    log.push_back("load " + placementId);
    if (!listener) return;
    // Parked even when the answer is known, so that immediate and scripted answers share
    // AnswerLoadNow. A second load of a placement that is still waiting replaces the first
    // listener.
    waitingLoads_[placementId] = listener;
    const LoadOutcome outcome = LoadOf(placementId);
    if (outcome != LoadOutcome::Wait) AnswerLoadNow(placementId, outcome == LoadOutcome::Loaded);
}

void FakeAdNetworkSdk::LoadBanner(const std::string& placementId, BannerLoadCallbacks callbacks) {
    log.push_back("loadBanner " + placementId);
    waitingBannerLoads_[placementId] = std::move(callbacks);
    const LoadOutcome outcome = LoadOf(placementId);
    if (outcome != LoadOutcome::Wait) AnswerLoadNow(placementId, outcome == LoadOutcome::Loaded);
}

bool FakeAdNetworkSdk::AnswerLoad(const std::string& placementId, bool loaded) {
    if (!waitingLoads_.count(placementId) && !waitingBannerLoads_.count(placementId)) return false;
    AnswerLoadNow(placementId, loaded);
    return true;
}

// Answers one waiting request per call, full-screen loads first. If a full-screen and a banner
// load both wait under one id, the first AnswerLoad answers the former and the second the banner.
void FakeAdNetworkSdk::AnswerLoadNow(const std::string& id, bool loaded) {
    if (auto it = waitingLoads_.find(id); it != waitingLoads_.end()) {
        LoadListener* l = it->second;
        waitingLoads_.erase(it);
        if (loaded)
            Later([l, id] { l->OnAdLoaded(id); });
        else
            Later([l, id] { l->OnAdFailedToLoad(id, LoadError::NoFill, "no ad to fill"); });
        return;
    }
    if (auto it = waitingBannerLoads_.find(id); it != waitingBannerLoads_.end()) {
        // Moved out before the erase destroys the map entry that owns the callbacks.
        BannerLoadCallbacks c = std::move(it->second);
        waitingBannerLoads_.erase(it);
        if (loaded && c.loaded)
            Later(std::move(c.loaded));
        else if (!loaded && c.error)
            Later([e = std::move(c.error)] { e("no banner to fill"); });
    }
}

void FakeAdNetworkSdk::Show(const std::string& placementId, ShowListener* listener) {
    log.push_back("show " + placementId);
    if (!listener) return;
    auto it = shows.find(placementId);
    const ShowOutcome outcome = it != shows.end() ? it->second : defaultShow;
    if (outcome == ShowOutcome::Wait) {
        waitingShows_[placementId] = listener;
        return;
    }
    AnswerShowNow(placementId, outcome, listener);
}

bool FakeAdNetworkSdk::AnswerShow(const std::string& placementId, ShowOutcome outcome) {
    auto it = waitingShows_.find(placementId);
    // Wait is not an ending, so it is refused and the listener stays parked.
    if (it == waitingShows_.end() || outcome == ShowOutcome::Wait) return false;
    ShowListener* l = it->second;
    waitingShows_.erase(it);
    AnswerShowNow(placementId, outcome, l);
    return true;
}

// A failure is reported alone, without a start. Any other ending queues the start and then the
// completion, and both arrive in the same Deliver: Skipped gives OnAdShowStart, then
// OnAdShowComplete with Completion::Skipped. Callers filter out Wait beforehand.
void FakeAdNetworkSdk::AnswerShowNow(const std::string& id, ShowOutcome outcome, ShowListener* l) {
    if (outcome == ShowOutcome::Fails) {
        Later([l, id] { l->OnAdShowFailure(id, ShowError::Player, "the player stopped"); });
        return;
    }
    const Completion state = outcome == ShowOutcome::Skipped     ? Completion::Skipped
                             : outcome == ShowOutcome::Completed ? Completion::Completed
                                                                 : Completion::Undetermined;
    Later([l, id] { l->OnAdShowStart(id); });
    Later([l, id, state] { l->OnAdShowComplete(id, state); });
}

void FakeAdNetworkSdk::SetBannerPosition(BannerPosition position) {
    log.push_back("position " + std::to_string(static_cast<int>(position)));
}

void FakeAdNetworkSdk::ShowBanner(const std::string& placementId, BannerShowCallbacks callbacks) {
    log.push_back("showBanner " + placementId);
    bannerId_ = placementId;
    // Kept beyond this call because HideBanner and ClickBanner take their callbacks from here.
    banner_ = std::move(callbacks);
    bannerShown = true;
    // Queues a copy, so a later ShowBanner that replaces `banner_` does not alter a call already
    // waiting.
    if (banner_.show) Later(banner_.show);
}

void FakeAdNetworkSdk::HideBanner() {
    log.push_back("hideBanner");
    // Hiding a hidden banner is logged but queues no callback, so each showing yields at most one
    // hide call.
    if (!bannerShown) return;
    bannerShown = false;
    if (banner_.hide) Later(banner_.hide);
}

bool FakeAdNetworkSdk::ClickBanner() {
    if (!bannerShown || !banner_.click) return false;
    Later(banner_.click);
    return true;
}

} // namespace AdNetworkSdk
