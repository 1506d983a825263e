#pragma once
// The game-server client: one method per endpoint, each building a form (the common player fields and its
// own), posting it through the message codec and handing exactly one NetResponse to its callback, or none
// (see the send routine). Requests run as routines on this component, so StopAllRequest ends them all.
//
// The server base address is the one chosen in SelectServiceWindow, else the setting "server_base_url"
// (ending in "/Vantoril/"); the LAN routes go to `localIP`. Game-server requests time out after the
// setting "server_timeout" (whole seconds, default 15).
//
// Log lines show the address and the length of what was sent or received, never the texts themselves:
// forms carry the connection id, push tokens, verification codes and receipts.
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/Hook.h"
#include "engine/Routine.h"
#include "net/NetPlayerInfo.h"
#include "net/NetResponse.h"
#include "net/VTForm.h"
#include "shell/BaseAllSceneSingleton.h"

namespace engine {
class Coroutine;
}

class HttpNetWork : public BaseAllSceneSingleton<HttpNetWork> {
public:
    static constexpr const char* TypeName = "HttpNetWork";

    static inline bool isLogin = false;
    // The latency probe's verdict; the client itself does not read it.
    static inline bool isConnect = true;
    static inline std::string vertificationCode;
    // The LAN host: scheme, address and ":8088", without a trailing "/".
    static inline std::string localIP;
    static inline bool signalSended = false;
    static inline bool adidSended = false;
    static inline bool idfaSended = false;
    static inline bool gpsadidSended = false;

    bool stop = false;
    // Result code -> localisation term.
    std::map<std::string, std::string> errCode;

    HttpNetWork();
    void Awake() override;

    // What the requests' forms take from the player data, registered by the flow: the player's fields
    // (unset: the build values from the settings and the engine, every player field empty) and the LAN duel's
    // result code, the code in use, else a fresh one (unset: "").
    static inline engine::Hook<NetPlayerInfo()> PlayerInfoSource;
    static inline engine::Hook<std::string()> WifiVerifyCodeSource;
    static NetPlayerInfo PlayerInfo();
    static std::string WifiVerifyCode();
    static std::string ServerBaseUrl();
    static int ServerTimeout();
    // The static state back to its start values (also run by engine::Engine::Reset).
    static void ResetForTests();

    // The accepted result codes: "200", "201", "1001", "1002", "1007".
    static bool IsAcceptedCode(std::string_view code);

    // Appends the common player fields (with "user_id" when `sendId`).
    void PutUserId(VTForm& form, bool sendId);
    // Ends every request in flight; none of their callbacks runs.
    void StopAllRequest();
    // Reporting failed exchanges is not part of this client.
    void UploadError(const std::string&, const std::string&, const std::string&, const std::string&,
                     NetCallback) {}

    // Who answers a request: the game server (https only, its answers' bounds) or the LAN host phone
    // (plain HTTP, small messages).
    enum class Peer { GameServer, LanHost };

    // Starts the send routine for one request.
    std::shared_ptr<engine::Coroutine> Send(std::string url, VTForm form, NetCallback callback,
                                            int timeoutSeconds, Peer peer = Peer::GameServer);
    // The send routine: waits for the exchange, classifies it and calls back at most once.
    engine::Routine SendRoutine(std::string url, VTForm form, NetCallback callback, int timeoutSeconds,
                                Peer peer = Peer::GameServer);

    // Game-server endpoints.
    void GetVersion(NetCallback cb);
    void Login(NetCallback cb);
    void GetAnnouncementInfo(NetCallback cb);
    void UploadLanguage(NetCallback cb);
    void UploadCountry();
    void GetRudorToken(NetCallback cb);
    void CountryReplace(const std::string& country, NetCallback cb);
    void GetDailyInfo(NetCallback cb);
    void GetDailyReward(const std::string& type, NetCallback cb);
    void GetSpinInfo(NetCallback cb);
    void SpinResult(const std::string& type, const std::string& resource_id, NetCallback cb);
    void GetStarInfo(const std::string& type, NetCallback cb);
    void GetStarReward(const std::string& type, const std::string& level, NetCallback cb);
    void UnlockEquip(const std::string& item_id, NetCallback cb);
    void ChangeEquip(const std::string& item_id, NetCallback cb);
    void UpgradeEquip(const std::string& item_id, NetCallback cb);
    void DecreaseCurrency(const std::string& type, const std::string& count, NetCallback cb);
    void BuyCash(const std::string& receipt, const std::string& item_id, const std::string& purchase_id,
                 NetCallback cb);
    void BuyCashNormal(const std::string& receipt, const std::string& item_id, const std::string& purchase_id,
                       NetCallback cb);
    void BuyCashOppo(const std::string& item_id, NetCallback cb);
    void BuyCashTolva(const std::string& item_id, NetCallback cb);
    void BuyCashRudor(const std::string& receipt, const std::string& item_id, const std::string& purchase_id,
                      NetCallback cb);
    void BuyCoin(const std::string& purchase_id, NetCallback cb);
    void EntryInfo(NetCallback cb);
    void GetMatchResult(const std::string& field, bool is_free, NetCallback cb);
    void GetCareerInfo(NetCallback cb);
    void GetRankCareerInfo(const std::string& player_id, NetCallback cb);
    void ResetCareerInfo(NetCallback cb);
    void GetSpecialInfo(NetCallback cb);
    void GetHalloweenBoxInfo(NetCallback cb);
    void GetCashShopInfo(NetCallback cb);
    void GetShopCardInfo(NetCallback cb);
    void BuyShopCard(const std::string& id, NetCallback cb);
    void ReceiveLadderReward(const std::string& rank_reward_id, NetCallback cb);
    void BuyHalloweenBox(const std::string& id, NetCallback cb);
    void BuyFiveBox(const std::string& id, NetCallback cb);
    void GetBoxInfo(NetCallback cb);
    void GetRankInfo(const std::string& type, NetCallback cb);
    void GetLadderInfo(const std::string& type, NetCallback cb);
    void OpenFreeMasterBox(const std::string& type, NetCallback cb);
    void OpenMatchBox(const std::string& position_id, NetCallback cb);
    void OpenVideoBox(const std::string& item_id, NetCallback cb);
    void QuickOpenBox(const std::string& chest_id, const std::string& cash, NetCallback cb);
    void UnlockBox(const std::string& position, NetCallback cb);
    void QuikOpenBox(const std::string& position, const std::string& cash, NetCallback cb);
    void UploadPvpOneRoundResult(const std::string& data, NetCallback cb);
    void UploadPvpResult(const std::string& code, const std::string& match_id, bool win,
                         const std::string& round, NetCallback cb);
    void GetFreecoinInfo(NetCallback cb);
    void GetFreecoin(const std::string& type, NetCallback cb);
    void GetInboxInfo(NetCallback cb);
    void GetInboxReward(const std::string& id, NetCallback cb);
    void GetLevelInfo(const std::string& type, NetCallback cb);
    void UploadLevelInfo(const std::string& type, const std::string& data, NetCallback cb);
    void UploadFail(NetCallback cb);
    void FeedBack(const std::string& name, const std::string& email, const std::string& content,
                  NetCallback cb);
    void HeartBeat(NetCallback cb);
    void GetVertificationCode(NetCallback cb);
    void PvpOverVideo(const std::string& code, NetCallback cb);
    void SingleVideo(const std::string& code, NetCallback cb);
    void ShareReward(const std::string& code, NetCallback cb);
    void VideoCoolDown(const std::string& position, NetCallback cb);
    void UploadHead(const std::string& head_id, NetCallback cb);
    void UploadHeadFrame(const std::string& frame_id, NetCallback cb);
    void OpenRandomGift(const std::string& type, const std::string& cash, const std::string& item_id,
                        NetCallback cb);
    void UploadSpecialPop(NetCallback cb);
    void GetRandomGiftInfo(NetCallback cb);
    void GetEmailListInfo(NetCallback cb);
    void DeleteEmail(const std::string& list, NetCallback cb);
    void ReadEmail(const std::string& list, NetCallback cb);
    void GetEmailReward(const std::string& list, NetCallback cb);
    void AdLimit(const std::string& watch_times, NetCallback cb);
    void RequestInterstitialConfig(NetCallback cb);
    void UploadWifiPvpResult(const std::string& winner, const std::string& loser, const std::string& bet,
                             NetCallback cb);
    void RequestChallengeCareer(NetCallback cb);
    void RequestChallengeResult(const std::string& challenge_id, NetCallback cb);
    void UploadShareData(const std::string& data, NetCallback cb);
    void UploadChallengeResult(const std::string& data, NetCallback cb);
    void UploadPay(const std::string& type, const std::string& content, NetCallback cb);
    void RequestCDKeyReward(NetCallback cb);
    void RequestRateReward(NetCallback cb);

    // LAN routes on the host phone (`localIP`).
    void CreateRoom(const std::string& device_id, const std::string& bet, NetCallback cb);
    void JoinRoom(NetCallback cb);
    void GetRoomInfo(NetCallback cb);
    void QuitRoom(NetCallback cb);
    void ReadyRoom(NetCallback cb);
    void PvpHeartBeat(NetCallback cb);
    void PvpGameReady(NetCallback cb);
    // `shotJson`: the JSON writer's text of the shot record; it is the whole body.
    void UploadOneShotGrade(const std::string& shotJson, NetCallback cb);
    void GetOtherPlayerData(const std::string& shotJson, NetCallback cb);
    void SendEmoji(const std::string& emoji, NetCallback cb);
    void RequestWifiResult(NetCallback cb);

private:
    void PutCommonFields(VTForm& form, bool sendId, std::string_view channel);
    using Fields = std::vector<std::pair<std::string_view, std::string>>;
    // Base address + path, the common fields with "user_id", then `fields`.
    void Common(std::string_view path, const Fields& fields, NetCallback cb);
    void Lan(std::string_view route, const VTForm& form, int timeoutSeconds, NetCallback cb);
    std::string Url(std::string_view path) const;
    // Translation of the term for a result code, or of "Connection error".
    std::string ErrorText(const std::string& code) const;
};
