/*
 * Forwards the duel's pop-up requests to the windows of the rewards and shop features.
 */
#include "duel/DuelPopUps.h"

#include "rewards/AddCurrencyWindow.h"
#include "rewards/QuickOpenWindow.h"
#include "shell/UIManager.h"
#include "shop/LoseGiftWindow.h"

void DuelPopUps::ShowCurrency(bool cash, int amount) {
    AddCurrencyWindow::Pop(cash ? CurrencyAnimType::Cash : CurrencyAnimType::Coin, amount);
}

void DuelPopUps::ShowLoseGift(const LoseGiftData& offer) {
    // The window receives its offer in the callback; the offer is captured by value, so it stays
    // valid even if that runs after this method has returned.
    if (UIManager* ui = UIManager::Instance())
        ui->Show(UIWindowName::LoseGift, true, [offer](BaseWindow* w) {
            if (auto* gift = dynamic_cast<LoseGiftWindow*>(w)) gift->sData = offer;
        });
}

void DuelPopUps::ShowQuickOpen(const PvpRewardData& reward) {
    QuickOpenWindow::Open({.box_id = reward.box_id, .box_quality = reward.box_quality, .cost_cash = reward.cost_cash});
}
