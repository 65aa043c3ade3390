#include "foundation/helpers/FlowTaskManager.h"

#include "foundation/saved/M_GameData.h"

namespace FlowTask {

namespace {

// Lets a routine go however the pass that runs it ends (its owner may be destroyed meanwhile).
struct Release {
    std::shared_ptr<FlowTaskEntry> entry;
    ~Release() { entry->running = false; }
};

} // namespace

void FlowTasks::AddTask(engine::Routine Task) {
    List_Tasks.push_back(std::make_shared<FlowTaskEntry>(FlowTaskEntry{std::move(Task), false}));
}

// One routine of a pass: after any other pass has let it go, run to its end (at once when it
// has ended before).
static engine::Routine RunOne(std::shared_ptr<FlowTaskEntry> task) {
    while (task->running)
        co_await engine::NextFrame{};
    task->running = true;
    const Release release{task};
    co_await task->routine;
}

engine::Routine FlowTasks::DoTasks() {
    // The routines held now: what is added while this pass runs waits for the next one.
    const std::vector<std::shared_ptr<FlowTaskEntry>> tasks = List_Tasks;
    for (std::size_t i = 0; i < tasks.size(); ++i)
        co_await RunOne(tasks[i]);
}

} // namespace FlowTask

engine::Ref<FlowTaskManager> FlowTaskManager::_instance;

FlowTaskManager* FlowTaskManager::Instance() {
    if (!_instance) {
        static const bool registered = [] {
            M_GameData::RegisterInstanceType("FlowTaskManager",
                                             [](engine::GameObject& go) -> engine::Component& {
                                                 return go.AddComponent<FlowTaskManager>();
                                             });
            return true;
        }();
        (void)registered;
        if (auto* m = M_GameData::getInstance<FlowTaskManager>("FlowTaskManager"))
            _instance = engine::Ref<FlowTaskManager>(*m);
    }
    return _instance.get();
}

void FlowTaskManager::AddTask(const std::string& Name, engine::Routine Task) {
    Dic_Flows[Name].AddTask(std::move(Task));
}

engine::Routine FlowTaskManager::DoTasks(std::string Name) {
    auto it = Dic_Flows.find(Name);
    if (it == Dic_Flows.end()) co_return;
    co_await it->second.DoTasks();
}

void FlowTaskManager::OnDestroy() {
    if (_instance.get() == this) _instance = {};
}
