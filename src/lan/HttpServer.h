#pragma once
// The main-thread half of the LAN host: starts and stops the room's server (MyHttpServer) on messages and
// carries the bet settlement of a finished match from the request threads to the main thread. It lives on
// its own persistent object from the room browser through the end of the LAN duel.
//
// Messages in: "Msg_StartServer" (serve on the address of `localIP` of HttpNetWork, port 8088, with a fresh
// referee), "Msg_StopServer" (stop serving), "Msg_UploadWifiResult" (upload the settlement now).
//
// Settlement: the referee sets `checkUploadState` on a request thread when a won match with a stake ends
// while the host's player is logged in; at most about a second later the main thread uploads the winner,
// the loser and the stake ("upload/wifpvp/coin"). A transport failure uploads again after 1 s, then 2, 4 ...
// up to 30 s between tries, until an answer comes or the server stops; a refused settlement asks the host
// with Cancel (finished, shown as not settled, balances unchanged) and Retry; "200" gives both cards the
// game server's balances. Either way the phones learn it through "/game/isFinished".
#include <atomic>

#include "lan/MyHttpServer.h"
#include "net/NetResponse.h"
#include "shell/BaseAllSceneSingleton.h"
#include "shell/Subscriptions.h"
#include "shell/funmsg.h"

class HttpServer : public BaseAllSceneSingleton<HttpServer>, public Subscriptions {
public:
    static constexpr const char* TypeName = "HttpServer";
    static constexpr float kFirstRetrySeconds = 1.0f;
    static constexpr float kLongestRetrySeconds = 30.0f;

    // A settled match result waits for the upload.
    static inline std::atomic<bool> checkUploadState{false};

    // Unscaled seconds toward the next upload check.
    float count = 0.0f;
    MyHttpServer* server = nullptr;

    // The server this component drives (the process-wide one unless a test gives its own).
    void UseServer(MyHttpServer* s) { server = s; }

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    void UploadWifiResult();
    // The settlement tip's buttons.
    void OnClickCancelUpload();
    void OnClickRetryUpload();

    // Seconds until the next try after a transport failure; below 0 when none is due.
    float RetryIn() const { return retryIn_; }

private:
    void OnStartServer(const MsgData& data);
    void OnStopServer(const MsgData& data);
    void OnUploadMessage(const MsgData& data);
    void OnUploadComplete(uint64_t serial, NetResponse r);
    MyHttpServer::Options ServingOptions(const std::string& address) const;
    MyHttpServer& Server();

    // This is the live instance (a duplicate destroys itself and must not stop the server).
    bool live_ = false;
    float retryIn_ = -1.0f;
    float nextRetry_ = kFirstRetrySeconds;
    uint64_t tipSerial_ = 0;
};
