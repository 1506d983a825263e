// BackgroundDownload's own refreshes: the level progress, the store order and read mail uploads, the
// purchase token and the address lookup; and the reading of resource answers the features' refreshes share.
#include <algorithm>
#include <any>
#include <cstdint>

#include "data/DataCache.h"
#include "data/GameData.h"
#include "data/Grant.h"
#include "data/PurchaseDataCache.h"
#include "data/UserData.h"
#include "engine/Application.h"
#include "engine/Json.h"
#include "engine/Log.h"
#include "engine/PlayerPrefs.h"
#include "engine/Settings.h"
#include "engine/Time.h"
#include "engine/WebRequest.h"
#include "net/AcceptedAnswer.h"
#include "net/BackgroundDownload.h"
#include "net/HttpNetWork.h"
#include "net/IPManager.h"
#include "net/NetCache.h"
#include "net/TokenWrapper.h"
#include "shell/LoadResJason.h"
#include "shell/MessageDefine.h"
#include "shell/UnsafeMsgCenter.h"

using engine::Debug;
using M = MessageDefine;

namespace {

constexpr const char* kDefaultLookupUrl = "https://ip.example.com";

// The answer's result code as a delivered upload needs it: "200".
bool Delivered(const NetResponse& response) {
    return AcceptedAnswer::Check(response, "BackgroundDownload: upload");
}

// The boxed int of message `id`; a payload of another type is logged and gives `fallback`.
int AsInt(const MsgData& data, const char* id, int fallback) {
    int value = fallback;
    MsgPayload::Expect(data, id, value);
    return value;
}

// Gives the address of the user's own list pointer, so OnUploadPay can put a new list in its
// place. A kind outside 0 to 2, such as the -1 UploadPay falls back to, gives null.
std::shared_ptr<OderRecordList>* OrderList(int kind) {
    UserData* user = UserData::GetInstance();
    switch (kind) {
        case 0:
            return &user->startList;
        case 1:
            return &user->finishList;
        case 2:
            return &user->failList;
        default:
            return nullptr;
    }
}

// Orders are matched by value, since the delivered ones are read back from JSON and share no
// identity with those in the list.
bool SameOrder(const OderRecord& a, const OderRecord& b) {
    return a.user_id == b.user_id && a.channel == b.channel && a.identifier == b.identifier &&
           a.local_oder == b.local_oder && a.time == b.time;
}

// Saves the order list of the kind (which announces it again with "Msg_UploadPay").
void WriteOrderList(int kind) {
    UserData* user = UserData::GetInstance();
    if (kind == 0) user->WriteStartOderRecord();
    if (kind == 1) user->WriteFinishOderRecord();
    if (kind == 2) user->WriteFailOderRecord();
}

// Each kind has its own retry chain, "order0" to "order2", so a success of one does not reset the
// retries of another.
std::string OrderChain(int kind) {
    return "order" + std::to_string(kind);
}

}  // namespace

// ---------------------------------------------------------------- resource answers

bool BackgroundDownload::LoggedIn() {
    return HttpNetWork::isLogin;
}

std::string BackgroundDownload::ResourceAnswer(const char* name) {
    LoadResJason* loader = LoadResJason::_instance.Get();
    if (!loader) {
        Debug::LogError(std::string("BackgroundDownload: no resource answers to read \"") + name + "\" from");
        return "";
    }
    return loader->LoadResourceTextfile(name);
}

// Both fields are compared as text and both must agree: code "200" with success "false" is
// refused.
bool BackgroundDownload::IsAccepted(const NetBaseData& envelope) {
    return envelope.code == "200" && envelope.success == "true";
}

void BackgroundDownload::RequestLevelInfo(const MsgData&) {
    // Each way out of this method calls Complete exactly once. The true at the end means the
    // answer was handled; it does not wait for an upload started here.
    if (!HttpNetWork::isLogin) {
        Complete(M::Msg_RequestLevelInfo, false);
        return;
    }
    NetBaseData answer;
    std::string doc;
    bool ok = ReadAnswer("checkpoint", answer, &doc);
    // The progress compared below comes from this preference; the answer's text is only logged and
    // decides whether to go on.
    const std::string saved = engine::PlayerPrefs::GetString("CURRENT_LEVEL_", "");
    Debug::Log("-->> " + doc);
    Debug::Log("-->> " + saved);
    if (!ok || !IsAccepted(answer)) {
        Complete(M::Msg_RequestLevelInfo, false);
        return;
    }
    GameData* game = GameData::GetInstance();
    // Before the first sync, a local string longer than the saved one is sent up without a merge:
    // 40 characters against an empty copy takes this branch. Equal lengths go to the merge.
    if (!game->LevelSync && saved.size() < game->localLevelStr.size()) {
        UnsafeMsgCenter::Instance().RunListener(M::Msg_UploadLevel);
    } else {
        if (!game->LevelSync) game->LevelSync = true;
        // The progress file is the one truth: the copy adds what it lacks and never takes a level or a star
        // away (a stale copy would undo a saved win). A device ahead of its copy sends its progress.
        bool ahead = false;
        {
            // The grant covers the merge and its writes and ends with the block, before the upload
            // message goes out.
            Grant grant("level reconciliation");
            if (game->MergeLevels(saved)) game->WriteLevel2Local();
            game->GetServerNormalLevel = true;
            const std::string merged = game->ConvertLevelsToString();
            // After the merge the device holds all that the copy had, so any difference in the
            // text means the device has more.
            ahead = merged != saved;
            if (ahead) engine::PlayerPrefs::SetString("CURRENT_LEVEL_", merged);
        }
        if (ahead) UnsafeMsgCenter::Instance().RunListener(M::Msg_UploadLevel);
    }
    Complete(M::Msg_RequestLevelInfo, true);
}

void BackgroundDownload::RequestInboxInfo(const MsgData&) {}

void BackgroundDownload::RequestHotInfo(const MsgData&) {}

// ---------------------------------------------------------------- server steps

void BackgroundDownload::UploadPay(const MsgData& data) {
    // An order upload runs in a loop: this stores the list as text, UploadPayStep sends it,
    // OnUploadPay removes what was delivered, and saving the rest announces the message that leads
    // back here.
    if (!HttpNetWork::isLogin) return;
    const int kind = AsInt(data, M::Msg_UploadPay, -1);
    std::shared_ptr<OderRecordList>* list = OrderList(kind);
    if (!list) return;
    if (!*list || (*list)->list.empty()) {
        // Dropping the stored text also ends a waiting retry, because UploadPayStep finds nothing
        // to send.
        uploadPayDic.erase(kind);
        return;
    }
    // The newest text replaces the stored one even while an older one is under way; OnUploadPay
    // tells the two apart.
    uploadPayDic[kind] = engine::JsonMapper::ToJson(**list);
    // An upload in flight sends the newer list when it is answered.
    if (InFlight(kind)) return;
    ResetRetry(OrderChain(kind));
    UploadPayStep(kind);
}

void BackgroundDownload::UploadPayStep(int kind) {
    // Retries enter here as well, so login and stored text are checked again: either may have gone
    // since the retry was scheduled.
    if (!HttpNetWork::isLogin) return;
    auto it = uploadPayDic.find(kind);
    if (it == uploadPayDic.end() || it->second.empty()) return;
    std::string sent = it->second;
    // The mark is set before the request, so even a callback that ran at once would find it and
    // clear it.
    inFlightSince_[kind] = engine::Time::realtimeSinceStartupAsDouble();
    HttpNetWork::GetInstance()->UploadPay(
        std::to_string(kind), sent,
        NetCallback(this, [this, kind, sent](NetResponse response) { OnUploadPay(kind, sent, response); }));
}

void BackgroundDownload::OnUploadPay(int kind, const std::string& sent, const NetResponse& response) {
    // Cleared before either outcome, because the save at the end leads back to UploadPay, which
    // turns away while the kind is in flight.
    inFlightSince_.erase(kind);
    if (!Delivered(response)) {
        Debug::LogWarning("BackgroundDownload: the orders of kind " + std::to_string(kind) +
                          " were not accepted");
        // The list and the stored text stay as they are. The retry sends the text stored by then,
        // which may be newer than the one refused.
        ScheduleRetry(OrderChain(kind), [this, kind] { UploadPayStep(kind); });
        return;
    }
    ResetRetry(OrderChain(kind));
    auto pending = uploadPayDic.find(kind);
    // Newer text survives. If A was sent and A, B is stored by now, the text stays; the save below
    // then announces a list of B alone, which replaces it.
    if (pending != uploadPayDic.end() && pending->second == sent) uploadPayDic.erase(pending);
    // Only the delivered orders leave the list; orders added since then stay and go out next.
    OderRecordList delivered;
    engine::JsonMapper::TryToObject(sent, delivered);
    std::shared_ptr<OderRecordList>* list = OrderList(kind);
    if (!*list) return;
    // The trimmed list is a new object, so other holders of the old pointer do not see it change
    // under them.
    auto remaining = std::make_shared<OderRecordList>(**list);
    std::erase_if(remaining->list, [&delivered](const OderRecord& r) {
        return std::any_of(delivered.list.begin(), delivered.list.end(),
                           [&r](const OderRecord& d) { return SameOrder(r, d); });
    });
    *list = remaining;
    WriteOrderList(kind);
}

void BackgroundDownload::RequestUploadReadEmail(const MsgData&) {
    // The upload in flight takes the mails read since then with the next request.
    if (InFlight(kReadMails)) return;
    ResetRetry("reademail");
    UploadReadEmailStep();
}

void BackgroundDownload::UploadReadEmailStep() {
    // A copy, kept by the callback too, so that exactly the ids in this request are removed once
    // it is accepted.
    const std::vector<std::string> ids = DataCache::Instance()->readEmails;
    if (ids.empty()) return;
    std::string list;
    // The ids are joined without a trailing comma: "12" and "15" become "12,15".
    for (const std::string& id : ids) list += (list.empty() ? "" : ",") + id;
    inFlightSince_[kReadMails] = engine::Time::realtimeSinceStartupAsDouble();
    HttpNetWork::GetInstance()->ReadEmail(
        list, NetCallback(this, [this, ids](NetResponse response) { OnUploadReadEmail(ids, response); }));
}

void BackgroundDownload::OnUploadReadEmail(const std::vector<std::string>& sent,
                                           const NetResponse& response) {
    inFlightSince_.erase(kReadMails);
    if (!Delivered(response)) {
        ScheduleRetry("reademail", [this] { UploadReadEmailStep(); });
        return;
    }
    ResetRetry("reademail");
    // Mails read while the upload was under way stay for the next upload.
    std::vector<std::string>& read = DataCache::Instance()->readEmails;
    // With a, b sent and a, b, c read by now, c stays. No new upload starts here; c waits for the
    // next request message.
    for (const std::string& id : sent) {
        auto it = std::find(read.begin(), read.end(), id);
        if (it != read.end()) read.erase(it);
    }
}

void BackgroundDownload::RequestRudorToken(const MsgData&) {
    ResetRetry("rudortoken");
    RudorTokenStep();
}

void BackgroundDownload::RudorTokenStep() {
    // The old token goes before the new one is asked for, so after a failure or without a login
    // there is none rather than an outdated one.
    PurchaseDataCache::RudorToken.reset();
    if (!HttpNetWork::isLogin) return;
    HttpNetWork::GetInstance()->GetRudorToken(NetCallback(this, [this](NetResponse response) {
        TokenWrapper answer;
        if (!response.IsError && engine::JsonMapper::TryToObject(response.Data, answer) &&
            answer.code == "200") {
            ResetRetry("rudortoken");
            PurchaseDataCache::RudorToken = answer.data.token;
            return;
        }
        // The retry calls the step and not RequestRudorToken, which would reset the chain after
        // each failure.
        ScheduleRetry("rudortoken", [this] { RudorTokenStep(); });
    }));
}

// ---------------------------------------------------------------- address lookup

void BackgroundDownload::GetIpInfobyServer(const MsgData&) {
    ResetRetry("iplookup");
    // A lookup still running is stopped first, so two never race to set the address.
    if (lookup_ && lookup_->IsRunning()) StopCoroutine(lookup_);
    lookup_ = StartCoroutine(IpLookup());
}

engine::Routine BackgroundDownload::IpLookup() {
    // The setting replaces only the host part; the path is added to it in either case.
    const std::string url =
        engine::Settings::GetString("ip_lookup_url", kDefaultLookupUrl) + "/prod/getAddressInfo";
    std::shared_ptr<engine::WebRequest> request = engine::WebRequest::Get(url);
    request->timeout = kLookupTimeout;
    co_await engine::WaitFor<engine::WebRequestAsyncOperation>(request->SendWebRequest());
    // With no network the lookup ends without scheduling a retry; the next GetIpInfobyServer
    // starts it again.
    if (engine::Application::internetReachability() == engine::NetworkReachability::NotReachable) {
        Debug::Log("IP: NetError!!!!!!!!!!");
        co_return;
    }
    // A network error counts as status 0, so it takes the retry path below. A 200 whose body
    // cannot be read ends up there too.
    const int64_t status = request->isNetworkError() ? 0 : request->responseCode();
    if (status == 200) {
        const std::string body = request->downloadHandler().text();
        Debug::Log("IP: " + body);
        IpWrapper answer;
        if (engine::JsonMapper::TryToObject(body, answer)) {
            ResetRetry("iplookup");
            NetCache::Instance()->IPData = std::make_shared<IpData>(answer.data);
            // The address is stored first, so it is already in NetCache when the country upload
            // begins.
            HttpNetWork::GetInstance()->UploadCountry();
            co_return;
        }
    }
    Debug::Log("IP: NetError!!!!!!!!!!: " + std::to_string(status));
    // The new routine is kept in lookup_, so a later request can stop a retried lookup as well.
    ScheduleRetry("iplookup", [this] { lookup_ = StartCoroutine(IpLookup()); });
}
