/*
 * Records each registration together with the centre it went to, so that StopListening can undo it
 * with the same id and listener. Language listeners are kept apart, as integer ids, and are
 * removed first.
 */
#include "shell/Subscriptions.h"

#include <utility>

#include "engine/Localization.h"
#include "shell/MSGCenter.h"
#include "shell/UnsafeMsgCenter.h"

void Subscriptions::Add(const std::string& id, funmsg listener, bool queued) {
    if (!listener) return;
    Entry entry{id, std::move(listener), nullptr};
    if (queued) {
        entry.queued = MSGCenter::GetInstance();
        entry.queued->Register(id, entry.listener);
    } else {
        UnsafeMsgCenter::Instance().Register(id, entry.listener);
    }
    entries_.push_back(std::move(entry));
}

void Subscriptions::AddLanguage(std::function<void()> listener) {
    languageListeners_.push_back(engine::LocalizationManager::OnLocalizeEvent.AddListener(std::move(listener)));
}

void Subscriptions::StopListening() {
    // Both lists are emptied on the way, so a second call, such as the destructor's after an
    // earlier stop, finds nothing to remove.
    std::vector<int> language = std::move(languageListeners_);
    languageListeners_.clear();
    for (int id : language) engine::LocalizationManager::OnLocalizeEvent.RemoveListener(id);
    // Taken first: a removal cannot reach back into this list.
    std::vector<Entry> entries = std::move(entries_);
    entries_.clear();
    for (const Entry& e : entries) {
        // An unset handle marks a direct subscription; a queued one whose centre is gone is
        // skipped.
        if (!e.queued.IsSet()) {
            UnsafeMsgCenter::Instance().Remove(e.id, e.listener);
        } else if (MSGCenter* centre = e.queued.Get()) {
            centre->Remove(e.id, e.listener);
        }
    }
}
