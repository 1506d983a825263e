#pragma once
// A UI event with listeners added in code (onClick, onValueChanged...). Listeners run in
// the order added. One removed while the event is being invoked is not called; one
// added meanwhile waits for the next invoke. A listener given an owner is skipped, and
// dropped, once the owner is destroyed. A listener that throws stops the invoke (the
// engine step that delivered the event logs it).
#include <functional>
#include <memory>
#include <vector>

#include "engine/Object.h"

namespace engine {

template <class... Args>
class Event {
public:
    using Listener = std::function<void(Args...)>;

    // Returns an id for RemoveListener.
    int AddListener(Listener listener) { return Add(nullptr, std::move(listener)); }
    int AddListener(const Object* owner, Listener listener) { return Add(owner, std::move(listener)); }
    void RemoveListener(int id) {
        std::erase_if(entries_, [id](const Entry& e) { return e.id == id; });
    }
    void RemoveAllListeners() { entries_.clear(); }
    int listenerCount() const { return static_cast<int>(entries_.size()); }

    void Invoke(Args... args) {
        std::vector<Entry> snapshot = entries_;
        for (const Entry& e : snapshot) {
            if (!Registered(e.id)) continue;
            if (e.owned) {
                auto t = e.owner.lock();
                if (!t || !t->alive) {
                    RemoveListener(e.id);
                    continue;
                }
            }
            e.listener(args...);
        }
    }

private:
    struct Entry {
        int id;
        bool owned;
        std::weak_ptr<detail::LifeToken> owner;
        Listener listener;
    };

    int Add(const Object* owner, Listener listener) {
        int id = next_id_++;
        Entry e{id, owner != nullptr, {}, std::move(listener)};
        if (owner) e.owner = owner->Token();
        entries_.push_back(std::move(e));
        return id;
    }
    bool Registered(int id) const {
        for (const Entry& e : entries_)
            if (e.id == id) return true;
        return false;
    }

    std::vector<Entry> entries_;
    int next_id_ = 1;
};

}  // namespace engine
