#include "duel/DuelPopUps.h"

#include "rewards/QuickOpenWindow.h"
#include "shell/UIManager.h"

#if __has_include("rewards/AddCurrencyWindow.h")
#include "rewards/AddCurrencyWindow.h"
#define DUEL_HAS_ADD_CURRENCY 1
#endif

void DuelPopUps::ShowCurrency(bool cash, int amount) {
    UIManager* ui = UIManager::Instance();
    if (!ui) return;
#ifdef DUEL_HAS_ADD_CURRENCY
    ui->Show(UIWindowName::AddCurrency, true, [cash, amount](BaseWindow* w) {
        if (auto* pop = dynamic_cast<AddCurrencyWindow*>(w))
            pop->Set(cash ? CurrencyAnimType::Cash : CurrencyAnimType::Coin, amount);
    });
#else
    (void)cash;
    (void)amount;
    ui->Show(UIWindowName::AddCurrency, true);
#endif
}

void DuelPopUps::ShowLoseGift(const LoseGiftData& offer) {
    (void)offer;
    if (UIManager* ui = UIManager::Instance()) ui->Show(UIWindowName::LoseGift, true);
}

void DuelPopUps::ShowQuickOpen(const PvpRewardData& reward) {
    QuickOpenWindow::Open({.box_id = reward.box_id, .box_quality = reward.box_quality, .cost_cash = reward.cost_cash});
}
