#pragma once
// Typed key-value preferences kept in persistentDataPath()/"prefs.json", a save (SaveFile: the last good
// copy is kept, and a damaged file gives way to it). Loaded on first use (and again after the persistent
// folder changes); every Set/Delete (but SetIntUnsaved) queues a crash-safe write of the whole file for the background writer,
// so a frame never waits for the disk. A key has one type: reading it as another type gives the default.
#include <cstdint>
#include <string>

namespace engine {

class PlayerPrefs {
public:
    static void SetInt(const std::string& key, int value);
    static int GetInt(const std::string& key, int defaultValue = 0);
    // SetInt for a value that changes often and costs little to lose in a crash (a running countdown): the
    // store holds it at once and reads see it, but it goes to the file with the next write of the
    // preferences (any other change, Save), not with a write (and disk syncs) of its own.
    static void SetIntUnsaved(const std::string& key, int value);
    static void SetFloat(const std::string& key, float value);
    static float GetFloat(const std::string& key, float defaultValue = 0.0f);
    static void SetString(const std::string& key, const std::string& value);
    static std::string GetString(const std::string& key, const std::string& defaultValue = "");
    static bool HasKey(const std::string& key);
    static void DeleteKey(const std::string& key);
    static void DeleteAll();
    // Writes unsaved changes and waits until the file is on disk (a failed save is retried here).
    static void Save();
    // Moves whenever any value may have changed (set, deleted, loaded from another folder, reset): a
    // reader asking every frame keeps what it derived from a value while the number stands.
    static uint64_t Version();

    // Both let queued writes land, then forget the in-memory state (unsaved changes too); the next call
    // loads the file again.
    static void ReloadForTests();
    static void ResetForTests();
};

}  // namespace engine
