/*
 * Answers whether a rewarded video is ready and plays it, each through its own hook when one is
 * set and through SDKManager otherwise; an engine reset clears both hooks.
 */
#include "campaign/CampaignVideo.h"

#include "engine/Engine.h"
#include "platform/SDKManager.h"

namespace {

[[maybe_unused]] const bool kResetHookAdded = [] {
    engine::Engine::AddResetHook(&CampaignVideo::ResetForTests);
    return true;
}();

}  // namespace

bool CampaignVideo::IsAvailable() {
    return availability ? availability() : SDKManager::IsRewardADAvailable(SDKManager::RewardedAdLocation);
}

void CampaignVideo::Show() {
    if (player)
        player();
    else
        SDKManager::ShowRewardVideo(SDKManager::RewardedAdLocation);
}

void CampaignVideo::ResetForTests() {
    availability.Clear();
    player.Clear();
}
