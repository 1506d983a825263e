#pragma once
// The start-up component, on the root object of the game's one scene. When created it boots the
// process-wide services, loads the configuration and the player's data, picks the language and registers
// the login-state listeners; before the first frame it fits the render resolution (Android), makes the
// lobby controller and shows Login (or, on the TOLVA channel, the Health notice). It then lives for the
// whole run: the 30-second poll, the arena list, the level upload, the connection-lost and relogin flows
// and the localisation table ("local.csv" in the persistent folder, version in "multi_version").
//
// Settings that stand for the device in headless runs: "device_platform" ("android", "ios" or "linux"),
// "screen_width" and "screen_height" (pixels).
#include <optional>
#include <string>
#include <utility>

#include "engine/Application.h"
#include "engine/Component.h"
#include "engine/Routine.h"
#include "net/NetResponse.h"
#include "shell/Subscriptions.h"

struct VersionData;

class starter : public engine::MonoBehaviour, public Subscriptions {
public:
    // What a logout and a lost connection forget, written once: the login flag, the lobby's touch lock,
    // the per-login cache, the requests under way, the LAN server and the heartbeat, the duel's battle.
    static void ForgetLogin();
    // What a lost connection forgets besides: the cache slots' lost-connection data and the arena
    // moment.
    static void ForgetConnection();
    float limite = 30.0f;
    std::string vertification;
    bool startHeart = false;
    bool startSignal = false;
    float count = 0.0f;
    int errTime = 0;
    bool isRequesting = false;

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnApplicationFocus(bool hasFocus) override;
    void OnApplicationPause(bool paused) override;

    // The screen fit (Android only).
    void SetDesignContentScale();
    // The render size the fit sets for a screen of w x h pixels, or none when it leaves the resolution.
    static std::optional<std::pair<int, int>> DesignResolution(int w, int h);

    // The language name a system language stands for ("chinese", "chinese (traditional)", else its own name).
    static std::string DefaultLanguageName(engine::SystemLanguage language);
    // The preference "language" (else the system's), when the tables have it; else "english", stored.
    static std::string ChooseLanguage();

    void GetSkus();
    void ToGetAdjustAdid();
    void ToGetIdfa();
    void GetGoogleADID(const std::string& id);

    // The two buttons of the connection-lost tip.
    void OnConnect();
    void OnCancel();

    void RequestEntry();
    void OnEntryInfo(const NetResponse& response);

    void CheckMultiLanguageConfig(int version, const std::string& url);
    // Loads "local.csv" over the current table; false (and the old table kept) when it is missing or bad.
    bool LoadLocalization();
    static std::string LocalizationFilePath();

    static void ApplyDeviceSettings();

private:
    void StartHeartBeat(const MsgData& data);
    void StopHeartBeat(const MsgData& data);
    void RequestEntryInfo(const MsgData& data);
    void RequestLoseVertification(const MsgData& data);
    void UploadLanguage(const MsgData& data);
    void UploadLevelRequest(const MsgData& data);
    void OnBreakConnect(const MsgData& data);
    void OnClickRelogin(const MsgData& data);
    void MultilanguageConfig(const VersionData& version);

    void Poll();
    // Steps 1 to 3 of the connection-lost flow, shared with the relogin.
    void DropLoginState();
    void ShowLoginAfterLoss(bool autoLog, bool offlineLog);
    engine::Routine DelayedSignalRequest();
    engine::Routine DownloadLocalization(int version, std::string url);
};
