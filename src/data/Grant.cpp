/*
 * Keeps the ids of settled grants in one in-memory list, backed by a JSON file, and writes
 * additions inside the engine::SaveCommit that the Grant holds. Settles only gathers ids in the
 * object; Commit merges them into the shared state, writes the record and then completes the
 * commit. IsSettled answers from the same state, which is loaded on first use and again when the
 * data folder changes. g_mutex guards that state for all grants.
 */
#include "data/Grant.h"

#include <algorithm>
#include <deque>
#include <mutex>
#include <unordered_set>

#include "engine/Application.h"
#include "engine/Engine.h"
#include "engine/File.h"
#include "engine/Json.h"
#include "engine/Log.h"
#include "engine/SaveFile.h"

namespace {

struct SettledRecord {
    std::vector<std::string> ids;  // oldest first
};
JSON_RECORD(SettledRecord, ids)

struct SettledState {
    bool loaded = false;
    std::string folder;
    std::deque<std::string> ids;
    std::unordered_set<std::string> set;
};

// Guards g_settled. LoadLocked expects the caller to hold it already and must not lock it again,
// as std::mutex is not recursive.
std::mutex g_mutex;
SettledState g_settled;

void LoadLocked() {
    // The static initializer registers the hook once per process. The hook locks g_mutex itself,
    // so it must not run while a caller of LoadLocked holds the lock.
    static const bool hooked = [] {
        // A new run (Engine::Reset) reads the settled ids again.
        engine::Engine::AddResetHook([] { Grant::ResetForTests(); });
        return true;
    }();
    (void)hooked;
    const std::string folder = engine::Application::persistentDataPath();
    if (g_settled.loaded && g_settled.folder == folder) return;
    g_settled = SettledState{};
    // Set before the read, so a missing or damaged file counts as an empty list and is not read
    // again on each call.
    g_settled.loaded = true;
    g_settled.folder = folder;
    SettledRecord record;
    auto isRecord = [&record](const std::string& text) {
        engine::JsonValue json;
        SettledRecord parsed;
        if (!engine::TryParseJson(text, json) || !json.is_object() || !json.contains("ids") ||
            !engine::TryFromJsonValue(json, parsed, engine::JsonReadPolicy::Utility()))
            return false;
        // Moved out only after every check passed, so a rejected text leaves nothing behind in
        // record.
        record = std::move(parsed);
        return true;
    };
    std::string text;
    switch (engine::SaveFile::Read(Grant::SettledPath(), isRecord, text, "Grant: settled ids")) {
        case engine::SaveFile::Source::File:
        case engine::SaveFile::Source::LastGood:
            // The set drops duplicates while the deque keeps the age order; both must hold the
            // same ids, or trimming in WriteSettled goes wrong.
            for (auto& id : record.ids)
                if (g_settled.set.insert(id).second) g_settled.ids.push_back(std::move(id));
            break;
        case engine::SaveFile::Source::Missing:
        case engine::SaveFile::Source::Damaged:
            break;
    }
}

}  // namespace

Grant::Grant(const std::string& label) : commit_(label) {}

Grant::~Grant() {
    Commit();
}

Grant& Grant::Settles(const std::string& id) {
    // Empty ids and repeats are ignored, so a grant with only empty ids writes no record.
    if (!id.empty() && std::find(settles_.begin(), settles_.end(), id) == settles_.end())
        settles_.push_back(id);
    return *this;
}

void Grant::WriteSettled() {
    if (settles_.empty()) return;
    std::lock_guard lock(g_mutex);
    LoadLocked();
    for (const auto& id : settles_)
        if (g_settled.set.insert(id).second) g_settled.ids.push_back(id);
    // Trims the oldest first: 2000 kept ids plus 3 new ones make 2003, so three leave the front.
    // An id settled again keeps its old place.
    while (g_settled.ids.size() > kSettledKept) {
        // The set entry goes first, because front() refers to the string that pop_front destroys.
        g_settled.set.erase(g_settled.ids.front());
        g_settled.ids.pop_front();
    }
    SettledRecord record;
    record.ids.assign(g_settled.ids.begin(), g_settled.ids.end());
    // Held by the open commit: the settled ids land with what settled them.
    engine::SaveFile::Write(SettledPath(), engine::JsonUtility::ToJson(record));
}

bool Grant::Commit() {
    if (done_) return true;
    // Set before the work, so the destructor's call after an explicit Commit does nothing.
    done_ = true;
    // Must come before commit_.Commit(), while the commit is still open to take the record.
    WriteSettled();
    return commit_.Commit();
}

bool Grant::IsSettled(const std::string& id) {
    std::lock_guard lock(g_mutex);
    LoadLocked();
    return g_settled.set.count(id) > 0;
}

std::string Grant::SettledPath() {
    return engine::Application::persistentDataPath() + "/settledGrants.txt";
}

void Grant::ResetForTests() {
    std::lock_guard lock(g_mutex);
    g_settled = SettledState{};
}
