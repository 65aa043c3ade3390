#pragma once
// The reward fly-in after a won level: one token per pending progress record flies from a
// common start to its map button, which punches as it lands; a "+n" label rises and fades
// beside it and the button is refreshed when the label has gone.

#include <functional>
#include <memory>
#include <vector>

#include "engine/Curve.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/Routine.h"

struct AddFlyProcessData;
class CustomOutline;
namespace engine {
class Template;
class Text;
class Transform;
} // namespace engine

class AddFlyItem : public engine::Component {
public:
    engine::Ref<engine::GameObject> _flyGo, _effectGo, _addCountGo;
    engine::Ref<engine::Text> _addCountText;
    engine::AnimationCurve _intoCur = engine::AnimationCurve::EaseInOut(0, 0, 1, 1);
    engine::AnimationCurve _outCur = engine::AnimationCurve::EaseInOut(0, 0, 1, 1);
    std::shared_ptr<AddFlyProcessData> _addFlyProcessData;
    engine::Vector3 _flyEndPos{}, _textPos{};
    float _flyTime = 0.8f, _changeTime = 1.8f;
    std::function<void()> _onFinished, _onFlyEnd;

    void InitData(std::shared_ptr<AddFlyProcessData> record, engine::Vector3 flyEndPos,
                  engine::Vector3 textPos, float flyTime, float changeTime,
                  std::function<void()> onFinished, std::function<void()> onFlyEnd);

private:
    engine::Routine fly();
};

class AddFlyCanvas : public engine::Component {
public:
    static constexpr const char* TemplatePath = "LevelRes/UI/AddFlyCanvas";
    static constexpr const char* TokenTemplate = "LevelRes/UI/AddFlyItem";
    static constexpr const char* ValentineTokenTemplate = "LevelRes/UI/AddFlyItem_ValentineDay";
    static void RegisterTemplates();

    engine::Ref<engine::Transform> _flyStartParentTran;
    const engine::Template* _token = nullptr;
    const engine::Template* _valentineToken = nullptr;
    std::vector<std::shared_ptr<AddFlyProcessData>>* _addFlyProcessDatas = nullptr;
    engine::AnimationCurve _flyEndBtnCur = engine::AnimationCurve::EaseInOut(0, 0, 1, 1);
    // Run when every token has flown (the map's chain goes on).
    std::function<void()> onShowEnd;

    void AddFlyCanvasShow(float delayTime);

private:
    engine::Routine show(float delayTime);
};
