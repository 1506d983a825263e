#pragma once
// Build and deployment values (server address, store channel, switches...). Read from
// assetsPath()/"settings.json" (a flat JSON object) on first use; command-line overrides win over the file.
// Values are never logged, only key names.
#include <string>

namespace engine {

class Settings {
public:
    // Replaces the file values; overrides stay. False when the file is missing (a warning) or not a JSON
    // object (an error); there are then no file values.
    static bool Load(const std::string& path);
    // "key=value"; false (and a warning) when there is no '=' or the key is empty.
    static bool ApplyOverride(const std::string& assignment);
    static void Set(const std::string& key, const std::string& value);

    static std::string GetString(const std::string& key, const std::string& defaultValue = "");
    static int GetInt(const std::string& key, int defaultValue = 0);
    static float GetFloat(const std::string& key, float defaultValue = 0.0f);
    // true/false (any case) or 1/0; JSON booleans and numbers too.
    static bool GetBool(const std::string& key, bool defaultValue = false);

    // Drops file values and overrides; the next getter loads the default file again.
    static void ResetForTests();
};

}  // namespace engine
