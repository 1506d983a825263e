#pragma once
// Process-wide facts about the running player: storage folders, platform, language, device id and the
// quit request read by the frame loop. Everything a test needs to vary has a setter.
#include <cstdint>
#include <string>

namespace engine {

enum class RuntimePlatform { LinuxPlayer, Android, IPhonePlayer };

// The member name as text ("Android", "IPhonePlayer", "LinuxPlayer").
const char* RuntimePlatformName(RuntimePlatform platform);

enum class SystemLanguage {
    Afrikaans,
    Arabic,
    Basque,
    Belarusian,
    Bulgarian,
    Catalan,
    Chinese,
    Czech,
    Danish,
    Dutch,
    English,
    Estonian,
    Faroese,
    Finnish,
    French,
    German,
    Greek,
    Hebrew,
    Hungarian,
    Icelandic,
    Indonesian,
    Italian,
    Japanese,
    Korean,
    Latvian,
    Lithuanian,
    Norwegian,
    Polish,
    Portuguese,
    Romanian,
    Russian,
    SerboCroatian,
    Slovak,
    Slovenian,
    Spanish,
    Swedish,
    Thai,
    Turkish,
    Ukrainian,
    Vietnamese,
    ChineseSimplified,
    ChineseTraditional,
    Hindi,
    Unknown,
};

// The member name as text ("ChineseSimplified", "Unknown", ...).
const char* SystemLanguageName(SystemLanguage lang);

enum class NetworkReachability { NotReachable, ReachableViaCarrierDataNetwork, ReachableViaLocalAreaNetwork };

class Application {
public:
    // Writable per-install folder. Default: the driver's --data-dir (set through SetPersistentDataPath),
    // else "./data".
    static std::string persistentDataPath();
    static void SetPersistentDataPath(const std::string& path);
    // Moves on every SetPersistentDataPath: a reader that keeps what it read from the folder compares this
    // number each call instead of the path's text.
    static uint64_t persistentDataPathVersion();

    // Read-only shipped resources. Default: the ARCHERY_ASSETS_DIR compile definition.
    static std::string assetsPath();
    static void SetAssetsPath(const std::string& path);

    // Default: the build's streaming folder; after SetAssetsPath, assetsPath() + "/StreamingAssets"
    // (following later SetAssetsPath calls) until set explicitly.
    static std::string streamingAssetsPath();
    static void SetStreamingAssetsPath(const std::string& path);

    static RuntimePlatform platform();
    static void SetPlatform(RuntimePlatform platform);
    static bool isMobilePlatform();

    // Default: read once from the process locale (LC_ALL, LC_MESSAGES, LANG); "C"/unset gives English.
    static SystemLanguage systemLanguage();
    static void SetSystemLanguage(SystemLanguage lang);

    // -1 (the default) means the platform's own rate.
    static int targetFrameRate();
    static void SetTargetFrameRate(int fps);

    // Settings "application_version" (default "1.0.0") and "application_identifier"
    // (default "com.example.archery").
    static std::string version();
    static std::string identifier();

    // 32 lower-case hexadecimal digits, generated once and kept in persistentDataPath()/"device_id.txt".
    static std::string deviceUniqueIdentifier();

    // The kernel's name and release, e.g. "Linux 6.1.0".
    static std::string operatingSystem();

    // Records and logs the address (trace: "open url URL"); nothing is launched.
    static void OpenURL(const std::string& url);
    static std::string LastOpenedURL();

    static void Quit();
    static bool IsQuitRequested();
    static void ClearQuit();

    static NetworkReachability internetReachability();
    static void SetInternetReachability(NetworkReachability reachability);

    // Back to the defaults above (paths, platform, language, rate, URL, quit flag, reachability, device id
    // cache).
    static void ResetForTests();
};

}  // namespace engine
