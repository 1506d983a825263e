#pragma once
// Pointer events for the UI.
//
// Once per frame, in the Input phase after the input state is built, the event system
// hit-tests every touch (or, without touches, a mouse that was injected) against the UI:
// the graphics of the draw lists, topmost first, that are raycast targets, not under a
// canvas group that stops raycasts, inside their clip rects and containing the point.
// Events go to the nearest object upward from the hit that has a handler for them; every
// active, enabled handler component on that object gets the call. A press starts a click
// (released over the same click handler) and a potential drag; a drag begins once the
// pointer has moved pixelDragThreshold (10) pixels from where it was pressed, and then
// the press is released without a click. A canceled touch ends like a release but never
// clicks. Handlers run before Update.
#include <functional>
#include <map>
#include <vector>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Handle.h"
#include "engine/Math.h"

namespace engine {

class Graphic;

class BaseEventData {
public:
    virtual ~BaseEventData() = default;
    bool used() const { return used_; }
    void Use() { used_ = true; }
    void Reset() { used_ = false; }

private:
    bool used_ = false;
};

struct RaycastResult {
    Handle<GameObject> gameObject;
    Handle<Graphic> graphic;
    int depth = 0;  // position in the screen draw list; larger is on top
    int sortingOrder = 0;
    Vector2 screenPosition;
    bool isValid() const { return gameObject.Get() != nullptr; }
};

class PointerEventData : public BaseEventData {
public:
    enum class InputButton { Left = 0, Right = 1, Middle = 2 };

    int pointerId = -1;  // the finger id, or -1 for the mouse's left button
    Vector2 position;
    Vector2 delta;
    Vector2 pressPosition;
    Vector2 scrollDelta;
    InputButton button = InputButton::Left;
    int clickCount = 0;
    float clickTime = 0.0f;
    bool eligibleForClick = false;
    bool dragging = false;
    bool useDragThreshold = true;
    Handle<GameObject> pointerEnter;
    Handle<GameObject> pointerPress;
    Handle<GameObject> rawPointerPress;
    Handle<GameObject> lastPress;
    Handle<GameObject> pointerDrag;
    RaycastResult pointerCurrentRaycast;
    RaycastResult pointerPressRaycast;
    std::vector<Handle<GameObject>> hovered;

    bool IsPointerMoving() const { return delta.sqrMagnitude() > 0.0f; }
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
class IPointerClickHandler {
public:
    virtual ~IPointerClickHandler() = default;
    virtual void OnPointerClick(PointerEventData& eventData) = 0;
};
class IInitializePotentialDragHandler {
public:
    virtual ~IInitializePotentialDragHandler() = default;
    virtual void OnInitializePotentialDrag(PointerEventData& eventData) = 0;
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

// Sending events to handler components, as the event system does.
class ExecuteEvents {
public:
    // Calls `method` on every active, enabled T component of `target`. True if there was one.
    template <class T>
    static bool Execute(GameObject* target, PointerEventData& data, void (T::*method)(PointerEventData&));
    // The same on the nearest object from `root` upward that has a T; that object or null.
    template <class T>
    static GameObject* ExecuteHierarchy(GameObject* root, PointerEventData& data,
                                        void (T::*method)(PointerEventData&));
    template <class T>
    static bool CanHandleEvent(const GameObject* go);
    // The nearest object from `root` upward with an active, enabled T component, or null.
    template <class T>
    static GameObject* GetEventHandler(GameObject* root);
};

class EventSystem {
public:
    // The one event system (it exists without a scene object).
    static EventSystem* current();

    bool enabled() const { return enabled_; }
    // While disabled no pointer events are delivered.
    void SetEnabled(bool on) { enabled_ = on; }
    int pixelDragThreshold() const { return drag_threshold_; }
    void SetPixelDragThreshold(int pixels) { drag_threshold_ = pixels; }

    // True when the first touch (or, without touches, the mouse) was over a raycast target
    // when this frame's input was processed. A touch that ended this frame still counts.
    bool IsPointerOverGameObject() const;
    bool IsPointerOverGameObject(int pointerId) const;

    // Raycast targets under the point, topmost first.
    void RaycastAll(const PointerEventData& data, std::vector<RaycastResult>& results) const;
    std::vector<RaycastResult> RaycastAll(const Vector2& screenPosition) const;

    GameObject* currentSelectedGameObject() const { return selected_.Get(); }
    void SetSelectedGameObject(GameObject* go) { selected_ = go; }

    // The state of a pointer seen this frame (mouse -1, touches by finger id), or null.
    const PointerEventData* GetPointerData(int pointerId) const;

    // The frame's pointer processing (run by the engine in the Input phase).
    void Process();

private:
    struct Pointer {
        PointerEventData data;
        bool over = false;
        bool released = false;  // dropped at the next processing
    };

    void ProcessPress(PointerEventData& data, bool pressed, bool released, bool canceled, bool touch);
    void ProcessMove(PointerEventData& data);
    void ProcessDrag(PointerEventData& data);
    void HandlePointerExitAndEnter(PointerEventData& data, GameObject* newEnter);
    void Raycast(Pointer& p);
    void Clear();

    std::map<int, Pointer> pointers_;
    Handle<GameObject> selected_;
    bool enabled_ = true;
    int drag_threshold_ = 10;
};

// ---------------------------------------------------------------- templates

namespace detail {
inline bool ShouldSendToComponent(const Component* c) {
    if (!c->IsAlive()) return false;
    if (auto* b = dynamic_cast<const Behaviour*>(c)) return b->isActiveAndEnabled();
    return true;
}
}  // namespace detail

template <class T>
bool ExecuteEvents::Execute(GameObject* target, PointerEventData& data,
                            void (T::*method)(PointerEventData&)) {
    if (!target || !target->IsAlive()) return false;
    std::vector<Handle<Component>> handlers;
    for (auto& c : target->Components())
        if (dynamic_cast<T*>(c.get()) && detail::ShouldSendToComponent(c.get())) handlers.push_back(c.get());
    for (auto& h : handlers) {
        Component* c = h.Get();
        if (!c || !detail::ShouldSendToComponent(c)) continue;
        T* handler = dynamic_cast<T*>(c);
        Engine::Guard("UI event", [&] { (handler->*method)(data); });
    }
    return !handlers.empty();
}

template <class T>
bool ExecuteEvents::CanHandleEvent(const GameObject* go) {
    if (!go || !go->IsAlive()) return false;
    for (auto& c : go->Components())
        if (dynamic_cast<T*>(c.get()) && detail::ShouldSendToComponent(c.get())) return true;
    return false;
}

template <class T>
GameObject* ExecuteEvents::GetEventHandler(GameObject* root) {
    for (GameObject* g = root; g; g = g->parent())
        if (CanHandleEvent<T>(g)) return g;
    return nullptr;
}

template <class T>
GameObject* ExecuteEvents::ExecuteHierarchy(GameObject* root, PointerEventData& data,
                                            void (T::*method)(PointerEventData&)) {
    for (GameObject* g = root; g; g = g->parent())
        if (Execute<T>(g, data, method)) return g;
    return nullptr;
}

}  // namespace engine
