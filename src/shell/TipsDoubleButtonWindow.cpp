/*
 * Asks through the window manager and answers after the window has gone. Ask hands the texts and
 * both actions to a callback that fills the window once it is loaded; entering clears the recorded
 * press and shows the texts. A press records its side and requests the close, and OnDidExit then
 * picks the matching action, so the action does not run while the window is still up.
 */
#include "shell/TipsDoubleButtonWindow.h"

#include "engine/tween/Tween.h"
#include "engine/tween/TweenExtensions.h"
#include "engine/tween/UITweens.h"
#include "shell/UIManager.h"
#include "shell/WindowRegistry.h"

void TipsDoubleButtonWindow::Ask(const std::string& content, const std::string& left, const std::string& right,
                                 std::function<void()> onLeft, std::function<void()> onRight, bool async) {
    UIManager* ui = UIManager::Instance();
    if (!ui) return;
    // The texts and actions are captured by value because an async load can run this callback
    // after Ask has returned.
    ui->Show(UIWindowName::TipsDoubleButton, async,
             [content, left, right, onLeft = std::move(onLeft), onRight = std::move(onRight)](BaseWindow* w) {
                 auto* tip = dynamic_cast<TipsDoubleButtonWindow*>(w);
                 if (!tip) return;
                 tip->SetTipInfo(content, left, right);
                 tip->OnClickLeftButton = onLeft;
                 tip->OnClickRightButton = onRight;
             });
}

void TipsDoubleButtonWindow::SetTipInfo(const std::string& content, const std::string& left,
                                        const std::string& right) {
    contentString = content;
    leftString = left;
    rightString = right;
}

void TipsDoubleButtonWindow::ShowTexts() {
    if (contentTxt) contentTxt->SetText(contentString);
    if (leftButtonTxt) leftButtonTxt->SetText(leftString);
    if (rightButtonTxt) rightButtonTxt->SetText(rightString);
}

void TipsDoubleButtonWindow::OnEnter() {
    // Without the reset, a close that no button asked for would run the action of an earlier
    // press.
    clickDir = -1;
    ShowTexts();
}

engine::Routine TipsDoubleButtonWindow::EnterAnimatoion() {
    if (Bg) {
        // The scale tween starts from zero and is not awaited, so it runs alongside the base
        // animation; OutBack overshoots full size before settling.
        Bg->SetLocalScale(engine::Vector3::zero());
        engine::DOScale(Bg, 1.0f, 0.3f)->SetEase(engine::Ease::OutBack);
    }
    co_await BaseWindow::EnterAnimatoion();
    // Shown again because SetTipInfo only stores strings: texts set during the animation appear
    // here.
    ShowTexts();
}

void TipsDoubleButtonWindow::CloseSelf() {
    if (UIManager* manager = UIManager::Instance()) manager->Close(WindowName(), true, true);
}

void TipsDoubleButtonWindow::OnClickLeft() {
    clickDir = 0;
    CloseSelf();
}

void TipsDoubleButtonWindow::OnClickRight() {
    if (ShowInterstitial) ShowInterstitial();
    clickDir = 1;
    CloseSelf();
}

void TipsDoubleButtonWindow::OnBack() {
    if (canvasGroup->interactable()) OnClickLeft();
}

void TipsDoubleButtonWindow::OnDidExit() {
    BaseWindow::OnDidExit();
    // A local copy keeps the callable alive while it runs, even if the action replaces the
    // window's own.
    std::function<void()> action = clickDir == 1   ? OnClickRightButton
                                   : clickDir == 0 ? OnClickLeftButton
                                                   : nullptr;
    if (action) action();
}

namespace {

void BuildTipsDoubleButton(engine::GameObject* root) {
    auto* w = WindowFactory::MakeWindow<TipsDoubleButtonWindow>(root);
    w->SetFade(0.3f, 0.5f);
    w->SetInteractableByState();
    w->SetWindowLayer(UIWindowLayer::Pop);
    engine::Image* bg = WindowFactory::AddImage("Bg", root->transform(), {900, 560});
    w->Bg = bg->rectTransform();
    w->contentTxt = WindowFactory::AddText("contentTxt", w->Bg, {800, 320}, 44);
    w->contentTxt->rectTransform()->SetAnchoredPosition({0, 80});
    engine::Button* left =
        WindowFactory::AddButton("btnLeft", w->Bg, {360, 130}, w, [w] { w->OnClickLeft(); });
    left->rectTransform()->SetAnchoredPosition({-200, -180});
    w->leftButtonTxt = WindowFactory::AddText("leftButtonTxt", left->transform(), {340, 110}, 44);
    engine::Button* right =
        WindowFactory::AddButton("btnRight", w->Bg, {360, 130}, w, [w] { w->OnClickRight(); });
    // Buttons 360 wide placed 400 apart leave a gap of 40.
    right->rectTransform()->SetAnchoredPosition({200, -180});
    w->rightButtonTxt = WindowFactory::AddText("rightButtonTxt", right->transform(), {340, 110}, 44);
}

}  // namespace

REGISTER_WINDOW(TipsDoubleButton, BuildTipsDoubleButton);
