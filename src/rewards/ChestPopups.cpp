#include "rewards/ChestPopups.h"

#include "engine/Localization.h"
#include "rewards/OpenBoxWindow.h"
#include "shell/TipsDoubleButtonWindow.h"
#include "shell/TipsSingleButtonWindow.h"
#include "shell/UIManager.h"

namespace ChestPopups {

using engine::LocalizationManager;

void ShowWaiting() {
    if (UIManager* ui = UIManager::Instance()) ui->Show(UIWindowName::Waiting, false);
}

void CloseWaiting() {
    if (UIManager* ui = UIManager::Instance()) ui->Close(UIWindowName::Waiting, true, false);
}

void OfferRetry(const std::string& error, std::function<void()> retry) {
    UIManager* ui = UIManager::Instance();
    if (!ui) return;
    ui->Show(UIWindowName::TipsDoubleButton, false, [error, retry](BaseWindow* w) {
        auto* tip = dynamic_cast<TipsDoubleButtonWindow*>(w);
        if (!tip) return;
        tip->SetTipInfo(error, LocalizationManager::GetTranslation("Retry"),
                        LocalizationManager::GetTranslation("Cancel"));
        tip->OnClickLeftButton = retry;
        tip->OnClickRightButton = nullptr;
    });
}

void Tell(const std::string& error) {
    UIManager* ui = UIManager::Instance();
    if (!ui) return;
    ui->Show(UIWindowName::TipsSingleButton, false, [error](BaseWindow* w) {
        auto* tip = dynamic_cast<TipsSingleButtonWindow*>(w);
        if (!tip) return;
        tip->SetTipInfo(error, LocalizationManager::GetTranslation("Continue"));
        tip->OnClickButton = nullptr;
    });
}

void Reveal(int box, const OpenBoxReward& reward) {
    UIManager* ui = UIManager::Instance();
    if (!ui) return;
    ui->Show(UIWindowName::OpenBox, false, [box, reward](BaseWindow* w) {
        if (auto* chest = dynamic_cast<OpenBoxWindow*>(w)) {
            chest->box = box;
            chest->rewardData = reward;
        }
    });
}

}  // namespace ChestPopups
