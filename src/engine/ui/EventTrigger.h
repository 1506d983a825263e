/*
 * Forwards pointer handler calls to a public list of typed callbacks. Each override passes its
 * event type to the private Execute, which walks triggers in order and invokes the matching
 * entries with the same event data, so a change one callback makes to the data is seen by the
 * next.
 */
#pragma once
// Callbacks per pointer event type, for objects without a component of their own. Like
// any drag handler, an EventTrigger takes drags that would otherwise reach a parent.
#include <functional>
#include <vector>

#include "engine/ui/Event.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/UIBehaviour.h"

namespace engine {

// The values are explicit and not contiguous (5 is followed by 12), so they don't suit array
// indexes or counting loops.
enum class EventTriggerType {
    PointerEnter = 0,
    PointerExit = 1,
    PointerDown = 2,
    PointerUp = 3,
    PointerClick = 4,
    Drag = 5,
    InitializePotentialDrag = 12,
    BeginDrag = 13,
    EndDrag = 14,
};

// Handler lookup goes by interface, not by the entries present. Even with an empty list, an active
// trigger is found as the press and click handler, and the search doesn't go on to its parents.
class EventTrigger : public UIBehaviour,
                     public IPointerEnterHandler,
                     public IPointerExitHandler,
                     public IPointerDownHandler,
                     public IPointerUpHandler,
                     public IPointerClickHandler,
                     public IInitializePotentialDragHandler,
                     public IBeginDragHandler,
                     public IDragHandler,
                     public IEndDragHandler {
public:
    struct Entry {
        EventTriggerType eventID = EventTriggerType::PointerClick;
        Event<PointerEventData&> callback;
    };

    std::vector<Entry> triggers;

    // Appends an entry with one listener; returns the listener's id.
    int Add(EventTriggerType type, std::function<void(PointerEventData&)> callback);

    void OnPointerEnter(PointerEventData& e) override { Execute(EventTriggerType::PointerEnter, e); }
    void OnPointerExit(PointerEventData& e) override { Execute(EventTriggerType::PointerExit, e); }
    void OnPointerDown(PointerEventData& e) override { Execute(EventTriggerType::PointerDown, e); }
    void OnPointerUp(PointerEventData& e) override { Execute(EventTriggerType::PointerUp, e); }
    void OnPointerClick(PointerEventData& e) override { Execute(EventTriggerType::PointerClick, e); }
    // Sent at the press, before any movement, so it may arrive without a BeginDrag following.
    void OnInitializePotentialDrag(PointerEventData& e) override {
        Execute(EventTriggerType::InitializePotentialDrag, e);
    }
    void OnBeginDrag(PointerEventData& e) override { Execute(EventTriggerType::BeginDrag, e); }
    void OnDrag(PointerEventData& e) override { Execute(EventTriggerType::Drag, e); }
    void OnEndDrag(PointerEventData& e) override { Execute(EventTriggerType::EndDrag, e); }

private:
    void Execute(EventTriggerType type, PointerEventData& e);
};

}  // namespace engine
