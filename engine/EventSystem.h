#pragma once
// Interface pointer events. A component receives an event by deriving from its handler
// interface; the event goes to the first object, from the one hit upwards through its parents,
// that has a component handling it (all of that object's handling components get it).
//
// Hits: every enabled Graphic with raycastTarget on an object active in the hierarchy, under a
// Canvas, whose rectangle holds the pointer and whose CanvasGroups all block raycasts. The
// topmost hit wins: higher canvas sorting order first (overlay canvases above camera ones),
// then the later one in drawing order (later siblings draw on top).
//
// Per press: down (and select) on press; begin drag once the pointer moved more than
// dragThreshold pixels, drag on every move; on release up to the pressed object, click when
// released over the object that took the press, drop on the object under the pointer, end
// drag to the dragged one. Enter and exit follow the object under the pointer.
#include <vector>

#include "engine/Object.h"

namespace engine {

struct PointerEventData {
    int pointerId = -1;
    int button = 0;
    Vector2 position;      // screen pixels
    Vector2 delta;         // since the last event
    Vector2 pressPosition; // where the press started
    Vector2 scrollDelta;
    Vector3 worldPosition; // of the hit, in the hit canvas' world space
    bool dragging = false;
    bool eligibleForClick = false;
    int clickCount = 0;
    float clickTime = 0;
    bool used = false;
    Ref<GameObject> pointerEnter;    // the object under the pointer (the hit)
    Ref<GameObject> pointerPress;    // the object that took the press
    Ref<GameObject> rawPointerPress; // the hit object at press time
    Ref<GameObject> pointerDrag;     // the object that takes drags
    Ref<GameObject> pointerCurrentRaycast;
    Ref<GameObject> pointerPressRaycast;
    void Use() { used = true; }
};

struct PointerEnterHandler {
    virtual ~PointerEnterHandler() = default;
    virtual void OnPointerEnter(PointerEventData& e) = 0;
};
struct PointerExitHandler {
    virtual ~PointerExitHandler() = default;
    virtual void OnPointerExit(PointerEventData& e) = 0;
};
struct PointerDownHandler {
    virtual ~PointerDownHandler() = default;
    virtual void OnPointerDown(PointerEventData& e) = 0;
};
struct PointerUpHandler {
    virtual ~PointerUpHandler() = default;
    virtual void OnPointerUp(PointerEventData& e) = 0;
};
struct PointerClickHandler {
    virtual ~PointerClickHandler() = default;
    virtual void OnPointerClick(PointerEventData& e) = 0;
};
struct InitializePotentialDragHandler {
    virtual ~InitializePotentialDragHandler() = default;
    virtual void OnInitializePotentialDrag(PointerEventData& e) = 0;
};
struct BeginDragHandler {
    virtual ~BeginDragHandler() = default;
    virtual void OnBeginDrag(PointerEventData& e) = 0;
};
struct DragHandler {
    virtual ~DragHandler() = default;
    virtual void OnDrag(PointerEventData& e) = 0;
};
struct EndDragHandler {
    virtual ~EndDragHandler() = default;
    virtual void OnEndDrag(PointerEventData& e) = 0;
};
struct DropHandler {
    virtual ~DropHandler() = default;
    virtual void OnDrop(PointerEventData& e) = 0;
};
struct ScrollHandler {
    virtual ~ScrollHandler() = default;
    virtual void OnScroll(PointerEventData& e) = 0;
};
struct SelectHandler {
    virtual ~SelectHandler() = default;
    virtual void OnSelect(PointerEventData& e) = 0;
};
struct DeselectHandler {
    virtual ~DeselectHandler() = default;
    virtual void OnDeselect(PointerEventData& e) = 0;
};
struct UpdateSelectedHandler {
    virtual ~UpdateSelectedHandler() = default;
    virtual void OnUpdateSelected(PointerEventData& e) = 0;
};

class EventSystem {
public:
    // The object chosen by the last press (its select handler), or null.
    static GameObject* currentSelectedGameObject();
    static void SetSelectedGameObject(GameObject* go);
    // True while the pointer is over an interface raycast target.
    static bool IsPointerOverGameObject();
    // Pixels the pointer must travel before a press becomes a drag (default 10).
    static int pixelDragThreshold();
    static void SetPixelDragThreshold(int pixels);
    // Input off: no interface event is sent (the pointer state still updates).
    static bool enabled();
    static void SetEnabled(bool enabled);

    // The topmost raycast target under a screen point, or null; with `all`, every hit from the
    // top down.
    static GameObject* RaycastTop(Vector2 screenPoint, Vector3* worldHit = nullptr);
    static void RaycastAll(Vector2 screenPoint, std::vector<GameObject*>& out);

    // Sends one event up the hierarchy from `go`; returns the object that handled it.
    template <class Handler, class Fn> static GameObject* Execute(GameObject* go, Fn&& fn);
    template <class Handler> static GameObject* GetEventHandler(GameObject* go);
};

// ---- template definitions --------------------------------------------------------------------

template <class Handler> GameObject* EventSystem::GetEventHandler(GameObject* go) {
    for (Transform* t = go ? &go->transform() : nullptr; t; t = t->parent()) {
        GameObject& obj = t->gameObject();
        for (const auto& c : obj.components())
            if (c && c->alive() && c->isActiveAndEnabled() && dynamic_cast<Handler*>(c.get()))
                return &obj;
    }
    return nullptr;
}

template <class Handler, class Fn> GameObject* EventSystem::Execute(GameObject* go, Fn&& fn) {
    GameObject* target = GetEventHandler<Handler>(go);
    if (!target) return nullptr;
    Ref<GameObject> keep(target);
    // Index loop: a handler may add components.
    for (size_t i = 0; i < target->components().size(); ++i) {
        Component* c = target->components()[i].get();
        if (!c || !c->alive() || !c->isActiveAndEnabled()) continue;
        if (auto* h = dynamic_cast<Handler*>(c)) fn(*h);
        if (!keep) break;
    }
    return target;
}

} // namespace engine
