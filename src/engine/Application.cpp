/*
 * Keeps the process-wide application settings, such as folders, platform, language, network state
 * and the device id. Most values sit in one struct behind one mutex and are returned as copies;
 * the quit flag and the data path version are atomics, readable without the lock. The language and
 * the device id are worked out when first asked for, from the environment and from a file in the
 * persistent data folder, and then cached. Opening a link or quitting only records the request for
 * other code to read.
 */
#include "engine/Application.h"

#include <sys/utsname.h>

#include <atomic>
#include <cctype>
#include <cstdlib>
#include <mutex>
#include <optional>
#include <random>

#include "engine/File.h"
#include "engine/Log.h"
#include "engine/Settings.h"
#include "engine/Trace.h"

#ifndef ARCHERY_ASSETS_DIR
#define ARCHERY_ASSETS_DIR "./assets"
#endif
// The build's streaming folder; without it the streaming folder is assetsPath() + "/StreamingAssets".
#ifndef ARCHERY_STREAMING_DIR
#define ARCHERY_STREAMING_DIR ""
#endif

namespace engine {

namespace {

// The initialisers are also the reset values: ResetForTests assigns a fresh AppState.
struct AppState {
    std::string persistent = "./data";
    std::string assets = ARCHERY_ASSETS_DIR;
    std::optional<std::string> streaming;
    bool assetsSet = false;  // the streaming folder follows an explicitly set assets folder
    RuntimePlatform platform = RuntimePlatform::LinuxPlayer;
    std::optional<SystemLanguage> language;
    int frameRate = -1;
    std::string lastUrl;
    NetworkReachability reachability = NetworkReachability::ReachableViaLocalAreaNetwork;
    std::string deviceId;
    // The folder that deviceId was read for; once the persistent path differs, the cached id no
    // longer counts.
    std::string deviceIdFolder;
};

// Not recursive: a function holding it must not call another that locks it. That is why
// deviceUniqueIdentifier fetches the path before taking this lock.
std::mutex g_mutex;
std::mutex g_device_id_mutex;  // one generator of the id at a time
AppState g_state;
// Starts at 1, so a caller that begins with 0 sees a change on its first check.
std::atomic<uint64_t> g_persistent_version{1};
std::atomic<bool> g_quit{false};

const char* kLanguageNames[] = {
    "Afrikaans",
    "Arabic",
    "Basque",
    "Belarusian",
    "Bulgarian",
    "Catalan",
    "Chinese",
    "Czech",
    "Danish",
    "Dutch",
    "English",
    "Estonian",
    "Faroese",
    "Finnish",
    "French",
    "German",
    "Greek",
    "Hebrew",
    "Hungarian",
    "Icelandic",
    "Indonesian",
    "Italian",
    "Japanese",
    "Korean",
    "Latvian",
    "Lithuanian",
    "Norwegian",
    "Polish",
    "Portuguese",
    "Romanian",
    "Russian",
    "SerboCroatian",
    "Slovak",
    "Slovenian",
    "Spanish",
    "Swedish",
    "Thai",
    "Turkish",
    "Ukrainian",
    "Vietnamese",
    "ChineseSimplified",
    "ChineseTraditional",
    "Hindi",
    "Unknown",
};
// Checks the count only; the names must also follow the enum's order, as SystemLanguageName
// indexes by value.
static_assert(sizeof(kLanguageNames) / sizeof(kLanguageNames[0]) ==
              static_cast<size_t>(SystemLanguage::Unknown) + 1);

SystemLanguage LanguageFromLocale(std::string locale) {
    // "zh_CN.UTF-8" -> language "zh", region "CN"
    auto dot = locale.find_first_of(".@");
    if (dot != std::string::npos) locale.resize(dot);
    // "C.UTF-8" has been cut to "C" by now and counts as English.
    if (locale.empty() || locale == "C" || locale == "POSIX") return SystemLanguage::English;
    std::string lang = locale, region;
    auto sep = locale.find_first_of("_-");
    if (sep != std::string::npos) {
        lang = locale.substr(0, sep);
        region = locale.substr(sep + 1);
    }
    // Evens out case so that "ZH_tw" matches too. The unsigned char cast is needed because tolower
    // is undefined for most negative values.
    for (auto& c : lang) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    for (auto& c : region) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    // Only Chinese looks at the region: "zh_HK" and "zh-Hant" give Traditional, "zh" and "zh_CN"
    // Simplified. Elsewhere it is ignored, so "pt_BR" gives Portuguese.
    if (lang == "zh") {
        if (region == "TW" || region == "HK" || region == "MO" || region == "HANT")
            return SystemLanguage::ChineseTraditional;
        return SystemLanguage::ChineseSimplified;
    }
    static const std::pair<const char*, SystemLanguage> table[] = {
        {"af", SystemLanguage::Afrikaans},     {"ar", SystemLanguage::Arabic},
        {"eu", SystemLanguage::Basque},        {"be", SystemLanguage::Belarusian},
        {"bg", SystemLanguage::Bulgarian},     {"ca", SystemLanguage::Catalan},
        {"cs", SystemLanguage::Czech},         {"da", SystemLanguage::Danish},
        {"nl", SystemLanguage::Dutch},         {"en", SystemLanguage::English},
        {"et", SystemLanguage::Estonian},      {"fo", SystemLanguage::Faroese},
        {"fi", SystemLanguage::Finnish},       {"fr", SystemLanguage::French},
        {"de", SystemLanguage::German},        {"el", SystemLanguage::Greek},
        {"he", SystemLanguage::Hebrew},        {"hu", SystemLanguage::Hungarian},
        {"is", SystemLanguage::Icelandic},     {"id", SystemLanguage::Indonesian},
        {"it", SystemLanguage::Italian},       {"ja", SystemLanguage::Japanese},
        {"ko", SystemLanguage::Korean},        {"lv", SystemLanguage::Latvian},
        {"lt", SystemLanguage::Lithuanian},    {"nb", SystemLanguage::Norwegian},
        {"nn", SystemLanguage::Norwegian},     {"no", SystemLanguage::Norwegian},
        {"pl", SystemLanguage::Polish},        {"pt", SystemLanguage::Portuguese},
        {"ro", SystemLanguage::Romanian},      {"ru", SystemLanguage::Russian},
        {"sr", SystemLanguage::SerboCroatian}, {"hr", SystemLanguage::SerboCroatian},
        {"sk", SystemLanguage::Slovak},        {"sl", SystemLanguage::Slovenian},
        {"es", SystemLanguage::Spanish},       {"sv", SystemLanguage::Swedish},
        {"th", SystemLanguage::Thai},          {"tr", SystemLanguage::Turkish},
        {"uk", SystemLanguage::Ukrainian},     {"vi", SystemLanguage::Vietnamese},
        {"hi", SystemLanguage::Hindi},
    };
    for (const auto& [code, value] : table)
        if (lang == code) return value;
    return SystemLanguage::Unknown;
}

// The first variable that is set and not empty decides, even if its language turns out to be
// unknown. LC_ALL comes first because it overrides the others in POSIX.
SystemLanguage LanguageFromEnvironment() {
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* v = std::getenv(name);
        if (v && *v) return LanguageFromLocale(v);
    }
    return SystemLanguage::English;
}

// Accepts the form NewDeviceId makes, 32 lowercase hex digits; uppercase digits fail.
bool IsDeviceId(const std::string& s) {
    if (s.size() != 32) return false;
    for (char c : s)
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
    return true;
}

std::string NewDeviceId() {
    std::random_device rd;
    static const char* hex = "0123456789abcdef";
    std::string id;
    // Four 32-bit words of eight digits each give 32. Bytes go out lowest first, each with its
    // high digit first: 0x12345678 becomes "78563412".
    for (int i = 0; i < 4; ++i) {
        uint32_t word = rd();
        for (int n = 0; n < 4; ++n) {
            id += hex[(word >> 4) & 0xF];
            id += hex[word & 0xF];
            word >>= 8;
        }
    }
    return id;
}

}  // namespace

const char* RuntimePlatformName(RuntimePlatform platform) {
    switch (platform) {
        case RuntimePlatform::Android:
            return "Android";
        case RuntimePlatform::IPhonePlayer:
            return "IPhonePlayer";
        case RuntimePlatform::LinuxPlayer:
            // Leaves the switch so that the final return also covers values outside the enum.
            break;
    }
    return "LinuxPlayer";
}

const char* SystemLanguageName(SystemLanguage lang) {
    auto i = static_cast<size_t>(lang);
    // A negative value becomes huge as size_t, so this one check covers both ends.
    if (i > static_cast<size_t>(SystemLanguage::Unknown)) return "Unknown";
    return kLanguageNames[i];
}

std::string Application::persistentDataPath() {
    std::lock_guard lock(g_mutex);
    return g_state.persistent;
}

void Application::SetPersistentDataPath(const std::string& path) {
    std::lock_guard lock(g_mutex);
    g_state.persistent = path;
    // Raised after the path is stored and inside the lock, so a reader that sees the new number
    // and then asks for the path does not get the old one. Setting the same path again also counts
    // as a change.
    g_persistent_version.fetch_add(1, std::memory_order_release);
}

uint64_t Application::persistentDataPathVersion() {
    return g_persistent_version.load(std::memory_order_acquire);
}

std::string Application::assetsPath() {
    std::lock_guard lock(g_mutex);
    return g_state.assets;
}

void Application::SetAssetsPath(const std::string& path) {
    std::lock_guard lock(g_mutex);
    g_state.assets = path;
    g_state.assetsSet = true;
}

std::string Application::streamingAssetsPath() {
    std::lock_guard lock(g_mutex);
    // An explicit streaming folder wins, then the build's unless the assets folder was set by
    // hand, then a subfolder of assets. With only SetAssetsPath("/tmp/a") called, the result is
    // "/tmp/a/StreamingAssets".
    if (g_state.streaming) return *g_state.streaming;
    if (!g_state.assetsSet && *ARCHERY_STREAMING_DIR) return ARCHERY_STREAMING_DIR;
    return g_state.assets + "/StreamingAssets";
}

void Application::SetStreamingAssetsPath(const std::string& path) {
    std::lock_guard lock(g_mutex);
    g_state.streaming = path;
}

RuntimePlatform Application::platform() {
    std::lock_guard lock(g_mutex);
    return g_state.platform;
}

void Application::SetPlatform(RuntimePlatform platform) {
    std::lock_guard lock(g_mutex);
    g_state.platform = platform;
}

bool Application::isMobilePlatform() {
    auto p = platform();
    return p == RuntimePlatform::Android || p == RuntimePlatform::IPhonePlayer;
}

SystemLanguage Application::systemLanguage() {
    std::lock_guard lock(g_mutex);
    // The environment is read once; later changes to the variables have no effect until
    // ResetForTests.
    if (!g_state.language) g_state.language = LanguageFromEnvironment();
    return *g_state.language;
}

void Application::SetSystemLanguage(SystemLanguage lang) {
    std::lock_guard lock(g_mutex);
    g_state.language = lang;
}

int Application::targetFrameRate() {
    std::lock_guard lock(g_mutex);
    return g_state.frameRate;
}

void Application::SetTargetFrameRate(int fps) {
    std::lock_guard lock(g_mutex);
    g_state.frameRate = fps;
}

std::string Application::version() {
    return Settings::GetString("application_version", "1.0.0");
}

std::string Application::identifier() {
    return Settings::GetString("application_identifier", "com.example.archery");
}

std::string Application::deviceUniqueIdentifier() {
    // Held for the whole call, so two threads asking first cannot each generate and write an id.
    // It is taken before g_mutex, and that order must be kept to avoid deadlock.
    std::lock_guard generating(g_device_id_mutex);
    // A snapshot: the cache check, the file and the stored result use this folder even if another
    // thread changes the path meanwhile.
    std::string folder = persistentDataPath();
    {
        std::lock_guard lock(g_mutex);
        if (!g_state.deviceId.empty() && g_state.deviceIdFolder == folder) return g_state.deviceId;
    }
    std::string path = folder + "/device_id.txt";
    std::string id;
    if (File::Exists(path) && File::ReadAllText(path, id)) {
        while (!id.empty() && std::isspace(static_cast<unsigned char>(id.back()))) id.pop_back();
        // A file that is empty after trimming fails here as well, and clearing id leads to the
        // generation step below.
        if (!IsDeviceId(id)) {
            Debug::LogWarning("Application: replacing the unreadable device id in " + path);
            id.clear();
        }
    }
    if (id.empty()) {
        id = NewDeviceId();
        // On failure the id still holds for this run; File has logged why.
        if (File::CreateDirectory(folder)) File::WriteAllText(path, id);
    }
    // The file work above ran without g_mutex, so a slow disk does not block the other getters.
    std::lock_guard lock(g_mutex);
    g_state.deviceId = id;
    g_state.deviceIdFolder = folder;
    return id;
}

std::string Application::operatingSystem() {
    struct utsname u {};
    if (uname(&u) != 0) return "Linux";
    return std::string(u.sysname) + " " + u.release;
}

void Application::OpenURL(const std::string& url) {
    {
        // The inner scope releases the lock before logging, so code run by the log can call this
        // class without deadlock.
        std::lock_guard lock(g_mutex);
        g_state.lastUrl = url;
    }
    Debug::Log("Application.OpenURL: " + url);
    if (Trace::Enabled()) Trace::Event("open url " + url);
}

std::string Application::LastOpenedURL() {
    std::lock_guard lock(g_mutex);
    return g_state.lastUrl;
}

void Application::Quit() {
    // Stops nothing itself; the flag stays set until ClearQuit or ResetForTests.
    g_quit = true;
}
bool Application::IsQuitRequested() {
    return g_quit;
}
void Application::ClearQuit() {
    g_quit = false;
}

NetworkReachability Application::internetReachability() {
    std::lock_guard lock(g_mutex);
    return g_state.reachability;
}

void Application::SetInternetReachability(NetworkReachability reachability) {
    std::lock_guard lock(g_mutex);
    g_state.reachability = reachability;
}

void Application::ResetForTests() {
    std::lock_guard lock(g_mutex);
    // Drops the cached language and device id too, so the next calls read the environment and the
    // id file again. g_quit lives outside the struct and needs its own reset.
    g_state = AppState{};
    g_quit = false;
}

}  // namespace engine
