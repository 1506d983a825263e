/*
 * Runs the match screen of a friend challenge on top of the duel HUD and reports the result when
 * the match ends. BuildChallengeGame lays out the window, OnEnter resets its labels and
 * EnterAnimatoion slides the panels in. OnSHowFinalRes starts the upload, and OnUploadRes leads to
 * the result window, another try or OnCancel. The match state is read from the static
 * OneVsOneGameConfig, which must keep its values until the upload is settled.
 */
#include "duel/ChallengeGameWindow.h"

#include <string>

#include "duel/ChallengePlayerInfoComponent.h"
#include "duel/OneVsOneGameConfig.h"
#include "duel/PlayerInfoComponent.h"
#include "engine/Json.h"
#include "engine/Localization.h"
#include "engine/Log.h"
#include "engine/Screen.h"
#include "engine/tween/UITweens.h"
#include "net/AcceptedAnswer.h"
#include "net/HttpNetWork.h"
#include "shell/ManagerScene.h"
#include "shell/MessageDefine.h"
#include "shell/SoundManager.h"
#include "shell/TipsDoubleButtonWindow.h"
#include "shell/TipsSingleButtonWindow.h"
#include "shell/UIManager.h"
#include "shell/UnsafeMsgCenter.h"
#include "shell/WindowRegistry.h"

using Config = OneVsOneGameConfig;
using engine::LocalizationManager;
using engine::Vector2;

namespace {

std::string T(const char* term) {
    return LocalizationManager::GetTranslation(term);
}

// A response without its own error text falls back to the translated "Connection error".
std::string ErrorText(const NetResponse& r) {
    return r.Error.empty() ? T("Connection error") : r.Error;
}

}  // namespace

void ChallengeGameWindow::OnEnter() {
    if (canvasGroup) canvasGroup->SetInteractable(false);
    // Turn 2 is the challenger's, so both of its markers follow the same test.
    oppturn->SetActive(Config::turn == 2);
    if (set_red) set_red->SetActive(Config::turn == 2);
    setNum->SetText(T("SET") + ":1");
    setScoreNum->SetText("0:0");
    selfSide->SetText(T("You"));
    shootOffTitle->SetText(T("Shoot off"));
}

engine::Routine ChallengeGameWindow::EnterAnimatoion() {
    canvasGroup->SetAlpha(0.0f);
    // The panels start half a screen outside their places: with a width of 1080, a panel resting
    // at x 24 starts at -516.
    const float half = engine::Screen::width() * 0.5f;
    selfBg->SetAnchoredPosition({selfBg->anchoredPosition().x - half, selfBg->anchoredPosition().y});
    oppBg->SetAnchoredPosition({oppBg->anchoredPosition().x + half, oppBg->anchoredPosition().y});
    const Vector2 rest = setBg->anchoredPosition();
    // Raised by one and a half times its own height, so a banner 100 high starts 150 above its
    // place.
    setBg->SetAnchoredPosition({rest.x, rest.y + 1.5f * setBg->rect().height});
    engine::DOFade(canvasGroup, 1.0f, 0.3f)->SetEase(engine::Ease::Linear);
    co_await engine::WaitForSeconds(0.3f);
    // The targets 24 and -24 repeat the resting positions set in BuildChallengeGame; change both
    // together, or the panels will settle somewhere else.
    engine::DOAnchorPosX(selfBg, 24.0f, 0.5f)->SetEase(engine::Ease::Linear);
    engine::DOAnchorPosX(oppBg, -24.0f, 0.5f)->SetEase(engine::Ease::Linear);
    auto set = engine::DOAnchorPosY(setBg, -21.0f, 0.5f);
    set->SetEase(engine::Ease::Linear);
    // Waiting for this one tween is enough, as all three start together and last 0.5 seconds. The
    // whole entrance takes about 0.8 seconds.
    co_await engine::WaitForCompletion(set);
}

engine::Routine ChallengeGameWindow::ExitAnimatoion() {
    // Calls the BaseWindow version by name, which passes over the duel HUD's own exit if it has
    // one.
    co_await BaseWindow::ExitAnimatoion();
}

int ChallengeGameWindow::OppArrowId() {
    return Config::oppRecordData.opp_info.arrow;
}

void ChallengeGameWindow::OnClickPause() {
    // The tip's button may be pressed after this window is gone, so the callback goes through a
    // handle and does nothing when that is empty. The empty braces are the action of Resume.
    engine::Handle<ChallengeGameWindow> self(this);
    TipsDoubleButtonWindow::Ask(T("give up have no record"), T("Resume"), T("Leave Game"), {}, [self] {
        if (ChallengeGameWindow* hud = self.Get()) hud->Quit();
    });
}

void ChallengeGameWindow::OnSHowFinalRes() {
    // Begun here as well as in Upload, so that Waiting already covers the frame between the two.
    waiting_.Begin(kUploadLimit);
    // Equal set points, such as 3:3, play "win".
    PlayEffect(Config::Player1WonSet >= Config::Player2WonSet ? "win" : "fail");
    StartCoroutine(UploadNextFrame());
}

engine::Routine ChallengeGameWindow::UploadNextFrame() {
    // The end's sound and Waiting take this frame; the result is written and sent in the next.
    co_await engine::NextFrame();
    Upload();
}

void ChallengeGameWindow::Upload() {
    engine::Handle<ChallengeGameWindow> self(this);
    // Needed for Retry, which comes straight here after OnUploadRes has ended the previous wait.
    waiting_.Begin(kUploadLimit);
    ++uploadsSent;
    HttpNetWork::GetInstance()->UploadChallengeResult(
        engine::JsonUtility::ToJson(Config::GetSelfUploadData()),
        NetCallback(this, [self](NetResponse r) {
            if (ChallengeGameWindow* w = self.Get()) w->OnUploadRes(std::move(r));
        }));
}

void ChallengeGameWindow::OnUploadRes(NetResponse r) {
    // Ended before any branch, so neither a tip nor the next window opens with the wait still
    // running.
    waiting_.End();
    engine::Handle<ChallengeGameWindow> self(this);
    // A failed request can be tried again; an answer that arrived but was refused cannot, and its
    // one button leads to OnCancel.
    if (r.IsError) {
        TipsDoubleButtonWindow::Ask(
            ErrorText(r), T("Retry"), T("Cancel"),
            [self] {
                if (ChallengeGameWindow* w = self.Get()) w->Upload();
            },
            [self] {
                if (ChallengeGameWindow* w = self.Get()) w->OnCancel();
            });
        return;
    }
    if (!AcceptedAnswer::Check(r, "ChallengeGameWindow: challenge result")) {
        TipsSingleButtonWindow::Tell(ErrorText(r), T("Continue"), [self] {
            if (ChallengeGameWindow* w = self.Get()) w->OnCancel();
        });
        return;
    }
    // The duel is told to close before the windows are. The background is shown after
    // CloseAllWindow and before the result window that goes over it.
    UnsafeMsgCenter::Instance().RunListener(MessageDefine::CLOSE_ONEVSONE);
    if (SoundManager* sound = SoundManager::GetInstance()) sound->PauseBGM();
    UIManager* ui = UIManager::Instance();
    if (!ui) return;
    ui->CloseAllWindow(false, true);
    ui->Show(UIWindowName::Bg, true);
    ui->Show(UIWindowName::ChallengeOver, true);
}

void ChallengeGameWindow::OnCancel() {
    UnsafeMsgCenter::Instance().RunListener(MessageDefine::CLOSE_ONEVSONE);
    if (UIManager* ui = UIManager::Instance()) {
        ui->CloseAllWindow(false, true);
        ui->Show(UIWindowName::Bg, true);
    }
    // Stands outside the UIManager check, so the return to the lobby is requested even without a
    // manager.
    ManagerScene::ReturnToLobby(UIWindowName::Home);
}

namespace {

// The duel HUD without the opponent's card and the emoji, and the two players' panels under the top panel:
// the local player's hanging from the left edge, the challenger's from the right.
void BuildChallengeGame(engine::GameObject* root) {
    auto* w = WindowFactory::MakeWindow<ChallengeGameWindow>(root);
    OneVsOneGameWindow::BuildHud(w, root, false);
    // The exit's fade; the entrance plays its own.
    w->SetFade(0.3f);
    engine::Transform* t = root->transform();
    const engine::Color panel(0.08f, 0.10f, 0.16f, 0.85f);
    // Anchor and pivot share the same top corner, so the position is the gap from that corner: 24
    // units in from the side and 480 down. The right side needs the negative sign to move inward.
    const auto side = [&](const char* name, bool left) {
        engine::Image* bg = WindowFactory::AddImage(name, t, {300, 220}, panel);
        bg->SetRaycastTarget(false);
        engine::RectTransform* rt = bg->rectTransform();
        const float x = left ? 0.0f : 1.0f;
        rt->SetAnchorMin({x, 1.0f});
        rt->SetAnchorMax({x, 1.0f});
        rt->SetPivot({x, 1.0f});
        rt->SetAnchoredPosition({left ? 24.0f : -24.0f, -480.0f});
        return rt;
    };
    w->selfBg = side("selfBg", true);
    PlayerInfoComponent* self = PlayerInfoComponent::Build(w->selfBg, {0, 0});
    self->transform()->SetLocalScale(engine::Vector3(0.6f, 0.6f, 1.0f));
    w->oppBg = side("oppBg", false);
    ChallengePlayerInfoComponent::Build(w->oppBg, {0, -10}, 110.0f);
    // The challenger's turn is also marked on its panel.
    engine::Image* red = WindowFactory::AddImage("set_red", w->oppBg, {26, 26}, w->txtred);
    red->SetRaycastTarget(false);
    WindowFactory::SetPicture(red, "duel/mark");
    red->rectTransform()->SetAnchoredPosition({-125, 85});
    w->set_red = red->gameObject();
    // Hidden until OnEnter sets it by the turn.
    w->set_red->SetActive(false);
}

}  // namespace

REGISTER_WINDOW(ChallengeGame, BuildChallengeGame);
