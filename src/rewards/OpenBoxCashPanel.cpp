/*
 * Shows the balance as it stood without this cash, then lets the counter run it up to the present
 * one.
 */
#include "rewards/OpenBoxCashPanel.h"

#include "data/UserData.h"
#include "engine/Format.h"
#include "engine/Localization.h"
#include "shell/NumberChange.h"

void OpenBoxCashPanel::Start() {
    if (numTxt) numTxt->SetText(std::to_string(data.count));
    if (nameTxt) nameTxt->SetText(engine::LocalizationManager::GetTranslation("CASH"));
    // The balance is taken to include the grant already: 1,200 with a card of 200 starts at 1,000.
    if (totalTxt) totalTxt->SetText(engine::Format("{0:N0}", UserData::GetInstance()->GetCash() - data.count));
    Invoke("Count", kAnimateDelay, [this] { Count(); });
}

void OpenBoxCashPanel::Count() {
    if (!totalTxt) return;
    if (auto* counter = totalTxt->GetComponent<NumberChange>())
        counter->Change(UserData::GetInstance()->GetCash(), 2.0, "", nullptr);
}
