/*
 * Opens the chest reveal window and fills it with the chest kind and the granted reward.
 */
#include "rewards/ChestPopups.h"

#include "engine/Localization.h"
#include "rewards/OpenBoxWindow.h"
#include "shell/UIManager.h"

namespace ChestPopups {

using engine::LocalizationManager;

void Reveal(int box, const OpenBoxReward& reward) {
    UIManager* ui = UIManager::Instance();
    if (!ui) return;
    // Captured by value, so the callback does not depend on the caller's reward.
    ui->Show(UIWindowName::OpenBox, false, [box, reward](BaseWindow* w) {
        if (auto* chest = dynamic_cast<OpenBoxWindow*>(w)) {
            chest->box = box;
            chest->rewardData = reward;
        }
    });
}

}  // namespace ChestPopups
