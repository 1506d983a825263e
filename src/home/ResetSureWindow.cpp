/*
 * Opens the career reset confirmation and hands it the price and the continue action once
 * UIManager supplies the window; the layout comes from PaidSureWindow.
 */
#include "home/ResetSureWindow.h"

#include <utility>

#include "shell/UIManager.h"
#include "shell/WindowRegistry.h"

void ResetSureWindow::Ask(int priceCash, std::function<void()> onContinue) {
    UIManager* ui = UIManager::Instance();
    if (!ui) return;
    ui->Show(UIWindowName::ResetSure, true, [priceCash, onContinue = std::move(onContinue)](BaseWindow* w) {
        auto* sure = dynamic_cast<ResetSureWindow*>(w);
        // A null window or one of another class is left untouched, so neither value is set.
        if (!sure) return;
        sure->price_ = priceCash;
        sure->OnClickContinueButton = onContinue;
    });
}

namespace {

void BuildResetSure(engine::GameObject* root) {
    PaidSureWindow::Build(WindowFactory::MakeWindow<ResetSureWindow>(root), root,
                          "Reset your career? Your duel record starts again.");
}

}  // namespace

REGISTER_WINDOW(ResetSure, BuildResetSure);
