// Interface raycasts and the pointer event state machine (see EventSystem.h).
#include "engine/EventSystem.h"

#include <algorithm>

#include "engine/EngineHooks.h"
#include "engine/EventSystemInternal.h"
#include "engine/Time.h"
#include "engine/Ui.h"

namespace engine {
namespace {

// The state of the one pointer, shared by every function here. Objects are held as Ref and fetched
// again through get() after callbacks, since a handler may destroy them.
struct UiState {
    PointerEventData data;
    bool pressed = false;
    Ref<GameObject> hovered;
    Ref<GameObject> selected;
    int dragThreshold = 10;
    bool enabled = true;
};

UiState& U() {
    static UiState s;
    return s;
}

// Counts the nodes up to the root, t included: a root gives 1 and null gives 0.
int Depth(const Transform* t) {
    int d = 0;
    for (; t; t = t->parent())
        ++d;
    return d;
}

// True when a draws after (on top of) b in hierarchy order.
bool DrawsAfter(const Transform* a, const Transform* b) {
    // An object is not above itself; the sort in RaycastAll needs this strict ordering.
    if (a == b) return false;
    int da = Depth(a), db = Depth(b);
    const Transform* pa = a;
    const Transform* pb = b;
    // Lifts the deeper node to the other's level. With a at depth 4 and b at 2, the parents at
    // depths 3 and 2 are compared with b, and a match means a lies inside it.
    while (da > db) {
        if (pa->parent() == pb) return true; // a is inside b: children draw over parents
        pa = pa->parent();
        --da;
    }
    while (db > da) {
        if (pb->parent() == pa) return false;
        pb = pb->parent();
        --db;
    }
    if (pa == pb) return da > db;
    // Climbs both sides in step until they are siblings, whose index decides. Separate roots both
    // have a null parent, so they are compared by index as well.
    while (pa->parent() != pb->parent()) {
        pa = pa->parent();
        pb = pb->parent();
    }
    return pa->GetSiblingIndex() > pb->GetSiblingIndex();
}

// Walks from the graphic to the root, and the nearest groups speak first. A group's own
// blocksRaycasts is tested before ignoreParentGroups, so a group that ignores its parents can
// still let the pointer through. Disabled groups are skipped, and with no group at all the graphic
// blocks.
bool GroupsBlock(const Graphic& g) {
    for (const Transform* t = &g.transform(); t; t = t->parent()) {
        const GameObject& go = t->gameObject();
        for (const auto& c : go.components()) {
            auto* cg = dynamic_cast<CanvasGroup*>(c.get());
            if (!cg || !cg->alive() || !cg->enabled()) continue;
            if (!cg->blocksRaycasts) return false;
            if (cg->ignoreParentGroups) return true;
        }
    }
    return true;
}

// The canvas check here is what lets Above use canvas() without testing for null.
bool Hittable(const Graphic& g) {
    return g.alive() && g.raycastTarget && g.isActiveAndEnabled() && g.canvas() != nullptr &&
           GroupsBlock(g);
}

// Sort key: overlay canvases above the others, then sorting order, then drawing order.
bool Above(const Graphic& a, const Graphic& b) {
    const Canvas* ca = a.canvas();
    const Canvas* cb = b.canvas();
    Canvas& ra = const_cast<Canvas*>(ca)->rootCanvas();
    Canvas& rb = const_cast<Canvas*>(cb)->rootCanvas();
    const bool oa = ra.renderMode == RenderMode::ScreenSpaceOverlay;
    const bool ob = rb.renderMode == RenderMode::ScreenSpaceOverlay;
    // Overlay wins before any number is compared: an overlay canvas with order 0 beats a camera
    // canvas with order 100.
    if (oa != ob) return oa;
    // The order comes from each graphic's own canvas, whereas the overlay test looked at the root
    // canvas.
    const int sa = ca->EffectiveSortingOrder(), sb = cb->EffectiveSortingOrder();
    if (sa != sb) return sa > sb;
    return DrawsAfter(&a.transform(), &b.transform());
}

bool IsAncestorOrSelf(const GameObject* anc, const GameObject* go) {
    for (const Transform* t = go ? &go->transform() : nullptr; t; t = t->parent())
        if (&t->gameObject() == anc) return true;
    return false;
}

// Delivers to the components of this one object without climbing to its parents, and sends nothing
// while the event system is disabled.
template <class Handler, class Fn> void ExecuteOn(GameObject* go, Fn&& fn) {
    if (!go || !U().enabled) return;
    Ref<GameObject> keep(go);
    for (size_t i = 0; i < go->components().size(); ++i) {
        Component* c = go->components()[i].get();
        if (!c || !c->alive() || !c->isActiveAndEnabled()) continue;
        if (auto* h = dynamic_cast<Handler*>(c)) fn(*h);
        // The handler may have destroyed the object, and the next round would read its component
        // list.
        if (!keep) return;
    }
}

// Sends Handler's event to `from` and up its parents, short of the first one that also holds
// `other` (their common ancestor); stops when a receiver destroys the object it is on.
template <class Handler, class Fn>
void ExecuteUpTo(GameObject* from, const GameObject* other, Fn&& fn) {
    // For a move from A/B/C to A/D, C and B receive the event and A does not, because A also holds
    // D. With a null other the walk goes up to the root.
    for (Transform* t = from ? &from->transform() : nullptr; t; t = t->parent()) {
        GameObject* go = &t->gameObject();
        if (other && IsAncestorOrSelf(go, other)) break;
        Ref<GameObject> keepT(go);
        ExecuteOn<Handler>(go, fn);
        // Stepping to the parent reads t, which must not happen once its object is gone.
        if (!keepT) break;
    }
}

// Exit events up from the old object and enter events up from the new one, short of their
// common ancestor.
void UpdateHover(GameObject* now) {
    UiState& s = U();
    GameObject* before = s.hovered.get();
    if (before == now) return;
    // Stored before any event goes out, so exit handlers already see the new object in
    // pointerEnter. Moving from a parent onto its child sends the parent no exit, as it still
    // holds the pointer.
    s.hovered = Ref<GameObject>(now);
    s.data.pointerEnter = Ref<GameObject>(now);
    ExecuteUpTo<PointerExitHandler>(before, now,
                                    [&](PointerExitHandler& h) { h.OnPointerExit(s.data); });
    ExecuteUpTo<PointerEnterHandler>(now, before,
                                     [&](PointerEnterHandler& h) { h.OnPointerEnter(s.data); });
}

void Select(GameObject* go) {
    UiState& s = U();
    GameObject* old = s.selected.get();
    if (old == go) return;
    s.selected = Ref<GameObject>(go);
    if (old) ExecuteOn<DeselectHandler>(old, [&](DeselectHandler& h) { h.OnDeselect(s.data); });
    // Read again instead of using go, which a deselect handler may have destroyed.
    if (GameObject* cur = s.selected.get())
        ExecuteOn<SelectHandler>(cur, [&](SelectHandler& h) { h.OnSelect(s.data); });
}

} // namespace

// --- raycasts --------------------------------------------------------------------------------

GameObject* EventSystem::RaycastTop(Vector2 screenPoint, Vector3* worldHit) {
    const Graphic* best = nullptr;
    Vector3 bestHit;
    for (const Graphic* g : Graphic::All()) {
        if (!Hittable(*g)) continue;
        Vector3 hit;
        if (!g->HitTest(screenPoint, &hit)) continue;
        // Keeps the best hit in one pass, so no list or sort is needed when only the top object
        // matters.
        if (!best || Above(*g, *best)) {
            best = g;
            bestHit = hit;
        }
    }
    // When nothing was hit this writes a default Vector3, so callers should test the returned
    // object first.
    if (worldHit) *worldHit = bestHit;
    return best ? &best->gameObject() : nullptr;
}

void EventSystem::RaycastAll(Vector2 screenPoint, std::vector<GameObject*>& out) {
    out.clear();
    std::vector<const Graphic*> hits;
    for (const Graphic* g : Graphic::All())
        if (Hittable(*g) && g->HitTest(screenPoint)) hits.push_back(g);
    // Graphics that tie keep the order of Graphic::All(). Two hit graphics on one object both
    // count, so that object then appears twice in the result.
    std::stable_sort(hits.begin(), hits.end(),
                     [](const Graphic* a, const Graphic* b) { return Above(*a, *b); });
    for (const Graphic* g : hits)
        out.push_back(&g->gameObject());
}

GameObject* EventSystem::currentSelectedGameObject() {
    return U().selected.get();
}
void EventSystem::SetSelectedGameObject(GameObject* go) {
    Select(go);
}
bool EventSystem::IsPointerOverGameObject() {
    return U().hovered.get() != nullptr;
}
int EventSystem::pixelDragThreshold() {
    return U().dragThreshold;
}
void EventSystem::SetPixelDragThreshold(int px) {
    // At 0 the first move while held already starts a drag.
    U().dragThreshold = px < 0 ? 0 : px;
}
bool EventSystem::enabled() {
    return U().enabled;
}
void EventSystem::SetEnabled(bool e) {
    U().enabled = e;
}

// --- the pointer state machine ----------------------------------------------------------------

namespace {

// The pointer is now at pos: the topmost object hit there goes into the event data with the
// position (and, when asked, the motion since the last position).
GameObject* PointAt(PointerEventData& d, Vector2 pos, bool withDelta) {
    Vector3 world;
    GameObject* hit = EventSystem::RaycastTop(pos, &world);
    // Must come before position is overwritten. A release passes false and so keeps the delta of
    // the event before it.
    if (withDelta) d.delta = pos - d.position;
    d.position = pos;
    d.worldPosition = world;
    d.pointerCurrentRaycast = Ref<GameObject>(hit);
    return hit;
}

} // namespace

namespace detail {

// Refreshes the event data first, then sends hover, selection, press and drag preparation in that
// order, so each handler sees the new position and cleared drag flags.
void UiPointerDown(Vector2 pos) {
    UiState& s = U();
    PointerEventData& d = s.data;
    GameObject* hit = PointAt(d, pos, true);
    d.pressPosition = pos;
    d.pointerPressRaycast = Ref<GameObject>(hit);
    d.eligibleForClick = true;
    d.dragging = false;
    d.used = false;
    d.scrollDelta = Vector2{};
    s.pressed = true;
    UpdateHover(hit);
    // Selection follows the press: pressing something that cannot be selected deselects.
    Select(EventSystem::GetEventHandler<SelectHandler>(hit));
    GameObject* press = nullptr;
    // Execute does not look at the enabled flag as ExecuteOn does, so it is tested here.
    if (s.enabled)
        press = EventSystem::Execute<PointerDownHandler>(
            hit, [&](PointerDownHandler& h) { h.OnPointerDown(d); });
    // An object that handles only clicks must still count as pressed, or the release would find
    // nothing to click.
    if (!press) press = EventSystem::GetEventHandler<PointerClickHandler>(hit);
    const float now = Time::unscaledTime();
    if (press && press == d.pointerPress.get() && now - d.clickTime < 0.3f)
        ++d.clickCount;
    else
        d.clickCount = 1;
    d.clickTime = now;
    d.pointerPress = Ref<GameObject>(press);
    d.rawPointerPress = Ref<GameObject>(hit);
    // Looked up separately from the press, so a button inside a draggable list can take the press
    // while the list takes the drag.
    GameObject* drag = EventSystem::GetEventHandler<DragHandler>(hit);
    d.pointerDrag = Ref<GameObject>(drag);
    if (drag)
        ExecuteOn<InitializePotentialDragHandler>(
            drag, [&](InitializePotentialDragHandler& h) { h.OnInitializePotentialDrag(d); });
}

void UiPointerMove(Vector2 pos, bool held) {
    UiState& s = U();
    PointerEventData& d = s.data;
    GameObject* hit = PointAt(d, pos, true);
    UpdateHover(hit);
    // Hover follows the pointer with or without a press; the rest is for drags only.
    if (!held || !s.pressed) return;
    GameObject* drag = d.pointerDrag.get();
    if (!drag) return;
    if (!d.dragging) {
        const float thr = static_cast<float>(s.dragThreshold);
        // Squares are compared to avoid a root. With the default of 10, a move of (6, 8) gives
        // 100, which is not below 100, so the drag begins.
        if ((pos - d.pressPosition).sqrMagnitude() < thr * thr) return;
        ExecuteOn<BeginDragHandler>(drag, [&](BeginDragHandler& h) { h.OnBeginDrag(d); });
        // Set after the call, so OnBeginDrag still sees dragging as false.
        d.dragging = true;
        // A drag taken by another object than the pressed one ends the press: no click.
        if (GameObject* press = d.pointerPress.get(); press && press != d.pointerDrag.get()) {
            ExecuteOn<PointerUpHandler>(press, [&](PointerUpHandler& h) { h.OnPointerUp(d); });
            d.eligibleForClick = false;
            // With the press forgotten, the later release sends this object no second pointer-up.
            d.pointerPress.reset();
            d.rawPointerPress.reset();
        }
    }
    // The move that begins a drag also delivers its first OnDrag, unless the begin handler
    // destroyed the object.
    if (GameObject* dr = d.pointerDrag.get())
        ExecuteOn<DragHandler>(dr, [&](DragHandler& h) { h.OnDrag(d); });
}

void UiPointerUp(Vector2 pos) {
    UiState& s = U();
    PointerEventData& d = s.data;
    // A release without a press before it is ignored.
    if (!s.pressed) return;
    s.pressed = false;
    GameObject* hit = PointAt(d, pos, false);
    if (GameObject* press = d.pointerPress.get())
        ExecuteOn<PointerUpHandler>(press, [&](PointerUpHandler& h) { h.OnPointerUp(d); });
    GameObject* clickHandler = EventSystem::GetEventHandler<PointerClickHandler>(hit);
    // Fetched after the up event, whose handler may have destroyed the pressed object.
    GameObject* press = d.pointerPress.get();
    // Click and drop exclude each other: an object dragged and released over itself gets the
    // click, and no drop is sent.
    if (press && press == clickHandler && d.eligibleForClick) {
        ExecuteOn<PointerClickHandler>(press, [&](PointerClickHandler& h) { h.OnPointerClick(d); });
    } else if (d.pointerDrag.get() && d.dragging && s.enabled) {
        EventSystem::Execute<DropHandler>(hit, [&](DropHandler& h) { h.OnDrop(d); });
    }
    // Runs after the drop, so the drop target acts before the dragged object is told that the drag
    // ended.
    if (d.dragging)
        if (GameObject* dr = d.pointerDrag.get())
            ExecuteOn<EndDragHandler>(dr, [&](EndDragHandler& h) { h.OnEndDrag(d); });
    // Cleared only now, because the handlers above read these fields from the event data.
    d.eligibleForClick = false;
    d.pointerPress.reset();
    d.rawPointerPress.reset();
    d.pointerDrag.reset();
    d.dragging = false;
    UpdateHover(hit);
}

void UiScroll(Vector2 delta) {
    UiState& s = U();
    PointerEventData& d = s.data;
    d.scrollDelta = delta;
    // A scroll brings no position of its own, so the last known one is used.
    GameObject* hit = EventSystem::RaycastTop(d.position);
    if (s.enabled)
        EventSystem::Execute<ScrollHandler>(hit, [&](ScrollHandler& h) { h.OnScroll(d); });
    // Zeroed again so that later events do not carry an old scroll amount.
    d.scrollDelta = Vector2{};
}

// Sends the selected object one update per call, and nothing when there is no selection.
void UiFrameEnd() {
    UiState& s = U();
    if (GameObject* sel = s.selected.get())
        ExecuteOn<UpdateSelectedHandler>(
            sel, [&](UpdateSelectedHandler& h) { h.OnUpdateSelected(s.data); });
}

void ResetUi() {
    // Also restores the drag threshold of 10 and the enabled flag. No exit, deselect or end-drag
    // events are sent for what is dropped.
    U() = UiState{};
}

} // namespace detail
} // namespace engine
