// The reward features' background refreshes: the chests (the game server's chest info, else the device's
// chest record), the campaign star boxes, the festival chests and the daily reward from their resource
// answers, the free coins (tried again against the game server while their answer is refused) and the random
// gift (at most once a minute).
#include <cctype>
#include <memory>
#include <optional>
#include <string>

#include "data/GameData.h"
#include "engine/Log.h"
#include "engine/PlayerPrefs.h"
#include "engine/Time.h"
#include "net/BackgroundDownload.h"
#include "net/AcceptedAnswer.h"
#include "net/HttpNetWork.h"
#include "rewards/ChestBoxes.h"
#include "rewards/RewardAnswerRecords.h"
#include "rewards/RewardCache.h"
#include "shell/MessageDefine.h"
#include "shell/TimeManager.h"

using engine::Debug;
using M = MessageDefine;
using Row = BackgroundDownload;

namespace {

// The category id formed by the first three characters of an item id.
std::optional<int> CategoryOf(const std::string& itemId) {
    if (itemId.size() < 3) return std::nullopt;
    for (size_t i = 0; i < 3; ++i)
        if (!std::isdigit(static_cast<unsigned char>(itemId[i]))) return std::nullopt;
    return std::stoi(itemId.substr(0, 3));
}

// The chest data that came with a duel result is answered from the cache once.
bool JustGotBoxInfo() {
    if (!BackgroundDownload::justGotBoxInfo) return false;
    BackgroundDownload::justGotBoxInfo = false;
    return true;
}

void OnGetBoxInfo(const NetResponse& response) {
    if (!HttpNetWork::isLogin) {
        BackgroundDownload::Complete(M::Msg_RequestBoxInfo, false);
        return;
    }
    BoxDataCondom answer;
    if (AcceptedAnswer::Read(response, answer, "BackgroundDownload: chest info",
                             {{"data.free_box", AnswerField::Object},
                              {"data.major_box_box", AnswerField::Object},
                              {"data.box", AnswerField::Array}})) {
        ChestBoxes::Store(std::move(answer.data));
        ChestBoxes::SaveLocal();
        BackgroundDownload::Complete(M::Msg_RequestBoxInfo, true);
        return;
    }
    // Without the server's word the device's own record stands; what the cache holds is that record already.
    if (ChestBoxes::Cached()) {
        RewardCache::Instance()->masterBoxData->progress = engine::PlayerPrefs::GetInt("MULTIPLAYER_WIN_COUNT", 0);
    } else {
        BoxData local;
        if (!ChestBoxes::LoadLocal(local)) {
            BackgroundDownload::Complete(M::Msg_RequestBoxInfo, false);
            return;
        }
        ChestBoxes::Store(std::move(local));
    }
    ChestBoxes::AddWonChests();
    ChestBoxes::SaveLocal();
    BackgroundDownload::Complete(M::Msg_RequestBoxInfo, true);
}

void RequestBoxInfo(BackgroundDownload& agent, const MsgData&) {
    if (!HttpNetWork::isLogin) {
        BackgroundDownload::Complete(M::Msg_RequestBoxInfo, false);
        return;
    }
    if (JustGotBoxInfo()) {
        BackgroundDownload::Complete(M::Msg_RequestBoxInfo, true);
        return;
    }
    HttpNetWork::GetInstance()->GetBoxInfo(NetCallback(&agent, [](NetResponse r) { OnGetBoxInfo(r); }));
}

bool DailyAccepted(const DailyCondom& answer) {
    if (answer.code == "200") return true;
    Debug::LogError("请求每日奖励出错：" + answer.code);
    return false;
}

void StoreDaily(DailyCondom& answer) {
    auto daily = std::make_shared<DailyData>(answer.data);
    RewardCache::Instance()->dailyData = daily;
    const char* key = "NewDailyRewardCurrentDay";
    if (!engine::PlayerPrefs::HasKey(key)) engine::PlayerPrefs::SetInt(key, 0);
    if (engine::PlayerPrefs::GetInt(key, 0) == 7) engine::PlayerPrefs::SetInt(key, 0);
    daily->receive_days = engine::PlayerPrefs::GetInt(key, 0);
    Debug::Log("$$$$$  " + std::to_string(daily->receive_days));
}

void OnGetBonusInfo(BackgroundDownload& agent, const NetResponse&) {
    if (!HttpNetWork::isLogin) return;
    // The server's answer only paces the retry: the bonus always comes from the resource answer.
    BonusCondom answer;
    if (BackgroundDownload::ReadAnswer("freecoin", answer) && BackgroundDownload::IsAccepted(answer)) {
        agent.ResetRetry("bonus");
        RewardCache* cache = RewardCache::Instance();
        // A claim's countdown still running is the device's own word: a fresh answer that says the coins
        // are ready would pay them again every time a panel asks.
        const auto& held = cache->bonusData;
        if (held && !held->receive && TimeManager::serverSetBonusTime) {
            BonusData fresh = answer.data;
            fresh.receive = false;
            fresh.reset_time = held->reset_time;
            *held = fresh;
            return;
        }
        cache->bonus = answer.data.receive;
        cache->bonusData = std::make_shared<BonusData>(answer.data);
        TimeManager::ServerSetBonusTime();
        return;
    }
    agent.ScheduleRetry("bonus", [&agent] {
        HttpNetWork::GetInstance()->GetFreecoinInfo(
            NetCallback(&agent, [&agent](NetResponse response) { OnGetBonusInfo(agent, response); }));
    });
}

void RequestBonusInfo(BackgroundDownload& agent, const MsgData&) {
    if (!HttpNetWork::isLogin) return;
    agent.ResetRetry("bonus");
    OnGetBonusInfo(agent, NetResponse());
}

void RequestRandomInfo(BackgroundDownload& agent, const MsgData&) {
    RewardCache* cache = RewardCache::Instance();
    const float now = engine::Time::realtimeSinceStartup();
    if (agent.isRequestingRandomGift ||
        now - agent.requestRandomMoment < BackgroundDownload::kRandomGiftThrottle) {
        // Throttled: answered from what the cache holds, so nobody waits for an answer that never comes.
        BackgroundDownload::Complete(M::Msg_RequestRandomInfo,
                                     HttpNetWork::isLogin && cache->randomData != nullptr);
        return;
    }
    agent.requestRandomMoment = now;
    agent.isRequestingRandomGift = true;
    bool ok = false;
    RandomGiftCondom answer;
    if (HttpNetWork::isLogin && BackgroundDownload::ReadAnswer("dayactive", answer)) {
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
    agent.isRequestingRandomGift = false;
    BackgroundDownload::Complete(M::Msg_RequestRandomInfo, ok);
}

}  // namespace

REGISTER_REFRESH(BoxInfo, M::Msg_RequestBoxInfo, RequestBoxInfo);
REGISTER_REFRESH(StarInfo, Row::ResourceRefresh<StarInfoCondom>{
                               .messageId = M::Msg_RequestStarInfo,
                               .resource = "star",
                               .store =
                                   [](StarInfoCondom& a) {
                                       RewardCache::Instance()->starData =
                                           std::make_shared<StarInfoData>(a.data);
                                   },
                           });
REGISTER_REFRESH(
    HalloweenBoxInfo,
    Row::ResourceRefresh<HalloweenBoxWrapper>{
        .messageId = M::Msg_RequestHalloweenBoxInfo,
        .resource = "halloweenchest",
        .store =
            [](HalloweenBoxWrapper& a) {
                RewardCache::Instance()->halloweenBoxList = std::make_shared<HalloweenBoxList>(a.data);
            },
        .requested = [] { TimeManager::ServerSetHalloweenBoxMoment = engine::Time::realtimeSinceStartup(); },
    });
REGISTER_REFRESH(DailyInfo, Row::ResourceRefresh<DailyCondom>{
                                .messageId = M::Msg_RequestDailyInfo,
                                .resource = "day",
                                .store = StoreDaily,
                                .accept = DailyAccepted,
                                .answers = false,
                            });
REGISTER_REFRESH(BonusInfo, M::Msg_RequestBonusInfo, RequestBonusInfo);
REGISTER_REFRESH(RandomInfo, M::Msg_RequestRandomInfo, RequestRandomInfo);
