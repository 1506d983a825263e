/*
 * Plays the fail sound when the offer opens, shows the video option if adverts are open, and leads
 * to the lose window when no arrow is taken.
 */
#include "campaign/SingleMoreArrowWindow.h"

#include "platform/SDKManager.h"
#include "shell/MessageDefine.h"
#include "shell/MicData.h"
#include "shell/UIManager.h"
#include "shell/UnsafeMsgCenter.h"
#include "shell/WindowRegistry.h"

void SingleMoreArrowWindow::PrepareEnter() {
    UnsafeMsgCenter::Instance().RunListener(MessageDefine::PLAY_EFFECT, MicData("fail", false));
    // With adverts closed, the button and its effect are both hidden and ShowVideoOption is
    // skipped.
    if (!SDKManager::IsAdOpen()) {
        videoBtn->gameObject()->SetActive(false);
        videoEff->SetActive(false);
        return;
    }
    ShowVideoOption();
}

void SingleMoreArrowWindow::EndWithoutArrow() {
    if (UIManager* ui = UIManager::Instance()) ui->Show(UIWindowName::SingleLose, true);
}

namespace {

void BuildSingleMoreArrow(engine::GameObject* root) {
    MoreArrowWindow::BuildTemplate<SingleMoreArrowWindow>(root);
}

}  // namespace

REGISTER_WINDOW(SingleMoreArrow, BuildSingleMoreArrow);
