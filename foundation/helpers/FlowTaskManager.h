#pragma once
// Named flows of routines, each run one routine after another as a single routine.
//
//   FlowTaskManager::Instance()->AddTask("Intro", FadeIn(panel));
//   FlowTaskManager::Instance()->AddTask("Intro", ShowTitle(panel));
//   owner.StartCoroutine(FlowTaskManager::Instance()->DoTasks("Intro"));
//
// A run takes the routines the flow holds when it starts; routines added meanwhile wait for a
// later run. Running a flow leaves it as it was, so a later run hands the same routines to the
// runner again, and a routine that has ended ends at once. A routine that never ends holds the
// rest of its flow for good.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/Object.h"
#include "engine/Routine.h"

namespace FlowTask {

// One routine of a flow. A routine is resumed by one run at a time: a second run of the same
// flow waits until the first has let it go.
struct FlowTaskEntry {
    engine::Routine routine;
    bool running = false;
};

class FlowTasks {
public:
    std::string FlowName = "DefaultFlow"; // not used by the runner
    // Shared with a running pass, so emptying the list never ends a routine under it.
    std::vector<std::shared_ptr<FlowTaskEntry>> List_Tasks;

    void AddTask(engine::Routine Task);
    void CleanTasks() { List_Tasks.clear(); }
    engine::Routine DoTasks();
};

} // namespace FlowTask

class FlowTaskManager : public engine::Component {
public:
    // The one manager, on the "GameData" object (made there on first use).
    static FlowTaskManager* Instance();

    void AddTask(const std::string& Name, engine::Routine Task);
    // Runs the flow `Name` to its end; an unknown name ends at once.
    engine::Routine DoTasks(std::string Name);

    std::map<std::string, FlowTask::FlowTasks> Dic_Flows;

    void OnDestroy() override;

private:
    static engine::Ref<FlowTaskManager> _instance;
};
