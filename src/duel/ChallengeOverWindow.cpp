/*
 * Shows the outcome of a friend challenge and lets the player share the run as a new one.
 * EnterAnimatoion brings in the panels, then the score, and calls DOwinAnim for the mark, which in
 * turn starts DoBubbleAnim. OnClickShare prepares the record, UploadShareResult sends it and
 * OnUploaded shares the link or offers a retry. The set points come from the static
 * OneVsOneGameConfig, which several steps read afresh, so they must not change while the window is
 * open.
 */
#include "duel/ChallengeOverWindow.h"

#include <optional>
#include <string>

#include "duel/ChallengeShare.h"
#include "duel/OneVsOneGameConfig.h"
#include "engine/Animator.h"
#include "engine/Localization.h"
#include "engine/Screen.h"
#include "engine/tween/TweenExtensions.h"
#include "engine/tween/UITweens.h"
#include "gameplay/GameShare.h"
#include "platform/SDKManager.h"
#include "platform/Statistics.h"
#include "shell/ManagerScene.h"
#include "shell/TipsDoubleButtonWindow.h"
#include "shell/UIManager.h"

using Config = OneVsOneGameConfig;
using engine::LocalizationManager;
using engine::Vector2;
using engine::Vector3;

namespace {

std::string T(const char* term) {
    return LocalizationManager::GetTranslation(term);
}

// Gives null for a null transform or an object without a CanvasGroup. EnterAnimatoion uses the
// result for scoreBg and back unchecked, so those two must carry one; the bubble may do without.
engine::CanvasGroup* GroupOf(engine::RectTransform* rt) {
    return rt ? rt->gameObject()->GetComponent<engine::CanvasGroup>() : nullptr;
}

}  // namespace

void ChallengeOverWindow::Start() {
    BaseWindow::Start();
    selfScoreValue = Config::Player1WonSet;
    oppScoreValue = Config::Player2WonSet;
    SDKManager::SetChallengeEnable(true);
}

void ChallengeOverWindow::OnEnter() {
    GameShare::overTime += 1;
    selfScore->SetText(std::to_string(Config::Player1WonSet));
    oppScore->SetText(std::to_string(Config::Player2WonSet));
}

engine::Routine ChallengeOverWindow::EnterAnimatoion() {
    canvasGroup->SetAlpha(1.0f);
    const float width = engine::Screen::width();
    // Each panel starts a full screen width outside its place, and the score and the back button
    // 500 units below theirs. The tweens further down name the final positions as fixed numbers,
    // so a change of layout has to be made there too.
    selfBg->SetAnchoredPosition({selfBg->anchoredPosition().x - width, selfBg->anchoredPosition().y});
    oppBg->SetAnchoredPosition({oppBg->anchoredPosition().x + width, oppBg->anchoredPosition().y});
    // DOwinAnim grows the draw mark from this zero scale.
    draw->SetLocalScale(Vector3::zero());
    scoreBg->SetAnchoredPosition({scoreBg->anchoredPosition().x, scoreBg->anchoredPosition().y - 500.0f});
    GroupOf(scoreBg)->SetAlpha(0.0f);
    back->SetAnchoredPosition({back->anchoredPosition().x, back->anchoredPosition().y - 500.0f});
    GroupOf(back)->SetAlpha(0.0f);
    bubble->gameObject()->SetActive(false);
    engine::DOAnchorPosX(selfBg, -248.0f, 0.8f)->SetEase(engine::Ease::OutBounce);
    engine::DOAnchorPosX(oppBg, 248.0f, 0.8f)->SetEase(engine::Ease::OutBounce);
    // Shorter than the 0.8 second slide, so the score begins to rise while the panels are still
    // bouncing. The next wait overlaps the score's 0.6 seconds in the same way.
    co_await engine::WaitForSeconds(0.7f);
    engine::DOAnchorPosY(scoreBg, -312.0f, 0.6f)->SetEase(engine::Ease::OutSine);
    engine::DOFade(GroupOf(scoreBg), 1.0f, 0.6f)->SetEase(engine::Ease::InSine);
    co_await engine::WaitForSeconds(0.5f);
    DOwinAnim();
    engine::DOAnchorPosY(back, 147.0f, 0.4f)->SetEase(engine::Ease::OutSine);
    engine::DOFade(GroupOf(back), 1.0f, 0.4f)->SetEase(engine::Ease::InSine);
    // Lets the back button finish, which ends the entrance about 1.6 seconds after it began.
    co_await engine::WaitForSeconds(0.4f);
}

void ChallengeOverWindow::DOwinAnim() {
    const int own = Config::Player1WonSet;
    const int opp = Config::Player2WonSet;
    // At 5:3 just selfWin is active, at 3:5 just oppWin, and at 4:4 just the draw mark.
    selfWin->SetActive(own > opp);
    oppWin->SetActive(own < opp);
    draw->gameObject()->SetActive(own == opp);
    if (own != opp) {
        engine::GameObject* mark = own > opp ? selfWin : oppWin;
        if (auto* anim = mark->GetComponent<engine::Animator>()) anim->Play("win_scale_anim");
        // The mark starts at 0.3 of its size, so that the tween to 1 shows it popping up.
        mark->transform()->SetLocalScale(Vector3(0.3f, 0.3f, 1.0f));
        engine::DOScale(mark->transform(), 1.0f, 0.4f)->SetEase(engine::Ease::OutBack);
    } else {
        engine::DOScale(draw, 1.0f, 0.3f)->SetEase(engine::Ease::OutBack);
    }
    // Runs as a coroutine of its own, so the bubble's delay does not hold up the entrance.
    StartCoroutine(DoBubbleAnim());
}

engine::Routine ChallengeOverWindow::DoBubbleAnim() {
    co_await engine::WaitForSeconds(0.66f);
    // A loss ends here, and the bubble stays hidden as EnterAnimatoion left it.
    if (Config::Player1WonSet < Config::Player2WonSet) co_return;
    bubble->gameObject()->SetActive(true);
    bubble->SetLocalScale(Vector3::one());
    if (engine::CanvasGroup* group = GroupOf(bubble)) {
        group->SetAlpha(0.0f);
        engine::DOFade(group, 1.0f, 0.3f)->SetEase(engine::Ease::Linear);
    }
}

void ChallengeOverWindow::OnBack() {
    // The back action is ignored while the canvas group does not take input; the call goes on to
    // the same handler as the button.
    if (canvasGroup && canvasGroup->interactable()) OnClickBack();
}

void ChallengeOverWindow::OnClickBack() {
    // Cleared before the UIManager check, so the challenger's record is forgotten even when no
    // manager exists.
    Config::oppRecordData = DataPvpData();
    UIManager* ui = UIManager::Instance();
    if (!ui) return;
    ui->Close(UIWindowName::ChallengeOver, true, true);
    ManagerScene::ReturnToLobby(UIWindowName::Home);
}

void ChallengeOverWindow::OnClickShare() {
    // Conversion happens once per press. Retry calls UploadShareResult directly and so sends the
    // record already prepared.
    Config::ConvertToDataPvpData(Config::oppRecordData);
    UploadShareResult();
}

void ChallengeOverWindow::UploadShareResult() {
    if (!Config::selfRecordData) return;
    waiting_.Begin(kUploadLimit);
    engine::Handle<ChallengeOverWindow> self(this);
    // The handle keeps a late answer from reaching a window that has been destroyed.
    ChallengeShare::Upload(*Config::selfRecordData, NetCallback(this, [self](NetResponse r) {
                               if (ChallengeOverWindow* w = self.Get()) w->OnUploaded(std::move(r));
                           }));
}

void ChallengeOverWindow::OnUploaded(NetResponse r) {
    waiting_.End();
    const std::optional<std::string> link = ChallengeShare::LinkOf(r, "ChallengeOverWindow: shared challenge");
    if (!link) {
        engine::Handle<ChallengeOverWindow> self(this);
        // Cancel comes first here and has the empty action; Retry is the second button and takes
        // the last callback.
        TipsDoubleButtonWindow::Ask(r.Error.empty() ? T("Connection error") : r.Error, T("Cancel"), T("Retry"), {},
                                    [self] {
                                        if (ChallengeOverWindow* w = self.Get()) w->UploadShareResult();
                                    });
        return;
    }
    // Both events are counted after a link was obtained, so failed uploads are left out and a
    // retry that succeeds counts once.
    Statistics::GA_DesignEvent("data_pvp_share");
    Statistics::GA_DesignEvent("share_challenge_Normal");
    ChallengeShare::Share(*link);
}
