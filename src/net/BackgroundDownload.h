#pragma once
// The background data agent. Features send a request message ("Msg_RequestBoxInfo", ...) and this
// component fills the data cache, mostly from the resource answers (LoadResJason), a few from the game
// server, then answers with the same id followed by "Complete" and a boxed bool: the cache holds the data.
// It also uploads pending store orders and read mails, fetches the SHAREit purchase token, runs the address
// lookup (setting "ip_lookup_url"; GET <address>/prod/getAddressInfo) and keeps the picture and
// profile-name worker pools.
//
// The refreshes of the features are the features' own: each subsystem registers its rows from its own
// folder, a row of the table being {message id, resource answer, answer record, where it is stored, timer}:
//
//   REGISTER_REFRESH(StarInfo, BackgroundDownload::ResourceRefresh<StarInfoCondom>{
//       .messageId = MessageDefine::Msg_RequestStarInfo, .resource = "star",
//       .store = [](StarInfoCondom& a) { RewardCache::Instance()->starData = ...; }});
//
// and a refresh that talks to the game server registers its handler with the message id. The agent listens
// for every registered message while it lives.
//
// Failed server steps are tried again with a growing delay (0.5 s doubling up to 30 s, at most 8 times);
// a retry never runs after a logout or once this component is gone. Main thread only.
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "data/NetBaseData.h"
#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/Hook.h"
#include "engine/Json.h"
#include "engine/Log.h"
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
    // A registered refresh: run for its request message with the live agent.
    using Refresh = std::function<void(BackgroundDownload& agent, const MsgData& request)>;

    // A refresh read from a resource answer. Logged out, it answers false without reading; `cached` true
    // answers true at once; else the answer is read as Answer and, readable and accepted, stored and its
    // timer started. `answers` false: no "Complete" message.
    template <class Answer>
    struct ResourceRefresh {
        const char* messageId = nullptr;
        const char* resource = nullptr;
        void (*store)(Answer& answer) = nullptr;
        void (*timer)(const Answer& answer) = nullptr;
        bool (*accept)(const Answer& answer) = nullptr;
        bool (*cached)() = nullptr;
        // Logged in and about to read.
        void (*requested)() = nullptr;
        bool answers = true;
    };

    // Return true so that they can initialise a static (REGISTER_REFRESH).
    static bool RegisterRefresh(const char* messageId, Refresh refresh);
    template <class Answer>
    static bool RegisterRefresh(ResourceRefresh<Answer> row);

    // The resource answer's text, "" (logged) without the resource answers component.
    static std::string ResourceAnswer(const char* name);
    // The resource answer read as T; false (logged) when it cannot be read as T.
    template <class T>
    static bool ReadAnswer(const char* name, T& out, std::string* text = nullptr);
    // Code "200" and success "true".
    static bool IsAccepted(const NetBaseData& envelope);
    // Sends "<requestId>Complete" with the boxed outcome.
    static void Complete(const char* requestId, bool ok);
    static bool LoggedIn();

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
    // Where the player's own downloaded picture goes besides the head cache; the shooting core registers it.
    static inline engine::Hook<void(const std::shared_ptr<engine::Texture2D>& picture)> OwnHeadDownloaded;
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
    void RequestLevelInfo(const MsgData& data);
    void RequestInboxInfo(const MsgData& data);
    void RequestHotInfo(const MsgData& data);
    void RequestUploadReadEmail(const MsgData& data);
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

    // Schedules `step` as the chain's next retry; false (logged) when the chain is spent or logged out.
    bool ScheduleRetry(const std::string& chain, std::function<void()> step);
    // A fresh start or a success of the chain: no retry pending, the count back to 0.
    void ResetRetry(const std::string& chain);

private:
    struct Listener {
        const char* id;
        void (BackgroundDownload::*handler)(const MsgData&);
    };
    static const std::vector<Listener>& Listeners();
    static std::vector<std::pair<const char*, Refresh>>& Refreshes();

    // Answer steps.
    void UploadPayStep(int kind);
    void OnUploadPay(int kind, const std::string& sent, const NetResponse& response);
    void UploadReadEmailStep();
    void OnUploadReadEmail(const std::vector<std::string>& sent, const NetResponse& response);
    void RudorTokenStep();
    engine::Routine IpLookup();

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

#define REGISTER_REFRESH(NAME, ...)                                \
    [[maybe_unused]] static const bool kRefreshRegistered_##NAME = \
        BackgroundDownload::RegisterRefresh(__VA_ARGS__)

template <class T>
bool BackgroundDownload::ReadAnswer(const char* name, T& out, std::string* text) {
    std::string doc = ResourceAnswer(name);
    std::string error;
    bool ok = engine::JsonMapper::TryToObject(doc, out, &error);
    if (!ok)
        engine::Debug::LogError(std::string("BackgroundDownload: the resource answer \"") + name +
                                "\" is damaged: " + error);
    if (text) *text = std::move(doc);
    return ok;
}

template <class Answer>
bool BackgroundDownload::RegisterRefresh(ResourceRefresh<Answer> row) {
    return RegisterRefresh(row.messageId, [row](BackgroundDownload&, const MsgData&) {
        auto complete = [&row](bool ok) {
            if (row.answers) Complete(row.messageId, ok);
        };
        if (!LoggedIn()) {
            complete(false);
            return;
        }
        if (row.cached && row.cached()) {
            complete(true);
            return;
        }
        if (row.requested) row.requested();
        Answer answer;
        const bool ok = ReadAnswer(row.resource, answer) && (!row.accept || row.accept(answer));
        if (ok) {
            if (row.store) row.store(answer);
            if (row.timer) row.timer(answer);
        }
        complete(ok);
    });
}
