// The map's scrolling: drags through the scroll view (the first event of a drag swallowed,
// none while the marker steps or the joker jumps), the pull bar that changes chapter at
// either end, and the layout pass after every frame (panels on the depth curve, the sky
// curtains, the far backgrounds, the mid-layer's speed).
#include <algorithm>
#include <cmath>

#include "engine/EventSystem.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/Tween.h"
#include "engine/Ui.h"
#include "foundation/pools/PoolMaster.h"
#include "foundation/saved/M_GameData.h"
#include "foundation/tuning/M_Functions.h"
#include "foundation/tuning/Vals.h"
#include "foundation/tweens/MyDotweenAdd.h"
#include "map/Map_Mid_Items.h"
#include "map/MapsManager.h"

namespace {

// Scales the event in place, before it reaches the scroll view. With a speed of 0.5 a delta of 10
// scrolls by 5. pressPosition is scaled at the drag's start alone, since repeating it on the same
// event object would compound the factor.
void Scale(engine::PointerEventData& e, bool press) {
    const float k = Vals::Inst()._mapScrollSpeed;
    if (press) e.pressPosition = e.pressPosition * k;
    e.position = e.position * k;
    e.delta = e.delta * k; // the scroll view moves by the event's delta
}

} // namespace

// isGoingNextLevel is set by OpenNextLevel and cleared in StepToNextLevel, so the map ignores
// drags through the whole step, its waits and popups included.
bool MapsManager::blocked() const {
    return !_scrollRect || isGoingNextLevel || _isJokerAni;
}

void MapsManager::onScrollDragStart(engine::GameObject&, engine::PointerEventData& e) {
    if (blocked()) return;
    _skipFrame = 1;
    Scale(e, true);
    _scrollRect->OnBeginDrag(e);
    // The later handlers require this flag, so a drag that began while the map was blocked stays
    // ignored even if the block ends under the finger.
    _inDraging = true;
    _loadTime = 0;
    SpeedUpMidItems();
}

// The bar is switched off when the fade ends, which lets the next pull see it as inactive and
// place it anew. The callback holds a Ref because the bar may be destroyed during the fade.
void MapsManager::hideBar() {
    engine::GameObject* bar = _loadBar_Go.get();
    if (!bar || !bar->activeSelf()) return;
    engine::Ref<engine::GameObject> br(bar);
    MyDotweenAdd::FadeTo(bar, 0.0f, 0.15f, engine::Ease::Linear, [br] {
        if (engine::GameObject* b = br.get()) b->SetActive(false);
    });
}

void MapsManager::onScrollDrag(engine::GameObject&, engine::PointerEventData& e) {
    if (blocked() || !_inDraging) return;
    Scale(e, false);
    if (_skipFrame > 0) {
        --_skipFrame;
        return;
    }
    const Vals& v = Vals::Inst();
    const int L = M_GameData::getLastLevel();
    const int mapId = M_GameData::GameMapID();
    const int chapters = static_cast<int>(v._LevelCountPerMap.size());
    // The size of the chapter before the one that holds level L, with the index held at 0 for the
    // first chapter.
    const int s = chapters > 0 ? v._LevelCountPerMap[static_cast<std::size_t>(
                                     std::max(M_GameData::GetMapIdFromMapLevel(L) - 1, 0))]
                               : 0;
    const int b = M_GameData::TotalLevelCountBefore(mapId);
    const float A = _viewRootTrans ? _viewRootTrans->anchoredPosition().y : 0;
    const bool test = M_Functions::IsTestMod();
    int pull = 0;
    // The content rests at -offsetLength at the bottom, so this edge counts as pulled after 0.8 of
    // that length; the other edge needs 0.9 beyond its rest. Going on also needs the next chapter
    // reached: in a first chapter of 30 levels, level 31 gives 31 - 30 > 0 and passes, level 30
    // gives 0 and does not.
    if (mapId >= 1 && A >= -0.2f * static_cast<float>(offsetLength) && (L > b || test))
        pull = -1;
    else if (mapId + 1 < chapters &&
             A <= -static_cast<float>(spacing * (mapSliceCount - 1)) -
                      1.9f * static_cast<float>(offsetLength) &&
             (L - s > b || test))
        pull = 1;
    if (pull == 0) {
        // Leaving the pull zone empties the timer, so the bar fills from the start on the next
        // pull.
        _loadTime = 0;
        hideBar();
        _scrollRect->OnDrag(e);
        return;
    }
    // Time is added here, one frame's worth for each drag event handled, and nowhere else.
    _loadTime += engine::Time::deltaTime();
    if (engine::GameObject* bar = _loadBar_Go.get(); bar && !bar->activeSelf()) {
        bar->SetActive(true);
        if (bar->transform().isRect()) {
            auto& rt = static_cast<engine::RectTransform&>(bar->transform());
            // Against the bottom (or top) edge of its parent, 350 in.
            const float half =
                rt.parent() && rt.parent()->isRect()
                    ? static_cast<engine::RectTransform*>(rt.parent())->sizeDelta.y / 2
                    : 960.0f;
            // With the fallback half height of 960, a pull toward the previous chapter puts the
            // bar at -610 and one toward the next at 610.
            rt.SetAnchoredPosition({0, pull < 0 ? -half + 350 : half - 350});
        }
        MyDotweenAdd::FadeTo(bar, 1.0f, 0.15f, engine::Ease::Linear);
    }
    // Grows linearly with the pull time. From 0 to 400 over 2 s, one second of pulling gives 200.
    _currentBar = _barStart + (_barEnd - _barStart) * _loadTime / _barFillTime;
    if (_currentBar > _barEnd) {
        _currentBar = _barEnd;
        // The direction is stored before ChangeMap, which may begin loading at once. Further drag
        // events can come back here with the bar full, and ChangeMap's isLoading test turns them
        // away.
        M_GameData::IsMapLoadToTop(pull < 0);
        ChangeMap(pull);
    }
    if (engine::RectTransform* img = _loadBar_Image.get())
        img->sizeDelta = engine::Vector2{_currentBar, img->sizeDelta.y};
    _scrollRect->OnDrag(e);
}

void MapsManager::onScrollDragEnd(engine::GameObject&, engine::PointerEventData& e) {
    if (blocked() || !_inDraging) return;
    Scale(e, false);
    _scrollRect->OnEndDrag(e);
    _inDraging = false;
    _loadTime = 0;
    hideBar();
}

// A drag that starts on a level button goes through the same handlers as one on the view, so the
// map scrolls from there too.
void MapsManager::onBtnLevelDragStart(engine::GameObject& go, engine::PointerEventData& e) {
    if (!blocked()) onScrollDragStart(go, e);
}
void MapsManager::onBtnLevelDrag(engine::GameObject& go, engine::PointerEventData& e) {
    if (!blocked()) onScrollDrag(go, e);
}
void MapsManager::onBtnLevelDragEnd(engine::GameObject& go, engine::PointerEventData& e) {
    if (!blocked()) onScrollDragEnd(go, e);
}

// Higher up the map means a more negative position, so top is the smaller number: with
// offsetLength 500, spacing 1100 and 10 slices, bottom is -500 and top -10400. A drag may pass
// either limit by kOverPull; after release the content steps back by kSpringStep a frame, and the
// min and max stop it exactly on the limit.
void MapsManager::KeepInScrollLimits() {
    engine::RectTransform* view = _viewRootTrans.get();
    if (!view) return;
    const float bottom = -static_cast<float>(offsetLength);
    const float top = bottom - static_cast<float>(spacing * std::max(mapSliceCount - 1, 0));
    const float a = view->anchoredPosition().y;
    float to = a;
    if (_inDraging)
        to = std::clamp(a, top - kOverPull, bottom + kOverPull);
    else if (a > bottom)
        to = std::max(a - kSpringStep, bottom);
    else if (a < top)
        to = std::min(a + kSpringStep, top);
    if (to != a) view->SetAnchoredPosition({view->anchoredPosition().x, to});
}

// The limits are applied first, so that the layout below works from the corrected position.
void MapsManager::LateUpdate() {
    engine::RectTransform* view = _viewRootTrans.get();
    if (!view) return;
    KeepInScrollLimits();
    const float y = view->localPosition.y;
    const float scroll = -y - static_cast<float>(offsetLength);
    const float r = scroll / static_cast<float>(spacing);
    for (std::size_t a = 0; a < panels.size(); ++a) {
        engine::GameObject* p = panels[a].get();
        if (!p) continue;
        // t is a panel's place on the depth curves, a quarter less for each panel further up. At r
        // = 0 panels 0, 1 and 2 get 0.75, 0.5 and 0.25, and panel 3 gets 0 and is hidden. At r = 1
        // panel 0 reaches 1, and beyond that it is switched off.
        const float t = 1.0f - ((static_cast<float>(a) + 1.0f) - r) * 0.25f;
        if (t < 0.1f || t > 1.0f) {
            if (p->activeSelf()) p->SetActive(false);
            continue;
        }
        if (!p->activeSelf()) p->SetActive(true);
        const engine::Vector3 lp = p->transform().localPosition;
        p->transform().localPosition =
            engine::Vector3{lp.x, positionCurve.Evaluate(t) * 1000 + std::fabs(y), 0};
        const float k = scaleCurve.Evaluate(t);
        p->transform().localScale = engine::Vector3{k, k, 0};
    }
    currentMap = static_cast<int>(static_cast<long>(scroll)) / spacing;
    currentValue = std::fmod(scroll, static_cast<float>(spacing));
    for (int i = 0; i < 3; ++i) {
        if (engine::Canvas* c = _Curtain_Canvas[static_cast<std::size_t>(i)].get())
            c->sortingOrder = 47 - 5 * (i + currentMap);
        engine::Color& col = _color[static_cast<std::size_t>(i)];
        // The argument rises by one over a panel. Halfway through, curtain 0 is at 2.5 and curtain
        // 2 at 0.5. When currentMap goes up, curtain i takes over the order and the curve value
        // that curtain i + 1 had, so the change does not show.
        col.a = _colorCurve.Evaluate(3.0f - static_cast<float>(i) -
                                     (static_cast<float>(spacing) - currentValue) /
                                         static_cast<float>(spacing));
        if (engine::Graphic* g = _CurtainList_BG[static_cast<std::size_t>(i)].get())
            g->color = engine::Color{1, 1, 1, col.a};
    }
    if (currentMap >= mapSliceCount - 2)
        for (int j = 0; j < 3; ++j)
            if (engine::Transform* bg = mapBGs[static_cast<std::size_t>(j)].get()) {
                // The backgrounds grow over the last stretch of the map. At the start of the last
                // slice but one the bracket is 0 and k is 1; one slice later k is 1.8, 2.0 and 2.2
                // for the three layers.
                const float k = 1.0f + (currentValue / static_cast<float>(spacing) +
                                        static_cast<float>(currentMap) -
                                        static_cast<float>(mapSliceCount) + 2.0f) *
                                           (0.8f + 0.2f * static_cast<float>(j));
                bg->localScale = engine::Vector3{k, k, 0};
            }
    const float A = view->anchoredPosition().y;
    // While lastScrollY still holds the default there is no earlier position to compare with, so
    // that frame just records one.
    if (lastScrollY != defalutY) {
        const float d = lastScrollY - A;
        _distanceChange = d;
        if (d == 0) return;
        direction = d > 0 ? 1 : -1;
        AddSpeedMidItems(d);
    }
    lastScrollY = A;
}

void MapsManager::SpeedUpMidItems() {
    if (Map_Mid_Items* m = _midItem.get(); m && m->gameObject().activeInHierarchy() && m->enabled())
        m->SpeedUp();
}

void MapsManager::AddSpeedMidItems(float distance) {
    if (Map_Mid_Items* m = _midItem.get(); m && m->gameObject().activeInHierarchy() && m->enabled())
        m->AddSpeed(distance);
}

// ---- decoration layers -------------------------------------------------------------------------

namespace {

struct KindItems {
    PoolType bottom, mid;
    engine::Vector3 bottomAt, midAt;
};

// The chapter number modulo 3 picks the set, so chapter 4 looks like chapter 1. The default takes
// 0.
KindItems ItemsOf(int kind) {
    switch (kind) {
    case 1:
        return {
            PoolType::Map1_bottom_cloud, PoolType::Map1_cloudGroup, {0, -1380, 0}, {0, -1250, 0}};
    case 2:
        return {PoolType::Map3_bottom_dust, PoolType::Map3_dustGroup, {0, -1380, 0}, {0, 0, 0}};
    default:
        return {PoolType::Map2_bottom_fish, PoolType::Map2_fishGroup, {0, -1380, 0}, {0, 0, 0}};
    }
}

} // namespace

void MapsManager::ShowEnvironmentItems() {
    const KindItems k = ItemsOf(M_GameData::GameMapID() % 3);
    PoolMaster::GetInstance().SpawnItem(k.bottom, k.bottomAt, {});
    StartCoroutine(showMidItems());
}

// Keeps one mid-layer group going until the manager is destroyed. A new group comes when the old
// one is gone, inactive or disabled, and its travel direction follows the last scroll. The manager
// is fetched anew on each round because the waits may outlast it.
engine::Routine MapsManager::showMidItems() {
    engine::Ref<MapsManager> self(this);
    co_await engine::WaitForSeconds{1.0f};
    for (;;) {
        MapsManager* m = self.get();
        if (!m) co_return;
        Map_Mid_Items* mid = m->_midItem.get();
        if (!mid || !mid->gameObject().activeInHierarchy() || !mid->enabled()) {
            const KindItems k = ItemsOf(M_GameData::GameMapID() % 3);
            engine::Transform* t = PoolMaster::GetInstance().SpawnItem(k.mid, k.midAt, {});
            mid = t ? t->gameObject().GetComponent<Map_Mid_Items>() : nullptr;
            m->_midItem = mid;
            if (mid) {
                mid->InitMapItems(m->direction);
                // A fresh group is left alone for its own origTime and 5 s more; otherwise the
                // check comes round after 3 s, also when the pool gave nothing.
                co_await engine::WaitForSeconds{mid->origTime + 5};
                continue;
            }
        }
        co_await engine::WaitForSeconds{3.0f};
    }
}
