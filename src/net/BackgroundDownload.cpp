/*
 * Runs two worker pools and the retry bookkeeping of the server steps. Messages put picture and
 * name jobs into queues, Update pairs the front of each queue with a free worker, and the
 * completion callback frees the worker, stores the result in UserData and announces it. For server
 * steps, ScheduleRetry keeps a count and a named delayed call per chain, ResetRetry clears both,
 * and InFlight tells whether an upload still waits for its answer. Update also drops the retry and
 * in-flight state once the player is logged out.
 */
#include "net/BackgroundDownload.h"

#include <algorithm>
#include <any>

#include "data/UserData.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Time.h"
#include "net/HttpNetWork.h"
#include "shell/MessageDefine.h"
#include "shell/UnsafeMsgCenter.h"

using engine::Debug;
using M = MessageDefine;

namespace {

// Scheduling, cancelling and the pending check must all use this one name, "Retry_order0" for the
// chain "order0", or they would miss each other's call.
std::string RetryMethod(const std::string& chain) {
    return "Retry_" + chain;
}

// Accepts a shared unit, which stays shared with the sender, or a plain one, which is copied into
// a new object. Any other content gives nullptr.
std::shared_ptr<TextureDownloadUnit> UnitOf(const MsgData& data) {
    if (auto* shared = std::any_cast<std::shared_ptr<TextureDownloadUnit>>(&data)) return *shared;
    if (auto* unit = std::any_cast<TextureDownloadUnit>(&data))
        return std::make_shared<TextureDownloadUnit>(*unit);
    return nullptr;
}

}  // namespace

const std::vector<BackgroundDownload::Listener>& BackgroundDownload::Listeners() {
    using B = BackgroundDownload;
    static const std::vector<Listener> kListeners = {
        {M::Msg_DownLoadHead, &B::AddDownloadQueue},
        {M::Msg_RequesteFB, &B::AddFbRequestQueue},
        {M::Msg_RequestLevelInfo, &B::RequestLevelInfo},
        {M::Msg_RequestInboxInfo, &B::RequestInboxInfo},
        {M::Msg_RequestHotInfo, &B::RequestHotInfo},
        {M::Msg_UploadReadEmail, &B::RequestUploadReadEmail},
        {M::Msg_UploadPay, &B::UploadPay},
        {M::Msg_RequestRudorToken, &B::RequestRudorToken},
        {M::Msg_UploadCountry, &B::GetIpInfobyServer},
    };
    return kListeners;
}

std::vector<std::pair<const char*, BackgroundDownload::Refresh>>& BackgroundDownload::Refreshes() {
    // A function-local static exists from its first use, so registrations made during static
    // initialisation in other files find it ready whatever the order.
    static std::vector<std::pair<const char*, Refresh>> refreshes;
    return refreshes;
}

bool BackgroundDownload::RegisterRefresh(const char* messageId, Refresh refresh) {
    Refreshes().emplace_back(messageId, std::move(refresh));
    return true;
}

void BackgroundDownload::Awake() {
    for (int i = 0; i < kPoolSize; ++i) {
        auto* go = engine::GameObject::Create("Downloader-" + std::to_string(i), transform());
        freeDownloader.push_back(go->AddComponent<TextureDownloader>());
    }
    for (int i = 0; i < kPoolSize; ++i) {
        auto* go = engine::GameObject::Create("FBRequester-" + std::to_string(i), transform());
        freeRequester.push_back(go->AddComponent<FBRequester>());
    }
    for (const Listener& l : Listeners()) Listen(l.id, l.handler);
    // The table is read once, here; a refresh registered after this point is not heard by this
    // agent.
    for (const auto& [id, refresh] : Refreshes())
        Listen(id, funmsg(this, id, [this, run = refresh](const MsgData& data) { run(*this, data); }));
}

void BackgroundDownload::Update() {
    if (!HttpNetWork::isLogin) {
        // The keys of retries_ name the delayed calls, so the calls are cancelled before the map
        // is cleared.
        for (const auto& [chain, count] : retries_) CancelInvoke(RetryMethod(chain));
        retries_.clear();
        inFlightSince_.clear();
    }

    // A job may outlast this component, so the callbacks hold a handle and do nothing once the
    // agent is gone.
    engine::Handle<BackgroundDownload> self(this);
    // Drops workers that have been destroyed, so the front one can be used without a further
    // check.
    std::erase_if(freeDownloader, [](const auto& h) { return !h.Get(); });
    if (!downloadQueue.empty() && !freeDownloader.empty()) {
        engine::Handle<TextureDownloader> worker = freeDownloader.front();
        freeDownloader.pop_front();
        std::shared_ptr<TextureDownloadUnit> unit = downloadQueue.front();
        downloadQueue.pop_front();
        // Busy before the job starts: a job can end inside the attach.
        busyDownloader.push_back(worker);
        worker->AttachDownloadTask(std::move(unit), [self](TextureDownloader* done) {
            if (BackgroundDownload* agent = self.Get()) agent->DownloadTexComplete(done);
        });
    }
    std::erase_if(freeRequester, [](const auto& h) { return !h.Get(); });
    if (!fbQueue.empty() && !freeRequester.empty()) {
        engine::Handle<FBRequester> worker = freeRequester.front();
        freeRequester.pop_front();
        std::string id = fbQueue.front();
        fbQueue.pop_front();
        busyRequester.push_back(worker);
        worker->AttachRequestTask(id, [self](FBRequester* done) {
            if (BackgroundDownload* agent = self.Get()) agent->RequestFBComplete(done);
        });
    }
}

// ---------------------------------------------------------------- worker pools

void BackgroundDownload::AddDownloadQueue(const MsgData& data) {
    std::shared_ptr<TextureDownloadUnit> unit = UnitOf(data);
    if (!unit) {
        Debug::LogWarning("BackgroundDownload: a picture job without a unit is ignored");
        return;
    }
    if (std::find(downloadQueue.begin(), downloadQueue.end(), unit) != downloadQueue.end()) return;
    // A picture already being fetched is recognised by its unit's id and not queued again; the
    // completion message carries that id, so it serves both requests.
    for (const auto& h : busyDownloader) {
        TextureDownloader* w = h.Get();
        if (w && w->DownloadingUnit() && w->DownloadingUnit()->id == unit->id) return;
    }
    downloadQueue.push_back(unit);
    Debug::Log("DDDDDD_AddQueue----" + unit->path);
}

void BackgroundDownload::AddFbRequestQueue(const MsgData& data) {
    const auto* id = std::any_cast<std::string>(&data);
    if (!id) {
        Debug::LogWarning("BackgroundDownload: a profile-name job without an id is ignored");
        return;
    }
    if (std::find(fbQueue.begin(), fbQueue.end(), *id) != fbQueue.end()) return;
    for (const auto& h : busyRequester) {
        FBRequester* r = h.Get();
        if (r && r->RequestId() == *id) return;
    }
    fbQueue.push_back(*id);
}

void BackgroundDownload::DownloadTexComplete(TextureDownloader* worker) {
    std::erase_if(busyDownloader, [worker](const auto& h) { return h.Raw() == worker; });
    // The worker is freed before the success check, so a failed job does not cost the pool a slot.
    // Its unit and texture are still read below.
    freeDownloader.push_back(worker);
    if (!worker->DownloadSuccess() || !worker->DownloadingUnit()) return;
    const std::string id = worker->DownloadingUnit()->id;
    UserData* user = UserData::GetInstance();
    if (!id.empty() && id == user->facebook_id && OwnHeadDownloaded) OwnHeadDownloaded(worker->Tex());
    // The cache is filled before the message goes out, so listeners can find the picture under the
    // id they receive.
    user->heads[id] = worker->Tex();
    UnsafeMsgCenter::Instance().RunListener(M::Msg_HeadDownloaded, MsgData(id));
}

void BackgroundDownload::RequestFBComplete(FBRequester* worker) {
    std::erase_if(busyRequester, [worker](const auto& h) { return h.Raw() == worker; });
    freeRequester.push_back(worker);
    if (!worker->RequestSuccess()) return;
    // A reference into a worker that is already on the free list; it is used up here, before
    // Update can give that worker another job.
    const FBInfo& info = worker->Info();
    UserData* user = UserData::GetInstance();
    if (info.id == user->facebook_id) user->facebook_name = info.name;
    user->fbNames[info.id] = info.name;
    UnsafeMsgCenter::Instance().RunListener(M::Msg_FBRequested, MsgData(info.id));
}

// ---------------------------------------------------------------- retries

float BackgroundDownload::RetryDelay(int retry) {
    // Doubles once per earlier retry: retry 0 waits 0.5 s, retry 3 waits 4 s, retry 5 waits 16 s.
    // Retry 6 would reach 32 s and is cut to 30, and the loop stops doubling there.
    float delay = kRetryFirstDelay;
    for (int i = 0; i < retry && delay < kRetryMaxDelay; ++i) delay *= 2.0f;
    return std::min(delay, kRetryMaxDelay);
}

bool BackgroundDownload::ScheduleRetry(const std::string& chain, std::function<void()> step) {
    if (!HttpNetWork::isLogin) {
        Debug::Log("BackgroundDownload: " + chain + " is not tried again after a logout");
        retries_.erase(chain);
        return false;
    }
    // A chain not seen before starts at 0. This is a reference into the map, so it must not be
    // used after the erase below.
    int& count = retries_[chain];
    if (count >= kMaxRetries) {
        Debug::LogWarning("BackgroundDownload: " + chain + " gave up after " + std::to_string(count) +
                          " retries");
        // Forgetting the spent count gives the chain its full number of retries when it is next
        // started.
        retries_.erase(chain);
        return false;
    }
    // Taken before the count goes up, so the first retry uses delay number 0.
    float delay = RetryDelay(count);
    ++count;
    Invoke(RetryMethod(chain), delay, [this, chain, step = std::move(step)] {
        // The login is tested again when the delay ends, as a logout may have come in between.
        if (!HttpNetWork::isLogin) {
            retries_.erase(chain);
            return;
        }
        // Running the step leaves the count as it is. If the step fails and schedules itself
        // again, the next delay is longer; only ResetRetry, giving up or a logout starts the count
        // over.
        step();
    });
    return true;
}

void BackgroundDownload::ResetRetry(const std::string& chain) {
    CancelInvoke(RetryMethod(chain));
    retries_.erase(chain);
}

// False again once the delayed call has run, while RetryCount keeps its value.
bool BackgroundDownload::IsRetryPending(const std::string& chain) const {
    return IsInvoking(RetryMethod(chain));
}

int BackgroundDownload::RetryCount(const std::string& chain) const {
    auto it = retries_.find(chain);
    return it == retries_.end() ? 0 : it->second;
}

bool BackgroundDownload::InFlight(int kind) const {
    auto it = inFlightSince_.find(kind);
    if (it == inFlightSince_.end()) return false;
    double waited = engine::Time::realtimeSinceStartupAsDouble() - it->second;
    // Past the client's time-out plus 30 s the upload counts as over, even though its entry is
    // still in the map, so a lost answer cannot block its kind for good.
    return waited < HttpNetWork::ServerTimeout() + kRetryMaxDelay;
}

void BackgroundDownload::Complete(const char* requestId, bool ok) {
    UnsafeMsgCenter::Instance().RunListener(std::string(requestId) + "Complete", MsgData(ok));
}
