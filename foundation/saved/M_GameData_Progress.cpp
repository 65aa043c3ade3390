// Progress, levels and chapters: the newest level, stars and scores, the level played, the
// map shown, map button states, failures since the last win, the win streak.
//
// Sections: newest level · level played · stars and scores · map · chapters · button state ·
// failures and streak · start-up and labels.
#include <algorithm>
#include <charconv>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Debug.h"
#include "engine/Prefs.h"
#include "engine/Resources.h"
#include "foundation/helpers/GameHooks.h"
#include "foundation/tuning/M_Functions.h"
#include "foundation/saved/M_GameData.h"
#include "foundation/saved/M_LevelState.h"
#include "foundation/tuning/Vals.h"

namespace {

// These texts are the names under which players' progress is already saved. Changing one, even its
// odd spelling, makes the old value unreachable and the getter falls back to its default.
const std::string kLastLevel = "Dazev3_LastLevel";
const std::string kLevelStar = "Dazev3_Level";
const std::string kLevelScore = "Dazev3_Score_Level";
const std::string kMapLevel = "MapLevel";
const std::string kGameMapID = "dazev3_GameMapID";
const std::string kMapLoadToTop = "dazev3_GameMapLoadToTop";
const std::string kIsOpenNewLevel = "Dazev3_IsOpenNewLevel";
const std::string kIsNewItemUnlock = "dazev3_IsNewItemUnlock";
const std::string kTurnNextLevel = "Dazev3_IsTrunNextLevel";
const std::string kLevelState = "Dazev3_LevelState";
const std::string kLevelFailTime = "LevelFailTime_";
const std::string kLastLevelFailTimes = "LastLevelFailTimes";
const std::string kWinTime = "WinTime";
const std::string kCheckedPlayerTest = "ifHasCheckedPlayerTest";
const std::string kTestGroupPlayer = "isThisTestGroupPlayer";
const std::string kMapIndex = "Dazev3_MapIndex";
const std::string kPreLevelInMap = "PreLevelInMap";

// Serves both as the cap on the saved count and as the last column of the collection rate table,
// so each row needs six columns, 0 to 5.
constexpr int kMaxFailTimes = 5;

// A saved key of a prefix and a number ("Dazev3_LevelState12"), built in its own room: the
// level's keys are read and written at every level's end, and the store takes keys as views.
class Key {
public:
    // Twelve characters hold any 32-bit int, as the longest, -2147483648, takes eleven. to_chars
    // writes no end mark, so the length comes from the pointer it returns.
    Key(std::string_view prefix, int n) {
        char digits[12];
        const auto end = std::to_chars(digits, digits + sizeof(digits), n).ptr;
        const std::string_view number(digits, static_cast<std::size_t>(end - digits));
        // A key that doesn't fit goes whole into long_ and size_ stays 0. "Dazev3_LevelState12"
        // takes 19 of the 48 characters and stays in the room.
        if (prefix.size() + number.size() > sizeof(room_)) {
            long_ = std::string(prefix) + std::string(number);
            return;
        }
        prefix.copy(room_, prefix.size());
        number.copy(room_ + prefix.size(), number.size());
        size_ = prefix.size() + number.size();
    }
    // The view points into this object, so the Key must outlive its use. A temporary Key in a
    // call's arguments lasts until the whole expression ends.
    operator std::string_view() const {
        // An empty long_ means the key is in the room; a key moved to long_ is over 48 characters,
        // so it can't be empty.
        return long_.empty() ? std::string_view(room_, size_) : std::string_view(long_);
    }

private:
    char room_[48];
    std::size_t size_ = 0;
    std::string long_; // a prefix too long for the room
};

const std::vector<int>& LevelCounts() {
    return Vals::Inst()._LevelCountPerMap;
}

// The non-empty lines of a built-in level file, or none when it is missing.
std::vector<std::string> LevelFileLines(int level) {
    // A file with "\r\n" line ends keeps its "\r" here, so a blank line of that kind counts as
    // non-empty. TaggedLine trims the "\r" later.
    std::vector<std::string> lines;
    auto asset = engine::Resources::LoadText("LevelRes/Maps/" + std::to_string(level));
    if (!asset) return lines;
    std::istringstream in(asset->text);
    std::string line;
    while (std::getline(in, line, '\n'))
        if (!line.empty()) lines.push_back(line);
    return lines;
}

// The rest of the first line that starts with the tag, trimmed; none without such a line.
std::optional<std::string> TaggedLine(const std::vector<std::string>& lines, std::string_view tag) {
    for (const std::string& line : lines) {
        // rfind with position 0 tests only the start of the line. The first match wins: for the
        // tag "GM", the line "GM 3\r" gives "3", and a line with nothing after the tag gives an
        // empty string, not none.
        if (line.rfind(tag, 0) != 0) continue;
        std::string rest = line.substr(tag.size());
        const auto first = rest.find_first_not_of(" \t\r");
        if (first == std::string::npos) return std::string();
        const auto last = rest.find_last_not_of(" \t\r");
        return rest.substr(first, last - first + 1);
    }
    return std::nullopt;
}

std::optional<int> ParseInt(std::string_view text) {
    int value = 0;
    auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole text must be one number that fits an int. "3" gives 3, while an empty text, "3x",
    // "+3" or too many digits give none.
    if (ec != std::errc() || ptr != text.data() + text.size()) return std::nullopt;
    return value;
}

// "stage" + the level's group of 300 + ":level_" + the level, added to `out`.
void AppendStageLabel(std::string& out, int level) {
    out += "stage";
    // Subtracting 1 keeps a group's last level in its group: level 300 gives stage0 and level 301
    // gives stage1.
    out += std::to_string((level - 1) / 300);
    out += ":level_";
    out += std::to_string(level);
}

std::string Room(std::size_t size) {
    std::string room;
    room.reserve(size);
    return room;
}

// The room a won level's failure-count event id is written in, made with the program: the id
// ("Values:FailTimes_Pass:stage0:level_57") outgrows a string's own room.
std::string failTimesEventId = Room(63);

std::string StageLabel(int level) {
    std::string label;
    AppendStageLabel(label, level);
    return label;
}

} // namespace

// ---- newest level -----------------------------------------------------------------------------

int M_GameData::getLastLevel() {
    return engine::Prefs::GetInt(kLastLevel, 1);
}

void M_GameData::setLastLevel(int n) {
    const int saved = getLastLevel();
    // The newest level only rises, and saving the same level again isn't reported to the platform.
    // In test mode any value is written, so the level can also go down.
    if (n <= saved && !M_Functions::IsTestMod()) return;
    if (n == 25 && saved == 24) isAlreadyShowNovice = false; // the novice offer may show
    engine::Prefs::SetInt(kLastLevel, n);
    GameHooks::Platform().PlayerLevelReached(n);
}

// ---- level played -----------------------------------------------------------------------------

int M_GameData::getMapLevel(bool isNoActivity) {
    // Passing true asks for the ordinary level even during an activity, whose number is put
    // together below and never saved under this key.
    if (isNoActivity || !GetIsInActivity()) return engine::Prefs::GetInt(kMapLevel, 1);
    const int index = GetActivityIndex();
    // Packs index, map and level into one number: index 1, map 2 and level 7 give 110000 + 100000
    // + 20000 + 7 = 230007.
    return 110000 + index * 100000 + GetActivityMap(index) * 10000 + GetActivityLevel();
}

void M_GameData::setMapLevel(int n) {
    engine::Prefs::SetInt(kMapLevel, n);
}

void M_GameData::setMapLevel_Next(int n) {
    setMapLevel(n + 1);
}

void M_GameData::ResetMapLevel() {
    setMapLevel(1);
}

bool M_GameData::IsNewLevel() {
    return getMapLevel(false) == getLastLevel();
}

// ---- stars and scores -------------------------------------------------------------------------

int M_GameData::getLevelStar(int level) {
    return engine::Prefs::GetInt(Key(kLevelStar, level), 0);
}

void M_GameData::setLevelStar(int level, int star) {
    // Written as given, so a lower count replaces a higher one, unlike SetLevelScore. One or two
    // stars list the level as a challenge, three take it off the list, and 0 leaves the list
    // alone.
    engine::Prefs::SetInt(Key(kLevelStar, level), star);
    if (star == 1 || star == 2)
        AddCanChallengeLevel(level);
    else if (star == 3)
        RemoveCanChallengeLevel(level);
}

int M_GameData::getTotalStar(int endLevel) {
    int total = 0;
    // Reads the store once per level, so the cost grows with endLevel. An endLevel below 1 gives
    // 0.
    for (int level = 1; level <= endLevel; ++level)
        total += getLevelStar(level);
    return total;
}

int M_GameData::GetLevelScore(int level) {
    return engine::Prefs::GetInt(Key(kLevelScore, level), 0);
}

void M_GameData::SetLevelScore(int level, int score) {
    // Keeps the best score. An unsaved level reads as 0, so a first score of 0 writes nothing.
    if (score > GetLevelScore(level)) engine::Prefs::SetInt(Key(kLevelScore, level), score);
}

// ---- map shown --------------------------------------------------------------------------------

int M_GameData::GameMapID() {
    return engine::Prefs::GetInt(kGameMapID, 0);
}

void M_GameData::GameMapID(int mapId) {
    // Limits the upper end to the last map: with three maps, 5 is saved as 2. With an empty table
    // the last map counts as 0.
    const int last = std::max(0, static_cast<int>(LevelCounts().size()) - 1);
    engine::Prefs::SetInt(kGameMapID, std::min(mapId, last));
}

bool M_GameData::IsMapLoadToTop() {
    return GetFlagIsOne(kMapLoadToTop, 0);
}

void M_GameData::IsMapLoadToTop(bool value) {
    SetFlag(kMapLoadToTop, value);
}

bool M_GameData::getIsOpenNewLevel() {
    // While this flag is set, getLevelState treats the newest level as still closed.
    return GetFlagNonZero(kIsOpenNewLevel, 0);
}

void M_GameData::setIsOpenNewLevel(bool value) {
    engine::Debug::Log(std::string("setIsOpenNewLevel ") + (value ? "True" : "False"));
    engine::Prefs::SetInt(kIsNewItemUnlock, 1);
    SetFlag(kIsOpenNewLevel, value);
}

bool M_GameData::IsNewItemUnlock() {
    return engine::Prefs::GetInt(kIsNewItemUnlock, 0) == 0;
}

void M_GameData::IsNewItemUnlock(bool value) {
    SetFlag(kIsNewItemUnlock, value);
}

bool M_GameData::getTurnNextLevel() {
    return GetFlagNonZero(kTurnNextLevel, 0);
}

void M_GameData::setTurnNextLevel(bool value) {
    engine::Debug::Log(std::string("跳下一关：") + (value ? "True" : "False"));
    SetFlag(kTurnNextLevel, value);
}

bool M_GameData::IsPlayedInCurrentMap() {
    const int level = getMapLevel(false);
    // getMapLevel also gives 1 when nothing was ever saved, so level 1 can't show that a level was
    // played.
    if (level == 1) return false;
    return GetMapIdFromMapLevel(level) == GameMapID();
}

// ---- chapters ---------------------------------------------------------------------------------

int M_GameData::GetMapIdFromMapLevel(int level) {
    const std::vector<int>& counts = LevelCounts();
    int sum = 0;
    for (std::size_t i = 0; i < counts.size(); ++i) {
        // The running total is the last level of map i. With counts 10 and 15, level 10 is in map
        // 0, level 11 in map 1, and level 26 falls through to the last map.
        sum += counts[i];
        if (sum >= level) return static_cast<int>(i);
    }
    return std::max(0, static_cast<int>(counts.size()) - 1); // beyond every map: the last
}

int M_GameData::TotalLevelCountBefore(int mapID) {
    const std::vector<int>& counts = LevelCounts();
    int sum = 0;
    // Adds up the maps before mapID: with counts 10 and 15, map 1 gives 10. A mapID past the end
    // gives the total of all maps, and 0 or less gives 0.
    for (int i = 0; i < mapID && i < static_cast<int>(counts.size()); ++i)
        sum += counts[static_cast<std::size_t>(i)];
    return sum;
}

int M_GameData::GetLevelCountFromLevel(int level) {
    const std::vector<int>& counts = LevelCounts();
    // Needed because GetMapIdFromMapLevel returns 0 for an empty table, which would read past its
    // end.
    if (counts.empty()) return 0;
    return counts[static_cast<std::size_t>(GetMapIdFromMapLevel(level))];
}

int M_GameData::GetBtnIndexFromLevel(int level) {
    const int before = TotalLevelCountBefore(GetMapIdFromMapLevel(level));
    // Counts from 0 within the map: with counts 10 and 15, level 12 has 10 levels before it and
    // gets index 1. A level below 1 gets 0.
    return level > before ? level - before - 1 : 0;
}

bool M_GameData::IsFirstLevelInMap(int level) {
    return level == TotalLevelCountBefore(GetMapIdFromMapLevel(level)) + 1;
}

// ---- map button state -------------------------------------------------------------------------

int M_GameData::getLevelState(int level) {
    const int saved = engine::Prefs::GetInt(Key(kLevelState, level), 0);
    // A stored 0 counts as not yet worked out, so the state is then derived from the level file
    // and the newest level.
    if (saved != 0) return saved;
    const auto gm = TaggedLine(LevelFileLines(level), "GM");
    // EMPTY isn't saved here or below, so the file is read again at the next call.
    if (!gm) return static_cast<int>(M_LevelState::EMPTY);
    const auto mode = ParseInt(*gm);
    if (!mode) {
        engine::Debug::LogError("level " + std::to_string(level) + ": GM line is not a number: \"" +
                                *gm + "\"");
        return static_cast<int>(M_LevelState::EMPTY);
    }
    const int last = getLastLevel();
    // With newest level 12, level 13 is closed, level 11 is open, and level 12 is closed only
    // while getIsOpenNewLevel is true.
    const bool closed = level > last || (level == last && getIsOpenNewLevel());
    M_LevelState state;
    if (*mode == 3)
        state = closed ? M_LevelState::BOSS_N : M_LevelState::BOSS_P;
    else
        state = closed ? M_LevelState::NORMAL_N : M_LevelState::NORMAL_P;
    // Later calls return this saved state without reading the file. It doesn't follow the newest
    // level, so a button that opens later needs its own setLevelState.
    setLevelState(level, static_cast<int>(state));
    return static_cast<int>(state);
}

void M_GameData::setLevelState(int level, int state) {
    engine::Prefs::SetInt(Key(kLevelState, level), state);
}

// ---- failures and the win streak --------------------------------------------------------------

int M_GameData::GetLevelFailTime(int level) {
    return engine::Prefs::GetInt(Key(kLevelFailTime, level), 0);
}

void M_GameData::SetLevelEnd(int level, bool isFail) {
    const Key key(kLevelFailTime, level);
    if (isFail) {
        const int fails = GetLevelFailTime(level);
        // The count stops at 5, so a sixth failure changes nothing. A failure returns before the
        // event and the reset below.
        if (fails + 1 <= kMaxFailTimes) engine::Prefs::SetInt(key, fails + 1);
        return;
    }
    // Needs the newest level to be one past this one already, so for a first win setLastLevel has
    // to run before this call.
    if (getLastLevel() == level + 1) {
        std::string& id = failTimesEventId;
        // Assigning and appending reuse the room of the one shared string, so two calls must not
        // run at the same time.
        id = M_Functions::Event_Values_FailTimes_Pass;
        AppendStageLabel(id, level);
        GameHooks::Platform().GAEvent(id, GetLevelFailTime(level));
    }
    // Comes after the event, which still reads the count. With the key gone, GetLevelFailTime
    // gives 0 again.
    engine::Prefs::DeleteKey(key);
}

float M_GameData::GetLevelCollectionRate(int level) {
    // Levels up to 20 use row 0, 21 to 50 row 1, later ones row 2. Level 35 after two failures
    // reads row 1, column 2.
    const int row = level <= 20 ? 0 : (level <= 50 ? 1 : 2);
    // A damaged count outside 0..5 reads as the nearest end of the table.
    const int column = std::clamp(GetLevelFailTime(level), 0, kMaxFailTimes);
    return M_Functions::CollectionRateChange_FailTime[static_cast<std::size_t>(row)]
                                                     [static_cast<std::size_t>(column)];
}

int M_GameData::FailTimes() {
    // A replayed older level reports 0 without touching the count saved for the newest one; the
    // setter below ignores such levels too.
    if (getMapLevel(false) < getLastLevel()) return 0;
    return engine::Prefs::GetInt(kLastLevelFailTimes, 0);
}

void M_GameData::FailTimes(int value) {
    if (getMapLevel(false) == getLastLevel()) engine::Prefs::SetInt(kLastLevelFailTimes, value);
}

void M_GameData::SetWinLevel(int level) {
    // Compares with the newest level before it rises: winning level 12 while 12 is newest adds
    // one, but if setLastLevel(13) ran first the streak drops to 0. Numbers above 10000, which
    // include those getMapLevel builds for activities, extend it in either case.
    if (level > 10000 || level == getLastLevel())
        engine::Prefs::SetInt(kWinTime, engine::Prefs::GetInt(kWinTime, 0) + 1);
    else
        engine::Prefs::SetInt(kWinTime, 0);
}

// ---- start-up, labels, older map layout -------------------------------------------------------

void M_GameData::CheckFirstPlay() {
    // Runs once per saved profile: the first key marks the check as done, so a group value saved
    // later isn't overwritten at the next start.
    if (engine::Prefs::GetInt(kCheckedPlayerTest, 0) == 0) {
        engine::Prefs::SetInt(kCheckedPlayerTest, 1);
        engine::Prefs::SetInt(kTestGroupPlayer, 1);
    }
    M_Functions::isPlan_TestMap = GetFlagNonZero(kTestGroupPlayer, 1);
    // The group is sent at each start until the newest level passes 1.
    if (getLastLevel() == 1) GameHooks::Platform().SetGroup(M_Functions::ABTestGroupName());
}

void M_GameData::TriggerLevelWinEvent(int level, int starCount) {
    // The handler may be unset, and then the win is dropped without a call.
    if (onLevelWinEvent) onLevelWinEvent(level, starCount);
}

std::string M_GameData::GetLevelInfo() {
    const int level = getMapLevel(false);
    std::string info;
    if (IsActivityLevel())
        info = EnumName(static_cast<ActivityName>(GetActivityIndex())) + ":level_" +
               std::to_string(level % 100000);
    else
        info = StageLabel(level);
    engine::Debug::Log(info);
    return info;
}

bool M_GameData::isLastLevelContainsItem(int itemId) {
    const int last = getLastLevel();
    // Past the last level there is no item line to look up, so the answer is no.
    if (last > Vals::Inst()._totalLevelCount) return false;
    const auto itr = TaggedLine(LevelFileLines(last), "ITR");
    if (!itr) return false;
    std::vector<std::string> parts;
    std::istringstream in(*itr);
    std::string part;
    while (std::getline(in, part, '/'))
        if (!part.empty()) parts.push_back(part);
    // Parts count from 0, and empty ones were left out above, so they don't take up an index. With
    // "0/5/0", item 1 reads 5 and is contained, item 0 is not, and item 3 is out of range.
    if (itemId < 0 || itemId >= static_cast<int>(parts.size())) return false;
    const auto rate = ParseInt(parts[static_cast<std::size_t>(itemId)]);
    // A part that isn't a number counts as not contained.
    return rate && *rate > 0;
}

int M_GameData::getMapIndex() {
    return engine::Prefs::GetInt(kMapIndex, 0);
}

void M_GameData::setMapIndex(int index) {
    engine::Prefs::SetInt(kMapIndex, index);
}

int M_GameData::getPreLevelInMap(int map) {
    return engine::Prefs::GetInt(Key(kPreLevelInMap, map), 0);
}

void M_GameData::setPreLevelInMap(int map, int count) {
    // Stores a running total built on the entry of the map before, so maps must be set in rising
    // order. Map 0 stores 0 whatever the count; then 10 for map 1 and 15 for map 2 store 10 and
    // 25.
    engine::Prefs::SetInt(Key(kPreLevelInMap, map),
                          map == 0 ? 0 : count + getPreLevelInMap(map - 1));
}
