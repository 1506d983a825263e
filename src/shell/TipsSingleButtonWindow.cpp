/*
 * Shows a message and runs its action after the window has closed. Tell passes the texts and the
 * action to the window through the manager's callback, entering writes the texts and clears the
 * clicked flag, and the button or the back key sets that flag and requests the close. Because the
 * window is reused from the cache, the flag and the action must not survive from one showing to
 * the next.
 */
#include "shell/TipsSingleButtonWindow.h"

#include "engine/tween/Tween.h"
#include "engine/tween/TweenExtensions.h"
#include "engine/tween/UITweens.h"
#include "shell/UIManager.h"
#include "shell/WindowRegistry.h"

void TipsSingleButtonWindow::Tell(const std::string& content, const std::string& button,
                                  std::function<void()> onButton, bool async) {
    UIManager* ui = UIManager::Instance();
    if (!ui) return;
    ui->Show(UIWindowName::TipsSingleButton, async, [content, button, onButton = std::move(onButton)](BaseWindow* w) {
        auto* tip = dynamic_cast<TipsSingleButtonWindow*>(w);
        if (!tip) return;
        tip->SetTipInfo(content, button);
        tip->OnClickButton = onButton;
    });
}

void TipsSingleButtonWindow::SetTipInfo(const std::string& content, const std::string& button) {
    contentString = content;
    buttonString = button;
}

void TipsSingleButtonWindow::ShowTexts() {
    if (contentTxt) contentTxt->SetText(contentString);
    if (ButtonTxt) ButtonTxt->SetText(buttonString);
}

void TipsSingleButtonWindow::OnEnter() {
    ShowTexts();
    clicked = false;
}

engine::Routine TipsSingleButtonWindow::EnterAnimatoion() {
    if (Bg) {
        Bg->SetLocalScale(engine::Vector3::zero());
        engine::DOScale(Bg, 1.0f, 0.3f)->SetEase(engine::Ease::OutBack);
    }
    co_await BaseWindow::EnterAnimatoion();
    // Written a second time so that texts stored while the animation ran are shown too.
    ShowTexts();
}

void TipsSingleButtonWindow::OnDidEnter() {
    canvasGroup->SetInteractable(true);
}
void TipsSingleButtonWindow::OnResume() {
    canvasGroup->SetInteractable(true);
}

void TipsSingleButtonWindow::OnClick() {
    // Later presses during the closing are dropped, so one showing requests one close.
    if (clicked) return;
    clicked = true;
    if (UIManager* manager = UIManager::Instance()) manager->Close(WindowName(), true, false);
}

void TipsSingleButtonWindow::OnBack() {
    // The back key is ignored while the window takes no input.
    if (canvasGroup->interactable()) OnClick();
}

void TipsSingleButtonWindow::OnDidExit() {
    BaseWindow::OnDidExit();
    // The action belongs to this showing only.
    std::function<void()> action = std::move(OnClickButton);
    // A moved-from std::function has an unspecified state, so it is emptied explicitly. This
    // happens before the action runs, which may show this window again and store a new one.
    OnClickButton = nullptr;
    if (clicked && action) action();
}

namespace {

void BuildTipsSingleButton(engine::GameObject* root) {
    auto* w = WindowFactory::MakeWindow<TipsSingleButtonWindow>(root);
    w->SetFade(0.3f, 0.5f);
    w->SetWindowLayer(UIWindowLayer::Pop);
    w->SetCacheLevel(CacheImportance::Normal);
    engine::Image* bg = WindowFactory::AddImage("Bg", root->transform(), {900, 560});
    w->Bg = bg->rectTransform();
    w->contentTxt = WindowFactory::AddText("contentTxt", w->Bg, {800, 320}, 44);
    w->contentTxt->rectTransform()->SetAnchoredPosition({0, 80});
    engine::Button* ok = WindowFactory::AddButton("btnOk", w->Bg, {360, 130}, w, [w] { w->OnClick(); });
    ok->rectTransform()->SetAnchoredPosition({0, -180});
    w->ButtonTxt = WindowFactory::AddText("ButtonTxt", ok->transform(), {340, 110}, 44);
}

}  // namespace

REGISTER_WINDOW(TipsSingleButton, BuildTipsSingleButton);
