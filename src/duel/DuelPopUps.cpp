#include "duel/DuelPopUps.h"

#include "shell/UIManager.h"
#include "shop/LoseGiftWindow.h"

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
    if (UIManager* ui = UIManager::Instance())
        ui->Show(UIWindowName::LoseGift, true, [offer](BaseWindow* w) {
            if (auto* gift = dynamic_cast<LoseGiftWindow*>(w)) gift->sData = offer;
        });
}
