// The countdowns of the rank boards and the ladder, registered with TimeManager: when the duration the
// server gave has run out, the board ("Msg_ResetRank") or the ladder ("Msg_ResetRankLevel") is fetched again.
#include "shell/MessageDefine.h"
#include "shell/TimeManager.h"
#include "shell/UnsafeMsgCenter.h"

namespace {

void RankBoardStep(float now) {
    if (!TimeManager::serverSetRankTime) return;
    TimeManager::RetRankTime = TimeManager::RankTime - (now - TimeManager::SetRankMoment);
    if (TimeManager::RetRankTime < 0) {
        TimeManager::serverSetRankTime = false;
        TimeManager::RetRankTime = TimeManager::RankTime = 0;
        UnsafeMsgCenter::Instance().RunListener(MessageDefine::Msg_ResetRank);
    }
}

void LadderStep(float now) {
    if (!TimeManager::serverSetRankLevel) return;
    TimeManager::RetRankLevelTime = TimeManager::RankLevelTime - (now - TimeManager::SetRankLevelMoment);
    if (TimeManager::RetRankLevelTime < 0) {
        TimeManager::serverSetRankLevel = false;
        TimeManager::RetRankLevelTime = TimeManager::RankLevelTime = 0;
        UnsafeMsgCenter::Instance().RunListener(MessageDefine::Msg_ResetRankLevel);
    }
}

}  // namespace

REGISTER_TIMER(RankBoard, RankBoardStep);
REGISTER_TIMER(Ladder, LadderStep);
