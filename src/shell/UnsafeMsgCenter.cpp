/*
 * Keeps a shared listener list per message id and changes it copy-on-write. RunListener holds a
 * reference to the list it walks, and Register, Remove and PurgeDead edit through Writable, which
 * leaves a held list untouched. Listeners with dead owners stay counted until a send to their id,
 * or a removal, takes them out.
 */
#include "shell/UnsafeMsgCenter.h"

#include <algorithm>

#include "engine/Engine.h"
#include "engine/Trace.h"

UnsafeMsgCenter& UnsafeMsgCenter::Instance() {
    // Never destroyed: owners that end their subscriptions while the process exits still find it.
    static UnsafeMsgCenter& instance = *new UnsafeMsgCenter();
    static const bool hooked = [] {
        engine::Engine::AddResetHook([] { instance.Dispose(); });
        return true;
    }();
    (void)hooked;
    return instance;
}

// Outside a delivery the map holds the one reference and the list is edited in place; during one
// the count is at least 2, so the slot gets a copy.
UnsafeMsgCenter::List& UnsafeMsgCenter::Writable(std::shared_ptr<List>& slot) {
    if (!slot)
        slot = std::make_shared<List>();
    else if (slot.use_count() > 1)
        slot = std::make_shared<List>(*slot);
    return *slot;
}

void UnsafeMsgCenter::Register(const std::string& id, const funmsg& listener) {
    if (!listener) return;
    Writable(_msgMap[id]).push_back(listener);
}

void UnsafeMsgCenter::Remove(const std::string& id, const funmsg& listener) {
    if (!listener) return;
    auto it = _msgMap.find(id);
    if (it == _msgMap.end() || !it->second) return;
    // Checked before Writable, so removing an absent listener copies nothing.
    if (std::find(it->second->begin(), it->second->end(), listener) == it->second->end()) return;
    std::erase(Writable(it->second), listener);
}

void UnsafeMsgCenter::RunListener(const std::string& id, const MsgData& data) {
    if (engine::Trace::Enabled()) engine::Trace::Event("msg " + id);
    auto it = _msgMap.find(id);
    if (it == _msgMap.end() || !it->second || it->second->empty()) return;
    // This reference keeps the list alive even if a listener calls Dispose.
    const std::shared_ptr<const List> list = it->second;
    bool sawDead = false;
    for (const funmsg& listener : *list) {
        // Tested just before each call, since an earlier listener may have destroyed this owner.
        if (!listener.IsOwnerAlive()) {
            sawDead = true;
            continue;
        }
        listener(data);
    }
    if (sawDead) PurgeDead(id);
}

void UnsafeMsgCenter::PurgeDead(const std::string& id) {
    // Looked up afresh: listeners may have changed the map.
    auto it = _msgMap.find(id);
    if (it == _msgMap.end() || !it->second) return;
    auto dead = [](const funmsg& l) { return !l.IsOwnerAlive(); };
    if (std::none_of(it->second->begin(), it->second->end(), dead)) return;
    std::erase_if(Writable(it->second), dead);
}

void UnsafeMsgCenter::Dispose() {
    _msgMap.clear();
}

size_t UnsafeMsgCenter::ListenerCount(const std::string& id) const {
    auto it = _msgMap.find(id);
    return it == _msgMap.end() || !it->second ? 0 : it->second->size();
}
