/*
 * Receives the engine's pointer and selection events for one object and passes them to functions
 * stored in its fields, handing each the object it sits on. Code obtains the listener through Get
 * and then fills the fields it needs; an event whose field is empty does nothing.
 */
#pragma once
// Per-object single callbacks for pointer events, assigned from code (each assignment
// replaces the last): Get(button).onClick = handler. A click runs onClick when it is set,
// else onClick2 (which also gets the event data).

#include <functional>

#include "engine/EventSystem.h"
#include "engine/Object.h"

class EventTriggerListener : public engine::Component,
                             public engine::PointerClickHandler,
                             public engine::PointerDownHandler,
                             public engine::PointerEnterHandler,
                             public engine::PointerExitHandler,
                             public engine::PointerUpHandler,
                             public engine::SelectHandler,
                             public engine::UpdateSelectedHandler {
public:
    using VoidDelegate = std::function<void(engine::GameObject&)>;
    using VoidDelegate2 = std::function<void(engine::GameObject&, engine::PointerEventData&)>;

    VoidDelegate onClick, onDown, onEnter, onExit, onUp, onSelect, onUpdateSelect;
    VoidDelegate2 onClick2;

    // Finds the listener already on the object before adding one, so repeated calls reach the same
    // fields and handlers set earlier stay in place.
    static EventTriggerListener& Get(engine::GameObject& go) {
        if (auto* l = go.GetComponent<EventTriggerListener>()) return *l;
        return go.AddComponent<EventTriggerListener>();
    }

    void OnPointerClick(engine::PointerEventData& e) override {
        // With both click fields set, onClick2 is not called; it serves as the fallback.
        if (onClick)
            onClick(gameObject());
        else if (onClick2)
            onClick2(gameObject(), e);
    }
    void OnPointerDown(engine::PointerEventData&) override { Run(onDown); }
    void OnPointerEnter(engine::PointerEventData&) override { Run(onEnter); }
    void OnPointerExit(engine::PointerEventData&) override { Run(onExit); }
    void OnPointerUp(engine::PointerEventData&) override { Run(onUp); }
    void OnSelect(engine::PointerEventData&) override { Run(onSelect); }
    void OnUpdateSelected(engine::PointerEventData&) override { Run(onUpdateSelect); }

private:
    void Run(const VoidDelegate& fn) {
        // Calling an empty std::function throws std::bad_function_call, so unset events have to be
        // filtered out here.
        if (fn) fn(gameObject());
    }
};
