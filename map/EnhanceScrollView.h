#pragma once
// A horizontal carousel: items laid out along curves by one value, the carousel value (an item
// sits at curve time value + its offset; time 0.5 is the middle). A turn interpolates the value
// linearly over a short time; taps on side items, the arrows and drags turn it.
#include <vector>

#include "engine/Curve.h"
#include "engine/EventSystem.h"
#include "engine/Object.h"

class EnhanceScrollView;

// Base of a carousel item; subclasses fill in the hooks.
class EnhanceItem : public engine::Component {
public:
    int curveOffSetIndex = 0;
    int curRealIndex = 0;
    float dCurveCenterOffset = 0.0f;
    engine::Ref<engine::Transform> mTrs;

    int CurveOffSetIndex() const { return curveOffSetIndex; }
    int RealIndex() const { return curRealIndex; }
    float CenterOffSet() const { return dCurveCenterOffset; }

    void Awake() override;
    void Start() override { OnStart(); }

    virtual void OnClickEnhanceItem();
    virtual void OnStart() {}
    virtual void OnAwake() {}
    virtual void SetItemDepth(float /*depthCurveValue*/, int /*depthFactor*/, float /*itemCount*/) {
    }
    virtual void SetSelectState(bool /*isCenter*/) {}
    virtual void UpdateCenterUI() {}
    virtual void CenterAnimOff() {}

    void UpdateScrollViewItems(float xValue, float depthCurveValue, int depthFactor,
                               float itemCount, float yValue, float scaleValue, float rotValue,
                               float customeValue, float yPosValue);
};

// Forwards drags on an item to its carousel.
class UDragEnhanceView : public engine::Component,
                         public engine::BeginDragHandler,
                         public engine::DragHandler,
                         public engine::EndDragHandler {
public:
    engine::Ref<EnhanceScrollView> enhanceScrollView;
    void SetScrollView(EnhanceScrollView* view);
    void OnBeginDrag(engine::PointerEventData& e) override;
    void OnDrag(engine::PointerEventData& e) override;
    void OnEndDrag(engine::PointerEventData& e) override;
};

class EnhanceScrollView : public engine::Component {
public:
    static EnhanceScrollView* GetInstance() { return instance.get(); }

    engine::AnimationCurve customCurve, rotCurve, scaleCurve, positionCurve, positionYCurve;
    engine::AnimationCurve depthCurve{{0, 0}, {0.5f, 1}, {1, 0}};
    int startCenterIndex = 0;
    float cellWidth = 10.0f;
    float totalHorizontalWidth = 500.0f;
    float totalVerticalWidth = -300.0f;
    float yFixedPositionValue = 46.0f;
    float lerpDuration = 0.2f;
    float mCurrentDuration = 0.0f;
    int mCenterIndex = 0;
    bool enableLerpTween = true;
    engine::Ref<EnhanceItem> curCenterItem, preCenterItem;
    bool canChangeItem = false;
    float dFactor = 0.2f;
    float originHorizontalValue = 0.1f;
    float curHorizontalValue = 0.5f;
    float maxHorizontalValue = 1.0f, minHorizontalValue = 0.0f;
    int depthFactor = 5;
    std::vector<engine::Ref<EnhanceItem>> listEnhanceItems;
    std::vector<engine::Ref<EnhanceItem>> listSortedItems;
    float factor = 0.001f;

    void Awake() override;
    void Update() override;

    void StartScrollView(int startIndex, bool needTween);
    void DisableLerpTween() { enableLerpTween = false; }
    void SetHorizontalTargetItemIndex(EnhanceItem* selectItem);
    void OnBtnRightClick();
    void OnBtnLeftClick();
    void OnDragEnhanceViewBegin();
    void OnDragEnhanceViewMove(engine::Vector2 delta);
    void OnDragEnhanceViewEnd();

    // Draws the layout at a carousel value.
    void UpdateEnhanceScrollView(float fValue);

private:
    inline static engine::Ref<EnhanceScrollView> instance;
    void LerpTweenToTarget(float originValue, float targetValue, bool needTween);
    void OnTweenOver();
    void SortEnhanceItem();
    int IndexOf(const EnhanceItem* item) const;
};
