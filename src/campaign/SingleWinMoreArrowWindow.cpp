/*
 * Offers another arrow after a win; giving up closes the game screen, and ending without the arrow
 * settles the result and opens the win window.
 */
#include "campaign/SingleWinMoreArrowWindow.h"

#include "campaign/SingleGameConfig.h"
#include "shell/UIManager.h"
#include "shell/WindowRegistry.h"

void SingleWinMoreArrowWindow::PrepareEnter() {
    ShowVideoOption();
}

void SingleWinMoreArrowWindow::BeforeGiveUp() {
    if (UIManager* ui = UIManager::Instance()) ui->Close(UIWindowName::SingleGame, false, true);
}

void SingleWinMoreArrowWindow::EndWithoutArrow() {
    // Settled first, because the win window reads its stars from CurData in SingleGameConfig.
    SingleGameConfig::GetInstance()->CalResult();
    if (UIManager* ui = UIManager::Instance()) ui->Show(UIWindowName::SingleWin, true);
}

namespace {

void BuildSingleWinMoreArrow(engine::GameObject* root) {
    MoreArrowWindow::BuildTemplate<SingleWinMoreArrowWindow>(root);
}

}  // namespace

REGISTER_WINDOW(SingleWinMoreArrow, BuildSingleWinMoreArrow);
