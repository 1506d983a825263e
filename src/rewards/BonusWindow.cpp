#include "rewards/BonusWindow.h"

#include "platform/SDKManager.h"

void BonusWindow::OnVideoSuccessOnClickVideoCoin() {
    SDKManager::videoPos = "bonus1";
}

void BonusWindow::OnVideoSuccessOnClickVideoCash() {
    SDKManager::videoPos = "bonus2";
}
