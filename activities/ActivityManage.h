#pragma once

// Stand-in for the map scene's activity manager: registered while the map scene holds it,
// and records which event buttons were switched on.

#include <string>
#include <vector>

#include "engine/AsyncOperation.h"
#include "engine/Object.h"
#include "engine/Scene.h"
#include "engine/StandIn.h"
#include "foundation/enums/ActivityName.h"
#include "foundation/saved/M_GameData.h"

class ActivityManage : public engine::Component {
public:
    // The map scene's manager; none outside the map scene.
    static ActivityManage* instance() { return _instance.get(); }

    void Awake() override { _instance = this; }
    void OnDestroy() override {
        if (_instance.get() == this) _instance.reset();
    }

    void SetDeliciousCandyActivityOpen(bool isOpen) { Record("DeliciousCandy", isOpen); }
    void SetLuckyEggsActivityOpen(bool isOpen) { Record("LuckyEggs", isOpen); }
    void SetCandyBoomActivityOpen(bool isOpen) { Record("CandyBoom", isOpen); }
    void SetJokerActivityOpen(bool isOpen) { Record("Joker", isOpen); }
    void SetLilySaleActivityOpen(bool isOpen) { Record("LilySale", isOpen); }
    void SetChallengeUnFullActivityOpen(bool isOpen) { Record("ChallengeUnFull", isOpen); }

    std::vector<std::pair<std::string, bool>> opened;

    // The monthly calendar pop-up comes with the activities; while it is open,
    // monthlyActivityObj holds it.
    static void OpenMonthlyActivityCalendarUI(bool isOpen = false, bool bCallEndFunc = false) {
        (void)isOpen;
        (void)bCallEndFunc;
        engine::StandIns::Reach("ActivityManage.OpenMonthlyActivityCalendarUI");
    }
    static inline engine::Ref<engine::GameObject> monthlyActivityObj;
    // Whether an activity counts this month: the watering, fertilizer and double-sweet events
    // only while their window is open, every other one always.
    static bool bInActivityTime(ActivityName name);

    // An activity level's load, held until the loading curtain releases it.
    engine::AsyncOperation async;
    void LoadLevelScene() {
        engine::StandIns::Reach("ActivityManage.LoadLevelScene");
        async = engine::SceneManager::LoadSceneAsync("LevelScene");
        async.SetAllowSceneActivation(false);
    }

private:
    void Record(std::string name, bool isOpen) {
        engine::StandIns::Reach("ActivityManage." + name);
        opened.emplace_back(std::move(name), isOpen);
    }
    static inline engine::Ref<ActivityManage> _instance;
};

inline bool ActivityManage::bInActivityTime(ActivityName name) {
    switch (name) {
    case ActivityName::Watering: return M_GameData::GetWateringTimeLeftInSeconds() > 0;
    case ActivityName::Fertilizer: return M_GameData::GetFertilizerTimeLeftInSeconds() > 0;
    case ActivityName::DoubleSweet: return M_GameData::IsInDoubleSweetActivityTime();
    default: return true;
    }
}
