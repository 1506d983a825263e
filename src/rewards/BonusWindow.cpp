#include "rewards/BonusWindow.h"

#include "platform/SDKManager.h"
#include "platform/VideoRewardHandler.h"

void BonusWindow::OnVideoSuccessOnClickVideoCoin() {
    SDKManager::videoPos = "bonus1";
}

void BonusWindow::OnVideoSuccessOnClickVideoCash() {
    SDKManager::videoPos = "bonus2";
}

REGISTER_VIDEO_REWARD(
    OnClickVideoCoin,
    (VideoRewardHandler::PayOpen<BonusWindow, &BonusWindow::OnVideoSuccessOnClickVideoCoin>));
REGISTER_VIDEO_REWARD(
    OnClickVideoCash,
    (VideoRewardHandler::PayOpen<BonusWindow, &BonusWindow::OnVideoSuccessOnClickVideoCash>));
