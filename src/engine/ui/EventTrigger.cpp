/*
 * Stores callbacks as entries tagged with an event type and invokes those whose type matches.
 */
#include "engine/ui/EventTrigger.h"

namespace engine {

int EventTrigger::Add(EventTriggerType type, std::function<void(PointerEventData&)> callback) {
    triggers.emplace_back();
    triggers.back().eventID = type;
    // Ids are numbered per entry, so this one is only meaningful with the new entry's own
    // callback.
    return triggers.back().callback.AddListener(std::move(callback));
}

void EventTrigger::Execute(EventTriggerType type, PointerEventData& e) {
    // Callbacks may add entries (moving the vector): call copies.
    for (size_t i = 0; i < triggers.size(); ++i) {
        if (triggers[i].eventID != type) continue;
        Event<PointerEventData&> callback = triggers[i].callback;
        callback.Invoke(e);
    }
}

}  // namespace engine
