#pragma once
// The victory pop-up: the one place a win is written into the saved state. On its first frame
// it saves the stars, the win streak, the newest level, the failure count, the level's task
// counters, the running activities' progress and the piggy bank's coins, and queues the win's
// fly-in records for the map; then it lights the stars one by one and, after 2 s, offers Next
// (or the Lily-sale cards). Next and Close lead to the map, Replay into the level again.
#include <array>
#include <memory>
#include <vector>

#include "activities/ZQ_TaskManager.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/Routine.h"

namespace engine {
class Sprite;
class Text;
class SkeletonGraphic;
} // namespace engine

class PopupManager_Victory : public engine::Component {
public:
    // The open victory pop-up, none otherwise.
    static inline engine::Ref<PopupManager_Victory> _inst;

    // The template under which the level scene registers the pop-up.
    static constexpr const char* kTemplate = "LevelRes/UI/PopupVictory";
    static constexpr const char* kDoubleSweetSkeleton = "LevelRes/Skeletons/DoubleSweetStage";
    static void RegisterTemplate();

    // Template references.
    std::array<engine::Ref<engine::GameObject>, 3> Stars{}; // Star1..Star3
    engine::Ref<engine::Text> Text_Level, Text_Next, canBuyText;
    engine::Ref<engine::GameObject> _btnNext, _choicesGo, m_DoubleSweetGo;
    engine::Ref<engine::SkeletonGraphic> m_DoubleSweetAni;
    std::shared_ptr<const engine::Sprite> _CollectDeliciousCandySpr, _CollectMultyCandySpr;
    engine::Vector3 _starOffset{0, 0, 0};
    engine::Vector3 _starScale{1, 1, 1};

    // State.
    int m_level = 0;
    int star = 0;
    bool _isLocked = false;
    bool _isNewLevel = false;
    bool isStarUpgrade = false;
    bool isInGoldPig = false;
    std::vector<DouleCollectData> _douleCollectDatas;
    DouleCollectData _curCollectData;
    // The stars lit so far (tests and the window read it).
    int litStars = 0;
    // The exit delay the after-stars routine waited for (0 without the Lily-sale exit).
    float exitDelay = 0;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    void ui_btnNext();
    void ui_btnClose();
    void ui_btnReplay();
    // Called when the curtain has closed: starts the scene load.
    void LoadLevelScene(bool isReplay);

private:
    void SaveResult();
    void ActivityRecords();
    void GoldenPig();
    void DoubleSweetStageShow();
    void LightStar(int i);
    void Leave(bool isReplay);
    engine::Routine StarRoutine();
    engine::Routine AfterStars();
    engine::Routine LoadRoutine(bool isReplay);
    static void Queue(const AddFlyProcessData& data);
};
