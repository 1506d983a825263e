// The free-coin countdown, registered with TimeManager: once the whole seconds of the bonus answer have run
// out the coins are ready, and the red dots are refreshed ("Msg_InitDot").
#include <cmath>

#include "data/DataCache.h"
#include "shell/MessageDefine.h"
#include "shell/TimeManager.h"
#include "shell/UnsafeMsgCenter.h"

namespace {

void FreeCoinStep(float) {
    if (!TimeManager::serverSetBonusTime) return;
    DataCache* cache = DataCache::Instance();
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
