/*
 * Switches the balloon game's panels and counts its time down. OnClickPlay and OnClickRePlay set
 * isPlaying and startCounting, Update then lowers the shared ARGameConfig::TimeRemain until it
 * falls below zero, and GameOver turns to the results. The window calls no method of ARGame: it
 * sends messages, and reads the score and the hand from ARGameConfig. Closing depends on
 * isPlaying, which decides between asking first and going straight to Exit.
 */
#include "minigame/ARWindow.h"

#include <cmath>
#include <string>

#include "engine/Input.h"
#include "engine/Time.h"
#include "engine/Localization.h"
#include "engine/tween/TweenExtensions.h"
#include "engine/tween/UITweens.h"
#include "gameplay/Breath.h"
#include "gameplay/ShotHud.h"
#include "minigame/ARGame.h"
#include "minigame/ARGameConfig.h"
#include "shell/HomePageEnum.h"
#include "shell/ManagerScene.h"
#include "shell/MessageDefine.h"
#include "shell/MicData.h"
#include "shell/TipsDoubleButtonWindow.h"
#include "shell/TipsSingleButtonWindow.h"
#include "shell/UIManager.h"
#include "shell/UnsafeMsgCenter.h"

using engine::LocalizationManager;

namespace {

std::string T(const char* term) {
    return LocalizationManager::GetTranslation(term);
}

}  // namespace

void ARWindow::Start() {
    BaseWindow::Start();
    if (tips) tips->SetText(T("AR_MENU_DES"));
}

void ARWindow::RegisterWindowEvent() {
    Listen(MessageDefine::Msg_AimPos, &ARWindow::OnAimPos);
    Listen(MessageDefine::Msg_DisableAim, &ARWindow::OnDisableAim);
    Listen(MessageDefine::Msg_ShowScoreAnim, &ARWindow::ShowScore);
}

void ARWindow::OnDidEnter() {
    BaseWindow::OnDidEnter();
    if (!ARGame::isSupport) {
        engine::Handle<ARWindow> self(this);
        TipsSingleButtonWindow::Tell(T("AR_CANNOT_USE"), T("OK"), [self] {
            if (ARWindow* w = self.Get()) w->OnClickClose();
        });
        return;
    }
    // Entering again would otherwise leave two sequences moving the same phone.
    if (moveSeq) moveSeq->Kill();
    moveSeq = engine::DOTween::Sequence();
    moveSeq->SetTarget(guidePhone);
    // Starting from 0, the three legs cover 190, 380 and 190 units in 0.5, 1 and 0.5 s, an even
    // 380 a second, and end at 0, so the endless loop shows no jump.
    moveSeq->Append(engine::DOAnchorPosX(guidePhone, -190.0f, 0.5f)->SetEase(engine::Ease::Linear));
    moveSeq->Append(engine::DOAnchorPosX(guidePhone, 190.0f, 1.0f)->SetEase(engine::Ease::Linear));
    moveSeq->Append(engine::DOAnchorPosX(guidePhone, 0.0f, 0.5f)->SetEase(engine::Ease::Linear));
    moveSeq->SetLoops(-1);
}

void ARWindow::OnBack() {
    if (canvasGroup && canvasGroup->interactable()) OnClickClose();
}

void ARWindow::ShowHint() {
    tipsFrame->SetActive(true);
    tips->SetText(T("AR_GAME_DES"));
    StartCoroutine(HideHint());
}

engine::Routine ARWindow::HideHint() {
    co_await engine::WaitForSeconds(1.0f);
    tipsFrame->SetActive(false);
}

void ARWindow::OnClickPlay() {
    isPlaying = true;
    btnStart->SetActive(false);
    readyPanel->SetActive(false);
    gamePanel->SetActive(true);
    resultPanel->SetActive(false);
    UnsafeMsgCenter::Send(MessageDefine::Msg_ARStart);
    timeTxt->SetText("60");
    scoreTxt->SetText("0");
    // Nothing here sets TimeRemain; the first game relies on the Init call in ARGame::Start.
    startCounting = true;
    ShowHint();
}

void ARWindow::Update() {
    if (!startCounting) return;
    ARGameConfig::TimeRemain -= engine::Time::deltaTime();
    if (ARGameConfig::TimeRemain < 0.0f) {
        isPlaying = false;
        startCounting = false;
        ARGameConfig::isGameOver = true;
        ARGameConfig::TimeRemain = 0.0f;
        GameOver();
    }
    // Rounded up: 59.2 s left shows 60 and 0.4 shows 1, so 0 appears only once the time is out.
    timeShow = static_cast<int>(std::ceil(ARGameConfig::TimeRemain));
    timeTxt->SetText(std::to_string(timeShow));
}

void ARWindow::GameOver() {
    UnsafeMsgCenter::Send(MessageDefine::Msg_GameOver);
    isPlaying = false;
    startCounting = false;
    btnStart->SetActive(false);
    readyPanel->SetActive(false);
    gamePanel->SetActive(false);
    resultPanel->SetActive(true);
    tipsFrame->SetActive(false);
    btnClose->SetActive(false);
    OnDisableAim(MsgData());
    engine::Handle<ARWindow> self(this);
    // Hides the reticle a second time, in case a Msg_AimPos brings it back within these 0.2 s.
    Invoke("HideAim", 0.2f, [self] {
        if (ARWindow* w = self.Get()) w->OnDisableAim(MsgData());
    });
    resultScoreTxt->SetText(std::to_string(ARGameConfig::TotalScore));
}

void ARWindow::OnClickRePlay() {
    btnClose->SetActive(true);
    readyPanel->SetActive(false);
    gamePanel->SetActive(true);
    resultPanel->SetActive(false);
    timeTxt->SetText("60");
    scoreTxt->SetText("0");
    isPlaying = true;
    startCounting = true;
    ShowHint();
    // ARGame answers with ARGameConfig::Init. TimeRemain is still 0 from the last game, so without
    // that the next Update would go below zero and end the new game at once.
    UnsafeMsgCenter::Send(MessageDefine::Msg_Retry);
}

// The value only picks the picture and the sound; the number shown is TotalScore, so the points
// must be added before the message is sent. The range check guards the index: 3 gives scoreSps[2],
// the last one.
void ARWindow::ShowScore(int value) {
    if (value < 1 || value > 3) return;
    scoreTxt->SetText(std::to_string(ARGameConfig::TotalScore));
    UnsafeMsgCenter::Send(MessageDefine::PLAY_EFFECT, MicData(std::to_string(value), false));
    if (scoreSeq) scoreSeq->Kill();
    scoreImg->SetSprite(scoreSps[static_cast<size_t>(value - 1)]);
    scoreImg->gameObject()->SetActive(true);
    scoreImg->rectTransform()->SetAnchoredPosition({0.0f, 4.0f});
    // Brings back the alpha that an earlier fade, finished or cut short, has lowered.
    scoreImg->SetColor(engine::Color::white());
    engine::Handle<ARWindow> self(this);
    scoreSeq = engine::DOTween::Sequence();
    scoreSeq->SetTarget(scoreImg);
    scoreSeq->Append(engine::DOAnchorPosY(scoreImg->rectTransform(), 260.0f, 0.5f));
    // The fade starts at 0.4 s, while the rise still has 0.1 s to go, and ends the sequence at 1
    // s.
    scoreSeq->Insert(0.4f, engine::DOFade(scoreImg, 0.0f, 0.6f)->SetEase(engine::Ease::Linear));
    scoreSeq->OnComplete([self] {
        if (ARWindow* w = self.Get()) w->scoreImg->gameObject()->SetActive(false);
    });
}

void ARWindow::OnAimPos(const MsgData&) {
    // The hand's move to the aiming pose can end after the release; with no finger down the
    // reticle stays hidden.
    if (engine::Input::touchCount() == 0) return;
    ShotHud::PlaceReticle(zhunxing, zhunxingAnim, 0.73f, ARGameConfig::HandBreath1.Get());
}

void ARWindow::OnDisableAim(const MsgData&) {
    zhunxing->SetAnchoredPosition({-9999.0f, -9999.0f});
}

void ARWindow::OnClickClose() {
    if (!isPlaying) {
        Exit();
        return;
    }
    engine::Handle<ARWindow> self(this);
    TipsDoubleButtonWindow::Ask(T("AR_GAME_STOP_BOX"), T("Resume"), T("Exit"), {}, [self] {
        if (ARWindow* w = self.Get()) w->Exit();
    });
}

void ARWindow::Exit() {
    StopAllCoroutines();
    // The mode is told to close before the menu scene is created in its place.
    UnsafeMsgCenter::Send(MessageDefine::CLOSE_ONEVSONE);
    ManagerScene::CreateSceneController(ManagerScene::MenuTemplate, true);
    // The lobby's music again: the mode played none of its own, but the lobby's was stopped on the way in.
    UnsafeMsgCenter::Send(MessageDefine::PLAY_LobbyBGM, MicData("lobby_bgm", true));
    UIManager* ui = UIManager::Instance();
    if (!ui) return;
    ui->Close(UIWindowName::AR, true, true);
    ui->Show(UIWindowName::Bg);
    ui->Show(UIWindowName::Top);
    ui->Show(UIWindowName::Home, true, [](BaseWindow* home) { HomePage::Set(home, HomePageEnum::Match); });
}
