#include "home/HomeGamePanel.h"

#include "data/LoginRecords.h"
#include "data/UserData.h"
#include "net/HttpNetWork.h"
#include "platform/InterstitialController.h"
#include "shell/UIManager.h"

void HomeGamePanel::CountPageSwitch(int switchId) {
    if (!HttpNetWork::isLogin) return;
    auto& data = InterstitialController::OpData;
    if (data && switchId >= 0 && switchId < static_cast<int>(data->pageSwitchRecord.size()))
        data->pageSwitchRecord[switchId] += 1;
    InterstitialController::ReFresh();
    InterstitialController::CurrentSwitchId = switchId;
    InterstitialController::ShouldShowInterstitial(InterstitialController::PageSwitch);
}

void HomeGamePanel::OnClickSingle() {
    CountPageSwitch(0);
    lastIndex = 0;
    UIManager* ui = UIManager::Instance();
    if (!ui) return;
    ui->Close(UIWindowName::Home, true, false);
    ui->Show(UIWindowName::Map, true);
}

// A login answer with the social reward has the panel show it.
REGISTER_LOGIN_ANSWER(SocialAward, [](const LoginData& d) { HomeGamePanel::showAward = d.facebook_reward; });
