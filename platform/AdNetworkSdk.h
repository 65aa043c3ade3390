#pragma once

// The second ad network's SDK as the game uses it: initialisation, placement loads,
// full-screen shows and one banner, with listener calls that arrive on the main thread between
// frames. The SDK itself is not part of this program: what answers is FakeAdNetworkSdk, an
// in-process stand-in that tests script (supported or not, initialisation completing or
// failing, load results per placement, how shows end, banner callbacks). By default it reports
// ads as unsupported, so a desktop run is served by the Huawei side alone.

#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace AdNetworkSdk {

// How a full-screen show ended.
enum class Completion { Skipped = 0, Completed = 1, Undetermined = 2 };
enum class BannerPosition {
    TopLeft = 0,
    TopCenter = 1,
    TopRight = 2,
    BottomLeft = 3,
    BottomCenter = 4,
    BottomRight = 5,
    Center = 6
};
enum class InitError { Internal, InvalidArgument, AdBlocked };
enum class LoadError { Undetermined, NotInitialized, Internal, InvalidArgument, NoFill, Timeout };
enum class ShowError { NotInitialized, NotReady, Player, InvalidArgument, NoConnection, Busy };

std::string_view Name(InitError e);
std::string_view Name(LoadError e);
std::string_view Name(ShowError e);

class InitListener {
public:
    virtual ~InitListener() = default;
    virtual void OnInitializationComplete() = 0;
    virtual void OnInitializationFailed(InitError error, const std::string& message) = 0;
};
class LoadListener {
public:
    virtual ~LoadListener() = default;
    virtual void OnAdLoaded(const std::string& placementId) = 0;
    virtual void OnAdFailedToLoad(const std::string& placementId, LoadError error,
                                  const std::string& message) = 0;
};
class ShowListener {
public:
    virtual ~ShowListener() = default;
    virtual void OnAdShowFailure(const std::string& placementId, ShowError error,
                                 const std::string& message) = 0;
    virtual void OnAdShowStart(const std::string& placementId) = 0;
    virtual void OnAdShowClick(const std::string& placementId) = 0;
    virtual void OnAdShowComplete(const std::string& placementId, Completion state) = 0;
};

struct BannerLoadCallbacks {
    std::function<void()> loaded;
    std::function<void(const std::string& message)> error;
};
struct BannerShowCallbacks {
    std::function<void()> show, hide, click;
};

class Sdk {
public:
    virtual ~Sdk() = default;
    virtual bool isSupported() = 0;
    virtual void Initialize(const std::string& gameId, bool testMode, InitListener* listener) = 0;
    virtual void Load(const std::string& placementId, LoadListener* listener) = 0;
    virtual void Show(const std::string& placementId, ShowListener* listener) = 0;
    virtual void SetBannerPosition(BannerPosition position) = 0;
    virtual void LoadBanner(const std::string& placementId, BannerLoadCallbacks callbacks) = 0;
    virtual void ShowBanner(const std::string& placementId, BannerShowCallbacks callbacks) = 0;
    // Hides the banner without destroying it; the shown banner's hide callback follows.
    virtual void HideBanner() = 0;
};

class FakeAdNetworkSdk : public Sdk {
public:
    enum class InitOutcome { Complete, Fail, Wait };
    enum class LoadOutcome { Loaded, Fails, Wait };
    enum class ShowOutcome { Skipped, Completed, Undetermined, Fails, Wait };

    bool supported = false;
    InitOutcome init = InitOutcome::Complete;
    LoadOutcome defaultLoad = LoadOutcome::Loaded;
    std::map<std::string, LoadOutcome, std::less<>> loads; // per placement, else defaultLoad
    ShowOutcome defaultShow = ShowOutcome::Completed;
    std::map<std::string, ShowOutcome, std::less<>> shows; // per placement, else defaultShow

    // What the SDK was asked, in order: "init 1234567 test=0", "load video", "show video",
    // "position 1", "loadBanner ads_banner", "showBanner ads_banner", "hideBanner".
    std::vector<std::string> log;
    int Count(std::string_view entry) const;
    bool bannerShown = false;

    // Answers what waits (the Wait outcomes); false when nothing does.
    bool CompleteInit();
    bool FailInit();
    bool AnswerLoad(const std::string& placementId, bool loaded);
    bool AnswerShow(const std::string& placementId, ShowOutcome outcome);
    bool ClickBanner();

    // Back to what a new fake is and holds, keeping the room its lists have taken.
    void Clear();

    // Listener calls waiting for the next frame (the frame loop delivers them).
    std::size_t pending() const { return queue_.size(); }
    void Deliver();

    bool isSupported() override { return supported; }
    void Initialize(const std::string& gameId, bool testMode, InitListener* listener) override;
    void Load(const std::string& placementId, LoadListener* listener) override;
    void Show(const std::string& placementId, ShowListener* listener) override;
    void SetBannerPosition(BannerPosition position) override;
    void LoadBanner(const std::string& placementId, BannerLoadCallbacks callbacks) override;
    void ShowBanner(const std::string& placementId, BannerShowCallbacks callbacks) override;
    void HideBanner() override;

private:
    void Later(std::function<void()> fn) { queue_.push_back(std::move(fn)); }
    void AnswerLoadNow(const std::string& id, bool loaded);
    void AnswerShowNow(const std::string& id, ShowOutcome outcome, ShowListener* listener);
    LoadOutcome LoadOf(const std::string& id) const;

    std::deque<std::function<void()>> queue_;
    InitListener* waitingInit_ = nullptr;
    std::map<std::string, LoadListener*> waitingLoads_;
    std::map<std::string, BannerLoadCallbacks> waitingBannerLoads_;
    std::map<std::string, ShowListener*> waitingShows_;
    std::string bannerId_;
    BannerShowCallbacks banner_;
};

// The SDK in use (the fake unless replaced); an engine reset puts a fresh fake in place.
Sdk& Current();
// The fake when it is what answers, else none.
FakeAdNetworkSdk* Fake();
void SetSdk(std::unique_ptr<Sdk> sdk); // nullptr: a fresh fake (the fake in use, cleared)

} // namespace AdNetworkSdk
