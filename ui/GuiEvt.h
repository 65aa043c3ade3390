/*
 * Lets other code react to an object's pointer events without writing a handler class of its own.
 * The engine calls an override, which invokes the matching signal with this component's object and
 * the event data it was given.
 */
#pragma once

// Forwards the pointer events of its object to subscribed actions; each action gets the
// object and the engine's pointer data.

#include "engine/EventSystem.h"
#include "engine/Object.h"
#include "engine/Signal.h"

// Each handler base brings one callback, and each callback feeds one signal; a new event kind
// needs the base, a signal and an override together.
class GuiEvt : public engine::Component,
               public engine::BeginDragHandler,
               public engine::DragHandler,
               public engine::DropHandler,
               public engine::EndDragHandler,
               public engine::PointerClickHandler,
               public engine::PointerDownHandler,
               public engine::PointerEnterHandler,
               public engine::PointerExitHandler,
               public engine::PointerUpHandler,
               public engine::ScrollHandler,
               public engine::SelectHandler,
               public engine::UpdateSelectedHandler {
public:
    using Event = engine::Signal<engine::GameObject&, engine::PointerEventData&>;

    // The names differ from the callbacks in places: clickDown and clickUp are the press and the
    // release, while click is the completed click.
    Event dragStart, drag, drop, dragEnd, click, clickDown, enter, exit, clickUp, scroll, select,
        updateSelected;

    // The event data goes on by reference, so listeners work on the engine's own object and not on
    // a copy.
    void OnBeginDrag(engine::PointerEventData& e) override { dragStart.Invoke(gameObject(), e); }
    void OnDrag(engine::PointerEventData& e) override { drag.Invoke(gameObject(), e); }
    void OnDrop(engine::PointerEventData& e) override { drop.Invoke(gameObject(), e); }
    void OnEndDrag(engine::PointerEventData& e) override { dragEnd.Invoke(gameObject(), e); }
    void OnPointerClick(engine::PointerEventData& e) override { click.Invoke(gameObject(), e); }
    void OnPointerDown(engine::PointerEventData& e) override { clickDown.Invoke(gameObject(), e); }
    void OnPointerEnter(engine::PointerEventData& e) override { enter.Invoke(gameObject(), e); }
    void OnPointerExit(engine::PointerEventData& e) override { exit.Invoke(gameObject(), e); }
    void OnPointerUp(engine::PointerEventData& e) override { clickUp.Invoke(gameObject(), e); }
    void OnScroll(engine::PointerEventData& e) override { scroll.Invoke(gameObject(), e); }
    void OnSelect(engine::PointerEventData& e) override { select.Invoke(gameObject(), e); }
    // Selection events arrive with pointer data here too, which lets them share the Event
    // signature.
    void OnUpdateSelected(engine::PointerEventData& e) override {
        updateSelected.Invoke(gameObject(), e);
    }
};
