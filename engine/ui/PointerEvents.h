#pragma once
// Pointer events of the UI and the interfaces that receive them. A component that
// implements a handler interface receives that event when its object is the one the
// UI system picks: the topmost hit element or its nearest ancestor that has a handler
// for the event. Every active and enabled component of that object implementing the
// interface receives it.

#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace engine {

// Positions in screen space: pixels, origin bottom-left, +y up.
struct PointerEventData {
    int pointerId = -1;
    Vector2 position{0, 0};       // now
    Vector2 pressPosition{0, 0};  // where the press began
    Vector2 delta{0, 0};          // movement since the previous event of this pointer
    bool dragging = false;
    // A press handler may clear this to get drag events from the first movement on
    // instead of after the drag threshold.
    bool useDragThreshold = true;
    bool eligibleForClick = false;
    Ref<GameObject> pointerEnter;  // the element under the pointer
    Ref<GameObject> pointerPress;  // the object that received the press
    Ref<GameObject> pointerDrag;   // the object that receives the drag
};

class IPointerDownHandler {
public:
    virtual ~IPointerDownHandler() = default;
    virtual void OnPointerDown(PointerEventData& eventData) = 0;
};
class IPointerUpHandler {
public:
    virtual ~IPointerUpHandler() = default;
    virtual void OnPointerUp(PointerEventData& eventData) = 0;
};
// A press and a release over the same object.
class IPointerClickHandler {
public:
    virtual ~IPointerClickHandler() = default;
    virtual void OnPointerClick(PointerEventData& eventData) = 0;
};
class IPointerEnterHandler {
public:
    virtual ~IPointerEnterHandler() = default;
    virtual void OnPointerEnter(PointerEventData& eventData) = 0;
};
class IPointerExitHandler {
public:
    virtual ~IPointerExitHandler() = default;
    virtual void OnPointerExit(PointerEventData& eventData) = 0;
};
class IBeginDragHandler {
public:
    virtual ~IBeginDragHandler() = default;
    virtual void OnBeginDrag(PointerEventData& eventData) = 0;
};
class IDragHandler {
public:
    virtual ~IDragHandler() = default;
    virtual void OnDrag(PointerEventData& eventData) = 0;
};
class IEndDragHandler {
public:
    virtual ~IEndDragHandler() = default;
    virtual void OnEndDrag(PointerEventData& eventData) = 0;
};
// Keyboard or controller confirm on the focused element.
class ISubmitHandler {
public:
    virtual ~ISubmitHandler() = default;
    virtual void OnSubmit() = 0;
};

namespace ui_events {

// The object itself or its nearest ancestor with an active, enabled H component.
template <class H>
GameObject* FindHandler(GameObject* object) {
    for (GameObject* o = object; o;) {
        for (auto& c : o->Components()) {
            if (dynamic_cast<H*>(c.get()) && c->IsActiveAndEnabled()) return o;
        }
        Transform* parent = o->GetTransform().Parent();
        o = parent ? &parent->GetGameObject() : nullptr;
    }
    return nullptr;
}

// Calls `call(handler)` on every active, enabled H component of the object. Components
// added by a handler wait for the next event. Returns whether any was called.
template <class H, class F>
bool Execute(GameObject* object, F&& call) {
    if (!object) return false;
    Ref<GameObject> alive(object);
    bool any = false;
    std::size_t count = object->Components().size();
    for (std::size_t i = 0; i < count && alive && i < object->Components().size(); ++i) {
        Component* c = object->Components()[i].get();
        if (H* h = dynamic_cast<H*>(c); h && c->IsActiveAndEnabled()) {
            call(*h);
            any = true;
        }
    }
    return any;
}

}  // namespace ui_events

// Forwards every pointer event of its object to events, so code can listen to an
// element without subclassing it (a touch catcher, a row that starts a drag).
class PointerEventTrigger final : public Component,
                                  public IPointerDownHandler,
                                  public IPointerUpHandler,
                                  public IPointerClickHandler,
                                  public IPointerEnterHandler,
                                  public IPointerExitHandler,
                                  public IBeginDragHandler,
                                  public IDragHandler,
                                  public IEndDragHandler {
public:
    Event<PointerEventData&> PointerDown, PointerUp, PointerClick, PointerEnter, PointerExit;
    Event<PointerEventData&> BeginDrag, Drag, EndDrag;

    void OnPointerDown(PointerEventData& e) override { PointerDown.Raise(e); }
    void OnPointerUp(PointerEventData& e) override { PointerUp.Raise(e); }
    void OnPointerClick(PointerEventData& e) override { PointerClick.Raise(e); }
    void OnPointerEnter(PointerEventData& e) override { PointerEnter.Raise(e); }
    void OnPointerExit(PointerEventData& e) override { PointerExit.Raise(e); }
    void OnBeginDrag(PointerEventData& e) override { BeginDrag.Raise(e); }
    void OnDrag(PointerEventData& e) override { Drag.Raise(e); }
    void OnEndDrag(PointerEventData& e) override { EndDrag.Raise(e); }
};

}  // namespace engine
