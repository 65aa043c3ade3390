#pragma once
// The pop-up through which a collected reward is shown: icons with counts fly up from a start
// point and fade (after a gift box opening, when asked), then the caller is called back with
// the same lines and the pop-up destroys itself. It grants nothing: callers add the goods
// before Init or in the callback.
#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/Curve.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/Routine.h"
#include "foundation/enums/RewardClaimItem.h"

namespace engine {
class CanvasGroup;
class Image;
class ParticleSystem;
class SkeletonGraphic;
struct Sprite;
class Text;
} // namespace engine

// One line's component.
class RewardClaimItem : public engine::Component {
public:
    engine::Ref<engine::Image> _rewardImage;
    engine::Ref<engine::Text> _rewardText;
    engine::Ref<engine::CanvasGroup> _canvasGroup;
    engine::Ref<engine::ParticleSystem> _particleSystem;
};

class RewardClaimPopup : public engine::Component {
public:
    static constexpr const char* kTemplate = "LevelRes/RewardClaimPopup/RewardClaimPopup";
    static constexpr const char* kCurves = "LevelRes/RewardClaimPopup/Curves";
    static constexpr const char* kGiftSkeleton = "LevelRes/Skeletons/RewardGiftPack";
    using CallBack = std::function<void(const std::vector<RewardClaimItemData>&)>;

    // Registers the template (once per process is enough; again replaces it).
    static void RegisterTemplate();
    static RewardClaimPopup* Create();

    // The text a line shows for its kind and number ("x5", "1.5h", "").
    static std::string LineText(RewardClaimItemType type, int number);
    // Target (x, y) of line i of n.
    static engine::Vector2 TargetPosition(int n, int i);

    // Template references.
    std::vector<std::shared_ptr<const engine::Sprite>> _rewardSprite; // by type number 0..16
    engine::Ref<engine::GameObject> _rewardItemPar, _effectGos, _startGo;
    engine::Ref<engine::SkeletonGraphic> giftPack;
    engine::Ref<engine::CanvasGroup> _canvasGroup;
    engine::AnimationCurve _scaleXCur, _scaleYCur, _posXCur, _posYCur, _alphaCur, _alphaAllCur,
        _rotateCur;

    // State.
    std::vector<RewardClaimItemData> _rewardClaimItemDatas;
    CallBack _callBack;
    std::vector<engine::Ref<engine::GameObject>> _rewardGos;
    std::vector<engine::Vector2> _toPos;
    bool _isShowGiftPack = false;
    float _time = 0.5f;

    void Init(std::vector<RewardClaimItemData> rewardClaimItemDatas, CallBack callBack, float time,
              bool isShowGiftPack);
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    engine::GameObject& MakeLine(const RewardClaimItemData& data, engine::Vector2 target);
    engine::Routine ShowRoutine();
    engine::RoutineHandle _co{};
    bool _started = false;
};
