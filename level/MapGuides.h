#pragma once
// Hints outside the in-level tutorial, made from their templates by whoever opens them and
// gone when they are done: the hero's greeting on the map (and its variant at the monthly
// calendar's first appearance), the hero hint with one line of text that closes at the next
// touch, and the arrow hint that fades in, stays 2 s and fades out.
#include <functional>
#include <string>
#include <vector>

#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/Routine.h"
#include "rules/M_GuideInfo.h"

namespace engine {
class CanvasGroup;
class MeshRenderer;
class SkeletonAnimation;
class Text;
class TextMesh;
} // namespace engine

class GuideManager_FirstDialog : public engine::Component {
public:
    engine::Ref<engine::Text> m_DailogText;
    int m_ClickCount = 0;
    engine::Ref<engine::SkeletonAnimation> _HeroAnim;
    engine::Ref<engine::CanvasGroup> canvasGrp;
    bool isMonthlyFirst = false;
    // The map's pop-up chain going on once the dialog has closed (set by its opener).
    std::function<void()> _onDialogEnd;

    void Init(bool bmonth);
    // The dialog's button: the next text, or the close.
    void ClickCloseBtn();
    void Update() override;
};

class GuideManager_Map : public engine::Component {
public:
    std::vector<engine::Vector2> HeroPoses{{0, -800}, {600, -600}, {-500, 600}, {550, 650}};
    engine::Ref<engine::Transform> m_activePart, m_Hero, m_guideText;
    engine::Ref<engine::Text> m_TextGuide;
    engine::Ref<engine::MeshRenderer> _heroRender;
    engine::Ref<engine::SkeletonAnimation> _HeroAnim;
    M_GuideInfo m_guideInfo;
    std::function<void()> _onCloseCall;

    void Awake() override;
    void InitGuideCanvas(M_GuideInfo info, std::function<void()> onCloseCall);
    void Update() override;

private:
    engine::Routine HeroRoutine();
    void FadeOut();
    engine::Ref<engine::CanvasGroup> group_;
    bool heroShown_ = false;
};

class UseGuideManager : public engine::Component {
public:
    engine::Ref<engine::Transform> m_arrow;
    engine::Ref<engine::GameObject> m_text;
    engine::Vector2 arrowPosLeft{-116, -124};
    float arrowRotLeft = 18; // degrees about the screen axis
    float waitTime = 2;

    void Start() override;
    void initGuide(bool isArrowLeft, const std::string& Text);
    // Leaves at once.
    void GuideOver();
    void Update() override;

private:
    engine::Routine Leave();
    bool leaving_ = false;
};
