// The refresh handlers of BackgroundDownload: resource answers into DataCache, the server steps and the
// address lookup.
#include <algorithm>
#include <any>
#include <cctype>
#include <cstdint>

#include "data/DataCache.h"
#include "data/GameData.h"
#include "data/PurchaseDataCache.h"
#include "data/UserData.h"
#include "engine/Application.h"
#include "engine/Format.h"
#include "engine/Json.h"
#include "engine/Log.h"
#include "engine/PlayerPrefs.h"
#include "engine/Settings.h"
#include "engine/Time.h"
#include "engine/WebRequest.h"
#include "home/RankAnswerRecords.h"
#include "net/BackgroundDownload.h"
#include "net/HttpNetWork.h"
#include "net/IPManager.h"
#include "platform/InterstitialController.h"
#include "platform/PlatformRecords.h"
#include "rewards/RewardAnswerRecords.h"
#include "shell/LoadResJason.h"
#include "shell/MessageDefine.h"
#include "shell/MsgPayload.h"
#include "shell/TimeManager.h"
#include "shell/UnsafeMsgCenter.h"
#include "shop/ShopAnswerRecords.h"

using engine::Debug;
using M = MessageDefine;

namespace {

constexpr const char* kDefaultLookupUrl = "https://ip.example.com";

std::string Document(const char* name) {
    LoadResJason* loader = LoadResJason::_instance.Get();
    if (!loader) {
        Debug::LogError(std::string("BackgroundDownload: no resource answers to read \"") + name + "\" from");
        return "";
    }
    return loader->LoadResourceTextfile(name);
}

// The document read with the JSON reader; false (logged) when it cannot be read as T.
template <class T>
bool ReadAnswer(const char* name, T& out, std::string* text = nullptr) {
    std::string doc = Document(name);
    std::string error;
    bool ok = engine::JsonMapper::TryToObject(doc, out, &error);
    if (!ok)
        Debug::LogError(std::string("BackgroundDownload: the resource answer \"") + name +
                        "\" is damaged: " + error);
    if (text) *text = std::move(doc);
    return ok;
}

bool IsAccepted(const NetBaseData& envelope) {
    return envelope.code == "200" && envelope.success == "true";
}

// The answer's result code as a delivered upload needs it: "200".
bool Delivered(const NetResponse& response) {
    if (response.IsError) return false;
    NetBaseData envelope;
    return engine::JsonMapper::TryToObject(response.Data, envelope) && envelope.code == "200";
}

// The boxed int of message `id`; a payload of another type is logged and gives `fallback`.
int AsInt(const MsgData& data, const char* id, int fallback) {
    int value = fallback;
    MsgPayload::Expect(data, id, value);
    return value;
}

// The whole number of a text such as "3600"; a text that is not one is logged and gives nullopt.
std::optional<int> WholeSeconds(const std::string& text, const char* what) {
    int value = 0;
    if (engine::TryParseInt(text, value)) return value;
    Debug::LogError(std::string("BackgroundDownload: the reset time of ") + what + " is not a whole number");
    return std::nullopt;
}

// The category id formed by the first three characters of an item id.
std::optional<int> CategoryOf(const std::string& itemId) {
    if (itemId.size() < 3) return std::nullopt;
    for (size_t i = 0; i < 3; ++i)
        if (!std::isdigit(static_cast<unsigned char>(itemId[i]))) return std::nullopt;
    return std::stoi(itemId.substr(0, 3));
}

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

std::string OrderChain(int kind) {
    return "order" + std::to_string(kind);
}

}  // namespace

// ---------------------------------------------------------------- resource answers

void BackgroundDownload::RequestBoxInfo(const MsgData&) {
    if (!HttpNetWork::isLogin) {
        Complete(M::Msg_RequestBoxInfo, false);
        return;
    }
    if (justGotBoxInfo) {
        justGotBoxInfo = false;
        Complete(M::Msg_RequestBoxInfo, true);
        return;
    }
    BoxDataCondom answer;
    if (!ReadAnswer("chest", answer) || answer.code != "200") {
        Complete(M::Msg_RequestBoxInfo, false);
        return;
    }
    answer.data.major_box_box.progress = engine::PlayerPrefs::GetInt("MULTIPLAYER_WIN_COUNT", 0);
    DataCache* cache = DataCache::Instance();
    cache->freeBoxData = std::make_shared<FreeBoxData>(answer.data.free_box);
    cache->masterBoxData = std::make_shared<FreeBoxData>(answer.data.major_box_box);
    cache->PVPBoxs = answer.data.box;
    TimeManager::ServerSetCardTime();
    Complete(M::Msg_RequestBoxInfo, true);
}

void BackgroundDownload::RequestStarInfo(const MsgData&) {
    StarInfoCondom answer;
    bool ok = HttpNetWork::isLogin && ReadAnswer("star", answer);
    if (ok) DataCache::Instance()->starData = std::make_shared<StarInfoData>(answer.data);
    Complete(M::Msg_RequestStarInfo, ok);
}

void BackgroundDownload::RequestLevelInfo(const MsgData&) {
    if (!HttpNetWork::isLogin) {
        Complete(M::Msg_RequestLevelInfo, false);
        return;
    }
    NetBaseData answer;
    std::string doc;
    bool ok = ReadAnswer("checkpoint", answer, &doc);
    const std::string saved = engine::PlayerPrefs::GetString("CURRENT_LEVEL_", "");
    Debug::Log("-->> " + doc);
    Debug::Log("-->> " + saved);
    if (!ok || !IsAccepted(answer)) {
        Complete(M::Msg_RequestLevelInfo, false);
        return;
    }
    GameData* game = GameData::GetInstance();
    if (game->LevelSync) {
        game->ConvertStringToLevels(saved);
        game->WriteLevel2Local();
    } else if (saved.size() < game->localLevelStr.size()) {
        UnsafeMsgCenter::Instance().RunListener(M::Msg_UploadLevel);
    } else {
        game->LevelSync = true;
        game->ConvertStringToLevels(saved);
        game->WriteLevel2Local();
    }
    Complete(M::Msg_RequestLevelInfo, true);
}

void BackgroundDownload::RequestInboxInfo(const MsgData&) {}

void BackgroundDownload::RequestHotInfo(const MsgData&) {}

void BackgroundDownload::RequestCashInfo(const MsgData&) {
    CashShopCondom answer;
    bool ok = HttpNetWork::isLogin && ReadAnswer("purchase", answer) && answer.success == "true";
    if (ok) DataCache::Instance()->cashData = answer.data;
    Complete(M::Msg_RequestCashInfo, ok);
}

void BackgroundDownload::RequestCardInfo(const MsgData&) {
    if (!HttpNetWork::isLogin) {
        Complete(M::Msg_RequestCardInfo, false);
        return;
    }
    DataCache* cache = DataCache::Instance();
    if (cache->cardData && !cache->cardData->empty()) {
        Complete(M::Msg_RequestCardInfo, true);
        return;
    }
    ShopCardsCondom answer;
    bool ok = ReadAnswer("card", answer) && answer.success == "true";
    if (ok) cache->cardData = answer.data;
    Complete(M::Msg_RequestCardInfo, ok);
}

void BackgroundDownload::RequestBonusInfo(const MsgData&) {
    if (!HttpNetWork::isLogin) return;
    ResetRetry("bonus");
    OnGetBonusInfo(NetResponse());
}

void BackgroundDownload::OnGetBonusInfo(const NetResponse&) {
    if (!HttpNetWork::isLogin) return;
    // The server's answer only paces the retry: the bonus always comes from the resource answer.
    BonusCondom answer;
    if (ReadAnswer("freecoin", answer) && IsAccepted(answer)) {
        ResetRetry("bonus");
        DataCache* cache = DataCache::Instance();
        cache->bonus = answer.data.receive;
        cache->bonusData = std::make_shared<BonusData>(answer.data);
        TimeManager::ServerSetBonusTime();
        return;
    }
    ScheduleRetry("bonus", [this] {
        HttpNetWork::GetInstance()->GetFreecoinInfo(
            NetCallback(this, [this](NetResponse response) { OnGetBonusInfo(response); }));
    });
}

void BackgroundDownload::RequestGlobalInfo(const MsgData&) {
    RankCondom answer;
    bool ok = HttpNetWork::isLogin && ReadAnswer("rankglobal", answer);
    if (ok) {
        DataCache::Instance()->globalData = std::make_shared<RankData>(answer.data);
        if (auto seconds = WholeSeconds(answer.data.reset_time, "the global board"))
            TimeManager::ServerSetGlobalRankTime(*seconds);
    }
    Complete(M::Msg_RequestGlobalInfo, ok);
}

void BackgroundDownload::RequestNationalInfo(const MsgData&) {
    RankCondom answer;
    bool ok = HttpNetWork::isLogin && ReadAnswer("ranknational", answer);
    if (ok) {
        DataCache::Instance()->nationalData = std::make_shared<RankData>(answer.data);
        if (auto seconds = WholeSeconds(answer.data.reset_time, "the national board"))
            TimeManager::ServerSetNationalRankTime(*seconds);
    }
    Complete(M::Msg_RequestNationalInfo, ok);
}

void BackgroundDownload::RequestRandomInfo(const MsgData&) {
    DataCache* cache = DataCache::Instance();
    const float now = engine::Time::realtimeSinceStartup();
    if (isRequestingRandomGift || now - requestRandomMoment < kRandomGiftThrottle) {
        // Throttled: answered from what the cache holds, so nobody waits for an answer that never comes.
        Complete(M::Msg_RequestRandomInfo, HttpNetWork::isLogin && cache->randomData != nullptr);
        return;
    }
    requestRandomMoment = now;
    isRequestingRandomGift = true;
    bool ok = false;
    RandomGiftCondom answer;
    if (HttpNetWork::isLogin && ReadAnswer("dayactive", answer)) {
        auto gift = std::make_shared<RandomGiftData>(answer.data);
        cache->randomData = gift;
        std::optional<int> category = CategoryOf(gift->day_active_chest.item_id);
        if (!category || !GameData::GetInstance()->ItemData.count(*category)) {
            gift->day_active = false;
            cache->day_active = false;
        } else if (!cache->day_active) {
            cache->day_active = gift->day_active;
        }
        ok = true;
    }
    isRequestingRandomGift = false;
    Complete(M::Msg_RequestRandomInfo, ok);
}

void BackgroundDownload::RequestHallowBoxInfo(const MsgData&) {
    if (!HttpNetWork::isLogin) {
        Complete(M::Msg_RequestHalloweenBoxInfo, false);
        return;
    }
    TimeManager::ServerSetHalloweenBoxMoment = engine::Time::realtimeSinceStartup();
    HalloweenBoxWrapper answer;
    bool ok = ReadAnswer("halloweenchest", answer);
    if (ok) DataCache::Instance()->halloweenBoxList = std::make_shared<HalloweenBoxList>(answer.data);
    Complete(M::Msg_RequestHalloweenBoxInfo, ok);
}

void BackgroundDownload::RequestInterstitialConfig(const MsgData&) {
    if (!HttpNetWork::isLogin) return;
    ConditionWrapper answer;
    if (!ReadAnswer("Adconfig", answer)) return;
    InterstitialController::AllConditions = answer.data.conditions;
    InterstitialController::SelectCondition();
}

void BackgroundDownload::RequestDailyInfo(const MsgData&) {
    if (!HttpNetWork::isLogin) return;
    DailyCondom answer;
    if (!ReadAnswer("day", answer)) return;
    if (answer.code != "200") {
        Debug::LogError("请求每日奖励出错：" + answer.code);
        return;
    }
    auto daily = std::make_shared<DailyData>(answer.data);
    DataCache::Instance()->dailyData = daily;
    const char* key = "NewDailyRewardCurrentDay";
    if (!engine::PlayerPrefs::HasKey(key)) engine::PlayerPrefs::SetInt(key, 0);
    if (engine::PlayerPrefs::GetInt(key, 0) == 7) engine::PlayerPrefs::SetInt(key, 0);
    daily->receive_days = engine::PlayerPrefs::GetInt(key, 0);
    Debug::Log("$$$$$  " + std::to_string(daily->receive_days));
}

void BackgroundDownload::RequestLadderInfo(const MsgData&) {
    RankWrapper answer;
    bool ok = HttpNetWork::isLogin && ReadAnswer("ladder", answer);
    if (ok) DataCache::Instance()->rankCheckOutData = std::make_shared<RankLevelData>(answer.data);
    Complete(M::Msg_RequestLadderInfo, ok);
}

void BackgroundDownload::RequestRankInfo(const MsgData&) {
    RankWrapper answer;
    bool ok = HttpNetWork::isLogin && ReadAnswer("rank", answer);
    if (ok) {
        DataCache* cache = DataCache::Instance();
        cache->rankLevelData = std::make_shared<RankLevelData>(answer.data);
        if (cache->ladder_level == -1 && answer.data.ladder_info.ladder_level == 0) {
            Debug::Log("Ladder: 解锁段位排行榜！！！！！！！！！！！！！");
            cache->UnlockLadder();
        }
        if (auto seconds = WholeSeconds(answer.data.ladder_info.reset_time, "the ladder"))
            TimeManager::ServerSetRankLevelTime(*seconds);
    }
    Complete(M::Msg_RequestRankInfo, ok);
}

void BackgroundDownload::RequestAdLimit(const MsgData& data) {
    loseAdCout = AsInt(data, M::Msg_RequestAdLimitInfo, 0);
    ResetRetry("adlimit");
    OnGetAdLimit(NetResponse());
}

void BackgroundDownload::OnGetAdLimit(const NetResponse& response) {
    if (response.IsError) {
        ScheduleRetry("adlimit", [this] {
            HttpNetWork::GetInstance()->AdLimit(
                std::to_string(loseAdCout),
                NetCallback(this, [this](NetResponse again) { OnGetAdLimit(again); }));
        });
        return;
    }
    ResetRetry("adlimit");
    AdLimitWrapper answer;
    if (ReadAnswer("adlimit", answer))
        DataCache::Instance()->AdData = std::make_shared<AdLimitData>(answer.data);
}

// ---------------------------------------------------------------- server steps

void BackgroundDownload::RequestChallengeCareer(const MsgData&) {
    if (!HttpNetWork::isLogin) {
        Complete(M::Msg_ChallengeCareer, false);
        return;
    }
    HttpNetWork::GetInstance()->RequestChallengeCareer(NetCallback(this, [](NetResponse response) {
        ChallengeRecordWrapper record;
        bool ok = !response.IsError && engine::JsonMapper::TryToObject(response.Data, record);
        if (ok) DataCache::Instance()->challengeData = std::make_shared<ChallengeRecordWrapper>(record);
        Complete(M::Msg_ChallengeCareer, ok);
    }));
}

void BackgroundDownload::UploadPay(const MsgData& data) {
    if (!HttpNetWork::isLogin) return;
    const int kind = AsInt(data, M::Msg_UploadPay, -1);
    std::shared_ptr<OderRecordList>* list = OrderList(kind);
    if (!list) return;
    if (!*list || (*list)->list.empty()) {
        uploadPayDic.erase(kind);
        return;
    }
    uploadPayDic[kind] = engine::JsonMapper::ToJson(**list);
    // An upload in flight sends the newer list when it is answered.
    if (InFlight(kind)) return;
    ResetRetry(OrderChain(kind));
    UploadPayStep(kind);
}

void BackgroundDownload::UploadPayStep(int kind) {
    if (!HttpNetWork::isLogin) return;
    auto it = uploadPayDic.find(kind);
    if (it == uploadPayDic.end() || it->second.empty()) return;
    std::string sent = it->second;
    inFlightSince_[kind] = engine::Time::realtimeSinceStartupAsDouble();
    HttpNetWork::GetInstance()->UploadPay(
        std::to_string(kind), sent,
        NetCallback(this, [this, kind, sent](NetResponse response) { OnUploadPay(kind, sent, response); }));
}

void BackgroundDownload::OnUploadPay(int kind, const std::string& sent, const NetResponse& response) {
    inFlightSince_.erase(kind);
    if (!Delivered(response)) {
        Debug::LogWarning("BackgroundDownload: the orders of kind " + std::to_string(kind) +
                          " were not accepted");
        ScheduleRetry(OrderChain(kind), [this, kind] { UploadPayStep(kind); });
        return;
    }
    ResetRetry(OrderChain(kind));
    auto pending = uploadPayDic.find(kind);
    if (pending != uploadPayDic.end() && pending->second == sent) uploadPayDic.erase(pending);
    // Only the delivered orders leave the list; orders added since then stay and go out next.
    OderRecordList delivered;
    engine::JsonMapper::TryToObject(sent, delivered);
    std::shared_ptr<OderRecordList>* list = OrderList(kind);
    if (!*list) return;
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
    const std::vector<std::string> ids = DataCache::Instance()->readEmails;
    if (ids.empty()) return;
    std::string list;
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
        ScheduleRetry("rudortoken", [this] { RudorTokenStep(); });
    }));
}

// ---------------------------------------------------------------- address lookup

void BackgroundDownload::GetIpInfobyServer(const MsgData&) {
    ResetRetry("iplookup");
    if (lookup_ && lookup_->IsRunning()) StopCoroutine(lookup_);
    lookup_ = StartCoroutine(IpLookup());
}

engine::Routine BackgroundDownload::IpLookup() {
    const std::string url =
        engine::Settings::GetString("ip_lookup_url", kDefaultLookupUrl) + "/prod/getAddressInfo";
    std::shared_ptr<engine::WebRequest> request = engine::WebRequest::Get(url);
    request->timeout = kLookupTimeout;
    co_await engine::WaitFor<engine::WebRequestAsyncOperation>(request->SendWebRequest());
    if (engine::Application::internetReachability() == engine::NetworkReachability::NotReachable) {
        Debug::Log("IP: NetError!!!!!!!!!!");
        co_return;
    }
    const int64_t status = request->isNetworkError() ? 0 : request->responseCode();
    if (status == 200) {
        const std::string body = request->downloadHandler().text();
        Debug::Log("IP: " + body);
        IpWrapper answer;
        if (engine::JsonMapper::TryToObject(body, answer)) {
            ResetRetry("iplookup");
            DataCache::Instance()->IPData = std::make_shared<IpData>(answer.data);
            HttpNetWork::GetInstance()->UploadCountry();
            co_return;
        }
    }
    Debug::Log("IP: NetError!!!!!!!!!!: " + std::to_string(status));
    ScheduleRetry("iplookup", [this] { lookup_ = StartCoroutine(IpLookup()); });
}
