/*
 * Runs the host's side of a LAN duel: it starts and stops the room's HTTP server on messages and
 * reports the finished match online. The room's referee only raises a flag; Update sees it and
 * calls UploadWifiResult, whose answer comes back to OnUploadComplete. From there the settlement
 * is applied, tried again later, or put to the player as Cancel or Retry. The server's serial ties
 * each answer and each cancel to the room it was meant for.
 */
#include "lan/HttpServer.h"

#include <algorithm>
#include <map>

#include "data/GameData.h"
#include "data/VerifyCodeCache.h"
#include "engine/Clock.h"
#include "engine/Json.h"
#include "engine/Localization.h"
#include "engine/Log.h"
#include "engine/Settings.h"
#include "engine/Time.h"
#include "lan/IpTool.h"
#include "lan/LanRecords.h"
#include "net/HttpNetWork.h"
#include "shell/MessageDefine.h"
#include "shell/TipsDoubleButtonWindow.h"
#include "shell/UIManager.h"
#include "shell/UnsafeMsgCenter.h"

namespace {

std::string T(const std::string& term) {
    return engine::LocalizationManager::GetTranslation(term);
}

}  // namespace

void HttpServer::Awake() {
    BaseAllSceneSingleton<HttpServer>::Awake();
    // An instance that does not survive the singleton check never sets live_, so its OnDestroy
    // leaves the shared server running.
    if (!IsAlive()) return;
    live_ = true;
    Listen(MessageDefine::Msg_StartServer, &HttpServer::OnStartServer);
    Listen(MessageDefine::Msg_StopServer, &HttpServer::OnStopServer);
    Listen(MessageDefine::Msg_UploadWifiResult, &HttpServer::OnUploadMessage);
}

void HttpServer::Start() {
    if (!server) server = &MyHttpServer::Instance();
}

void HttpServer::OnDestroy() {
    if (!live_) return;
    StopListening();
    if (server) server->Stop();
    checkUploadState = false;
}

// Fetches the server on demand, since a message can arrive before Start has run.
MyHttpServer& HttpServer::Server() {
    if (!server) server = &MyHttpServer::Instance();
    return *server;
}

MyHttpServer::Options HttpServer::ServingOptions(const std::string& address) const {
    MyHttpServer::Options o;
    o.address = address;
    o.port = engine::Settings::GetInt("lan_http_port", 8088);
    // Each arena's set conditions and target are drawn now, on the main thread, for the room to take one.
    std::map<int, std::array<OneRoundState, 4>> rounds;
    std::map<int, TargetData> targets;
    GameData* game = GameData::GetInstance();
    for (const auto& [number, arena] : game->MatchDic) {
        // Keyed by the arena's entry id, the value the referee asks with, not by the dictionary's
        // number. The callbacks below hold copies of both maps and answer an unknown id with empty
        // data.
        rounds[arena.entry.id] = game->GetWifiEntryRoundsData(arena.entry.id);
        targets[arena.entry.id] = game->GetWifiEntryTargetData(arena.entry.id);
    }
    o.handler.referee.clock = [] { return engine::Clock::NowUnixSeconds(); };
    o.handler.referee.loggedIn = HttpNetWork::isLogin;
    o.handler.referee.rounds = [rounds](int entry) {
        auto it = rounds.find(entry);
        return it != rounds.end() ? it->second : std::array<OneRoundState, 4>{};
    };
    o.handler.referee.target = [targets](int entry) {
        auto it = targets.find(entry);
        return it != targets.end() ? it->second : TargetData{};
    };
    // Only raises the flag; the request itself is sent from Update.
    o.handler.referee.onShouldUpload = [] { checkUploadState = true; };
    o.handler.isOwnAddress = [](const std::string& a) { return IpTool::IsOwnAddress(a); };
    return o;
}

// Clears what the previous room left, a raised flag or a waiting retry, before the new one is
// served. The old server is stopped first, so without a local address nothing is served at all.
void HttpServer::OnStartServer(const MsgData&) {
    checkUploadState = false;
    retryIn_ = -1.0f;
    nextRetry_ = kFirstRetrySeconds;
    MyHttpServer& s = Server();
    s.Stop();
    std::optional<std::string> address = IpTool::HostOf(HttpNetWork::localIP);
    if (!address) {
        engine::Debug::LogError("LAN: no local address to serve on");
        return;
    }
    s.Setup(ServingOptions(*address));
}

void HttpServer::OnStopServer(const MsgData&) {
    engine::Debug::Log("LAN: stop server");
    checkUploadState = false;
    retryIn_ = -1.0f;
    nextRetry_ = kFirstRetrySeconds;
    Server().Stop();
}

void HttpServer::OnUploadMessage(const MsgData&) {
    UploadWifiResult();
}

void HttpServer::Update() {
    // Unscaled time, so a changed game time scale does not stretch or stop the waits.
    const float dt = engine::Time::unscaledDeltaTime();
    if (checkUploadState) {
        count += dt;
        if (count >= 1.0f) {
            // Keeps the remainder: 0.98 + 0.05 = 1.03 triggers the upload and leaves 0.03 for the
            // next count.
            count -= 1.0f;
            engine::Debug::Log("LAN: upload the match result");
            UploadWifiResult();
        }
    }
    // Below 0 means no retry is waiting. An upload begun just above has already reset it, so the
    // two triggers do not both send in one frame.
    if (retryIn_ >= 0.0f) {
        retryIn_ -= dt;
        if (retryIn_ < 0.0f) UploadWifiResult();
    }
}

// Clears both triggers before anything else, so each leads to one attempt, and does nothing when
// no settlement is pending.
void HttpServer::UploadWifiResult() {
    checkUploadState = false;
    retryIn_ = -1.0f;
    MyHttpServer& s = Server();
    WifiPvp::ServerHandler* handler = s.serverHandler();
    if (!handler) return;
    std::optional<WifiPvp::GameController::Settlement> pending = handler->PendingSettlement();
    if (!pending) return;
    // Remembered with the request, so that the answer can be matched to this room even if another
    // has started by then.
    const uint64_t serial = s.serial();
    HttpNetWork::GetInstance()->UploadWifiPvpResult(
        pending->winnerId, pending->loserId, std::to_string(pending->bet),
        NetCallback(this, [this, serial](NetResponse r) { OnUploadComplete(serial, std::move(r)); }));
}

void HttpServer::OnUploadComplete(uint64_t serial, NetResponse r) {
    MyHttpServer& s = Server();
    WifiPvp::ServerHandler* handler = s.serverHandler();
    // The room this answer belongs to is gone.
    if (!handler || s.serial() != serial) return;
    if (r.IsError) {
        if (!handler->HasWinner()) return;
        // Takes the current wait and then doubles the next one: with a first wait of f the retries
        // come after f, 2f, 4f, up to kLongestRetrySeconds.
        retryIn_ = nextRetry_;
        nextRetry_ = std::min(nextRetry_ * 2.0f, kLongestRetrySeconds);
        engine::Debug::Log("LAN: the settlement did not go through; again in " +
                           std::to_string(static_cast<int>(retryIn_)) + " s");
        return;
    }
    nextRetry_ = kFirstRetrySeconds;
    // The code is used up by any answer that got through, including one that refuses the
    // settlement.
    if (VerifyCodeCache* cache = VerifyCodeCache::GetInstance()) cache->Cusume(cache->usingCode);
    ResultWapper answer;
    if (engine::JsonMapper::TryToObject(r.Data, answer) && answer.code == "200") {
        handler->ApplySettlement(answer);
        return;
    }
    UIManager* ui = UIManager::Instance();
    if (!ui) return;
    const std::string error = r.Error.empty() ? T("Connection error") : r.Error;
    // The tip can outlast this object, so its buttons go through a handle and do nothing once the
    // object is gone.
    engine::Handle<HttpServer> self(this);
    tipSerial_ = serial;
    TipsDoubleButtonWindow::Ask(error, T("Cancel"), T("Retry"), [self] {
        if (HttpServer* h = self.Get()) h->OnClickCancelUpload();
    }, [self] {
        if (HttpServer* h = self.Get()) h->OnClickRetryUpload();
    });
}

// Settles without balances only if the room the tip was shown for is still the one being served.
void HttpServer::OnClickCancelUpload() {
    MyHttpServer& s = Server();
    WifiPvp::ServerHandler* handler = s.serverHandler();
    if (handler && s.serial() == tipSerial_) handler->SettleWithoutBalances();
}

// Goes back through the message that Awake bound to OnUploadMessage, so a retry reads the pending
// settlement afresh.
void HttpServer::OnClickRetryUpload() {
    UnsafeMsgCenter::Instance().RunListener(MessageDefine::Msg_UploadWifiResult);
}
