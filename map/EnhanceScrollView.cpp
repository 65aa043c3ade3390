/*
 * Turns a ring of items by changing a single number, curHorizontalValue, and reading each item's
 * place, scale, rotation and depth from curves at that number plus the item's own offset.
 * StartScrollView has to run first, since it gives out the offsets and ties the drag forwarders to
 * the carousel. Taps and arrows go through SetHorizontalTargetItemIndex and the end of a drag
 * through OnDragEnhanceViewEnd; both set a start value, a target value and a new centre item, and
 * close canChangeItem to further taps. Update then plays the turn, reopens canChangeItem and
 * reports the centre through OnTweenOver.
 */
#include "map/EnhanceScrollView.h"

#include <algorithm>
#include <cmath>

#include "engine/Debug.h"
#include "engine/Time.h"
#include "engine/Transform.h"

// ---- items ------------------------------------------------------------------------------------

void EnhanceItem::Awake() {
    // Set before the hook runs, so a subclass's OnAwake can already use mTrs.
    mTrs = &transform();
    OnAwake();
}

// Taps go to the instance whose Awake ran last; drags instead reach the view that StartScrollView
// handed to the item's UDragEnhanceView.
void EnhanceItem::OnClickEnhanceItem() {
    if (EnhanceScrollView* view = EnhanceScrollView::GetInstance())
        view->SetHorizontalTargetItemIndex(this);
}

// The height comes from yPosValue; yValue and customeValue have no effect. Depth is left to the
// SetItemDepth hook, whose base version does nothing.
void EnhanceItem::UpdateScrollViewItems(float xValue, float depthCurveValue, int depthFactor,
                                        float itemCount, float /*yValue*/, float scaleValue,
                                        float rotValue, float /*customeValue*/, float yPosValue) {
    engine::Transform& t = transform();
    t.localPosition = {xValue, yPosValue, 1.0f};
    SetItemDepth(depthCurveValue, depthFactor, itemCount);
    t.localScale = {scaleValue, scaleValue, 1.0f};
    t.localEulerAngles = {1.0f, 1.0f, rotValue};
}

void UDragEnhanceView::SetScrollView(EnhanceScrollView* view) {
    enhanceScrollView = view;
}

void UDragEnhanceView::OnBeginDrag(engine::PointerEventData&) {
    if (EnhanceScrollView* v = enhanceScrollView.get()) v->OnDragEnhanceViewBegin();
}

void UDragEnhanceView::OnDrag(engine::PointerEventData& e) {
    if (EnhanceScrollView* v = enhanceScrollView.get()) v->OnDragEnhanceViewMove(e.delta);
}

void UDragEnhanceView::OnEndDrag(engine::PointerEventData&) {
    if (EnhanceScrollView* v = enhanceScrollView.get()) v->OnDragEnhanceViewEnd();
}

// ---- the carousel -----------------------------------------------------------------------------

void EnhanceScrollView::Awake() {
    instance = this;
}

int EnhanceScrollView::IndexOf(const EnhanceItem* item) const {
    for (std::size_t i = 0; i < listEnhanceItems.size(); ++i)
        if (listEnhanceItems[i].get() == item) return static_cast<int>(i);
    return -1;
}

// Centres the item at startCenterIndex. startIndex affects just the value a tween starts from:
// with 5 items and startIndex 3 that is 0.2 * (5 - 3) = 0.4. An empty list returns before the
// division by n.
void EnhanceScrollView::StartScrollView(int startIndex, bool needTween) {
    const int n = static_cast<int>(listEnhanceItems.size());
    if (n == 0) return;
    canChangeItem = true;
    dFactor = static_cast<float>(std::lround(10000.0 / n)) * 0.0001f;
    mCenterIndex = (n + 1) / 2 - 1;
    for (int i = n - 1; i >= 0; --i) {
        EnhanceItem* item = listEnhanceItems[static_cast<std::size_t>(i)].get();
        if (!item) continue;
        item->curveOffSetIndex = i;
        // With 5 items mCenterIndex is 2 and the offsets run from -0.4 to 0.4; with 4 items it is
        // 1, the offsets run from -0.5 to 0.25 and index 2 has offset 0.
        item->dCurveCenterOffset = dFactor * static_cast<float>(i - (n - 1 - mCenterIndex));
        item->SetSelectState(false);
        if (auto* drag = item->gameObject().GetComponent<UDragEnhanceView>())
            drag->SetScrollView(this);
    }
    if (startCenterIndex < 0 || startCenterIndex >= n) {
        engine::Debug::LogError("## startCenterIndex < 0 || startCenterIndex >= "
                                "listEnhanceItems.Count  out of index ##");
        startCenterIndex = mCenterIndex;
    }
    listSortedItems = listEnhanceItems;
    totalHorizontalWidth = cellWidth * static_cast<float>(n);
    curCenterItem = listEnhanceItems[static_cast<std::size_t>(startCenterIndex)];
    // Solves value + offset = 0.5, so the chosen item lands in the middle: offset 0.2 gives 0.3.
    curHorizontalValue = 0.5f - (curCenterItem ? curCenterItem->dCurveCenterOffset : 0.0f);
    if (listEnhanceItems.front())
        maxHorizontalValue = 0.5f - listEnhanceItems.front()->dCurveCenterOffset;
    if (listEnhanceItems.back())
        minHorizontalValue = 0.5f - listEnhanceItems.back()->dCurveCenterOffset;
    LerpTweenToTarget(dFactor * static_cast<float>(n - startIndex), curHorizontalValue, needTween);
}

// Either jumps to targetValue at once or prepares Update to play the way there from originValue.
// The jump doesn't write curHorizontalValue, so callers pass that field as the target. It also
// clears enableLerpTween, which is how a drag halts a running turn.
void EnhanceScrollView::LerpTweenToTarget(float originValue, float targetValue, bool needTween) {
    if (!needTween) {
        SortEnhanceItem();
        originHorizontalValue = targetValue;
        UpdateEnhanceScrollView(targetValue);
        OnTweenOver();
    } else {
        originHorizontalValue = originValue;
        curHorizontalValue = targetValue;
        mCurrentDuration = 0.0f;
    }
    enableLerpTween = needTween;
}

void EnhanceScrollView::Update() {
    if (!enableLerpTween) return;
    // The clamp keeps p from passing 1, so a long frame can't overshoot the target. A lerpDuration
    // of 0 takes p as 1 and ends the turn on its first frame.
    mCurrentDuration = std::min(mCurrentDuration + engine::Time::deltaTime(), lerpDuration);
    const float p = lerpDuration > 0 ? mCurrentDuration / lerpDuration : 1.0f;
    UpdateEnhanceScrollView(originHorizontalValue +
                            (curHorizontalValue - originHorizontalValue) * p);
    if (mCurrentDuration >= lerpDuration) {
        // Both flags are reset before the hooks run; a turn started from SetSelectState or
        // UpdateCenterUI would otherwise be refused or cancelled.
        canChangeItem = true;
        enableLerpTween = false;
        OnTweenOver();
        if (EnhanceItem* c = curCenterItem.get()) c->UpdateCenterUI();
    }
}

void EnhanceScrollView::OnTweenOver() {
    // Every turn after the first lasts 0.2 s.
    lerpDuration = 0.2f;
    // Deselecting comes first: after a drag that settles on the same item, both references point
    // to it and it must end up selected.
    if (EnhanceItem* p = preCenterItem.get()) p->SetSelectState(false);
    if (EnhanceItem* c = curCenterItem.get()) c->SetSelectState(true);
}

void EnhanceScrollView::UpdateEnhanceScrollView(float fValue) {
    const float n = static_cast<float>(listEnhanceItems.size());
    for (const engine::Ref<EnhanceItem>& ref : listEnhanceItems) {
        EnhanceItem* item = ref.get();
        if (!item) continue;
        const float t = fValue + item->dCurveCenterOffset;
        customCurve.Evaluate(t);
        item->UpdateScrollViewItems(positionCurve.Evaluate(t) * totalHorizontalWidth,
                                    depthCurve.Evaluate(t), depthFactor, n, 0.0f,
                                    scaleCurve.Evaluate(t), rotCurve.Evaluate(t) * 1.8f, 0.0f,
                                    positionYCurve.Evaluate(t) * totalVerticalWidth);
    }
}

// Ranks the items from left to right by their last drawn x. listEnhanceItems keeps its own order,
// because the arrows step through it by curveOffSetIndex.
void EnhanceScrollView::SortEnhanceItem() {
    // The comparison below dereferences both sides, so empty references have to go first.
    std::erase_if(listSortedItems, [](const engine::Ref<EnhanceItem>& r) { return !r; });
    std::stable_sort(listSortedItems.begin(), listSortedItems.end(),
                     [](const engine::Ref<EnhanceItem>& a, const engine::Ref<EnhanceItem>& b) {
                         return a->transform().localPosition.x < b->transform().localPosition.x;
                     });
    for (std::size_t i = 0; i < listSortedItems.size(); ++i)
        listSortedItems[i]->curRealIndex = static_cast<int>(i);
}

void EnhanceScrollView::SetHorizontalTargetItemIndex(EnhanceItem* selectItem) {
    if (!canChangeItem || !selectItem || curCenterItem.get() == selectItem) return;
    canChangeItem = false;
    preCenterItem = curCenterItem;
    curCenterItem = selectItem;
    const float cx = positionCurve.Evaluate(0.5f) * totalHorizontalWidth;
    // Update moves items without sorting them, so the ranks must be refreshed before they are
    // compared.
    SortEnhanceItem();
    const int oldRank = preCenterItem ? preCenterItem->curRealIndex : selectItem->curRealIndex;
    const int k = std::abs(selectItem->curRealIndex - oldRank);
    // One dFactor per rank between the old centre and the new one. With 5 items, a pick two ranks
    // to the right gives -0.4, which takes its curve time from 0.9 to 0.5.
    float step = dFactor * static_cast<float>(k);
    if (selectItem->transform().localPosition.x > cx) step = -step;
    originHorizontalValue = curHorizontalValue;
    curHorizontalValue += step;
    mCurrentDuration = 0.0f;
    enableLerpTween = true;
}

void EnhanceScrollView::OnBtnRightClick() {
    if (!canChangeItem || listEnhanceItems.empty() || !curCenterItem) return;
    const int n = static_cast<int>(listEnhanceItems.size());
    int index = curCenterItem->curveOffSetIndex + 1;
    // Wraps from the last item to the first. With a single item the index is the centre item
    // itself, and the call below ignores it.
    if (index >= n) index = 0;
    SetHorizontalTargetItemIndex(listEnhanceItems[static_cast<std::size_t>(index)].get());
}

void EnhanceScrollView::OnBtnLeftClick() {
    if (!canChangeItem || listEnhanceItems.empty() || !curCenterItem) return;
    const int n = static_cast<int>(listEnhanceItems.size());
    int index = curCenterItem->curveOffSetIndex - 1;
    if (index < 0) index = n - 1;
    SetHorizontalTargetItemIndex(listEnhanceItems[static_cast<std::size_t>(index)].get());
}

void EnhanceScrollView::OnDragEnhanceViewBegin() {
    engine::Debug::Log("carousel drag begins");
    if (EnhanceItem* c = curCenterItem.get()) c->CenterAnimOff();
}

void EnhanceScrollView::OnDragEnhanceViewMove(engine::Vector2 delta) {
    if (delta.x == 0.0f) return;
    curHorizontalValue += delta.x * factor;
    LerpTweenToTarget(0.0f, curHorizontalValue, false);
}

// Settles on the item whose centred value is nearest. With 5 items and a value of 1.27, f is 0.27;
// the item with offset 0.2 gives 0.5 - 0.2 = 0.3, the closest, and the target becomes 1 + 0.3 =
// 1.3. Below zero the same is done with -0.5: -0.27 picks offset -0.2 and heads for -0.3.
void EnhanceScrollView::OnDragEnhanceViewEnd() {
    if (listEnhanceItems.empty()) return;
    const float c = curHorizontalValue;
    const float h = c < 0 ? -0.5f : 0.5f;
    const float f = std::fabs(c - std::trunc(c));
    EnhanceItem* picked = nullptr;
    float best = 0.0f;
    for (const engine::Ref<EnhanceItem>& ref : listEnhanceItems) {
        EnhanceItem* item = ref.get();
        if (!item) continue;
        const float d = std::fabs(f - std::fabs(h - item->dCurveCenterOffset));
        if (!picked || d < best) {
            picked = item;
            best = d;
        }
    }
    if (!picked) return;
    originHorizontalValue = c;
    preCenterItem = curCenterItem;
    curHorizontalValue = std::trunc(c) + h - picked->dCurveCenterOffset;
    mCurrentDuration = 0.0f;
    enableLerpTween = true;
    curCenterItem = picked;
    canChangeItem = false;
}
