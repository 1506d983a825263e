// The rank pages' background refreshes from their resource answers: the global and national boards and
// this week's ladder group, each starting its countdown, and last week's ladder result. A first ladder
// answer of division 0 unlocks the ladder.
#include <memory>
#include <optional>
#include <string>

#include "data/DataCache.h"
#include "engine/Format.h"
#include "engine/Log.h"
#include "engine/Time.h"
#include "home/RankAnswerRecords.h"
#include "home/RankCache.h"
#include "net/BackgroundDownload.h"
#include "shell/MessageDefine.h"
#include "shell/TimeManager.h"

using engine::Debug;
using M = MessageDefine;
using Row = BackgroundDownload;

namespace {

// The whole number of a text such as "3600"; a text that is not one is logged and gives nullopt.
std::optional<int> WholeSeconds(const std::string& text, const char* what) {
    // The two outcomes stay distinct because callers pass any number on as a real duration. With
    // nullopt they leave their countdown call out, where a 0 would look like a reset due now.
    int value = 0;
    if (engine::TryParseInt(text, value)) return value;
    Debug::LogError(std::string("BackgroundDownload: the reset time of ") + what + " is not a whole number");
    return std::nullopt;
}

// Works on the answer of this week's group. The new record replaces the cached pointer as a whole,
// so code still holding the earlier shared pointer keeps a complete old group.
void StoreRank(RankWrapper& answer) {
    RankCache::Instance()->rankLevelData = std::make_shared<RankLevelData>(answer.data);
    DataCache* cache = DataCache::Instance();
    // Both sides must match: the cache still at -1 (locked) and the answer at 0. A cached 0, or an
    // answer of division 2, makes no unlock call. The group is stored first, so whatever
    // UnlockLadder sets off already finds it in RankCache.
    if (cache->ladder_level == -1 && answer.data.ladder_info.ladder_level == 0) {
        Debug::Log("Ladder: 解锁段位排行榜！！！！！！！！！！！！！");
        cache->UnlockLadder();
    }
}

}  // namespace

REGISTER_REFRESH(GlobalInfo,
                 Row::ResourceRefresh<RankCondom>{
                     .messageId = M::Msg_RequestGlobalInfo,
                     .resource = "rankglobal",
                     .store =
                         [](RankCondom& a) {
                             RankCache::Instance()->globalData = std::make_shared<RankData>(a.data);
                             // The answer gives seconds left, not a time of day, so the moment it
                             // is stored is noted as the start to count from.
                             TimeManager::SetGlobalRankMoment = engine::Time::realtimeSinceStartup();
                         },
                     .timer =
                         [](const RankCondom& a) {
                             // A text that does not parse skips just this call; storing the board
                             // does not depend on it.
                             if (auto seconds = WholeSeconds(a.data.reset_time, "the global board"))
                                 TimeManager::ServerSetGlobalRankTime(*seconds);
                         },
                 });
// Same record type and steps as the global board, but with its own cache slot, start moment and
// countdown call. A change to one registration usually belongs in the other.
REGISTER_REFRESH(NationalInfo,
                 Row::ResourceRefresh<RankCondom>{
                     .messageId = M::Msg_RequestNationalInfo,
                     .resource = "ranknational",
                     .store =
                         [](RankCondom& a) {
                             RankCache::Instance()->nationalData = std::make_shared<RankData>(a.data);
                             TimeManager::SetNationalRankMoment = engine::Time::realtimeSinceStartup();
                         },
                     .timer =
                         [](const RankCondom& a) {
                             if (auto seconds = WholeSeconds(a.data.reset_time, "the national board"))
                                 TimeManager::ServerSetNationalRankTime(*seconds);
                         },
                 });
REGISTER_REFRESH(LadderInfo, Row::ResourceRefresh<RankWrapper>{
                                 .messageId = M::Msg_RequestLadderInfo,
                                 .resource = "ladder",
                                 .store =
                                     [](RankWrapper& a) {
                                         // Last week's result has the same record type as the
                                         // current group and needs its own slot, or it would
                                         // overwrite rankLevelData. No timer is given, so the
                                         // reset_time in this answer starts no countdown.
                                         RankCache::Instance()->rankCheckOutData =
                                             std::make_shared<RankLevelData>(a.data);
                                     },
                             });
REGISTER_REFRESH(RankInfo,
                 Row::ResourceRefresh<RankWrapper>{
                     .messageId = M::Msg_RequestRankInfo,
                     .resource = "rank",
                     .store = StoreRank,
                     .timer =
                         [](const RankWrapper& a) {
                             // The ladder's reset time sits inside ladder_info, not at the top of
                             // the data as on the boards.
                             if (auto seconds = WholeSeconds(a.data.ladder_info.reset_time, "the ladder"))
                                 TimeManager::ServerSetRankLevelTime(*seconds);
                         },
                 });
