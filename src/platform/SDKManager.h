#pragma once
// The bridge to the phone platform: store purchases, rewarded videos, push service, the OPPO and TOLVA
// channel logins, deep links, share, gift codes and a few device facts.
//
// The game calls the static operations; no platform code sits behind them in this build, so each gives
// its fixed answer (mostly nothing, or an empty text). The platform answers by calling the public
// callbacks by name with one text argument on the scene object "sdkmanager"; CallByName is that entry
// (the driver's "platform METHOD [ARG]" goes through it). Callbacks turn into player data, order records
// and messages. Main thread only.
//
// The launch link (the deep link the app was opened with) is set by the platform stand-in's control,
// SetLaunchLink; the deep-link getters read its query. The outgoing calls a player would notice write a
// trace line: "share TITLE TEXT LINK" (title and text quoted), "store buy PRODUCT", "rate" and "feedback".
//
// A purchase runs from Buy to the store's success or failure callback. A store that never answers does
// not block the shop for the rest of the run: the purchase is given up after the setting
// "store_purchase_timeout" (real seconds, default 60), and when the game comes back from the background.
// A late answer is still handled as usual.
#include <string>

#include "engine/Handle.h"
#include "shell/BaseAllSceneSingleton.h"

class TimeManager;

class SDKManager : public BaseAllSceneSingleton<SDKManager> {
public:
    static constexpr const char* TypeName = "sdkmanager";
    static constexpr const char* RewardedAdLocation = "Rewarded-01";
    static constexpr float kDefaultPurchaseTimeout = 60.0f;

    enum class Platform { Android, IPhonePlayer };

    // Duel wins counted towards the rating prompt (the duel result window counts and resets it).
    static inline int PvpWinNum = 0;
    // The location of the rewarded video being asked for; "Msg_VideoOver" listeners act only for their own.
    static inline std::string videoPos = "coin";
    static inline bool purchasing = false;
    static inline bool isPlayingVideo = false;
    static inline engine::Handle<TimeManager> _time;
    static inline bool canEnterChallenge = true;
    static inline Platform plat = Platform::Android;
    static inline Platform platIOS = Platform::IPhonePlayer;

    // The bridge, made on first use on the object "sdkmanager".
    static SDKManager* GetInstance();
    // The static state back to its start values (also an engine reset hook).
    static void ResetForTests();

    // Runs the callback of that name with its argument; false (and a warning) for an unknown name.
    bool CallByName(const std::string& method, const std::string& arg);
    static bool HasCallback(const std::string& method);

    // ---- Callbacks of the platform ----
    void OnPaySuccessSign(const std::string& signature);
    void OnPaySuccessOrder(const std::string& order);
    void OnPaySuccessJson(const std::string& receipt);
    void OnPaySuccess(const std::string& identifier);
    void OnPayFailed(const std::string& identifier);
    void OnGetSignalId(const std::string& id);
    void OnGetSignalToken(const std::string& token);
    void OnNetWorkShow(const std::string& network);
    void OnVideoShow(const std::string& tag);
    void OnVideoHide(const std::string& tag);
    void OnVideoFailToShow(const std::string& tag);
    void OnVideoAvailable(const std::string& tag);
    void OnFailedToFetch(const std::string& tag);
    void OnComplete(const std::string& tag);
    void OnIncomplete(const std::string& tag);
    void OnGetOppoToken(const std::string& token);
    void OnGetOppoId(const std::string& id);
    void OppoLoginResult(const std::string& result);
    void OnGetTolvaToken(const std::string& token);
    void OnGetTolvaId(const std::string& id);
    void OnGetTolvaName(const std::string& name);
    void TolvaLoginResult(const std::string& result);
    void NoWechat(const std::string& unused);
    void OnCDKeyResult(const std::string& result);

    // ---- Outgoing operations ----
    static void BindTimeManager();
    static bool IsAdOpen() { return true; }
    // Whether the platform has a rewarded video of that placement ready; in this build the advertising
    // stand-in answers (no placement is ready unless a run says so).
    static bool IsRewardADAvailable(const std::string& adLocation);
    static void ShowRewardVideo(const std::string& adLocation) {}
    // The "race_id" and "user_id" query values of the launch link, "" when it has none.
    static std::string GetDeeplinkRaceId();
    static std::string GetDeeplinkUserId();
    // Forgets the launch link's race id.
    static void ResetDeeplinkRaceId();
    // Control of the platform stand-in: the link the app is launched with.
    static void SetLaunchLink(const std::string& link);
    static bool CanEnterChallenge() { return canEnterChallenge; }
    static void SetChallengeEnable(bool enable) { canEnterChallenge = enable; }
    static void LoginOppo() {}
    static void GetOppoId() {}
    static void LoginTolVa() {}
    static std::string GetBroadcastIp() { return ""; }
    static void ShareNormal(const std::string& url, const std::string& title, const std::string& desc);
    // The address lookup's country, "CN" before any lookup answered.
    static std::string GetCountry();
    // The address lookup's time zone, "null" before any lookup answered.
    static std::string GetTimeZoneOffset();
    static std::string GetDeviceId();
    static void GetSignalId() {}
    static std::string GetSignal_Android();
    // Starts a store purchase: the start order record and the purchase-started event. Ignored while one
    // runs, and refused (error line) before a login has loaded the player's order records.
    static void Buy(const std::string& identifier, const std::string& proName, const std::string& proDesc,
                    int amount);
    static bool CheckInstallPermisiion() { return false; }
    static void OpenInstallPermisiion() {}
    static void DownloadAPK(const std::string& apkUrl, const std::string& fileName) {}
    static void SetScreen(const std::string& screen) {}
    // The store's rating page.
    static void Comment();
    static void Exit();
    static void Quit();
    static void QuitCase();
    // The game-server base address.
    static std::string GetIp();
    static void CloseSignalNotification() {}
    static std::string GetSkuPrice(const std::string& sku) { return ""; }
    static void CallPhone(const std::string& number) {}
    static void CopyWechat() {}
    static void GotoWechat() {}
    // The mail app, for feedback to the support address.
    static void GotoEmail();
    // The platform redeems the gift code and answers with OnCDKeyResult ("false": refused). Traced as
    // "gift code" (never the code itself).
    static void UseCDKey(const std::string& key);
    static bool SwitchState(const std::string& key) { return true; }
    static bool IsWheelOpen() { return true; }
    // Analytics of a confirmed cash pack (the pack of PurchaseDataCache::curPayId) and of an offer.
    static void CountPayEvent();
    static void CountPaySpecial(const std::string& identifier, double price);

    // Real seconds a purchase may wait for the store.
    static float PurchaseTimeout();

    void Update() override;
    void OnApplicationPause(bool paused) override;

private:
    static void GiveUpPurchase(const char* why);
    static bool PurchaseTimedOut();
    static void CountPayment(double price, const std::string& itemId);

    static inline std::string launchLink;
    static inline bool raceIdForgotten = false;
    static inline double purchaseStartedAt = 0;
    static inline std::string purchaseIdentifier;
};
