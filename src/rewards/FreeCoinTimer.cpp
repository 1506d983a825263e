// The free-coin countdown, registered with TimeManager: once the whole seconds of the bonus answer have run
// out the coins are ready, and the red dots are refreshed ("Msg_InitDot"). A login answer says whether they
// are ready now.
#include <cmath>

#include "data/LoginRecords.h"
#include "data/UserData.h"
#include "rewards/RewardCache.h"
#include "shell/MessageDefine.h"
#include "shell/TimeManager.h"
#include "shell/UnsafeMsgCenter.h"

namespace {

void FreeCoinStep(float) {
    if (!TimeManager::serverSetBonusTime) return;
    RewardCache* cache = RewardCache::Instance();
    if (!cache->bonusData) return;
    TimeManager::RetBonusTime =
        cache->bonusData->reset_time - static_cast<int>(std::floor(TimeManager::GetBonusThroughTime()));
    if (TimeManager::RetBonusTime <= 0) {
        TimeManager::serverSetBonusTime = false;
        TimeManager::RetBonusTime = 0;
        cache->bonus = true;
        cache->bonusData->receive = true;
        UnsafeMsgCenter::Instance().RunListener(MessageDefine::Msg_InitDot);
    }
}

}  // namespace

REGISTER_TIMER(FreeCoin, FreeCoinStep);
REGISTER_LOGIN_ANSWER(FreeCoin, [](const LoginData& d) { RewardCache::Instance()->bonus = d.freeCoin; });
