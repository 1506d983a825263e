#include "rewards/DailyWindow.h"

#include "platform/SDKManager.h"
#include "platform/Statistics.h"
#include "platform/VideoRewardHandler.h"

void DailyWindow::OnVideoSuccessOnClickVideo() {
    claimType = 1;
    SDKManager::videoPos = "7day_double_video";
    Statistics::GA_DesignEvent("7day_double_video");
    SDKManager::ShowRewardVideo(SDKManager::RewardedAdLocation);
}

REGISTER_VIDEO_REWARD(OnClickVideo,
                      (VideoRewardHandler::PayOpen<DailyWindow, &DailyWindow::OnVideoSuccessOnClickVideo>));
