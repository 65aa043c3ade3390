// The task tables: reading the goal, reward and task tables, building a task record on request,
// and what a goal's or reward's id says about it.
#include <algorithm>
#include <charconv>
#include <stdexcept>
#include <string>

#include "activities/ZQ_TaskManager.h"
#include "engine/Debug.h"
#include "engine/Resources.h"
#include "foundation/helpers/XMLParser.h"
#include "foundation/text/LanguageUtil.h"
#include "foundation/tuning/M_Functions.h"

namespace {

using T = ZQ_TaskDataType;

// Every line a task record's build logs (a goal text or reward kind the tables lack) goes
// through here, and a missing text through the texts' own report: a kept daily task is only
// one whose build logged nothing, so a later ask logs as it always did.
class BuildLog {
public:
    static void Line(const std::string& text) {
        ++lines_;
        engine::Debug::Log(text);
    }
    static void Error(const std::string& text) {
        ++lines_;
        engine::Debug::LogError(text);
    }
    // Moves whenever a build logs a line.
    static std::uint64_t Count() { return lines_ + LanguageUtil::MissingTextLines(); }

private:
    // Rises by one per logged line and is not set back. DailyTask compares the sum before and
    // after a build, so what matters is whether it moved, not its value.
    static inline std::uint64_t lines_ = 0;
};

// A table that cannot be read any further.
struct TableError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// The result is a view into the caller's text, so it lives no longer than that text. A text of
// blanks alone gives an empty view.
std::string_view Trim(std::string_view s) {
    constexpr std::string_view ws = " \t\r\n\v\f";
    const std::size_t b = s.find_first_not_of(ws);
    if (b == std::string_view::npos) return {};
    // For "  12 " b is 2 and the last non-blank is at 3, so the length is 3 - 2 + 1 = 2.
    return s.substr(b, s.find_last_not_of(ws) - b + 1);
}

// A decimal 32-bit integer, blanks around it allowed; none for anything else.
std::optional<int> ParseInt(std::string_view s) {
    s = Trim(s);
    // std::from_chars takes a minus sign but no plus sign, so a leading plus is dropped first.
    if (!s.empty() && s.front() == '+') s.remove_prefix(1);
    int v = 0;
    const auto [end, err] = std::from_chars(s.data(), s.data() + s.size(), v);
    // The parse must use up the whole text: "12x" stops at the x and gives none. A number too
    // large for int comes back as an error and gives none too.
    if (s.empty() || err != std::errc() || end != s.data() + s.size()) return std::nullopt;
    return v;
}

// One table: its rows and the cells of a row by column name.
class Table {
public:
    // Throws TableError if the asset or its rows are absent, so a Table that exists has rows_ set,
    // and the other methods use it without a null check.
    explicit Table(std::string_view name)
        : path_(std::string(ZQ_TaskManager::TaskInfosFolder) + std::string(name)) {
        const auto asset = engine::Resources::LoadText(path_);
        if (!asset) throw TableError("task table " + path_ + " is missing");
        root_ = XMLParser().Parse(asset->text);
        rows_ = root_.GetNodeList("Root>0>Row");
        if (!rows_) throw TableError("task table " + path_ + " has no Root>Row");
    }
    std::size_t size() const { return rows_->size(); }

    // A column the row lacks is an error that ends the reading of the table, while a cell that is
    // there without text reads as an empty string. The row must be below size().
    std::string Text(std::size_t row, const std::string& column) const {
        const XMLNode* cell = (*rows_)[row]->GetNode(column + ">0");
        if (!cell) Fail(row, "has no " + column);
        return cell->GetValue("_text").value_or(std::string());
    }
    int Int(std::size_t row, const std::string& column) const {
        const std::string text = Text(row, column);
        const std::optional<int> v = ParseInt(text);
        if (!v) Fail(row, column + " \"" + text + "\" is no whole number");
        return *v;
    }
    // Rows are counted from 0 in the code and from 1 in the message. Because this does not return,
    // Text and Int can use their pointer or optional right after the check.
    [[noreturn]] void Fail(std::size_t row, const std::string& why) const {
        throw TableError("task table " + path_ + " row " + std::to_string(row + 1) + ": " + why);
    }

private:
    std::string path_;
    XMLNode root_;
    const XMLNodeList* rows_ = nullptr;
};

// The counter a goal id reads, by its kind (id / 10000) and sub-kind (the remainder).
T GoalCounter(int id) {
    // Goal id 20008 gives kind 2 and sub-kind 8, which reads Collect_Item_Key. Id 21600 gives kind
    // 2 and sub-kind 1600, which reads Collect_Item_All.
    const int kind = id / 10000;
    const int sub = id % 10000;
    switch (kind) {
    case 1:
        return T::PlayTimes;
    case 2:
        // These sub-kinds are used directly as enum values, so the enumerators 1 to 7 of
        // ZQ_TaskDataType must keep their numbers as long as the tables use these ids.
        if (sub >= 1 && sub <= 7) return static_cast<T>(sub);
        switch (sub) {
        case 8:
        case 9:
            return T::Collect_Item_Key;
        case 10:
        case 11:
            return T::Collect_Item_Specail;
        case 12:
            return T::Collect_Item_Multy;
        case 13:
            return T::Collect_Item_Book;
        case 14:
            return T::Collect_Item_Dragon;
        case 15:
            return T::Collect_Item_Cookie;
        case 16:
            return T::Collect_Donut;
        case 35:
            return T::Collect_DeriveBox;
        case 36:
            return T::Collect_CookieDog;
        case 37:
            return T::Collect_PearlShell;
        case 38:
            return T::Collect_Macaroon;
        case 39:
            return T::Collect_CookieClown;
        case 44:
            return T::Collect_IceCream;
        case 68:
            return T::Collect_BirdEgg;
        case 69:
            return T::Collect_Doughnut;
        case 70:
            return T::Collect_Jelly;
        case 71:
            return T::Collect_CookieMaker;
        case 73:
        case 74:
        case 75:
            return T::Collect_IceBear;
        case 76:
            return T::Collect_GemBox;
        case 84:
            return T::Collect_Lamp;
        case 98:
            return T::Collect_YellowFlower;
        case 100:
            return T::Collect_GopherCandy;
        case 101:
            return T::Collect_Jam;
        case 1600:
            return T::Collect_Item_All;
        case 1700:
            return T::Collect_Color_Bomb;
        case 1800:
            return T::Collect_Bomb;
        case 1900:
            return T::Collect_Oneshot_Item_All;
        default:
            break;
        }
        // A sub-kind not listed leaves the outer switch here and ends at the error below, as an
        // unknown kind does.
        break;
    case 3:
        switch (sub) {
        case 12:
            return T::Create_Item_Multy;
        case 1100:
            return T::Create_Explosion_Five;
        case 1200:
            return T::Create_Explosion_Cross;
        case 1300:
            return T::Create_Explosion_Row;
        case 1400:
            return T::Create_Explosion_Column;
        case 1500:
            return T::Create_Explosion_FourMatch;
        case 1600:
        case 1700:
        case 1800:
        case 1900:
            // Collections under the "create" kind: counted as collected, but a slip in the table.
            BuildLog::Error("任务目标异常：" + std::to_string(id));
            // Sub-kinds 1600 to 1900 become offsets 0 to 3 from Collect_Item_All; id 31800 gives
            // offset 2. This leans on the order of the enumerators that follow Collect_Item_All,
            // so moving them changes which counter is read.
            return static_cast<T>(static_cast<int>(T::Collect_Item_All) + (sub - 1600) / 100);
        default:
            break;
        }
        break;
    case 4:
        return T::Combo;
    case 5:
        return T::CollectStar;
    case 6:
        return T::LevelPass;
    case 7:
        return T::UseCoins;
    default:
        break;
    }
    // An unknown goal still gets a counter, so its task can be built. The logged line also keeps
    // DailyTask from storing that build.
    BuildLog::Error("未匹配到任务目标：" + std::to_string(id));
    return T::PlayTimes;
}

// Minutes as hours, in the shortest decimal form ("1.5h", "2h").
std::string Hours(int minutes) {
    char buf[64];
    const float hours = static_cast<float>(minutes) / 60.0f;
    // The fixed format rules out an exponent, and without a precision the shortest digits that
    // read back as the same float are written: 90 minutes give "1.5h", 20 minutes give
    // "0.33333334h".
    const auto [end, err] = std::to_chars(buf, buf + sizeof buf, hours, std::chars_format::fixed);
    return (err == std::errc() ? std::string(buf, end) : std::to_string(hours)) + "h";
}

} // namespace

// Reading the tables here stores plain rows and builds no task record. Building one goes through
// ZQ_TaskManager::GetInstance(), so it has to wait until the manager exists.
ZQ_TaskManager::ZQ_TaskManager() {
    PhaseTask();
    // The map takes the fly records at a level's end; without it (headless) they gather over
    // the levels played, about one a won level. Room for 256 (4 KiB) is made once, so the
    // list does not grow in play over a run of every shipped level.
    addFlyProcessDatas.reserve(256);
}

// ---- reading ----------------------------------------------------------------------------------

void ZQ_TaskManager::PhaseTask() {
    // Kept records are copies made from the old rows, so they go together with the tables.
    keptTasks_.clear();
    Dic_Requests.clear();
    Dic_Rewards.clear();
    Dic_AllTasks.clear();
    Dic_GrowthTasks.clear();
    DIc_MedalTasks.clear();
    Pool_DailyTasks_Normal.clear();
    Pool_DailyTasks_Hard.clear();
    // The first bad table ends the reading: what was read before it stays and the tables after it
    // are not opened. A bad row in the reward table leaves the goals and the earlier rewards, but
    // no tasks and empty pools. Exceptions other than TableError pass on to the caller.
    try {
        PhaseRequest();
        PhaseReward();
        ReadTaskTable();
    } catch (const TableError& e) {
        engine::Debug::LogError(e.what());
    }
    engine::Debug::Log("每日任务池：普通 " + std::to_string(Pool_DailyTasks_Normal.size()) +
                       "，困难 " + std::to_string(Pool_DailyTasks_Hard.size()));
}

// Adds to Dic_Requests without emptying it; PhaseTask does that first. Run alone over a filled
// map, it would fail on the first goal id already there.
void ZQ_TaskManager::PhaseRequest() {
    keptTasks_.clear();
    const Table table("request");
    for (std::size_t r = 0; r < table.size(); ++r) {
        ZQ_Task_Request request;
        const int id = table.Int(r, "ID");
        request.ID = id;
        request.Describe = table.Text(r, "Describe");
        // The record is moved into the map, so the message uses the id saved beforehand. A second
        // row with the same id throws and the first one stays.
        if (!Dic_Requests.emplace(id, std::move(request)).second)
            table.Fail(r, "the goal id " + std::to_string(id) + " is there twice");
    }
}

void ZQ_TaskManager::PhaseReward() {
    keptTasks_.clear();
    const Table table("reward");
    for (std::size_t r = 0; r < table.size(); ++r) {
        ZQ_Task_Reward reward;
        const int id = table.Int(r, "ID");
        reward.ID = id;
        reward.Describe = table.Text(r, "Describe");
        if (!Dic_Rewards.emplace(id, std::move(reward)).second)
            table.Fail(r, "the reward id " + std::to_string(id) + " is there twice");
    }
}

void ZQ_TaskManager::ReadTaskTable() {
    const Table table("quest");
    for (std::size_t r = 0; r < table.size(); ++r) {
        ZQ_Task task;
        task.ID = table.Int(r, "ID");
        task.Valid_Level = table.Int(r, "Valid_Level");
        task.Next_Task = table.Int(r, "Next_Task");
        task.Str_Requests = table.Text(r, "Request");
        task.Str_Rewards = table.Text(r, "Reward");
        task.Name = table.Text(r, "Name");
        const int id = task.ID;
        // This stores a copy, because the same record may be moved into the growth or medal map
        // below. The duplicate check comes before the sorting, so an id enters a pool at most
        // once.
        if (!Dic_AllTasks.emplace(id, task).second)
            table.Fail(r, "the task id " + std::to_string(id) + " is there twice");
        // The id alone decides the list: 10500 goes to the normal pool and 15500 to the hard one.
        // An id between the ranges, such as 12000, stays in Dic_AllTasks alone, where GetTask
        // still finds it but no daily draw does.
        if (id < 16000) {
            if (id >= 10000 && id <= 10999)
                Pool_DailyTasks_Normal.push_back(id);
            else if (id >= 15000 && id <= 15999)
                Pool_DailyTasks_Hard.push_back(id);
        } else if (id >= 20000 && id <= 20999) {
            Dic_GrowthTasks.emplace(id, std::move(task));
        } else if (id >= 30000 && id <= 30999) {
            DIc_MedalTasks.emplace(id, std::move(task));
        }
    }
}

// ---- look-ups ---------------------------------------------------------------------------------

std::shared_ptr<ZQ_Task> ZQ_TaskManager::GetTask(int ID) {
    const auto it = Dic_AllTasks.find(ID);
    if (it == Dic_AllTasks.end()) {
        BuildLog::Error("没找到任务， ID：" + std::to_string(ID));
        return nullptr;
    }
    // The table's row stays as read. The new record takes the read columns, and its state and
    // lists are worked out afresh by InitTask, which throws if a goal or reward cell cannot be
    // read.
    const ZQ_Task& read = it->second;
    auto task = std::make_shared<ZQ_Task>();
    task->ID = read.ID;
    task->Valid_Level = read.Valid_Level;
    task->Next_Task = read.Next_Task;
    task->Str_Requests = read.Str_Requests;
    task->Str_Rewards = read.Str_Rewards;
    task->Name = read.Name;
    task->InitTask();
    return task;
}

std::shared_ptr<ZQ_Task> ZQ_TaskManager::DailyTask(int ID) {
    // A kept record serves only while the texts' version is the one it was built with and the task
    // is not done. A done task goes through GetTask instead, which gives it the Complete state and
    // no goals.
    const auto kept = keptTasks_.find(ID);
    if (kept != keptTasks_.end() && kept->second.texts == LanguageUtil::TextsVersion() &&
        !GetIsTaskComplete(ID)) {
        KeptTask& k = kept->second;
        // The record handed out last time, if nothing holds it any more, takes the copy in its
        // own room; then it is measured as a new one is.
        if (k.shown.use_count() == 1)
            *k.shown = k.read;
        else
            k.shown = std::make_shared<ZQ_Task>(k.read);
        // The copy carries the progress of the time it was built, so its goals are compared with
        // the counters again. A task without a goal cell is left out: GetRequests does not measure
        // it either, and measuring an empty list would turn it to ClaimReady.
        if (!k.shown->Str_Requests.empty()) k.shown->MeasureRequests();
        return k.shown;
    }
    const std::uint64_t lines = BuildLog::Count();
    std::shared_ptr<ZQ_Task> task = GetTask(ID);
    // A task done lists no goals, and a build that logged must log again: neither is kept.
    if (task && BuildLog::Count() == lines && task->State != ZQ_Task_State::Complete)
        keptTasks_.insert_or_assign(ID, KeptTask{*task, task, LanguageUtil::TextsVersion()});
    else
        keptTasks_.erase(ID);
    return task;
}

// Builds the pools' open tasks ahead, so that a later DailyTask can copy and measure a record
// instead of reading its cells and texts again.
void ZQ_TaskManager::KeepDailyTasks() {
    // Room for a day's draw (a won level's end may start a new day): the ids it draws among, the
    // ids drawn and the day's lists.
    const std::size_t slots = static_cast<std::size_t>(std::max(Count_DailyTask_Normal, 0)) +
                              static_cast<std::size_t>(std::max(Count_DailyTask_Hard, 0));
    // A draw looks at one pool and empties eligible_ first, so room for the larger pool is enough.
    // chosen_ gathers ids across both kinds, so it needs the sum of the slots.
    eligible_.reserve(std::max(Pool_DailyTasks_Normal.size(), Pool_DailyTasks_Hard.size()));
    chosen_.reserve(slots);
    Current_DailyTasks_Normal.reserve(slots);
    Current_DailyTasks_Hard.reserve(slots);
    for (const std::vector<int>* pool : {&Pool_DailyTasks_Normal, &Pool_DailyTasks_Hard})
        for (const int id : *pool) {
            const auto kept = keptTasks_.find(id);
            if (kept != keptTasks_.end() && kept->second.texts == LanguageUtil::TextsVersion())
                continue;
            // DailyTask would build a done task and then not keep it, so the work is saved.
            if (GetIsTaskComplete(id)) continue;
            try {
                // The returned pointer is dropped at once, which leaves the kept entry as the sole
                // holder, so the next request can reuse the record's room.
                DailyTask(id);
            } catch (const std::exception&) {
                // Not kept: its build fails and is logged where the task is asked for.
            }
        }
}

// The pointer leads to the table's own record, so it must not be held across PhaseTask, which
// clears the map. An unknown id is logged and gives null.
const ZQ_Task_Request* ZQ_TaskManager::GetRequest(int ID) const {
    const auto it = Dic_Requests.find(ID);
    if (it != Dic_Requests.end()) return &it->second;
    BuildLog::Error("没找到任务目标， ID：" + std::to_string(ID));
    return nullptr;
}

// Returns a copy with the id and the table's text alone. The caller sets Count and then has
// PhaseRewardItems work out the type and the shown text.
std::optional<ZQ_Task_Reward> ZQ_TaskManager::GetReward(int ID) const {
    const auto it = Dic_Rewards.find(ID);
    if (it == Dic_Rewards.end()) {
        BuildLog::Error("没找到任务奖励， ID：" + std::to_string(ID));
        return std::nullopt;
    }
    ZQ_Task_Reward reward;
    reward.ID = it->second.ID;
    reward.Describe = it->second.Describe;
    return reward;
}

// ID and Count must be set before the call. The text under "request.<ID>" replaces the table's
// Describe, with Count in short form put in for its "value" parameter, and the id picks the
// counter.
void ZQ_TaskManager::PhaseRequestItems(ZQ_Task_Request& request) {
    const std::string key = "request." + std::to_string(request.ID);
    const std::string text = LanguageUtil::instance().GetTask(key);
    request.Describe =
        LanguageUtil::ReplaceParam(text, "value", M_Functions::IntToShortString(request.Count));
    request.DataType = GoalCounter(request.ID);
}

void ZQ_TaskManager::PhaseRewardItems(ZQ_Task_Reward& reward) {
    using R = ZQ_Task_ReqwardType;
    const int kind = reward.ID / 10000;
    const int sub = reward.ID % 10000;
    // An unmatched reward is shown as gold instead of failing the task. In kinds 2 and 5 the
    // description is still written from the count afterwards.
    const auto unmatched = [&] {
        BuildLog::Error("未匹配到任务奖励：" + std::to_string(reward.ID));
        reward.Type = R::Reward_Gold;
    };
    switch (kind) {
    case 0:
        // This line counts as a logged one, so a daily task with such a reward is built anew at
        // each request.
        BuildLog::Line("这是一个没有内容的奖励：" + std::to_string(reward.ID));
        reward.Describe = std::to_string(reward.Count);
        break;
    case 1:
        reward.Type = R::Reward_Gold;
        reward.Describe = std::to_string(reward.Count);
        break;
    case 2:
        // The sub-kind is an offset into five enumerators in a row, starting at
        // Reward_Tool_Hammer: id 20003 is the third one after it. Kind 5 does the same from
        // Reward_FreeTool_Hammer, so both runs must keep their order.
        if (sub >= 0 && sub <= 4)
            reward.Type = static_cast<R>(static_cast<int>(R::Reward_Tool_Hammer) + sub);
        else
            unmatched();
        reward.Describe = std::to_string(reward.Count);
        break;
    case 3:
        reward.Type = R::Reward_Heart;
        reward.Describe = std::to_string(reward.Count);
        break;
    case 4:
        reward.Type = R::Reward_FreeHeart;
        // For this kind and kind 5 the count is a time in minutes, so a count of 120 is shown as
        // "2h".
        reward.Describe = Hours(reward.Count);
        break;
    case 5:
        if (sub >= 0 && sub <= 4)
            reward.Type = static_cast<R>(static_cast<int>(R::Reward_FreeTool_Hammer) + sub);
        else
            unmatched();
        reward.Describe = Hours(reward.Count);
        break;
    default:
        // Unlike the other cases, this one leaves Describe as the reward table gave it.
        unmatched();
        break;
    }
}

// ---- a task's lists ---------------------------------------------------------------------------

namespace {

// The pairs "id*count" of a cell, in order; throws std::runtime_error for a bad pair, its
// message completed by `fail` with the pair's index.
template <class Each, class Fail>
void ForEachPair(const std::string& cell, Each&& each, Fail&& fail) {
    std::size_t index = 0;
    // In "20008*3,40000*5" the comma is at 7, so the first pair is "20008*3" and the next search
    // starts at 8. An empty cell or a comma at the end gives an empty pair, which fails for want
    // of a star; the callers return early on an empty cell.
    for (std::size_t pos = 0;; ++index) {
        const std::size_t comma = cell.find(',', pos);
        const std::string_view pair(cell.data() + pos,
                                    (comma == std::string::npos ? cell.size() : comma) - pos);
        try {
            const std::size_t star = pair.find('*');
            if (star == std::string_view::npos)
                throw std::runtime_error("\"" + std::string(pair) + "\" has no \"*\"");
            const std::optional<int> id = ParseInt(pair.substr(0, star));
            // A second star ends the count, so "20008*3*9" reads as id 20008 and count 3, and the
            // rest is ignored.
            const std::size_t rest = pair.find('*', star + 1);
            const std::optional<int> count = ParseInt(
                pair.substr(star + 1, rest == std::string_view::npos ? std::string_view::npos
                                                                     : rest - star - 1));
            if (!id || !count)
                throw std::runtime_error("\"" + std::string(pair) + "\" is no id*count");
            // Called inside the try, so an error thrown by the callback, such as an unknown goal,
            // is reported with the pair's index too.
            each(*id, *count);
        } catch (const std::exception& e) {
            // Both callers pass a function that throws here. One that returned would let the loop
            // go on with the next pair.
            fail(index, e.what());
        }
        if (comma == std::string::npos) break;
        pos = comma + 1;
    }
}

[[noreturn]] void PairFailed(int task, std::size_t index, const char* what, const char* why) {
    // The index is the one ForEachPair counts, so the first pair is reported as 0.
    throw std::runtime_error("Error : 提取任务ID： " + std::to_string(task) + " 的第 " +
                             std::to_string(index) + " 个" + what + "失败 =>" + why);
}

} // namespace

void ZQ_Task::InitTask() {
    // Must be set before GetRequests, since measuring the goals hands it to GetTaskData. Id 19999
    // is still daily and 20000 is not.
    isDaily = ID <= 19999;
    GetRequests();
    GetRewards();
}

void ZQ_Task::GetRequests() {
    // Goals already read are not read twice, and a task without a goal cell keeps the state it
    // has, even if it is saved as done.
    if (!RequestList.empty() || Str_Requests.empty()) return;
    if (ZQ_TaskManager::GetIsTaskComplete(ID)) {
        State = ZQ_Task_State::Complete;
        return;
    }
    ReadRequests();
    MeasureRequests();
}

void ZQ_Task::ReadRequests() {
    ZQ_TaskManager& tm = ZQ_TaskManager::GetInstance();
    ForEachPair(
        Str_Requests,
        [&](int id, int count) {
            // The table's record is shared, so its fields are copied into a new goal that takes
            // the count from this task's cell. An unknown id throws, which ends the build of the
            // whole task.
            const ZQ_Task_Request* read = tm.GetRequest(id);
            if (!read) throw std::runtime_error("no goal " + std::to_string(id));
            ZQ_Task_Request request;
            request.ID = read->ID;
            request.Describe = read->Describe;
            request.Count = count;
            ZQ_TaskManager::PhaseRequestItems(request);
            RequestList.push_back(std::move(request));
        },
        [&](std::size_t index, const char* why) { PairFailed(ID, index, "目标", why); });
}

void ZQ_Task::MeasureRequests() {
    const ZQ_TaskManager& tm = ZQ_TaskManager::GetInstance();
    // Starts from ClaimReady, and one unmet goal is enough to bring it to Normal: with goals of 3
    // and 5 and counters at 3 and 4, the first is complete and the task stays Normal. It would
    // overwrite Complete, so callers check for a done task first.
    State = ZQ_Task_State::ClaimReady;
    for (ZQ_Task_Request& request : RequestList) {
        request.isComplete = tm.GetTaskData(request.DataType, isDaily) >= request.Count;
        if (!request.isComplete) State = ZQ_Task_State::Normal;
    }
}

void ZQ_Task::GetRewards() {
    // Done tasks are not left out here, so a completed task still lists its rewards though it
    // lists no goals.
    if (!RewardList.empty() || Str_Rewards.empty()) return;
    ZQ_TaskManager& tm = ZQ_TaskManager::GetInstance();
    ForEachPair(
        Str_Rewards,
        [&](int id, int count) {
            std::optional<ZQ_Task_Reward> reward = tm.GetReward(id);
            if (!reward) throw std::runtime_error("no reward " + std::to_string(id));
            // The count must be in place before PhaseRewardItems, which writes it into the
            // description.
            reward->Count = count;
            ZQ_TaskManager::PhaseRewardItems(*reward);
            RewardList.push_back(std::move(*reward));
        },
        [&](std::size_t index, const char* why) { PairFailed(ID, index, "奖励", why); });
}
