// Flows of routines run one after another by name.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/Object.h"
#include "engine/Routine.h"
#include "foundation/helpers/FlowTaskManager.h"
#include "foundation/saved/M_GameData.h"

namespace {

class Host : public engine::Component {};

class FlowTaskTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Engine::Reset();
        host = &engine::GameObject::Create("Host").AddComponent<Host>();
    }
    void TearDown() override { engine::Engine::Reset(); }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) {
            // Counted before the tick, so a routine resumed inside it logs the new number: one
            // that starts at 0 and waits twice ends at 2.
            ++frame;
            engine::Engine::Tick(1.f / 60.f);
        }
    }
    // Notes its start and end frames; lasts `frames` frames.
    engine::Routine Step(std::string name, int frames) {
        // Logged when the flow first resumes the routine, not when Step is called. The name comes
        // by value because the coroutine outlives the call that passed it.
        log.push_back(name + " starts " + std::to_string(frame));
        for (int i = 0; i < frames; ++i)
            co_await engine::NextFrame{};
        log.push_back(name + " ends " + std::to_string(frame));
    }

    Host* host = nullptr;
    int frame = 0;
    std::vector<std::string> log;
};

} // namespace

TEST_F(FlowTaskTest, RoutinesOfAFlowRunInOrderEachAfterThePreviousEnded) {
    FlowTaskManager* m = FlowTaskManager::Instance();
    ASSERT_NE(m, nullptr);
    EXPECT_TRUE(M_GameData::IsCreatedInstance("FlowTaskManager")); // on the game-data object
    EXPECT_EQ(FlowTaskManager::Instance(), m);
    m->AddTask("Intro", Step("a", 2));
    m->AddTask("Intro", Step("b", 0));
    m->AddTask("Intro", Step("c", 3));
    host->StartCoroutine(m->DoTasks("Intro"));
    // The waits add up to 2 + 0 + 3 = 5 frames with none lost between routines; the spare ticks
    // would show a routine resumed again.
    Frames(10);
    EXPECT_EQ(log, (std::vector<std::string>{"a starts 0", "a ends 2", "b starts 2", "b ends 2",
                                             "c starts 2", "c ends 5"}));
    // Running it leaves the flow as it was; ended routines end at once when run again.
    EXPECT_EQ(m->Dic_Flows["Intro"].List_Tasks.size(), 3u);
    log.clear();
    bool done = false;
    // The data goes in as parameters, which live in the coroutine frame; captures would die with
    // the temporary closure. No tick follows, so the whole run must complete inside
    // StartCoroutine.
    host->StartCoroutine([](FlowTaskManager* fm, bool& d) -> engine::Routine {
        co_await fm->DoTasks("Intro");
        d = true;
    }(m, done));
    EXPECT_TRUE(done);
    EXPECT_TRUE(log.empty());
}

TEST_F(FlowTaskTest, RoutineAddedWhileItsFlowRunsWaitsForTheNextRun) {
    FlowTask::FlowTasks flow;
    EXPECT_EQ(flow.FlowName, "DefaultFlow");
    flow.AddTask(Step("a", 2));
    host->StartCoroutine(flow.DoTasks());
    flow.AddTask(Step("late", 0));
    Frames(5);
    EXPECT_EQ(log, (std::vector<std::string>{"a starts 0", "a ends 2"}));
    // This run passes over the ended "a" and finishes "late" within the call, at the 5 where
    // Frames left the counter.
    host->StartCoroutine(flow.DoTasks());
    EXPECT_EQ(log.back(), "late ends 5");
    flow.CleanTasks();
    EXPECT_TRUE(flow.List_Tasks.empty());
}

TEST_F(FlowTaskTest, TwoRunsOfOneFlowNeverResumeARoutineTwice) {
    FlowTask::FlowTasks flow;
    flow.AddTask(Step("a", 3));
    flow.AddTask(Step("b", 1));
    host->StartCoroutine(flow.DoTasks());
    Frames(1);
    // If both runs resumed "a", its three waits would be used up at frame 2, one in frame 1 and
    // two in frame 2, instead of at 3.
    host->StartCoroutine(flow.DoTasks()); // waits for the first run's "a", then finds it ended
    Frames(10);
    EXPECT_EQ(log, (std::vector<std::string>{"a starts 0", "a ends 3", "b starts 3", "b ends 4"}));
}

TEST_F(FlowTaskTest, UnknownFlowEndsAtOnce) {
    bool done = false;
    // With nothing to wait for, the awaiting routine carries on without a tick.
    host->StartCoroutine([](bool& d) -> engine::Routine {
        co_await FlowTaskManager::Instance()->DoTasks("Nowhere");
        d = true;
    }(done));
    EXPECT_TRUE(done);
}
