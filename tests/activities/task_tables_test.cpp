// The task tables and the day's tasks, over the small tables of tests/fixtures/tasks: what an id
// says about a goal, a reward and a task, how a task is measured, bad cells and rows, and the
// daily draw.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <stdexcept>
#include <string>

#include <unistd.h>

#include "activities/ZQ_TaskManager.h"
#include "engine/Clock.h"
#include "engine/Debug.h"
#include "engine/Engine.h"
#include "engine/Prefs.h"
#include "engine/Random.h"
#include "engine/Resources.h"
#include "foundation/saved/M_GameData.h"
#include "foundation/text/LanguageUtil.h"
#include "foundation/tuning/M_Functions.h"

namespace {

using engine::Debug;
using engine::Prefs;
using T = ZQ_TaskDataType;
using R = ZQ_Task_ReqwardType;

const std::filesystem::path kTables = std::filesystem::path(FIZZLEPOP_TEST_FIXTURES) / "tasks";

// Each test starts at a fixed date with empty prefs and the small fixture tables read in. The task
// manager is shared by the whole process, so what a test changes in it, its tables included, has
// to be put back in TearDown.
class TaskTables : public ::testing::Test {
protected:
    ZQ_TaskManager& tm = ZQ_TaskManager::GetInstance();
    void SetUp() override {
        engine::Engine::Reset();
        Prefs::OpenInMemory();
        M_GameData::ResetRuntimeValues();
        M_GameData::LanguageSelectType(0); // English
        engine::Clock::Set(engine::Clock::FromDate(2026, 3, 10, 12, 0, 0));
        Read(kTables);
    }
    void TearDown() override {
        // One test raises the number of hard slots. Without these lines later tests would draw
        // that many as well.
        tm.Count_DailyTask_Normal = 1;
        tm.Count_DailyTask_Hard = 1;
        // Back to the shipped tables, or the tests that run next in this process would go on with
        // the fixture's.
        Read({});
        engine::Engine::Reset();
    }
    // Reads the tables (and texts) under a resource root; {} for the shipped ones.
    void Read(const std::filesystem::path& root) {
        // The order counts: the root is set first, then the text table is dropped so that it is
        // loaded again from there, and only then are the task tables read.
        engine::Resources::SetRoot(root);
        LanguageUtil::ResetInstance();
        tm.PhaseTask();
    }
    // The day as a whole number of 86400-second days, the same unit as the saved "todaysDate", so
    // that Today() - 1 is yesterday.
    static int Today() { return static_cast<int>(M_Functions::GetTimeStampToInt64() / 86400); }
    // A missing task is reported but still returned as null, because EXPECT does not stop the
    // test. Callers assert on the result before they use it.
    std::shared_ptr<ZQ_Task> Task(int id) {
        std::shared_ptr<ZQ_Task> t = tm.GetTask(id);
        EXPECT_NE(t, nullptr) << id;
        return t;
    }
};

TEST_F(TaskTables, WhatTheIdsTell) {
    // Opened before the first GetTask, because the messages checked below are logged while a task
    // is being built.
    Debug::Capture log;
    const auto many = Task(10003);
    ASSERT_TRUE(many && many->RequestList.size() == 1 && many->RewardList.size() == 1);
    EXPECT_EQ(many->RequestList[0].DataType, T::Collect_Item_All);
    // The goal's count is 12000; the text shortens it to 12K.
    EXPECT_EQ(many->RequestList[0].Describe, "Collect 12K candies");
    EXPECT_EQ(many->RewardList[0].Type, R::Reward_FreeHeart);
    EXPECT_EQ(many->RewardList[0].Describe, "1.5h");
    EXPECT_TRUE(many->isDaily);

    const auto hard = Task(15003);
    ASSERT_TRUE(hard && hard->RequestList.size() == 1);
    EXPECT_EQ(hard->RequestList[0].DataType, T::Collect_Item_All);
    // Goal 31600 matches no kind and logs an error, yet the task is still built, with
    // Collect_Item_All as its goal.
    EXPECT_TRUE(log.Contains("任务目标异常：31600", Debug::Level::Error));
    EXPECT_TRUE(hard->isDaily);
    EXPECT_EQ(tm.Pool_DailyTasks_Hard, (std::vector<int>{15003, 15004}));
    EXPECT_EQ(tm.Pool_DailyTasks_Normal, (std::vector<int>{10001, 10002, 10003}));

    const auto daily = Task(16000);
    ASSERT_TRUE(daily);
    EXPECT_TRUE(daily->isDaily) << "counted as daily though in no pool";
    EXPECT_FALSE(tm.Dic_GrowthTasks.contains(16000));
    EXPECT_FALSE(tm.DIc_MedalTasks.contains(16000));

    const auto growth = Task(20005);
    ASSERT_TRUE(growth && growth->RequestList.size() == 1 && growth->RewardList.size() == 2);
    EXPECT_FALSE(growth->isDaily);
    EXPECT_TRUE(tm.Dic_GrowthTasks.contains(20005));
    EXPECT_EQ(growth->RequestList[0].DataType, T::Collect_Item_Multy);
    EXPECT_EQ(growth->RequestList[0].Describe, "Blast 3 specials");
    // A reward that fits no kind falls back to gold instead of failing the task, while its text is
    // still written as a time.
    EXPECT_EQ(growth->RewardList[0].Type, R::Reward_Gold) << "a free tool of no kind";
    EXPECT_EQ(growth->RewardList[0].Describe, "0.5h");
    EXPECT_TRUE(log.Contains("未匹配到任务奖励：50009", Debug::Level::Error));
    EXPECT_TRUE(log.Contains("这是一个没有内容的奖励：3", Debug::Level::Log));

    // An id without a row gives null and a logged error. A row whose cells point at nothing throws
    // instead, as ACellNamingNothingFailsTheTaskNotTheTable shows.
    EXPECT_EQ(tm.GetTask(12345), nullptr);
    EXPECT_TRUE(log.Contains("没找到任务， ID：12345", Debug::Level::Error));
}

TEST_F(TaskTables, DailyTasksReadTheDaysCountersOthersTheAllTimeOnes) {
    // Both counters stand exactly on their goals, 4 for task 15003 and 3 for task 20005: reaching
    // the count is enough.
    Prefs::SetInt("TaskData_Daily_Collect_Item_All", 4);
    Prefs::SetInt("TaskData_Collect_Item_Multy", 3);
    const auto hard = Task(15003);
    const auto growth = Task(20005);
    ASSERT_TRUE(hard && growth);
    EXPECT_EQ(hard->State, ZQ_Task_State::ClaimReady);
    EXPECT_TRUE(hard->RequestList[0].isComplete);
    EXPECT_EQ(growth->State, ZQ_Task_State::ClaimReady);

    // Now each task's own counter is one short, and the counter of the other family is far past
    // the goal. A task that read the wrong family would come out as ClaimReady.
    Prefs::SetInt("TaskData_Daily_Collect_Item_All", 3);
    Prefs::SetInt("TaskData_Collect_Item_All", 400);
    Prefs::SetInt("TaskData_Daily_Collect_Item_Multy", 99);
    Prefs::SetInt("TaskData_Collect_Item_Multy", 2);
    EXPECT_EQ(Task(15003)->State, ZQ_Task_State::Normal);
    EXPECT_EQ(Task(20005)->State, ZQ_Task_State::Normal);
}

TEST_F(TaskTables, ACellNamingNothingFailsTheTaskNotTheTable) {
    struct Case {
        int id;
        std::string message;
        std::string logged;
    };
    // Task 17000 names a goal that is not in the table, which also logs the missing id. Task 17001
    // fails on its reward, and no log line is expected for it.
    for (const Case& c : {Case{17000, "Error : 提取任务ID： 17000 的第 1 个目标失败 =>",
                               "没找到任务目标， ID：88888"},
                          Case{17001, "Error : 提取任务ID： 17001 的第 1 个奖励失败 =>", ""}}) {
        Debug::Capture log;
        try {
            tm.GetTask(c.id);
            // Reached only when GetTask did not throw.
            ADD_FAILURE() << c.id << " was built";
        } catch (const std::runtime_error& e) {
            // rfind from position 0 tests for a prefix. The text after the arrow, the inner cause,
            // is left open.
            EXPECT_EQ(std::string(e.what()).rfind(c.message, 0), 0u) << e.what();
        }
        if (!c.logged.empty()) {
            EXPECT_TRUE(log.Contains(c.logged, Debug::Level::Error));
        }
    }
    // The table outlives both failures: a task with good cells can still be built.
    EXPECT_NE(tm.GetTask(10001), nullptr);
}

TEST_F(TaskTables, ABadRowStopsTheReadingAndKeepsWhatCameBefore) {
    // The process id in the name keeps test processes running side by side out of each other's
    // files.
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("fizzlepop_tasks_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir / "TaskInfos");
    // The goal and reward tables are the fixture's own, so only quest.xml differs between the
    // cases.
    for (const char* t : {"request.xml", "reward.xml"})
        std::filesystem::copy_file(kTables / "TaskInfos" / t, dir / "TaskInfos" / t,
                                   std::filesystem::copy_options::overwrite_existing);
    // Builds a row that is right in every cell but the two passed in, so a case fails for the
    // reason it names and no other.
    const auto row = [](const std::string& id, const std::string& level) {
        return "<Row><ID>" + id + "</ID><Valid_Level>" + level +
               "</Valid_Level><Next_Task>0</Next_Task><Request>10000*1</Request>"
               "<Reward>10000*5</Reward><Name>n</Name></Row>";
    };
    struct Case {
        std::string rows, why;
    };
    // Row 2 is the bad one each time, by a level that is no number, a repeated id or a missing
    // cell. Row 3 is good: if reading went on past the error, 10003 would turn up in the pool.
    for (const Case& c : {Case{row("10001", "1") + row("10002", "x") + row("10003", "1"),
                               "row 2: Valid_Level \"x\" is no whole number"},
                          Case{row("10001", "1") + row("10001", "1") + row("10003", "1"),
                               "row 2: the task id 10001 is there twice"},
                          Case{row("10001", "1") + "<Row><ID>10002</ID></Row>" + row("10003", "1"),
                               "row 2: has no Valid_Level"}}) {
        // The stream is a temporary, so the file is flushed and closed at the end of this
        // statement, before Read opens it.
        std::ofstream(dir / "TaskInfos" / "quest.xml") << "<Root>" << c.rows << "</Root>";
        Debug::Capture log;
        Read(dir);
        EXPECT_TRUE(log.Contains(c.why, Debug::Level::Error)) << c.why;
        EXPECT_EQ(tm.Pool_DailyTasks_Normal, (std::vector<int>{10001})) << c.why;
        // The goals come from a table of their own, so a bad task row takes none of them away.
        EXPECT_EQ(tm.Dic_Requests.size(), 5u);
    }
    std::filesystem::remove_all(dir);
}

TEST_F(TaskTables, ANewDayClearsTheDailyStateAndDrawsUnlockedTasks) {
    std::set<int> normals;
    // One draw per seed. A single draw shows one id only; sixty of them must bring up both
    // unlocked tasks and never the locked one. The seeds are fixed, so each run draws the same.
    for (int seed = 1; seed <= 60; ++seed) {
        Prefs::DeleteAll();
        // Yesterday's stamp is what makes the next ask a new day.
        Prefs::SetInt("todaysDate", Today() - 1);
        // Every daily counter gets a value, so one that the new day forgot to clear would be found
        // below.
        for (int i = 0; i < ZQ_TaskManager::TaskDataLength; ++i)
            Prefs::SetInt(ZQ_TaskManager::TaskKey(static_cast<T>(i), true), 5);
        Prefs::SetInt("Task_Daily_0", 10001);
        Prefs::SetInt("Task_Daily_1", 15003);
        engine::Random::InitState(seed);
        // Asking for the normal list draws the hard task too, so both saved ids are checked after
        // this one call.
        const auto* list = tm.GetTasks(ZQ_TaskType::Daily_Normal);
        ASSERT_NE(list, nullptr);
        ASSERT_EQ(list->size(), 1u);
        const int normal = Prefs::GetInt("ID_Daily_Normal0", 0);
        EXPECT_EQ((*list)[0]->ID, normal);
        normals.insert(normal);
        EXPECT_EQ(Prefs::GetInt("ID_Daily_Hard0", 0), 15003) << "15004 opens at level 9";
        EXPECT_EQ(Prefs::GetInt("todaysDate", 0), Today());
        // The counters' keys are deleted, while the marks of done tasks below stay as keys holding
        // 0; the default of -1 tells that 0 from a missing key.
        for (int i = 0; i < ZQ_TaskManager::TaskDataLength; ++i)
            EXPECT_FALSE(Prefs::HasKey(ZQ_TaskManager::TaskKey(static_cast<T>(i), true)));
        EXPECT_EQ(Prefs::GetInt("Task_Daily_0", -1), 0);
        EXPECT_EQ(Prefs::GetInt("Task_Daily_1", -1), 0);
        // The second ask of the day rebuilds from the saved ids.
        const auto* hard = tm.GetTasks(ZQ_TaskType::Daily_Hard);
        ASSERT_EQ(hard->size(), 1u);
        EXPECT_EQ((*hard)[0]->ID, 15003);
        EXPECT_EQ(Prefs::GetInt("ID_Daily_Normal0", 0), normal);
    }
    EXPECT_EQ(normals, (std::set<int>{10001, 10003})) << "10002 opens at level 3";
}

TEST_F(TaskTables, TheSameDayOrAnEarlierOneDrawsNothing) {
    struct Case {
        int savedDay;
        int normal, hard;
        std::vector<int> listed;
    };
    // Only a saved day before today starts a draw. Otherwise the saved ids are taken as they are:
    // 10003 is listed, while 10999, which has no row, gives an empty list and is not replaced by a
    // new draw.
    for (const Case& c : {Case{Today(), 10003, 15004, {10003}}, // a locked task stays once drawn
                          Case{Today() + 5, 10002, 15003, {10002}}, // clock set back
                          Case{Today(), 10999, 15003, {}},          // an id the table lacks
                          Case{Today(), 10001, 0, {10001}}}) {      // a slot left empty
        SCOPED_TRACE(c.normal);
        Prefs::DeleteAll();
        Prefs::SetInt("todaysDate", c.savedDay);
        Prefs::SetInt("ID_Daily_Normal0", c.normal);
        Prefs::SetInt("ID_Daily_Hard0", c.hard);
        Prefs::SetInt("TaskData_Daily_PlayTimes", 3);
        // Marks task 15003 as done, which keeps it out of the hard list in the two cases that
        // saved it.
        Prefs::SetInt("Task_Daily_0", 15003); // done today
        const auto* list = tm.GetTasks(ZQ_TaskType::Daily_Normal);
        std::vector<int> ids;
        for (const auto& t : *list)
            ids.push_back(t->ID);
        EXPECT_EQ(ids, c.listed);
        // The hard list is filled by the same ask. It can hold only 15004: 15003 is done, and a
        // saved 0 names no task.
        EXPECT_TRUE(tm.Current_DailyTasks_Hard.empty() || c.hard == 15004);
        EXPECT_EQ(Prefs::GetInt("todaysDate", 0), c.savedDay);
        EXPECT_EQ(Prefs::GetInt("TaskData_Daily_PlayTimes", 0), 3);
        // The saved id stays even when it names no task, so the slot is not drawn again within the
        // day.
        EXPECT_EQ(Prefs::GetInt("ID_Daily_Normal0", 0), c.normal);
    }
}

// The day's lists are asked for at every level's end and reuse the records they built: each ask
// still measures the counters anew, leaves a record someone holds alone, logs what a build logs,
// and follows a change of language.
TEST_F(TaskTables, EachAskOfTheDaysListsIsAsNew) {
    Prefs::SetInt("todaysDate", Today());
    Prefs::SetInt("ID_Daily_Normal0", 10003); // collect 12000
    Prefs::SetInt("ID_Daily_Hard0", 15003);   // its goal logs an error at every build
    // Returns its own share of the record, not a reference into the list. A result used within one
    // statement is let go at once; one kept in a variable counts as held.
    const auto first = [&] { return tm.GetTasks(ZQ_TaskType::Daily_Normal)->at(0); };
    Debug::Capture log;
    EXPECT_EQ(first()->State, ZQ_Task_State::Normal);

    Prefs::SetInt("TaskData_Daily_Collect_Item_All", 12000);
    const std::shared_ptr<ZQ_Task> held = first();
    EXPECT_EQ(held->State, ZQ_Task_State::ClaimReady);
    EXPECT_TRUE(held->RequestList.at(0).isComplete);
    // A mark on the held record. If the next ask reused this record, the mark would either show up
    // there or be overwritten here.
    held->RequestList.at(0).Describe = "changed by its holder";

    // One below the goal of 12000, so the next ask has to turn the task back from ClaimReady to
    // Normal.
    Prefs::SetInt("TaskData_Daily_Collect_Item_All", 11999);
    const std::shared_ptr<ZQ_Task> again = first();
    EXPECT_EQ(again->State, ZQ_Task_State::Normal);
    EXPECT_FALSE(again->RequestList.at(0).isComplete);
    EXPECT_EQ(again->RequestList.at(0).Describe, "Collect 12K candies");
    EXPECT_EQ(held->State, ZQ_Task_State::ClaimReady) << "a held record is left alone";
    EXPECT_EQ(held->RequestList.at(0).Describe, "changed by its holder");

    // There were three asks so far. Each also goes through the hard task, whose goal logs its
    // error at a build, and reusing a record must not swallow that line.
    int slips = 0;
    for (const Debug::Line& l : log.lines())
        slips += l.text == "任务目标异常：31600";
    EXPECT_EQ(slips, 3) << "one per ask";

    LanguageUtil::instance().SetLanguageType(LanguageType::German); // no texts in the tables
    EXPECT_EQ(first()->RequestList.at(0).Describe, "");
    LanguageUtil::instance().SetLanguageType(LanguageType::English);
    EXPECT_EQ(first()->RequestList.at(0).Describe, "Collect 12K candies");

    // A goal text gone from the table: every ask builds the task anew and says so again.
    const std::string key = "request." + std::to_string(first()->RequestList.at(0).ID);
    LanguageUtil::instance().SetLanguageType(LanguageType::German);
    LanguageUtil::instance().SetLanguageType(LanguageType::English);
    // Erase answers 1 only when the key was there. A wrongly built key stops the test here instead
    // of failing further down for an unclear reason.
    ASSERT_EQ(LanguageUtil::instance().langMap().erase(key), 1u);
    EXPECT_EQ(first()->RequestList.at(0).Describe, "");
    EXPECT_EQ(first()->RequestList.at(0).Describe, "");
    // Counts over the whole capture, so the total of 2 also shows that the asks made before the
    // erase did not log this line.
    int missing = 0;
    for (const Debug::Line& l : log.lines())
        missing += l.text == "没有这个文本" + key;
    EXPECT_EQ(missing, 2) << "one per ask";
}

// A level's build keeps the pools' tasks ahead of its end: what the end lists is measured and
// told done then, as if built there.
TEST_F(TaskTables, TasksKeptAheadAreListedAsBuiltWhenAskedFor) {
    Prefs::SetInt("todaysDate", Today());
    Prefs::SetInt("ID_Daily_Normal0", 10003); // collect 12000
    Prefs::SetInt("ID_Daily_Hard0", 15004);
    // Both tasks are kept while the counter is still 0 and neither is done. The two lines that
    // follow change that, so a list that trusted the kept state would be out of date.
    tm.KeepDailyTasks();
    Prefs::SetInt("TaskData_Daily_Collect_Item_All", 12000);
    Prefs::SetInt("Task_Daily_0", 15004); // done after it was kept
    const auto* list = tm.GetTasks(ZQ_TaskType::Daily_Normal);
    ASSERT_EQ(list->size(), 1u);
    const ZQ_Task& kept = *list->at(0);
    // A fresh build after the same changes, as the measure for the kept record.
    const std::shared_ptr<ZQ_Task> built = tm.GetTask(10003);
    EXPECT_EQ(kept.State, ZQ_Task_State::ClaimReady);
    ASSERT_EQ(kept.RequestList.size(), built->RequestList.size());
    EXPECT_EQ(kept.RequestList.at(0).Describe, built->RequestList.at(0).Describe);
    EXPECT_TRUE(kept.RequestList.at(0).isComplete);
    EXPECT_EQ(kept.RewardList.size(), built->RewardList.size());
    // 15004 was marked as done after it was kept, so the list must check the marks when it is
    // asked for.
    EXPECT_TRUE(tm.Current_DailyTasks_Hard.empty());
}

TEST_F(TaskTables, ASlotWithNothingToDrawStaysEmptyAndSavesZero) {
    // 15004 is locked until level 9, so the second slot finds no candidate: 15003 is already
    // taken, and a task is not drawn twice.
    tm.Count_DailyTask_Hard = 2; // the one unlocked hard task fills the first slot
    Prefs::SetInt("todaysDate", Today() - 1);
    Debug::Capture log;
    tm.GetTasks(ZQ_TaskType::Daily_Hard);
    EXPECT_EQ(Prefs::GetInt("ID_Daily_Hard0", -1), 15003);
    // With a default of -1, a 0 here was really written: the empty slot is saved, not skipped.
    EXPECT_EQ(Prefs::GetInt("ID_Daily_Hard1", -1), 0);
    EXPECT_TRUE(Prefs::HasKey("ID_Daily_Hard1"));
    EXPECT_EQ(tm.Current_DailyTasks_Hard.size(), 1u);
    EXPECT_TRUE(log.Contains("no Daily_Hard task to draw", Debug::Level::Warning));
    // With no pool to draw from, the answer is 0, the same value that an empty slot saves.
    EXPECT_EQ(tm.GetDailyTaskID(ZQ_TaskType::Growth, std::vector<int>{}), 0);
}

TEST_F(TaskTables, GrowthAndMedalListsAreEmpty) {
    Debug::Capture log;
    const auto* growth = tm.GetTasks(ZQ_TaskType::Growth);
    ASSERT_NE(growth, nullptr);
    // Empty although the fixture holds growth task 20005: a task in Dic_GrowthTasks is not listed
    // by that alone.
    EXPECT_TRUE(growth->empty());
    EXPECT_TRUE(log.Contains("获取到成长任务：0", Debug::Level::Log));
    const auto* medal = tm.GetTasks(ZQ_TaskType::Medal);
    ASSERT_NE(medal, nullptr);
    EXPECT_TRUE(medal->empty());
    EXPECT_FALSE(log.Contains("勋章", Debug::Level::Log));
    // Null and not an empty list: callers must check the pointer for a type that has no list.
    EXPECT_EQ(tm.GetTasks(ZQ_TaskType::Normal), nullptr);
}

TEST_F(TaskTables, TheShippedTablesHaveADrawableTaskOfEachKindAtLevelOne) {
    // Opened before the tables are read again, so that errors from the reading itself are caught
    // too.
    Debug::Capture log;
    Read({});
    EXPECT_EQ(log.Count(Debug::Level::Error), 0);
    // A player at level 1 must find something in both pools, or the daily slot would stay empty.
    // One task with Valid_Level of 1 or less in each is enough.
    for (const std::vector<int>* pool : {&tm.Pool_DailyTasks_Normal, &tm.Pool_DailyTasks_Hard}) {
        ASSERT_FALSE(pool->empty());
        bool first = false;
        for (int id : *pool)
            first = first || tm.Dic_AllTasks.at(id).Valid_Level <= 1;
        EXPECT_TRUE(first);
    }
    // Every task builds, and every goal has its text.
    for (const auto& [id, read] : tm.Dic_AllTasks) {
        const auto task = tm.GetTask(id);
        ASSERT_NE(task, nullptr);
        // Looks for the count in full digits, so it also holds the shipped goals to counts that
        // the text does not shorten: 12000 written as 12K would fail here.
        for (const ZQ_Task_Request& r : task->RequestList)
            EXPECT_NE(r.Describe.find(std::to_string(r.Count)), std::string::npos) << r.ID;
    }
    // Counted again, since the first count covered only the reading and this one takes in the
    // building of every task.
    EXPECT_EQ(log.Count(Debug::Level::Error), 0);
}

} // namespace
