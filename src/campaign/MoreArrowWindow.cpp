/*
 * Turns the player's choice into one flag, willContinue, and acts on it when the window has gone.
 * Buying and a finished video set the flag and close the window, while giving up only closes it;
 * OnDidExit then resumes or ends the level. OnEnter clears the flags, since a value from an
 * earlier showing would decide this one. The click handlers return while the window is closing, so
 * a second tap during the fade does not pay twice.
 */
#include "campaign/MoreArrowWindow.h"

#include "campaign/CampaignVideo.h"
#include "campaign/SingleGameConfig.h"
#include "data/UserData.h"
#include "engine/Localization.h"
#include "engine/Log.h"
#include "platform/SDKManager.h"
#include "shell/MessageDefine.h"
#include "shell/TipsSingleButtonWindow.h"
#include "shell/UIManager.h"
#include "shell/UnsafeMsgCenter.h"

void MoreArrowWindow::RegisterWindowEvent() {
    Listen(MessageDefine::Msg_VideoOver, &MoreArrowWindow::OnVideoOver);
}

void MoreArrowWindow::OnEnter() {
    willContinue = false;
    waitingVideo = false;
    PrepareEnter();
}

void MoreArrowWindow::ShowVideoOption() {
    const bool ready = CampaignVideo::IsAvailable();
    videoBtn->gameObject()->SetActive(true);
    videoBtn->SetInteractable(ready);
    videoEff->SetActive(ready);
}

void MoreArrowWindow::OnBack() {
    // Back counts as giving up, but is ignored while the window takes no input.
    if (canvasGroup->interactable()) OnClickGiveup();
}

void MoreArrowWindow::CloseSelf() {
    if (UIManager* ui = UIManager::Instance()) ui->Close(WindowName(), true, false);
}

void MoreArrowWindow::OnClickGiveup() {
    if (Closing()) return;
    BeforeGiveUp();
    CloseSelf();
}

void MoreArrowWindow::OnClickContinue() {
    if (Closing()) return;
    UserData* user = UserData::GetInstance();
    // Exactly 30 cash is enough and leaves 0. OnDecrease does not look at the balance again and
    // relies on this test.
    if (user->GetCash() >= kArrowCost) {
        if (LogsPurchase()) engine::Debug::Log("MoreArrow: buying one arrow for cash");
        waiting_.Begin(WaitingHold::kRequestLimitSeconds);
        OnDecrease();
        return;
    }
    if (LogsPurchase()) engine::Debug::Log("MoreArrow: not enough cash for one arrow");
    if (UIManager::Instance()) {
        TipsSingleButtonWindow::Tell(engine::LocalizationManager::GetTranslation("You don't have enough cash!"),
                            engine::LocalizationManager::GetTranslation("OK"));
    }
}

void MoreArrowWindow::OnDecrease() {
    waiting_.End();
    UserData* user = UserData::GetInstance();
    user->SetCash(user->GetCash() - kArrowCost, true);
    willContinue = true;
    CloseSelf();
}

void MoreArrowWindow::OnClickVideo() {
    if (Closing()) return;
    // Set before the video starts, because OnVideoOver compares it to tell this offer's video from
    // one shown elsewhere.
    SDKManager::videoPos = VideoPos();
    waitingVideo = true;
    CampaignVideo::Show();
}

void MoreArrowWindow::OnVideoOver(bool finished) {
    // The message reaches listeners for any video, so it counts only if this showing asked for one
    // and the tag is still its own.
    if (!waitingVideo || SDKManager::videoPos != VideoPos()) return;
    waitingVideo = false;
    // A video left before its end grants nothing; the offer stays.
    if (!finished || Closing()) return;
    willContinue = true;
    CloseSelf();
}

void MoreArrowWindow::OnDidExit() {
    BaseWindow::OnDidExit();
    waitingVideo = false;
    if (willContinue) {
        // The arrow is added before the message goes out, so the level resumes with it already
        // counted.
        SingleGameConfig::GetInstance()->AddHit(1);
        UnsafeMsgCenter::Instance().RunListener(MessageDefine::Msg_ContinueGame);
    } else {
        EndWithoutArrow();
    }
}
