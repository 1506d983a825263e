/*
 * Looks up settings by key in two layers, text overrides and a JSON file, which share one mutex. A
 * getter goes through Find, which takes the lock, reads the default file if no load was tried yet
 * and copies the value out; the conversion happens after the lock is released. The number and bool
 * getters fall back to the caller's default when a value does not convert. Functions ending in
 * Locked need the caller to hold the mutex already.
 */
#include "engine/Settings.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <limits>
#include <map>
#include <mutex>
#include <nlohmann/json.hpp>

#include "engine/Application.h"
#include "engine/File.h"
#include "engine/Log.h"

namespace engine {

namespace {

struct SettingsState {
    bool loaded = false;
    std::map<std::string, nlohmann::json> file;
    std::map<std::string, std::string> overrides;
};

// Not recursive: code that holds it must not call Find, Set or Load, which lock it again.
std::mutex g_mutex;
SettingsState g_settings;

bool LoadLocked(const std::string& path) {
    // Set before anything can fail, so a missing or broken file is tried once and not again on
    // every lookup.
    g_settings.loaded = true;
    g_settings.file.clear();
    if (!File::Exists(path)) {
        Debug::LogWarning("Settings: no settings file at " + path);
        return false;
    }
    std::string text;
    if (!File::ReadAllText(path, text)) return false;
    // With exceptions switched off by the last argument, a syntax error comes back as a discarded
    // value.
    auto doc = nlohmann::json::parse(text, nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) {
        Debug::LogError("Settings: " + path + " is not a JSON object; no settings loaded");
        return false;
    }
    for (auto it = doc.begin(); it != doc.end(); ++it) {
        // Null, arrays and objects are skipped one by one, so the other keys still load and the
        // getters only meet plain values.
        if (it->is_string() || it->is_number() || it->is_boolean())
            g_settings.file[it.key()] = *it;
        else
            Debug::LogWarning("Settings: ignoring \"" + it.key() + "\": not a text, number or bool");
    }
    return true;
}

void EnsureLoadedLocked() {
    if (!g_settings.loaded) LoadLocked(Application::assetsPath() + "/settings.json");
}

// The value as JSON: an override is text, a file value keeps its JSON type.
bool FindLocked(const std::string& key, nlohmann::json& out) {
    EnsureLoadedLocked();
    if (auto it = g_settings.overrides.find(key); it != g_settings.overrides.end()) {
        out = it->second;
        return true;
    }
    if (auto it = g_settings.file.find(key); it != g_settings.file.end()) {
        out = it->second;
        return true;
    }
    return false;
}

bool Find(const std::string& key, nlohmann::json& out) {
    std::lock_guard lock(g_mutex);
    return FindLocked(key, out);
}

std::string Trim(const std::string& s) {
    size_t b = 0, e = s.size();
    while (b < e && std::isspace(static_cast<unsigned char>(s[b]))) ++b;
    while (e > b && std::isspace(static_cast<unsigned char>(s[e - 1]))) --e;
    return s.substr(b, e - b);
}

// Succeeds only if the number fills the whole trimmed text: " +42 " gives 42, while "42px" fails
// on the rest. `out` may have been written even then, so use it only on true. from_chars takes a
// minus but no plus, hence the skip.
template <typename T>
bool ParseWhole(const std::string& text, T& out) {
    std::string t = Trim(text);
    if (t.empty()) return false;
    const char* first = t.data();
    if (*first == '+') ++first;
    auto [ptr, ec] = std::from_chars(first, t.data() + t.size(), out);
    return ec == std::errc() && ptr == t.data() + t.size();
}

}  // namespace

bool Settings::Load(const std::string& path) {
    std::lock_guard lock(g_mutex);
    return LoadLocked(path);
}

bool Settings::ApplyOverride(const std::string& assignment) {
    auto eq = assignment.find('=');
    std::string key = eq == std::string::npos ? "" : Trim(assignment.substr(0, eq));
    if (key.empty()) {
        Debug::LogWarning("Settings: ignoring an override without \"key=value\" form");
        return false;
    }
    // Only the first '=' splits: "a=b=c" sets a to "b=c". The value is neither trimmed nor refused
    // when empty.
    Set(key, assignment.substr(eq + 1));
    return true;
}

void Settings::Set(const std::string& key, const std::string& value) {
    {
        std::lock_guard lock(g_mutex);
        g_settings.overrides[key] = value;
    }
    Debug::Log("Settings: override " + key);
}

std::string Settings::GetString(const std::string& key, const std::string& defaultValue) {
    nlohmann::json v;
    if (!Find(key, v)) return defaultValue;
    if (v.is_string()) return v.get<std::string>();
    // Numbers and booleans come back as their JSON text, such as 8080 or true.
    return v.dump();
}

int Settings::GetInt(const std::string& key, int defaultValue) {
    nlohmann::json v;
    if (!Find(key, v)) return defaultValue;
    // A JSON 3.0 is a float, not an integer, and gives the default.
    if (v.is_number_integer()) {
        auto i = v.get<int64_t>();
        // Checked before the cast: 3000000000 gives the default instead of a wrapped number.
        if (i >= std::numeric_limits<int>::min() && i <= std::numeric_limits<int>::max())
            return static_cast<int>(i);
        return defaultValue;
    }
    if (v.is_string()) {
        int i = 0;
        if (ParseWhole(v.get<std::string>(), i)) return i;
    }
    return defaultValue;
}

float Settings::GetFloat(const std::string& key, float defaultValue) {
    nlohmann::json v;
    if (!Find(key, v)) return defaultValue;
    if (v.is_number()) return v.get<float>();
    if (v.is_string()) {
        float f = 0;
        if (ParseWhole(v.get<std::string>(), f)) return f;
    }
    return defaultValue;
}

bool Settings::GetBool(const std::string& key, bool defaultValue) {
    nlohmann::json v;
    if (!Find(key, v)) return defaultValue;
    if (v.is_boolean()) return v.get<bool>();
    // Differs from text: a JSON 2 is true, but the text "2" gives the default.
    if (v.is_number_integer()) return v.get<int64_t>() != 0;
    if (v.is_string()) {
        std::string t = Trim(v.get<std::string>());
        // tolower is undefined for negative values, so each char goes through unsigned char.
        for (auto& c : t) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        if (t == "true" || t == "1") return true;
        if (t == "false" || t == "0") return false;
    }
    return defaultValue;
}

void Settings::ResetForTests() {
    std::lock_guard lock(g_mutex);
    g_settings = SettingsState{};
}

}  // namespace engine
