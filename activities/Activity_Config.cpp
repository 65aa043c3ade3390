/*
 * Turns a JSON text asset into the list of activity groups held in memory, then answers look-ups
 * and reward draws from it. On first use Inst creates the one object and Load passes the asset's
 * text to LoadJson, which reads groups, entries, steps and rewards through nested Reader calls.
 * SetGroups stores the result, and CheckMapGroups then corrects it in place. Look-ups hand out
 * pointers into the stored groups and cache them, so replacing the groups ends the life of every
 * ActivityInfo pointer given out before. GetRewards works on the stored records themselves and can
 * change them.
 */
#include "activities/Activity_Config.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <optional>
#include <unordered_set>

#include "engine/Debug.h"
#include "engine/Json.h"
#include "engine/Resources.h"
#include "foundation/enums/EnumInfo.h"
#include "foundation/saved/M_GameData.h"
#include "foundation/tuning/M_Functions.h"

namespace {

using nlohmann::json;

constexpr std::string_view kAssetPath = "LevelRes/Activity_Config";

// Returned by reference, so Inst and ResetInstance fill and empty the same pointer; being a local
// static, it is built on the first call.
std::unique_ptr<Activity_Config>& Slot() {
    static std::unique_ptr<Activity_Config> slot;
    return slot;
}

// ---- reading the asset --------------------------------------------------------------------------

// Where a value sits in the asset, for the error lines.
struct Reader {
    // Grows by one part per level, each followed by a space, for example "group 0 Solo entry 2 Ice
    // step 0 reward 1 ", so a message can be appended directly.
    std::string at;

    void Bad(const std::string& what) const {
        engine::Debug::LogError("Activity_Config: " + at + what);
    }
    // Gives a new Reader and leaves this one as it is, so entries read in a loop do not pile up
    // each other's parts.
    Reader In(const std::string& part) const { return Reader{at + part + " "}; }

    // A string must parse as a member's name; a whole number is compared with the listed members
    // instead of being cast, so a number without a member is refused. The key only serves the
    // error line.
    template <class E> std::optional<E> Enum(const json& j, const char* key) const {
        if (j.is_string()) {
            if (auto e = EnumParse<E>(j.get<std::string>())) return e;
        } else if (j.is_number_integer()) {
            const auto n = j.get<long long>();
            for (const auto& [member, name] : EnumInfo<E>::members)
                if (static_cast<long long>(member) == n) return member;
        }
        Bad(std::string(key) + " " + j.dump() + " names nothing; skipped");
        return std::nullopt;
    }

    // The member `key` of an object into `out` when present and of the right kind.
    void Int(const json& obj, const char* key, int& out) const {
        const auto it = obj.find(key);
        if (it == obj.end()) return;
        // The range is tested on the 64-bit value before narrowing: 3000000000 would otherwise end
        // up as -1294967296. On failure the caller's value in out stays.
        if (it->is_number_integer() && it->get<long long>() >= INT32_MIN &&
            it->get<long long>() <= INT32_MAX)
            out = it->get<int>();
        else
            Bad(std::string(key) + " is no whole number; " + std::to_string(out) + " kept");
    }
    void Float(const json& obj, const char* key, float& out) const {
        const auto it = obj.find(key);
        if (it == obj.end()) return;
        // Whole numbers pass here too, so a duration may be written as 72 or 72.0.
        if (it->is_number())
            out = it->get<float>();
        else
            Bad(std::string(key) + " is no number; default kept");
    }
    void Bool(const json& obj, const char* key, bool& out) const {
        const auto it = obj.find(key);
        if (it == obj.end()) return;
        if (it->is_boolean())
            out = it->get<bool>();
        else
            Bad(std::string(key) + " is no true or false; default kept");
    }
    void Text(const json& obj, const char* key, std::string& out) const {
        const auto it = obj.find(key);
        if (it == obj.end()) return;
        if (it->is_string())
            out = it->get<std::string>();
        else
            Bad(std::string(key) + " is no text; default kept");
    }
    // A sprite by name; an empty name is none.
    void Sprite(const json& obj, const char* key, engine::SpriteRef& out) const {
        // A missing field, a wrong kind and an empty string all leave the name empty, and then out
        // is not touched.
        std::string name;
        Text(obj, key, name);
        if (!name.empty()) out = engine::Sprite::Create(name);
    }
    void Ints(const json& obj, const char* key, std::vector<int>& out) const {
        const auto it = obj.find(key);
        if (it == obj.end()) return;
        // Collected apart from out, so a bad element halfway cannot leave the caller with part of
        // a list.
        std::vector<int> v;
        if (it->is_array())
            for (const json& n : *it) {
                if (!n.is_number_integer()) {
                    v.clear();
                    break;
                }
                v.push_back(n.get<int>());
            }
        // The cleared list gives a bad element away by its size: [1, "x", 3] ends as 0 against 3.
        // An empty array matches, 0 against 0, and does replace the default; LoadJson catches that
        // case.
        if (!it->is_array() || v.size() != it->size())
            Bad(std::string(key) + " is no list of whole numbers; default kept");
        else
            out = std::move(v);
    }
    // The array member `key` (none, logged, when it is something else).
    const json* Array(const json& obj, const char* key) const {
        const auto it = obj.find(key);
        if (it == obj.end()) return nullptr;
        // Points into the parsed document, so it may be used only while that document lives.
        if (it->is_array()) return &*it;
        Bad(std::string(key) + " is no list; skipped");
        return nullptr;
    }

    std::optional<ActivityReward> Reward(const json& j) const {
        if (!j.is_object()) {
            Bad("is no object; skipped");
            return std::nullopt;
        }
        ActivityReward r;
        const auto type = j.find("type");
        if (type == j.end()) {
            Bad("has no type; skipped");
            return std::nullopt;
        }
        const auto t = Enum<ActivityRewardType>(*type, "type");
        if (!t) return std::nullopt;
        r.type = *t;
        Int(j, "number", r.number);
        return r;
    }

    std::optional<ActivityRewardGroup> Step(const json& j) const {
        if (!j.is_object()) {
            Bad("is no object; skipped");
            return std::nullopt;
        }
        ActivityRewardGroup g;
        Int(j, "RewardCount", g.RewardCount);
        Int(j, "RewardLevel", g.RewardLevel);
        // An unreadable reward is dropped but RewardCount stays as written: 2 rewards asked for
        // with one of two unreadable leaves 1 pair, which GetRewards handles as a step that names
        // too few.
        if (const json* pairs = Array(j, "rewardPairGroup"))
            for (std::size_t i = 0; i < pairs->size(); ++i)
                if (auto r = In("reward " + std::to_string(i)).Reward((*pairs)[i]))
                    g.rewardPairGroup.push_back(*r);
        return g;
    }

    std::optional<ActivityInfo> Info(const json& j) const {
        if (!j.is_object()) {
            Bad("is no object; skipped");
            return std::nullopt;
        }
        // The editor's container form {"activityInfo": {...}} reads as the record inside.
        if (const auto inner = j.find("activityInfo"); inner != j.end() && j.size() == 1)
            return Info(*inner);
        const auto name = j.find("name");
        if (name == j.end()) {
            Bad("has no name; skipped");
            return std::nullopt;
        }
        const auto n = Enum<ActivityName>(*name, "name");
        if (!n) return std::nullopt;
        ActivityInfo info;
        info.name = *n;
        // From here on the error lines carry the activity's name as well as its position.
        const Reader r = In(EnumName(*n));
        r.Int(j, "power", info.power);
        r.Int(j, "unlockLevel", info.unlockLevel);
        r.Float(j, "duration", info.duration);
        r.Float(j, "rewardTime", info.rewardTime);
        r.Bool(j, "isReplaceHeart", info.isReplaceHeart);
        if (const json* steps = r.Array(j, "rewardGroups"))
            for (std::size_t i = 0; i < steps->size(); ++i)
                if (auto s = r.In("step " + std::to_string(i)).Step((*steps)[i]))
                    info.rewardGroups.push_back(std::move(*s));
        r.Int(j, "totalLevel", info.totalLevel);
        r.Text(j, "mapFloderName", info.mapFloderName);
        // Taken as written, because the range depends on the group type, which is not known here;
        // CheckMapGroups settles it after loading.
        r.Int(j, "mapGroupNum", info.mapGroupNum);
        r.Sprite(j, "calendarNormalIcon", info.calendarNormalIcon);
        r.Sprite(j, "calendarLockIcon", info.calendarLockIcon);
        r.Bool(j, "bShowInMonth", info.bShowInMonth);
        return info;
    }

    std::optional<ActivityGroup> Group(const json& j) const {
        if (!j.is_object()) {
            Bad("is no object; skipped");
            return std::nullopt;
        }
        const auto type = j.find("groupType");
        if (type == j.end()) {
            Bad("has no groupType; skipped");
            return std::nullopt;
        }
        const auto t = Enum<ActivityGroupType>(*type, "groupType");
        // A group without a usable type is dropped whole and keeps no place, unlike an entry;
        // GetActivityGroup finds groups by type, not position.
        if (!t) return std::nullopt;
        ActivityGroup g;
        g.groupType = *t;
        // An entry that cannot be read keeps its place, as a record of no activity (MAX, which
        // nothing looks up or starts): the code reads some groups by position.
        if (const json* entries = Array(j, "activityInfos"))
            for (std::size_t i = 0; i < entries->size(); ++i) {
                auto info = In(EnumName(*t) + " entry " + std::to_string(i)).Info((*entries)[i]);
                if (!info) {
                    info.emplace();
                    info->name = ActivityName::MAX;
                    info->bShowInMonth = false;
                }
                g.activityInfos.push_back({std::move(*info)});
            }
        return g;
    }
};

// True from 5 hearts on, or with unlimited lives. It is asked at each pick, since the answer
// changes during play.
bool HeartsFull() {
    return M_GameData::getHeart() > 4 || M_GameData::IsLifeUnlimited();
}

} // namespace

// ---- the instance ---------------------------------------------------------------------------

Activity_Config& Activity_Config::Inst() {
    std::unique_ptr<Activity_Config>& slot = Slot();
    if (!slot) {
        // The constructor is private, so std::make_unique could not call it.
        slot.reset(new Activity_Config());
        // The slot is already filled at this point, so a failed load leaves an object without
        // activities, and later Inst calls do not try again until ResetInstance.
        slot->Load();
    }
    return *slot;
}

void Activity_Config::ResetInstance() {
    // References from Inst and record pointers taken earlier are dangling after this.
    Slot().reset();
}

void Activity_Config::Load() {
    if (!engine::Resources::Exists(kAssetPath)) {
        engine::Debug::LogError("no Activity_Config pfb");
        return;
    }
    const auto asset = engine::Resources::LoadText(kAssetPath);
    if (!asset) {
        engine::Debug::LogError("no Activity_Config pfb");
        return;
    }
    LoadJson(asset->text);
}

bool Activity_Config::LoadJson(std::string_view text) {
    // Ints keeps what its target holds when a field is missing or bad, so the defaults must be put
    // back first, or a second load would inherit the lists of the previous one. Emptying the
    // groups likewise makes a failed parse leave no old activity behind.
    activityRefreshCount = {1, 2};
    activityRefreshCountPower = {8, 2};
    SetGroups({});
    std::string why;
    const json data = engine::ParseJson(text, &why);
    if (data.is_discarded() || !data.is_object()) {
        engine::Debug::LogError("Activity_Config: the asset is no JSON object" +
                                (why.empty() ? std::string() : ": " + why) +
                                "; no activity is configured");
        return false;
    }
    const Reader r;
    r.Ints(data, "activityRefreshCount", activityRefreshCount);
    r.Ints(data, "activityRefreshCountPower", activityRefreshCountPower);
    // Both lists fall back together even when one was fine: sizes [1, 2, 3] without weights meet
    // the default {8, 2}, 3 against 2, and the sizes are reset too.
    if (activityRefreshCount.empty() ||
        activityRefreshCount.size() != activityRefreshCountPower.size()) {
        // The draw picks a size by the weights' index: both lists must match.
        r.Bad("activityRefreshCount and activityRefreshCountPower are empty or differ in length; "
              "the defaults {1, 2} and {8, 2} are used");
        activityRefreshCount = {1, 2};
        activityRefreshCountPower = {8, 2};
    }
    std::vector<ActivityGroup> groups;
    if (const json* list = r.Array(data, "activityGroups"))
        for (std::size_t i = 0; i < list->size(); ++i)
            if (auto g = r.In("group " + std::to_string(i)).Group((*list)[i]))
                groups.push_back(std::move(*g));
    // Must come before CheckMapGroups, which edits the stored groups, not the local list moved
    // from here.
    SetGroups(std::move(groups));
    CheckMapGroups();
    // Skipped groups, entries or fields do not turn this into false; they are only logged.
    return true;
}

void Activity_Config::CheckMapGroups() {
    // The level id of a solo level holds its group as one decimal digit below the solo index
    // (index × 100000 + group × 10000 + level + 110000), and the level file is found by the id
    // modulo 100000: a tenth group, or no wrap at all, would reach a normal level's file.
    for (ActivityGroup& group : activityGroups) {
        if (group.groupType != ActivityGroupType::Solo) continue;
        for (ActivityInfoContainer& c : group.activityInfos) {
            ActivityInfo& info = c.activityInfo;
            // With index 2, level 5 and group digits counted from 0, digit 8 gives 390005, ending
            // in 90005, but digit 9 gives 400005, which leaves just 5. Zero and negative values
            // are also set to 9, not to 1.
            if (info.mapGroupNum >= 1 && info.mapGroupNum <= kMaxMapGroupNum) continue;
            engine::Debug::LogError(
                "Activity_Config: mapGroupNum " + std::to_string(info.mapGroupNum) + " of " +
                EnumName(info.name) + " is outside 1 to " + std::to_string(kMaxMapGroupNum) +
                "; read as " + std::to_string(kMaxMapGroupNum));
            info.mapGroupNum = kMaxMapGroupNum;
        }
    }
}

void Activity_Config::SetGroups(std::vector<ActivityGroup> groups) {
    activityGroups = std::move(groups);
    // The cached pointers lead into the list just replaced, so they must go with it. This method
    // does not check mapGroupNum; LoadJson does that separately.
    Dic_ActivityInfos.fill(nullptr);
}

// ---- look-ups -------------------------------------------------------------------------------

const std::vector<ActivityInfoContainer>&
Activity_Config::GetActivityGroup(ActivityGroupType type) const {
    for (const ActivityGroup& group : activityGroups)
        if (group.groupType == type) return group.activityInfos;
    // Static, so the reference returned for a type without a group stays valid after the call.
    static const std::vector<ActivityInfoContainer> none;
    return none;
}

ActivityInfo* Activity_Config::GetActivityInfo(ActivityName name) {
    const auto at = static_cast<std::size_t>(name);
    // MAX and anything beyond has no place in the cache and is searched for each time.
    const bool kept = at < Dic_ActivityInfos.size();
    // Null means not found so far, so an activity that is not configured is searched for again on
    // each call.
    if (kept && Dic_ActivityInfos[at]) return Dic_ActivityInfos[at];
    for (ActivityGroup& group : activityGroups)
        for (ActivityInfoContainer& c : group.activityInfos)
            if (c.activityInfo.name == name) {
                if (kept) Dic_ActivityInfos[at] = &c.activityInfo;
                return &c.activityInfo;
            }
    return nullptr;
}

bool Activity_Config::IsRewardLevel(ActivityName name, int level) {
    const ActivityInfo* info = GetActivityInfo(name);
    if (!info) return false;
    return std::any_of(info->rewardGroups.begin(), info->rewardGroups.end(),
                       [level](const ActivityRewardGroup& g) { return g.RewardLevel == level; });
}

// ---- reward picks ---------------------------------------------------------------------------

std::vector<ActivityReward> Activity_Config::GetRewards(ActivityName name, int index) {
    return GetRewards(GetActivityInfo(name), index);
}

std::vector<ActivityReward> Activity_Config::GetRewards(ActivityInfo* activityInfo, int index) {
    // A null record, as the overload by name passes for an unknown activity, ends here with an
    // empty list.
    if (!activityInfo || index < 0 || index >= static_cast<int>(activityInfo->rewardGroups.size()))
        return {};
    // References, not copies: a type changed below stays changed in the configuration for later
    // picks.
    ActivityInfo& info = *activityInfo;
    ActivityRewardGroup& step = info.rewardGroups[static_cast<std::size_t>(index)];
    std::vector<ActivityReward>& pairs = step.rewardPairGroup;
    const int count = step.RewardCount;
    const int size = static_cast<int>(pairs.size());

    // Here every listed reward is paid, repeated types included. A Heart is swapped only with
    // isReplaceHeart and otherwise paid even at full hearts; a swap changes the type and keeps the
    // number.
    if (count >= size) {
        // A step that names fewer rewards than it pays is a slip in the asset: it pays what it
        // names.
        if (count > size)
            engine::Debug::LogError("配置奖励数量少于派发个数@" + EnumName(info.name) + ":" +
                                    std::to_string(index));
        if (info.isReplaceHeart && !pairs.empty() && HeartsFull())
            for (ActivityReward& r : pairs)
                if (r.type == ActivityRewardType::Heart) r.type = ActivityRewardType::Lollipop;
        return pairs;
    }

    // Fewer slots than candidates: fill the slots at random with rewards of distinct types. A
    // candidate is only put aside while more remain than slots are open, so the pool never
    // runs dry: once both are equal, whatever is left fills the slots.
    std::vector<ActivityReward*> pool;
    // Holds pointers to the configured rewards; they stay valid because only the pool shrinks,
    // never the list behind it.
    pool.reserve(pairs.size());
    for (ActivityReward& r : pairs)
        pool.push_back(&r);
    std::vector<ActivityReward> out;
    std::unordered_set<int> chosenTypes;
    int slot = 0;
    // The pool holds at least as many rewards as there are open slots on each pass, so the draw
    // has something to pick. A RewardCount of 0 or less skips the loop and pays nothing.
    while (slot < count) {
        const int open = count - slot;
        const int at = M_Functions::RandomInt(static_cast<int>(pool.size()));
        ActivityReward* r = pool[static_cast<std::size_t>(at)];
        const auto takeOut = [&] { pool.erase(pool.begin() + at); };
        if (r->type == ActivityRewardType::Heart && HeartsFull()) {
            if (info.isReplaceHeart) {
                // Changed before the test for repeated types, so it now counts as a Lollipop and
                // may be put aside as one; the record stays changed even then.
                r->type = ActivityRewardType::Lollipop;
            } else if (static_cast<int>(pool.size()) > open) {
                takeOut();
                continue;
            }
        }
        // Three Gold rewards for 2 slots: the first is paid, the second is put aside as 2 remain
        // for 1 slot, and the third is paid despite its type, as 1 remains for 1. A Heart at full
        // hearts gets through above in the same way.
        if (chosenTypes.contains(static_cast<int>(r->type)) &&
            static_cast<int>(pool.size()) > open) {
            takeOut();
            continue;
        }
        // Copied out, so the caller may change its list without touching the configuration.
        out.push_back(*r);
        chosenTypes.insert(static_cast<int>(r->type));
        takeOut();
        ++slot;
    }
    return out;
}
