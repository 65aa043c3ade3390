#pragma once
// The win-streak strip under the level-start and level-fail pop-ups while the one-win track
// runs: four steps joined by lines and each step's gifts. On the start pop-up a step won since
// the strip was last shown fills in; on the fail pop-up the lost streak drains step by step.

#include <array>
#include <functional>
#include <vector>

#include "engine/Curve.h"
#include "engine/Object.h"
#include "engine/Render.h"
#include "engine/Routine.h"
#include "engine/Tween.h"

enum class BottomActivityType : int;
namespace engine {
class Image;
class RectTransform;
class Text;
class Transform;
} // namespace engine

class PopupCanvas_Start_Bottom : public engine::Component {
public:
    // The strip's look under `parent`, hidden until its host shows it; answers its object.
    static engine::GameObject& Build(engine::Transform& parent);

    BottomActivityType _type{};
    int _befLevel = -1;
    int _curLevel = -1;
    float _parentScale = 1;
    float _parentHeight = 1920;
    engine::RoutineHandle _coInto{};
    engine::Tween _intoTw;
    engine::Ref<engine::GameObject> _curEffectGo;
    std::vector<engine::Tween> tws;

    std::array<engine::SpriteRef, 2> _bgSprs{}, _lineSprs{};
    engine::Ref<engine::Image> _bgImg;
    std::array<engine::Ref<engine::Image>, 3> _lineImgs{};
    std::array<engine::SpriteRef, 4> _stepSprs{};
    std::array<engine::Ref<engine::Image>, 4> _stepImgs{};
    // Each step shows two gifts.
    std::array<std::array<engine::Ref<engine::GameObject>, 2>, 4> _rewardGos{};
    std::array<engine::Ref<engine::Image>, 3> _fillLineImgs{};
    std::array<engine::Ref<engine::Image>, 4> _fillStepImgs{};
    std::array<engine::Ref<engine::GameObject>, 4> _effectGos{};
    engine::Ref<engine::RectTransform> _posRect;
    engine::Ref<engine::Text> _TitleText;
    engine::AnimationCurve _intoCur = engine::AnimationCurve::EaseInOut(0, 0, 1, 1);
    engine::AnimationCurve _startFlyCur = engine::AnimationCurve::EaseInOut(0, 0, 1, 1);
    engine::AnimationCurve Curve_MultyItemLoop_Rotation =
        engine::AnimationCurve::EaseInOut(0, 0, 1, 1);
    engine::AnimationCurve Curve_MultyItemLoop_Scale =
        engine::AnimationCurve::EaseInOut(0, 0, 1, 1);
    engine::AnimationCurve Curve_Shine_MultyItemLoop =
        engine::AnimationCurve::EaseInOut(0, 0, 1, 1);
    engine::Material showMaterial;

    // Fly positions of the gifts (where each jumps to once its step is reached).
    std::array<std::array<engine::Vector3, 2>, 4> flyPos{};

    void InitData(BottomActivityType type, float parentScale, float parentHeight);
    void CallDes(std::function<void()> OnFinished);
    void ShineItem(engine::GameObject& item, float endValue, float duaring,
                   const engine::AnimationCurve& curve);
    void showAni(engine::GameObject& item, float time, int loopNum);

    // What the strip showed last (tests): the filled steps and lines, the visible groups.
    bool StepFilled(int i) const;
    bool LineFilled(int i) const;
    bool GroupShown(int i) const;

private:
    void drawStart(int b);
    void drawFail(int b);
    void slideIn(std::function<void()> then);
    engine::Routine coInto(std::function<void()> then);
    engine::Routine coAdvance(int a, int c);
    engine::Routine coDrain(int from);
    void toFlyPos(int group, bool animate);
};
