#include "engine/PlayerPrefs.h"

#include <cmath>
#include <cstdio>
#include <cstdint>
#include <limits>
#include <map>
#include <mutex>
#include <nlohmann/json.hpp>
#include <optional>
#include <variant>

#include "engine/Application.h"
#include "engine/File.h"
#include "engine/Log.h"
#include "engine/SaveCommit.h"
#include "engine/SaveFile.h"

namespace engine {

// File form: {"<key>": {"int": 3}, "<key>": {"float": 0.5}, "<key>": {"string": "text"}, ...}
// A float that is not finite is stored as the text "nan", "inf" or "-inf".

namespace {

using Value = std::variant<int, float, std::string>;

struct PrefsState {
    bool loaded = false;
    std::string folder;  // the persistent folder the values belong to
    uint64_t folder_version = 0;  // the folder setting's version when it was last compared
    std::map<std::string, Value> values;
    bool dirty = false;  // changed since the last successful save
};

std::mutex g_mutex;
PrefsState g_prefs;
// Moves on every change of what the store holds (a value set or deleted, a load, a reset); never goes back.
uint64_t g_values_version = 1;

std::string PrefsPath(const std::string& folder) {
    return folder + "/prefs.json";
}

nlohmann::json FloatToJson(float f) {
    if (std::isnan(f)) return "nan";
    if (std::isinf(f)) return f > 0 ? "inf" : "-inf";
    return static_cast<double>(f);
}

bool FloatFromJson(const nlohmann::json& j, float& out) {
    if (j.is_number()) {
        out = j.get<float>();
        return true;
    }
    if (j.is_string()) {
        const auto& s = j.get_ref<const std::string&>();
        if (s == "nan")
            out = std::numeric_limits<float>::quiet_NaN();
        else if (s == "inf")
            out = std::numeric_limits<float>::infinity();
        else if (s == "-inf")
            out = -std::numeric_limits<float>::infinity();
        else
            return false;
        return true;
    }
    return false;
}

bool EntryFromJson(const nlohmann::json& j, Value& out) {
    if (!j.is_object() || j.size() != 1) return false;
    auto it = j.begin();
    if (it.key() == "int" && it->is_number_integer()) {
        auto v = it->get<int64_t>();
        if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max()) return false;
        out = static_cast<int>(v);
        return true;
    }
    if (it.key() == "float") {
        float f = 0;
        if (!FloatFromJson(*it, f)) return false;
        out = f;
        return true;
    }
    if (it.key() == "string" && it->is_string()) {
        out = it->get<std::string>();
        return true;
    }
    return false;
}

// A good file is a JSON object of well-formed entries only. With `salvage`, the well-formed entries of
// an object are taken and the others counted in `skipped`.
bool ReadEntries(const std::string& text, std::map<std::string, Value>& out, bool salvage = false,
                 size_t* skipped = nullptr) {
    auto doc = nlohmann::json::parse(text, nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) return false;
    std::map<std::string, Value> values;
    for (auto it = doc.begin(); it != doc.end(); ++it) {
        Value v;
        if (EntryFromJson(*it, v)) {
            values[it.key()] = std::move(v);
        } else if (!salvage) {
            return false;
        } else if (skipped) {
            ++*skipped;
        }
    }
    out = std::move(values);
    return true;
}

void HandOverLocked();

void LoadLocked(const std::string& folder) {
    HandOverLocked();
    ++g_values_version;
    g_prefs.values.clear();
    g_prefs.loaded = true;
    g_prefs.folder = folder;
    g_prefs.dirty = false;
    std::map<std::string, Value> values;
    std::string text;
    std::optional<std::string> fileText;  // what the file held, good or not
    auto isPrefs = [&](const std::string& t) {
        if (!fileText) fileText = t;
        return ReadEntries(t, values);
    };
    switch (SaveFile::Read(PrefsPath(folder), isPrefs, text, "PlayerPrefs")) {
        case SaveFile::Source::File:
        case SaveFile::Source::LastGood:
            g_prefs.values = std::move(values);
            break;
        case SaveFile::Source::Missing:
            break;
        case SaveFile::Source::Damaged: {
            // With no good copy left, what is still well-formed in the damaged file beats nothing.
            size_t skipped = 0;
            if (fileText && ReadEntries(*fileText, values, true, &skipped)) {
                g_prefs.values = std::move(values);
                Debug::LogError("PlayerPrefs: kept " + std::to_string(g_prefs.values.size()) +
                                " entries of the damaged file, ignored " + std::to_string(skipped));
            } else {
                Debug::LogError("PlayerPrefs: starting with empty preferences");
            }
            break;
        }
    }
}

void EnsureLoadedLocked() {
    // Every read asks; the folder's text is only fetched and compared when the setting has moved.
    const uint64_t version = Application::persistentDataPathVersion();
    if (g_prefs.loaded && g_prefs.folder_version == version) return;
    std::string folder = Application::persistentDataPath();
    if (!g_prefs.loaded || g_prefs.folder != folder) LoadLocked(folder);
    g_prefs.folder_version = version;
}

// A JSON string as the library writes it: plain text is escaped here, anything else (UTF-8, which may be
// invalid and is then stored with replacement characters rather than failing the save) by the library.
void AppendJsonString(std::string& out, const std::string& s) {
    for (unsigned char c : s)
        if (c >= 0x80) {
            out += nlohmann::json(s).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
            return;
        }
    out += '"';
    for (unsigned char c : s) {
        switch (c) {
            case '"': out += "\\\""; break;
            case '\\': out += "\\\\"; break;
            case '\b': out += "\\b"; break;
            case '\f': out += "\\f"; break;
            case '\n': out += "\\n"; break;
            case '\r': out += "\\r"; break;
            case '\t': out += "\\t"; break;
            default:
                if (c < 0x20) {
                    char code[8];
                    std::snprintf(code, sizeof code, "\\u%04x", c);
                    out += code;
                } else {
                    out += static_cast<char>(c);
                }
        }
    }
    out += '"';
}

// The file's text for the values held now, laid out as the JSON library's dump with one tab of indent
// (written directly: building the library's document first cost ten times as much, on every change).
std::string TextLocked() {
    if (g_prefs.values.empty()) return "{}";
    std::string out = "{\n";
    bool first = true;
    for (const auto& [key, value] : g_prefs.values) {
        if (!first) out += ",\n";
        first = false;
        out += '\t';
        AppendJsonString(out, key);
        out += ": {\n\t\t";
        if (auto* i = std::get_if<int>(&value)) {
            out += "\"int\": ";
            out += std::to_string(*i);
        } else if (auto* f = std::get_if<float>(&value)) {
            out += "\"float\": ";
            out += FloatToJson(*f).dump();
        } else {
            out += "\"string\": ";
            AppendJsonString(out, std::get<std::string>(value));
        }
        out += "\n\t}";
    }
    out += "\n}";
    return out;
}

// The text an open commit writes for the preferences of `folder`: the values as they stand when the
// commit is written. The commit runs it on its own thread, outside any call here.
std::string CommittedText(const std::string& folder) {
    {
        std::lock_guard lock(g_mutex);
        if (g_prefs.loaded && g_prefs.folder == folder) return TextLocked();
    }
    // Never reached: the values are handed to the commit before they stop being this folder's
    // (HandOverLocked). Leaving the file as it is beats writing another folder's values into it.
    Debug::LogError("PlayerPrefs: the open commit asked for the preferences of " + folder +
                    " after they were unloaded; the file is left as it is");
    std::string text;
    const std::string path = PrefsPath(folder);
    if (!File::Exists(path) || !File::ReadAllText(path, text)) text = "{}";
    return text;
}

// Before the values stop being the loaded folder's (another folder, a reset), an open commit that reads
// them when it is written gets their text now.
void HandOverLocked() {
    if (!g_prefs.loaded) return;
    const std::string path = PrefsPath(g_prefs.folder);
    if (SaveCommit::HoldsLiveInOpen(path)) SaveCommit::Hold(path, [text = TextLocked()] { return text; });
}

// Queues the write unless `wait`, which writes at once (after any queued write) and keeps the change
// unsaved when that fails. Inside an open commit (a grant) nothing is made per change: the commit makes
// the file's text once, when it is written.
void SaveLocked(bool wait) {
    if (!g_prefs.dirty) return;
    if (SaveCommit::Open()) {
        const std::string& folder = g_prefs.folder;
        if (SaveCommit::HoldLive(PrefsPath(folder), [folder] { return CommittedText(folder); })) {
            g_prefs.dirty = false;
            return;
        }
    }
    std::string text = TextLocked();
    if (!File::CreateDirectory(g_prefs.folder)) return;
    if (!wait) {
        SaveFile::WriteInBackground(PrefsPath(g_prefs.folder), std::move(text));
        g_prefs.dirty = false;
    } else if (SaveFile::Write(PrefsPath(g_prefs.folder), text)) {
        g_prefs.dirty = false;
    }
}

void SetLocked(const std::string& key, Value value, bool save = true) {
    EnsureLoadedLocked();
    // Writing a value the store already holds would cost a synced file write and change nothing.
    auto it = g_prefs.values.find(key);
    const bool same = it != g_prefs.values.end() && it->second == value;
    if (same && (!g_prefs.dirty || !save)) return;
    if (!same) ++g_values_version;
    g_prefs.values[key] = std::move(value);
    g_prefs.dirty = true;
    if (save) SaveLocked(false);
}

template <typename T>
T GetLocked(const std::string& key, const T& defaultValue) {
    EnsureLoadedLocked();
    auto it = g_prefs.values.find(key);
    if (it == g_prefs.values.end()) return defaultValue;
    if (auto* v = std::get_if<T>(&it->second)) return *v;
    return defaultValue;
}

}  // namespace

void PlayerPrefs::SetInt(const std::string& key, int value) {
    std::lock_guard lock(g_mutex);
    SetLocked(key, value);
}

void PlayerPrefs::SetIntUnsaved(const std::string& key, int value) {
    std::lock_guard lock(g_mutex);
    SetLocked(key, value, false);
}

int PlayerPrefs::GetInt(const std::string& key, int defaultValue) {
    std::lock_guard lock(g_mutex);
    return GetLocked<int>(key, defaultValue);
}

void PlayerPrefs::SetFloat(const std::string& key, float value) {
    std::lock_guard lock(g_mutex);
    SetLocked(key, value);
}

float PlayerPrefs::GetFloat(const std::string& key, float defaultValue) {
    std::lock_guard lock(g_mutex);
    return GetLocked<float>(key, defaultValue);
}

void PlayerPrefs::SetString(const std::string& key, const std::string& value) {
    std::lock_guard lock(g_mutex);
    SetLocked(key, value);
}

std::string PlayerPrefs::GetString(const std::string& key, const std::string& defaultValue) {
    std::lock_guard lock(g_mutex);
    return GetLocked<std::string>(key, defaultValue);
}

bool PlayerPrefs::HasKey(const std::string& key) {
    std::lock_guard lock(g_mutex);
    EnsureLoadedLocked();
    return g_prefs.values.count(key) > 0;
}

void PlayerPrefs::DeleteKey(const std::string& key) {
    std::lock_guard lock(g_mutex);
    EnsureLoadedLocked();
    if (g_prefs.values.erase(key) == 0) return;
    ++g_values_version;
    g_prefs.dirty = true;
    SaveLocked(false);
}

void PlayerPrefs::DeleteAll() {
    std::lock_guard lock(g_mutex);
    EnsureLoadedLocked();
    g_prefs.values.clear();
    ++g_values_version;
    g_prefs.dirty = true;
    SaveLocked(false);
}

void PlayerPrefs::Save() {
    std::lock_guard lock(g_mutex);
    EnsureLoadedLocked();
    // A queued write that failed left the file behind the values: write them again.
    if (!File::FlushBackgroundWrites()) g_prefs.dirty = true;
    SaveLocked(true);
}

uint64_t PlayerPrefs::Version() {
    std::lock_guard lock(g_mutex);
    EnsureLoadedLocked();
    return g_values_version;
}

void PlayerPrefs::ReloadForTests() {
    std::lock_guard lock(g_mutex);
    File::FlushBackgroundWrites();
    HandOverLocked();
    g_prefs = PrefsState{};
    ++g_values_version;
}

void PlayerPrefs::ResetForTests() {
    std::lock_guard lock(g_mutex);
    File::FlushBackgroundWrites();
    HandOverLocked();
    g_prefs = PrefsState{};
    ++g_values_version;
}

}  // namespace engine
