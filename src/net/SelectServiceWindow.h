#pragma once
// The developer start window: a drop-down chooses the game server, a toggle panel the advertising
// networks to test. Nothing in the game shows it, so `ip` normally stays unchosen and every request goes
// to the setting "server_base_url".
//
// The four addresses of the drop-down are settings (each ends in "/Vantoril/"): 0 "server_url_dev" (a
// development server on the local network), 1 "server_url_test", 2 "server_base_url" (production),
// 3 "server_url_test2". They are used as given on every platform.
#include <array>
#include <map>
#include <string>
#include <vector>

#include "engine/GameObject.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Toggle.h"
#include "shell/BaseWindow.h"

class SelectServiceWindow : public BaseWindow {
public:
    // The chosen game-server base address; empty until a server is chosen.
    static inline std::string ip;
    static inline bool ForceEvent = false;
    static inline int TestAdNum = -1;
    static inline int TestIntertitialNum = -1;
    static inline std::map<std::string, std::vector<std::string>> PoolAdunitMap;
    static inline std::map<std::string, std::vector<std::string>> IntertitialPoolAdunitMap;

    // The advertising networks of the test lists, in order; the first is the service AdsManager wraps.
    static constexpr std::array<const char*, 8> kAdNetworks = {
        "adsservice", "applovin", "admob", "facebook", "vungle", "adcolony", "ironsource", "tapjoy"};

    std::vector<std::string> ads;
    std::vector<std::string> Intertitials;
    std::array<std::string, 4> ips;
    engine::Dropdown* btnDrop = nullptr;
    engine::Toggle* toggle = nullptr;
    engine::GameObject* AdPanel = nullptr;

    // The game-server base address every request uses: `ip` when chosen, else the setting.
    static std::string GetIp();
    // The drop-down's addresses from the settings.
    static std::array<std::string, 4> ServerAddresses();
    // The process state back to its start (also an engine reset hook).
    static void ResetForTests();

    void OnDropChange(int index);
    void OnToggleChange(bool value);
    void OnClickAdSetting();
    void OnClickCloseSetting();
    void Add2Ads(const std::string& name);
    void RemoveFromAds(const std::string& name);
    void Add2IntertitialAds(const std::string& name);
    void RemoveFromIntertitialAds(const std::string& name);
    // Builds the test pools, closes the window and shows the health notice (TOLVA) or the login window.
    void OnClickEnter();

    void Awake() override;
    void Start() override;

protected:
};

// A toggle of the rewarded test list, on an object named after its network.
class AdTestSelecter : public engine::MonoBehaviour {
public:
    engine::Toggle* toggle = nullptr;
    SelectServiceWindow* pWindow = nullptr;
    void Awake() override;
};

// A toggle of the interstitial test list, on an object named after its network.
class AdTestIntertitialSelecter : public engine::MonoBehaviour {
public:
    engine::Toggle* toggle = nullptr;
    SelectServiceWindow* pWindow = nullptr;
    void Awake() override;
};
