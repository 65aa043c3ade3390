// Gold, unlimited lives, boosters, pre-level items and reward packs (hearts themselves are in
// M_GameData_Hearts.cpp).
//
// Sections: gold · hearts added · unlimited lives · boosters · booster unlock · free booster
// time · pre-level items · reward packs.
#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <string>

#include "engine/Debug.h"
#include "engine/Prefs.h"
#include "engine/Scene.h"
#include "foundation/helpers/GameHooks.h"
#include "foundation/tuning/M_Functions.h"
#include "foundation/saved/M_GameData.h"

namespace {

const std::string kPlayerGold = "Dazev3_PlayerGold";
const std::string kUnlimitedStamp = "Dazev3_UnlimitedLivesTimeStamp";
const std::string kUnlimitedSeconds = "Dazev3_UnlimitedLivesTimeInSeconds";
const std::string kToolCount = "Dazev3_Tools_Count";
// The spelling belongs to the saved key; altering it would make stored progress read as 0.
const std::string kToolUnlockNum = "Dazev3_Tools_UnclockNum";
const std::string kToolFreeStamp = "Dazev3_ToolFreeTimeStamp_";
const std::string kToolFreeSeconds = "Dazev3_ToolFreeTimeInSeconds_";
const std::string kPreItemUnlock = "PreItemUnlock";
const std::string kPreItem = "Dazev3_PreItem";

// Limits what GetLifeUnlimitedTimeLeft returns; the stored seconds may be larger.
constexpr int kMaxUnlimitedLeft = 8640000; // 100 days
// Limits both the seconds that AddToolFreeTime stores and the time left that is reported.
constexpr int kMaxToolFreeTime = 21600;    // 6 hours

int64_t Now() {
    return M_Functions::GetTimeStampToInt64();
}

// A window's start stamp, or none when the key is missing or empty.
std::optional<int64_t> WindowStamp(std::string_view key) {
    if (!engine::Prefs::HasKey(key)) return std::nullopt;
    const std::string text = engine::Prefs::GetString(key, "");
    if (text.empty()) return std::nullopt;
    return M_GameData::ParseStamp(text);
}

// Callers widen to 64 bits before adding, so the sum is exact when it arrives here and only then
// is cut to the int range.
int ClampToInt(int64_t v) {
    return static_cast<int>(
        std::clamp<int64_t>(v, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

// A negative amount is a spend, reported to the activities as a positive number before the balance
// changes.
void AddGold(int amount) {
    if (amount < 0) GameHooks::Activities().UseCoins(-amount);
    // No floor and no cap; a sum beyond the integer range stops at its end.
    M_GameData::SetPlayerGold(
        ClampToInt(static_cast<int64_t>(M_GameData::GetPlayerGold()) + amount));
}

// The enumerator's number ends the key, so kind -1 gives "Dazev3_Tools_Count-1". Renumbering the
// kinds would mix up saved counts.
std::string ToolKey(M_Tool_Type kind) {
    return kToolCount + std::to_string(static_cast<int>(kind));
}

// The keys of the named kinds, made once: a move's board record reads three counts.
const std::string* KnownToolKey(M_Tool_Type kind) {
    // The cached kinds run from -1 to 4, so each sits one slot higher: kind -1 in slot 0, kind 4
    // in slot 5.
    static const std::array<std::string, 6> keys = [] {
        std::array<std::string, 6> k;
        for (int i = 0; i < 6; ++i)
            k[static_cast<std::size_t>(i)] = ToolKey(M_Tool_Type{i - 1});
        return k;
    }();
    const int i = static_cast<int>(kind) + 1;
    // The pointer stays valid for the whole program. Null means the kind is outside the table, and
    // the caller builds the key with ToolKey.
    return i >= 0 && i < 6 ? &keys[static_cast<std::size_t>(i)] : nullptr;
}

// A booster kind's free-time key ("Dazev3_ToolFreeTimeStamp_Hammer"), the named kinds' made
// once for the program: the booster bar reads them whenever it refreshes its tools.
class FreeKey {
public:
    // The values 0 and 1 index the outer array of cached keys, so their order matters.
    enum Part { Stamp, Seconds };
    FreeKey(Part part, M_Tool_Type kind) {
        static const auto keys = [] {
            std::array<std::array<std::string, 6>, 2> k;
            for (int i = 0; i < 6; ++i) {
                const std::string name = EnumName(M_Tool_Type{i - 1});
                k[Stamp][static_cast<std::size_t>(i)] = kToolFreeStamp + name;
                k[Seconds][static_cast<std::size_t>(i)] = kToolFreeSeconds + name;
            }
            return k;
        }();
        const int i = static_cast<int>(kind) + 1;
        if (i >= 0 && i < 6)
            key_ = keys[part][static_cast<std::size_t>(i)];
        else
            key_ = long_ = (part == Stamp ? kToolFreeStamp : kToolFreeSeconds) + EnumName(kind);
    }
    FreeKey(const FreeKey&) = delete; // the key may point into its own text
    FreeKey& operator=(const FreeKey&) = delete;
    // For a kind outside the table the view points into this object, so it must not outlive it. A
    // temporary passed as an argument lasts until the full call expression ends, which is enough
    // for the uses below.
    operator std::string_view() const { return key_; } // NOLINT: reads as the key

private:
    std::string long_; // a kind without a name
    std::string_view key_;
};

// The analytics currency of the three boosters that report their use, or none.
std::optional<ResourceType> ToolCurrency(M_Tool_Type kind) {
    switch (kind) {
    case M_Tool_Type::Hammer:
        return ResourceType::Hammer;
    case M_Tool_Type::FlyBroom:
        return ResourceType::FlyBroom;
    case M_Tool_Type::MagicCap:
        return ResourceType::MagicCap;
    default:
        return std::nullopt;
    }
}

// The last branch takes every remaining kind. UseTool calls this only after ToolCurrency has found
// a currency, so there it can only be MagicCap.
const std::string& ToolEvent(M_Tool_Type kind) {
    static const std::string hammer = "Tool_Hammer", broom = "Tool_FlyBroom", cap = "Tool_MagicCap";
    return kind == M_Tool_Type::Hammer ? hammer : kind == M_Tool_Type::FlyBroom ? broom : cap;
}

} // namespace

// ---- gold -----------------------------------------------------------------------------------

int M_GameData::GetPlayerGold() {
    // Gold goes through ObscuredPrefs, unlike the other values here, so reads and writes must both
    // use it.
    return engine::ObscuredPrefs::GetInt(kPlayerGold, 0);
}

void M_GameData::SetPlayerGold(int gold) {
    engine::ObscuredPrefs::SetInt(kPlayerGold, gold);
}

// The second argument only selects the overload; both overloads do the same work and neither
// records the source.
void M_GameData::AddPlayerGold(int amount, ResourceItemType) {
    AddGold(amount);
}

void M_GameData::AddPlayerGold(int amount, UseResourceType) {
    AddGold(amount);
}

// ---- hearts added -----------------------------------------------------------------------------

void M_GameData::AddHeart() {
    // Runs before the count is read, so any change it makes to the hearts is included in the sum.
    // The new count then stops at the upper limit.
    UpdateHeart();
    setHeart(std::min(getHeart() + 1, GetHeartUpperLimitCount()));
    if (engine::GameObject::Find("UIHead") != nullptr) GameHooks::Map().CheckHeadTime();
}

// ---- unlimited lives --------------------------------------------------------------------------

int M_GameData::GetLifeUnlimitedTimeLeft() {
    // Time left is start plus length minus now: start 1000, length 3600 and now 2800 leave 1800.
    // This is a read that can also write, since the first call after the end closes the window and
    // refills the hearts.
    const auto stamp = WindowStamp(kUnlimitedStamp);
    if (!stamp) return 0;
    const int seconds = GetUnlimitedLivesTime();
    const int64_t left = *stamp + seconds - Now();
    if (left > 0) return static_cast<int>(std::min<int64_t>(left, kMaxUnlimitedLeft));
    // Closing deletes the stamp, so later calls return early and the refill happens once per
    // window. A stamp with a length of 0 brings no refill.
    if (seconds != 0) {
        // The window has just run out: back to a full set of hearts.
        ClearUnlimitedLivesTime();
        setHeart(GetHeartUpperLimitCount());
        UpdateHeart();
    }
    return 0;
}

bool M_GameData::IsLifeUnlimited() {
    return GetLifeUnlimitedTimeLeft() > 0;
}

std::optional<std::string> M_GameData::GetLifeUnlimitedTime() {
    const int left = GetLifeUnlimitedTimeLeft();
    if (left <= 0) return std::nullopt;
    char text[32];
    // Two digits are a minimum width: 3725 seconds give "01:02:05", and the 100-day cap gives
    // "2400:00:00".
    std::snprintf(text, sizeof text, "%02d:%02d:%02d", left / 3600, left % 3600 / 60, left % 60);
    return std::string(text);
}

void M_GameData::SetUnlimitedLivesTimeStamp(int seconds, ResourceItemType) {
    // The length must be extended while the old stamp still stands. With 600 of 3600 seconds left,
    // adding 1800 stores 2400 from now; stamping first would count the old window in full and
    // store 5400.
    AddUnlimitedLivesTime(seconds);
    SetStampNow(kUnlimitedStamp);
}

void M_GameData::AddUnlimitedLivesTime(int seconds) {
    // Reading the rest also closes an expired window, so its heart refill happens before new time
    // is stored. Only the length is written here; the caller sets the start.
    const int left = GetLifeUnlimitedTimeLeft();
    engine::Prefs::SetInt(kUnlimitedSeconds, ClampToInt(static_cast<int64_t>(seconds) + left));
}

void M_GameData::ClearUnlimitedLivesTime() {
    engine::Prefs::DeleteKey(kUnlimitedStamp);
    engine::Prefs::DeleteKey(kUnlimitedSeconds);
}

std::string M_GameData::GetUnlimitedLivesTimeStamp() {
    return engine::Prefs::GetString(kUnlimitedStamp, "");
}

int M_GameData::GetUnlimitedLivesTime() {
    return engine::Prefs::GetInt(kUnlimitedSeconds, 0);
}

// ---- boosters ---------------------------------------------------------------------------------

int M_GameData::getToolCount(M_Tool_Type kind) {
    if (const std::string* key = KnownToolKey(kind)) return engine::Prefs::GetInt(*key, 2);
    return engine::Prefs::GetInt(ToolKey(kind), 2);
}

void M_GameData::AddTool(M_Tool_Type kind, int n, ResourceItemType source) {
    engine::Prefs::SetInt(ToolKey(kind), ClampToInt(static_cast<int64_t>(getToolCount(kind)) + n));
    if (const auto currency = ToolCurrency(kind))
        GameHooks::Platform().Event_Resource(*currency, source, n, ResourceEvent::Resource,
                                             engine::SceneManager::GetActiveScene().name);
}

void M_GameData::UseTool(M_Tool_Type kind) {
    engine::Debug::Log("UseTool:" + EnumName(kind));
    // The count stops at 0, so using a booster at 0 leaves it there.
    engine::Prefs::SetInt(ToolKey(kind), std::max(getToolCount(kind) - 1, 0));
    if (const auto currency = ToolCurrency(kind)) {
        GameHooks::Platform().umengEvent_Count(ToolEvent(kind));
        GameHooks::Platform().Event_Resource(*currency, ResourceItemType::UseTool, 1,
                                             ResourceEvent::Sink, GetLevelInfo());
    }
}

// Overwrites the count exactly, with no limit and no analytics event.
void M_GameData::ResetTool(M_Tool_Type kind, int n) {
    engine::Prefs::SetInt(ToolKey(kind), n);
}

// ---- booster unlock ---------------------------------------------------------------------------

int M_GameData::getToolUnlockNum() {
    // The stored number only rises here. Each case looks at the current map level and writes its
    // step unless that step or a later one is already saved: at level 10 with 1 stored, it becomes
    // 3.
    const int n = engine::Prefs::GetInt(kToolUnlockNum, 0);
    if (n > 4) return 5;
    switch (getMapLevel(false)) {
    case 7:
        if (n <= 0) setToolUnlockNum(1);
        break;
    case 8:
        if (n <= 1) setToolUnlockNum(2);
        break;
    case 10:
        if (n <= 2) setToolUnlockNum(3);
        break;
    case 11:
        if (n <= 3) setToolUnlockNum(4);
        break;
    case 16:
        // Needs no guard, because values above 4 have already returned.
        setToolUnlockNum(5);
        break;
    default:
        break;
    }
    // Catches up a player whose last level is past the steps, whatever map level is current.
    if (getLastLevel() >= 17) setToolUnlockNum(5);
    return engine::Prefs::GetInt(kToolUnlockNum, 0);
}

void M_GameData::setToolUnlockNum(int n) {
    engine::Prefs::SetInt(kToolUnlockNum, n);
}

void M_GameData::CheckUnlockTools() {
    // Each threshold is one above the level used in getToolUnlockNum, as this goes by the last
    // level. Testing from the top lets several steps be made up at once: last level 12 with 0
    // stored gives 4.
    const int n = engine::Prefs::GetInt(kToolUnlockNum, 0);
    if (n > 4) return;
    const int last = getLastLevel();
    if (last >= 17)
        setToolUnlockNum(5);
    else if (n <= 3 && last >= 12)
        setToolUnlockNum(4);
    else if (n <= 2 && last >= 11)
        setToolUnlockNum(3);
    else if (n <= 1 && last >= 9)
        setToolUnlockNum(2);
    else if (n <= 0 && last >= 8)
        setToolUnlockNum(1);
}

// ---- free booster time ------------------------------------------------------------------------

int M_GameData::GetToolFreeTimeLeft(M_Tool_Type kind) {
    // Works like the unlimited-lives window, except that running out only deletes the two keys.
    const auto stamp = WindowStamp(FreeKey(FreeKey::Stamp, kind));
    if (!stamp) return 0;
    const int seconds = GetToolFreeTime(kind);
    const int64_t left = *stamp + seconds - Now();
    if (left > 0) return static_cast<int>(std::min<int64_t>(left, kMaxToolFreeTime));
    if (seconds != 0) ClearToolFreeTime(kind);
    return 0;
}

void M_GameData::SetToolFreeTimeStamp(M_Tool_Type kind, int seconds) {
    // Must come before the new stamp, because the time left is measured from the old one.
    AddToolFreeTime(kind, seconds);
    // This text has to match the Stamp key of FreeKey, which GetToolFreeTimeLeft reads.
    SetStampNow(kToolFreeStamp + EnumName(kind));
}

void M_GameData::AddToolFreeTime(M_Tool_Type kind, int seconds) {
    // Five hours left plus two more make 25200 seconds, which is stored as 21600.
    const int64_t total = static_cast<int64_t>(seconds) + GetToolFreeTimeLeft(kind);
    engine::Prefs::SetInt(FreeKey(FreeKey::Seconds, kind),
                          static_cast<int>(std::min<int64_t>(total, kMaxToolFreeTime)));
}

void M_GameData::ClearToolFreeTime(M_Tool_Type kind) {
    engine::Prefs::DeleteKey(FreeKey(FreeKey::Stamp, kind));
    engine::Prefs::DeleteKey(FreeKey(FreeKey::Seconds, kind));
}

std::string M_GameData::GetToolFreeTimeStamp(M_Tool_Type kind) {
    return engine::Prefs::GetString(FreeKey(FreeKey::Stamp, kind), "");
}

int M_GameData::GetToolFreeTime(M_Tool_Type kind) {
    return engine::Prefs::GetInt(FreeKey(FreeKey::Seconds, kind), 0);
}

// ---- pre-level items --------------------------------------------------------------------------

int M_GameData::GetPreItemUnlock() {
    // Test mode reports all four without saving it; SetPreItemUnlock and CheckPreitem read the
    // stored value directly, so test mode does not affect them.
    if (M_Functions::IsTestMod()) return 4;
    return engine::Prefs::GetInt(kPreItemUnlock, 0);
}

void M_GameData::SetPreItemUnlock(int n) {
    // Writes only a higher number, so an unlock is never taken back.
    if (n > engine::Prefs::GetInt(kPreItemUnlock, 0)) engine::Prefs::SetInt(kPreItemUnlock, n);
}

void M_GameData::CheckPreitem() {
    // 4 is the last step, so nothing is left to check. Below last level 6 no branch applies and
    // the stored number stays.
    if (engine::Prefs::GetInt(kPreItemUnlock, 0) == 4) return;
    const int last = getLastLevel();
    if (last >= 24)
        SetPreItemUnlock(4);
    else if (last >= 20)
        SetPreItemUnlock(3);
    else if (last >= 13)
        SetPreItemUnlock(2);
    else if (last >= 6)
        SetPreItemUnlock(1);
}

int M_GameData::GetPreItem(int index) {
    return engine::Prefs::GetInt(kPreItem + std::to_string(index), 2);
}

void M_GameData::AddPreItem(int index, int count) {
    // Only items 1 to 4 can be added to; any other index is ignored.
    if (index < 1 || index > 4) return;
    engine::Prefs::SetInt(kPreItem + std::to_string(index),
                          ClampToInt(static_cast<int64_t>(GetPreItem(index)) + count));
}

void M_GameData::UsePreItem(int index) {
    engine::Prefs::SetInt(kPreItem + std::to_string(index), GetPreItem(index) - 1);
}

// ---- reward packs -----------------------------------------------------------------------------

void M_GameData::GetGiftInPackReward(const std::vector<ActivityReward>& list, PackType packType,
                                     bool isGoldChest) {
    if (list.empty()) {
        engine::Debug::LogError("no pop pack!");
        return;
    }
    engine::Debug::Log("rewards: " + std::to_string(list.size()));
    for (const ActivityReward& reward : list) {
        switch (reward.type) {
        case ActivityRewardType::Gold: {
            const int bonus = packType != PackType::Default || isGoldChest ? 7 : 6;
            // Without a top bar to fly the coins to, the gold is still the player's.
            if (!GameHooks::Map().AddGoldFly(reward.number, ResourceItemType::Activity, bonus))
                AddPlayerGold(reward.number, ResourceItemType::Activity);
            break;
        }
        // The three booster rewards have names of their own: Lollipop adds Hammer, Rocket adds
        // FlyBroom and FlyingSaucer adds MagicCap.
        case ActivityRewardType::Lollipop:
            AddTool(M_Tool_Type::Hammer, reward.number, ResourceItemType::Activity);
            break;
        case ActivityRewardType::Rocket:
            AddTool(M_Tool_Type::FlyBroom, reward.number, ResourceItemType::Activity);
            break;
        case ActivityRewardType::FlyingSaucer:
            AddTool(M_Tool_Type::MagicCap, reward.number, ResourceItemType::Activity);
            break;
        case ActivityRewardType::Heart:
            // Hearts go in one by one, each held to the upper limit, so a surplus is dropped.
            for (int i = 0; i < reward.number; ++i)
                AddHeart();
            break;
        case ActivityRewardType::FreeHeart:
            // A number above 1 is in minutes, so 30 gives 1800 seconds; 1 or less gives one hour.
            SetUnlimitedLivesTimeStamp(reward.number > 1 ? reward.number * 60 : 3600,
                                       ResourceItemType::Activity);
            break;
        default:
            break;
        }
    }
}
