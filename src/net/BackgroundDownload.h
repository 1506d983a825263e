#pragma once
// The background data agent. Features send a request message ("Msg_RequestBoxInfo", ...) and this
// component fills DataCache, mostly from the resource answers (LoadResJason), a few from the game server,
// then answers with the same id followed by "Complete" and a boxed bool: the cache holds the data. It also
// uploads pending store orders and read mails, fetches the SHAREit purchase token, runs the address lookup
// (setting "ip_lookup_url"; GET <address>/prod/getAddressInfo) and keeps the picture and profile-name
// worker pools.
//
// Failed server steps are tried again with a growing delay (0.5 s doubling up to 30 s, at most 8 times);
// a retry never runs after a logout or once this component is gone. Main thread only.
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/Routine.h"
#include "net/FBRequester.h"
#include "net/NetResponse.h"
#include "net/TextureDownloadUnit.h"
#include "net/TextureDownloader.h"
#include "shell/Subscriptions.h"

namespace engine {
class Coroutine;
}

class BackgroundDownload : public engine::MonoBehaviour, public Subscriptions {
public:
    static constexpr int kPoolSize = 5;
    static constexpr float kRetryFirstDelay = 0.5f;
    static constexpr float kRetryMaxDelay = 30.0f;
    static constexpr int kMaxRetries = 8;
    static constexpr float kRandomGiftThrottle = 60.0f;
    static constexpr int kLookupTimeout = 15;

    std::deque<std::shared_ptr<TextureDownloadUnit>> downloadQueue;
    std::deque<std::string> fbQueue;
    std::vector<engine::Handle<TextureDownloader>> busyDownloader;
    std::deque<engine::Handle<TextureDownloader>> freeDownloader;
    std::vector<engine::Handle<FBRequester>> busyRequester;
    std::deque<engine::Handle<FBRequester>> freeRequester;
    // Order kind (0 started, 1 finished, 2 failed) -> the order list's JSON waiting to be uploaded.
    std::map<int, std::string> uploadPayDic;
    bool isRequestingRandomGift = false;
    float requestRandomMoment = 0;
    // The chest data arrived just now; the next chest request answers at once.
    static inline bool justGotBoxInfo = false;
    int loseAdCout = 0;

    // The delay before retry number `retry` (0 the first).
    static float RetryDelay(int retry);

    // Makes the worker pools and registers the listeners.
    void Awake() override;
    // One picture job and one name job start per frame at most.
    void Update() override;

    // ---- Listeners ----
    void AddDownloadQueue(const MsgData& data);
    void AddFbRequestQueue(const MsgData& data);
    void RequestBoxInfo(const MsgData& data);
    void RequestStarInfo(const MsgData& data);
    void RequestLevelInfo(const MsgData& data);
    void RequestInboxInfo(const MsgData& data);
    void RequestHotInfo(const MsgData& data);
    void RequestCashInfo(const MsgData& data);
    void RequestCardInfo(const MsgData& data);
    void RequestBonusInfo(const MsgData& data);
    void RequestGlobalInfo(const MsgData& data);
    void RequestRandomInfo(const MsgData& data);
    void RequestUploadReadEmail(const MsgData& data);
    void RequestChallengeCareer(const MsgData& data);
    void RequestHallowBoxInfo(const MsgData& data);
    void RequestInterstitialConfig(const MsgData& data);
    void RequestDailyInfo(const MsgData& data);
    void RequestNationalInfo(const MsgData& data);
    void RequestRankInfo(const MsgData& data);
    void RequestLadderInfo(const MsgData& data);
    void RequestAdLimit(const MsgData& data);
    void UploadPay(const MsgData& data);
    void RequestRudorToken(const MsgData& data);
    void GetIpInfobyServer(const MsgData& data);

    // Completion of the workers' jobs.
    void DownloadTexComplete(TextureDownloader* worker);
    void RequestFBComplete(FBRequester* worker);

    // Pending retries, by chain ("bonus", "adlimit", "order0".."order2", "reademail", "rudortoken",
    // "iplookup").
    bool IsRetryPending(const std::string& chain) const;
    int RetryCount(const std::string& chain) const;

private:
    struct Listener {
        const char* id;
        void (BackgroundDownload::*handler)(const MsgData&);
    };
    static const std::vector<Listener>& Listeners();

    // Answer steps.
    void OnGetBonusInfo(const NetResponse& response);
    void OnGetAdLimit(const NetResponse& response);
    void UploadPayStep(int kind);
    void OnUploadPay(int kind, const std::string& sent, const NetResponse& response);
    void UploadReadEmailStep();
    void OnUploadReadEmail(const std::vector<std::string>& sent, const NetResponse& response);
    void RudorTokenStep();
    engine::Routine IpLookup();

    // Schedules `step` as the chain's next retry; false (logged) when the chain is spent or logged out.
    bool ScheduleRetry(const std::string& chain, std::function<void()> step);
    // A fresh start or a success of the chain: no retry pending, the count back to 0.
    void ResetRetry(const std::string& chain);

    static void Complete(const char* requestId, bool ok);

    // An upload of this kind (an order kind, or kReadMails) is waiting for its answer. A request stopped
    // with the others at a logout is never answered: it counts as over at the logout, or after the
    // client's time-out.
    bool InFlight(int kind) const;
    static constexpr int kReadMails = -1;

    std::map<std::string, int> retries_;
    // Real-time moments at which the uploads in flight were sent, by kind.
    std::map<int, double> inFlightSince_;
    std::shared_ptr<engine::Coroutine> lookup_;
};
